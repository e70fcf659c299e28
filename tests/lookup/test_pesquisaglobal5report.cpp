// TF_PesquisaGlobal5Report: the active/inactive filter of a warehouse
// lookup (inactive rows painted red), both boxes unchecked, check marks
// with select all / none / invert and the double-click, a single row at
// showing, and the parameters going back to their defaults after every
// use, cancelled or failed.
#include "../scratch_dir.h"
#include "lookup/tf_pesquisaglobal5report.h"
#include "lookup_test_util.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QToolButton>

using namespace orven;
using namespace orven::lookup;
using namespace lookup_test;

namespace {

using List = std::optional<std::vector<std::string>>;

// Tests the lookup that takes its settings from parametrosPesquisa instead of arguments: they are
// filled in, Open uses them and then puts them back to the defaults, so they have to be filled in
// again before the next Open. The result is a list of values, or nullopt after a cancel or a
// failure. The first fixture records the message boxes raised on the way; MarksTest adds five
// product lines and the column of check marks. Steps are given to whenShown before Open and run
// while the dialog is up.
class PesquisaGlobal5Report : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Message boxes are recorded and answered with OK at once, so no test waits for a person.
        ui::setMessageResponder([this](const ui::MessageRequest &r) {
            messages.push_back(r);
            return ui::MsgButton::OK;
        });
    }
    // The responder holds this fixture's address, so it has to go before the fixture does.
    void TearDown() override { ui::setMessageResponder({}); }

    // Red pixels drawn in the grid over one row.
    int redPixelsInRow(int row)
    {
        const QImage image = dialog.DBGrid1->viewport()->grab().toImage();
        const QRect rect = dialog.DBGrid1->visualRect(dialog.model().index(row, 1))
                               .united(dialog.DBGrid1->visualRect(dialog.model().index(row, 0)));
        int red = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                // The picture can have more pixels than the widget has points: at a scale of 2, a
                // viewport 400 wide gives an image 800 wide, and x = 10 reads pixel 20.
                const QColor c =
                    image.pixelColor(x * image.width() / dialog.DBGrid1->viewport()->width(),
                                     y * image.height() / dialog.DBGrid1->viewport()->height());
                // Strong red with little green and blue; white, black and blue all fail at least
                // one of the three tests.
                red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
            }
        return red;
    }

    DevDatabase db;
    TF_PesquisaGlobal5Report dialog;
    std::vector<ui::MessageRequest> messages;
};

const std::string kAlmoxarifados = "select codigo_almoxarifado \"Código\", nome \"Nome\", ativo\n"
                                   "from orven_mat.almoxarifado";

