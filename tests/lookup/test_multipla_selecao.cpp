// TF_PesquisaMultiplaSelecao5: rows chosen with the mouse (Ctrl and Shift),
// "Selecionar &Tudo", OK without a choice, Cancel, and the single row a
// search leaves.
#include "lookup/tf_pesquisamultiplaselecao5.h"
#include "lookup_test_util.h"

#include <QLineEdit>
#include <QToolButton>

using namespace orven;
using namespace orven::lookup;
using namespace lookup_test;

namespace {

using List = std::optional<std::vector<std::string>>;

// Drives the multiple-choice lookup with mouse and key events on a small species table and
// compares the list that Open returns. Each case holds the steps to play and the expected result;
// whenShown takes the steps before Open is called, and Open returns once the dialog has closed.
// The four rows come out as ENT, PRD, SAI, TRF, at indexes 0 to 3, and the cases address them by
// those indexes.
TEST(PesquisaMultiplaSelecao5, ChoicesComeBackInTheOrderOfTheRows)
{
    DevDatabase db;
    db.fixture.species("ENT", "ENTRADA");
    db.fixture.species("PRD", "PRODUCAO");
    db.fixture.species("SAI", "SAIDA");
    db.fixture.species("TRF", "TRANSFERENCIA");
    const std::string sql = "select CODIGO_ESPECIE \"Espécie\", DESCRICAO \"Descrição\" "
                            "from ORVEN_MAT.ESPECIE";

    struct Case {
        const char *name;
        std::function<void(TF_PesquisaMultiplaSelecao5 &)> steps;
        // nullopt stands for a cancelled dialog and an empty vector for OK with nothing chosen;
        // the cases keep the two apart.
        List expected;
    };
    const std::vector<Case> cases{
        {"ctrl-click two rows, then OK",
         [](TF_PesquisaMultiplaSelecao5 &d) {
             // Row 3 is clicked before row 1, yet PRD comes ahead of TRF: the result follows the
             // rows, not the clicks.
             clickCell(d.DBGrid1, 3, 0);
             clickCell(d.DBGrid1, 1, 0, Qt::ControlModifier);
             QTest::mouseClick(d.B_OK, Qt::LeftButton);
         },
         std::vector<std::string>{"PRD", "TRF"}},
        {"shift-click a range, Enter",
         [](TF_PesquisaMultiplaSelecao5 &d) {
             clickCell(d.DBGrid1, 1, 0);
             clickCell(d.DBGrid1, 2, 0, Qt::ShiftModifier);
             key(Qt::Key_Return);
         },
         std::vector<std::string>{"PRD", "SAI"}},
        {"select everything",
         [](TF_PesquisaMultiplaSelecao5 &d) {
             QTest::mouseClick(d.B_SelecionarTudo, Qt::LeftButton);
             EXPECT_EQ(d.DBGrid1->currentIndex().row(), 3);
             QTest::mouseClick(d.B_OK, Qt::LeftButton);
         },
         std::vector<std::string>{"ENT", "PRD", "SAI", "TRF"}},
        {"OK without a choice",
         [](TF_PesquisaMultiplaSelecao5 &d) { QTest::mouseClick(d.B_OK, Qt::LeftButton); },
         std::vector<std::string>{}},
        {"Cancel after a choice",
         [](TF_PesquisaMultiplaSelecao5 &d) {
             clickCell(d.DBGrid1, 0, 0);
             key(Qt::Key_Escape);
         },
         std::nullopt},
        {"a search that leaves one row",
         [](TF_PesquisaMultiplaSelecao5 &) {
             // Only TRANSFERENCIA contains "sfer", so the search leaves one row and the dialog
             // returns it with no click on OK.
             type("sfer");
             key(Qt::Key_Return);
         },
         std::vector<std::string>{"TRF"}},
        {"double-click", [](TF_PesquisaMultiplaSelecao5 &d) { doubleClickCell(d.DBGrid1, 2, 1); },
         std::vector<std::string>{"SAI"}},
    };
    for (const Case &c : cases) {
        // A new dialog per case keeps one case's selection out of the next.
        TF_PesquisaMultiplaSelecao5 dialog;
        whenShown(dialog, [&] {
            EXPECT_EQ(focused(), dialog.Word_Search);
            EXPECT_EQ(dialog.ComboBox2->currentText(), "Contendo");
            c.steps(dialog);
        });
        const List got = dialog.Open(
            sql, 1, 2, 3, pgStyleMultiplaSelecao::pgWordSearchMultiplaSelecao, "Espécie");
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_FALSE(dialog.QueryConsulta.isOpen()) << c.name;
    }
}

} // namespace