TEST_F(PesquisaGlobal5Report, WarehouseLookupListsActiveOnesFirstAndInactiveInRed)
{
    db.fixture.warehouse(1, 1, "CENTRAL");
    db.fixture.warehouse(2, 1, "FILIAL");
    db.fixture.warehouse(3, 1, "ANTIGO", false);
    dialog.parametrosPesquisa.Sql = kAlmoxarifados;
    whenShown(dialog, [&] {
        EXPECT_TRUE(dialog.pnlAtivo->isVisible());
        EXPECT_FALSE(dialog.pnlMultiplasSelecao->isVisible());
        // No nomeCampoAtivo was given: the dialog found the column in the result by itself.
        EXPECT_EQ(QString::fromStdString(dialog.activeColumn()).toUpper(), "ATIVO");
        EXPECT_EQ(comboItems(dialog.ComboBox1), (std::vector<std::string>{"Código", "Nome"}));
        EXPECT_EQ(dialog.ComboBox1->currentText(), "Nome");
        EXPECT_EQ(dialog.ComboBox2->currentText(), "Contendo");
        EXPECT_EQ(dialog.model().columnCount(), 2); // the active column is not shown
        EXPECT_EQ(columnTexts(dialog.DBGrid1, 1), (std::vector<std::string>{"CENTRAL", "FILIAL"}));
        QTest::mouseClick(dialog.chkInativos, Qt::LeftButton);
        // ANTIGO would come first by name; it shows last because inactive rows follow the active
        // ones.
        ASSERT_EQ(columnTexts(dialog.DBGrid1, 1),
                  (std::vector<std::string>{"CENTRAL", "FILIAL", "ANTIGO"}));
        clickCell(dialog.DBGrid1, 0, 0); // the selected row is white on dark blue
        // Row 2 is ANTIGO. A small minimum is enough, since the number of red pixels depends on
        // the font.
        EXPECT_GT(redPixelsInRow(2), 10);
        EXPECT_EQ(redPixelsInRow(1), 0);
        dialog.grab().save(orven::test::scratchPath("tf_pesquisaglobal5report.png"));
        // Only the inactive ones: one row left, which confirms itself.
        QTest::mouseClick(dialog.chkAtivos, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.Open(), List(std::vector<std::string>{"3"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(PesquisaGlobal5Report, UncheckingBothBoxesKeepsTheListWithAMessage)
{
    db.fixture.warehouse(1, 1, "CENTRAL");
    db.fixture.warehouse(2, 1, "VELHO", false);
    // A second inactive row keeps the list at two once only inactive ones are asked for; a single
    // one would confirm itself and close the dialog.
    db.fixture.warehouse(3, 1, "ANTIGO", false);
    dialog.parametrosPesquisa.Sql = kAlmoxarifados;
    whenShown(dialog, [&] {
        // The inactive box is ticked before the active one is cleared, so the two are not both
        // empty until chkInativos is clicked again.
        QTest::mouseClick(dialog.chkInativos, Qt::LeftButton);
        QTest::mouseClick(dialog.chkAtivos, Qt::LeftButton);
        ASSERT_EQ(dialog.model().rowCount(), 2);
        EXPECT_TRUE(messages.empty());
        QTest::mouseClick(dialog.chkInativos, Qt::LeftButton);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
        EXPECT_EQ(messages[0].kind, ui::MsgKind::Information);
        EXPECT_EQ(messages[0].buttons, std::vector<ui::MsgButton>{ui::MsgButton::OK});
        EXPECT_EQ(columnTexts(dialog.DBGrid1, 1), (std::vector<std::string>{"VELHO", "ANTIGO"}));
        key(Qt::Key_F3); // any search asks again
        EXPECT_EQ(messages.size(), 2u);
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.Open(), std::nullopt);
}

class MarksTest : public PesquisaGlobal5Report {
protected:
    void SetUp() override
    {
        // The base version installs the message responder; this override replaces it, so it has to
        // be called.
        PesquisaGlobal5Report::SetUp();
        for (int i = 1; i <= 5; ++i)
            db.fixture.line(i, std::to_string(i * 10), "LINHA " + std::to_string(i));
    }
    // Has to run before each Open, not once per test, because Open resets the parameters when it
    // ends.
    void prepare()
    {
        // The 0 SEL column gives the check marks their place. The result column is counted without
        // it: the default 1 returns CODIGO_LINHA.
        dialog.parametrosPesquisa.Sql = "select 0 SEL, CODIGO_LINHA, DESCRICAO\n"
                                        "from orven_ven.linha order by codigo_linha";
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    }
    // A click in column 0 toggles the mark, so a row listed twice ends as it began.
    void mark(std::initializer_list<int> rows)
    {
        for (int row : rows)
            clickCell(dialog.DBGrid1, row, 0);
    }
};

TEST_F(MarksTest, MarksAndButtons)
{
    struct Case {
        const char *name;
        std::function<void()> steps;
        List expected;
    };
    const std::vector<Case> cases{
        {"OK with no mark", [] {}, std::vector<std::string>{}},
        {"two marks",
         [&] {
             mark({3, 1});
         },
         std::vector<std::string>{"20", "40"}},
        {"a mark clicked twice is cleared",
         [&] {
             mark({1, 2, 1});
         },
         std::vector<std::string>{"30"}},
        {"invert two of five",
         [&] {
             // Rows 0 and 1 are marked; after the inversion rows 2, 3 and 4 are, giving 30, 40 and
             // 50.
             mark({0, 1});
             QTest::mouseClick(dialog.b_InverterSelecao, Qt::LeftButton);
         },
         std::vector<std::string>{"30", "40", "50"}},
        {"select all", [&] { QTest::mouseClick(dialog.b_SelecionarTodos, Qt::LeftButton); },
         std::vector<std::string>{"10", "20", "30", "40", "50"}},
        {"select all, then none",
         [&] {
             QTest::mouseClick(dialog.b_SelecionarTodos, Qt::LeftButton);
             QTest::mouseClick(dialog.b_DesmarcarTodos, Qt::LeftButton);
         },
         std::vector<std::string>{}},
        {"a new search clears the marks",
         [&] {
             mark({0, 4});
             key(Qt::Key_F3);
         },
         std::vector<std::string>{}},
        {"double-click marks the row and confirms",
         [&] {
             mark({0});
             // The double-click adds row 4 to the marks instead of replacing them: row 0 stays,
             // hence 10 and 50. Column 2 is used, away from the marks in column 0.
             doubleClickCell(dialog.DBGrid1, 4, 2);
             EXPECT_FALSE(dialog.isVisible());
         },
         std::vector<std::string>{"10", "50"}},
    };
    for (const Case &c : cases) {
        prepare();
        whenShown(dialog, [&] {
            EXPECT_TRUE(dialog.pnlMultiplasSelecao->isVisible());
            EXPECT_FALSE(dialog.pnlAtivo->isVisible());
            EXPECT_EQ(comboItems(dialog.ComboBox1),
                      (std::vector<std::string>{"CODIGO_LINHA", "DESCRICAO"}));
            EXPECT_EQ(dialog.model().headerData(0, Qt::Horizontal).toString(), "");
            c.steps();
            if (dialog.isVisible())
                QTest::mouseClick(dialog.B_OK, Qt::LeftButton);
        });
        EXPECT_EQ(dialog.Open(), c.expected) << c.name;
    }
}

TEST_F(MarksTest, ASingleRowAtShowingStaysAndComesBackUnmarked)
{
    dialog.parametrosPesquisa.Sql = "select 0 sel, codigo_linha, descricao\n"
                                    "from orven_ven.linha where codigo_linha = :codigo";
    dialog.parametrosPesquisa.Parametros = {{"codigo", db::Value::text("30")}};
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    dialog.parametrosPesquisa.ResultField = 2;
    whenShown(dialog, [&] {
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.model().rowCount(), 1);
        EXPECT_FALSE(dialog.model().marked(0));
        // OK with nothing marked returns the only row, whereas with five rows it returns an empty
        // list. Result column 2, counted without SEL, is the description.
        QTest::mouseClick(dialog.B_OK, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.Open(), List(std::vector<std::string>{"LINHA 3"}));
}

TEST_F(MarksTest, ACancelledUseResetsTheParameters)
{
    db.fixture.warehouse(1, 1, "CENTRAL");
    dialog.parametrosPesquisa.Sql = kAlmoxarifados;
    // Values unlike the defaults, so that the checks after Open can notice a missing reset.
    dialog.parametrosPesquisa.ResultField = 2;
    dialog.parametrosPesquisa.DefaultField = 1;
    dialog.parametrosPesquisa.DefaultOperator = 1;
    dialog.parametrosPesquisa.nomeCampoAtivo = "ativo";
    dialog.parametrosPesquisa.Parametros = {};
    whenShown(dialog, [&] {
        EXPECT_TRUE(dialog.pnlAtivo->isVisible());
        EXPECT_EQ(dialog.ComboBox2->currentText(), "Iniciado");
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.Open(), std::nullopt);
    const TParametrosPesquisa defaults;
    EXPECT_EQ(dialog.parametrosPesquisa.Sql, defaults.Sql);
    // Literal numbers rather than the members of defaults, so a changed default in the structure
    // fails here too.
    EXPECT_EQ(dialog.parametrosPesquisa.ResultField, 1);
    EXPECT_EQ(dialog.parametrosPesquisa.DefaultField, 2);
    EXPECT_EQ(dialog.parametrosPesquisa.DefaultOperator, 3);
    EXPECT_EQ(dialog.parametrosPesquisa.nomeCampoAtivo, "");
    EXPECT_FALSE(dialog.parametrosPesquisa.utilizaMultiplasSelecao);

    // The next use starts from the defaults: no active filter, "Contendo",
    // the first column returned.
    dialog.parametrosPesquisa.Sql = "select CODIGO_LINHA, DESCRICAO from orven_ven.linha";
    whenShown(dialog, [&] {
        EXPECT_FALSE(dialog.pnlAtivo->isVisible());
        EXPECT_EQ(dialog.ComboBox2->currentText(), "Contendo");
        EXPECT_EQ(dialog.ComboBox1->currentText(), "DESCRICAO");
        clickCell(dialog.DBGrid1, 1, 1);
        key(Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open(), List(std::vector<std::string>{"20"}));
}

TEST_F(MarksTest, AFailureBeforeShowingEndsWithoutAListOrAMessage)
{
    // Unlike TF_PesquisaGlobal5, which lets the DatabaseError out of Open, this lookup ends with
    // nullopt, and still resets DefaultField from 1 to 2.
    dialog.parametrosPesquisa.Sql = "select nada from orven_ven.nao_existe";
    dialog.parametrosPesquisa.DefaultField = 1;
    EXPECT_EQ(dialog.Open(), std::nullopt);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(dialog.parametrosPesquisa.DefaultField, 2);
}

// A named active column the result lacks cannot be filtered on: the search
// at showing reports it through the error dialog and the dialog stays open
// with an empty list.
TEST_F(PesquisaGlobal5Report, ANamedActiveColumnOutsideTheResultIsReported)
{
    db.fixture.warehouse(1, 1, "CENTRAL");
    db.fixture.warehouse(2, 1, "FILIAL");
    // The table has an ativo column, but the statement does not select it, so both names are
    // missing from the result.
    for (const char *name : {"ativo", "SITUACAO"}) {
        messages.clear();
        dialog.parametrosPesquisa.Sql = "select codigo_almoxarifado \"Código\", nome \"Nome\"\n"
                                        "from orven_mat.almoxarifado";
        dialog.parametrosPesquisa.nomeCampoAtivo = name;
        // Open also gives nullopt when it fails before showing; this flag proves that the dialog
        // did appear.
        bool shown = false;
        whenShown(dialog, [&] {
            shown = true;
            EXPECT_TRUE(dialog.pnlAtivo->isVisible());
            EXPECT_EQ(dialog.model().rowCount(), 0);
            key(Qt::Key_Escape);
        });
        EXPECT_EQ(dialog.Open(), std::nullopt);
        EXPECT_TRUE(shown);
        ASSERT_EQ(messages.size(), 1u) << name;
        EXPECT_EQ(messages[0].kind, ui::MsgKind::Error);
        // ORA-00904 is Oracle's error for an invalid identifier, here the column name that the
        // filter uses.
        EXPECT_TRUE(messages[0].text.contains("ORA-00904")) << messages[0].text.toStdString();
        EXPECT_EQ(dialog.parametrosPesquisa.nomeCampoAtivo, "");
    }
}

} // namespace
