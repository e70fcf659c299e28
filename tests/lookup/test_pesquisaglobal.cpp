// TF_PesquisaGlobal, the lookup whose query the caller prepares: the word
// goes into the caller's :WordSearch parameter by the chosen mode, and a
// title clicked again reverses the order.
#include "lookup/tf_pesquisaglobal.h"
#include "lookup_test_util.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace orven;
using namespace orven::lookup;
using namespace lookup_test;

namespace {

// Follows one dialog through two uses: first with a query that has a :WordSearch parameter, then
// with a plain one and word search turned off. The caller sets Query, WordSearch and ResultField
// before Open; the dialog fills the parameter, reads the rows and, on a title click, rewrites the
// order of the statement. The steps depend on each other, since the mode, the word and the sort
// direction carry over from one to the next.
TEST(PesquisaGlobal, WordModesAndReversingSort)
{
    DevDatabase db;
    db.fixture.line(1, "10", "BOVINOS RESFRIADOS");
    db.fixture.line(2, "20", "BOVINOS CONGELADOS");
    db.fixture.line(3, "30", "SUINOS");
    TF_PesquisaGlobal dialog;
    dialog.Query.setSql("select codigo_linha, descricao from orven_ven.linha\n"
                        "where upper(descricao) like :WordSearch\norder by codigo_linha");
    dialog.WordSearch = true;
    dialog.ResultField = 2;
    whenShown(dialog, [&] {
        EXPECT_EQ(focused(), dialog.Word_Search);
        EXPECT_EQ(dialog.Word_Search->text(), "");
        EXPECT_EQ(dialog.model().rowCount(), 3); // "%%": every row
        EXPECT_EQ(dialog.Query.param("WordSearch").value, db::Value::text("%%"));
        type("nos");
        key(Qt::Key_Return);
        // The word is put in upper case to match the upper(descricao) of the statement: "nos"
        // becomes %NOS%, found in both BOVINOS lines and in SUINOS.
        EXPECT_EQ(dialog.Query.param("WordSearch").value, db::Value::text("%NOS%"));
        EXPECT_EQ(dialog.model().rowCount(), 3);
        EXPECT_EQ(focused(), dialog.DBGrid1);

        QTest::mouseClick(dialog.RadioButton2, Qt::LeftButton);
        QTest::mouseClick(dialog.Word_Search, Qt::LeftButton);
        // Ctrl+A selects the old word so that "bov" replaces it rather than extending it to
        // "nosbov".
        QTest::keyClick(dialog.Word_Search, Qt::Key_A, Qt::ControlModifier);
        type("bov");
        QTest::mouseClick(dialog.B_Pesquisa, Qt::LeftButton);
        EXPECT_EQ(dialog.Query.param("WordSearch").value, db::Value::text("BOV%"));
        EXPECT_EQ(columnTexts(dialog.DBGrid1, 0), (std::vector<std::string>{"10", "20"}));

        QTest::mouseClick(dialog.RadioButton3, Qt::LeftButton);
        key(Qt::Key_F3);
        EXPECT_EQ(dialog.Query.param("WordSearch").value, db::Value::text("%BOV"));
        // No description ends in BOV, so the suffix mode gives an empty list.
        EXPECT_EQ(dialog.model().rowCount(), 0);
        QTest::mouseClick(dialog.RadioButton1, Qt::LeftButton);
        key(Qt::Key_F3);

        // Ascending by description puts CONGELADOS (20) before RESFRIADOS (10); the second click
        // reverses this and the third returns to it.
        clickTitle(dialog.DBGrid1, 1);
        EXPECT_EQ(columnTexts(dialog.DBGrid1, 0), (std::vector<std::string>{"20", "10"}));
        clickTitle(dialog.DBGrid1, 1);
        EXPECT_EQ(columnTexts(dialog.DBGrid1, 0), (std::vector<std::string>{"10", "20"}));
        EXPECT_NE(dialog.Query.sql().find("order by \"DESCRICAO\" DESC /* ORDER DESC */"),
                  std::string::npos);
        clickTitle(dialog.DBGrid1, 1);
        EXPECT_EQ(columnTexts(dialog.DBGrid1, 0), (std::vector<std::string>{"20", "10"}));
        // The search value survives the new texts.
        EXPECT_EQ(dialog.Query.param("WordSearch").value, db::Value::text("%BOV%"));
        clickCell(dialog.DBGrid1, 1, 0);
        key(Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open(), db::Value::text("BOVINOS RESFRIADOS"));
    // GetResults counts columns from 1 and still answers after the dialog has closed.
    EXPECT_EQ(dialog.GetResults(1), db::Value::text("10"));
    EXPECT_EQ(dialog.GetResults(2), db::Value::text("BOVINOS RESFRIADOS"));

    // Without word search: no panel, F3 does nothing, "Pesquisar" stays and
    // reads the rows again; Escape gives null.
    dialog.Query.setSql("select codigo_linha, descricao from orven_ven.linha");
    dialog.WordSearch = false;
    whenShown(dialog, [&] {
        EXPECT_FALSE(dialog.Panel1->isVisible());
        EXPECT_FALSE(dialog.Pesquisar1->isEnabled());
        EXPECT_TRUE(dialog.B_Pesquisa->isVisible());
        EXPECT_TRUE(dialog.B_Pesquisa->isEnabled());
        key(Qt::Key_F3);
        EXPECT_EQ(dialog.model().rowCount(), 3);
        QTest::mouseClick(dialog.B_Pesquisa, Qt::LeftButton);
        EXPECT_EQ(dialog.model().rowCount(), 3);
        key(Qt::Key_Escape);
    });
    EXPECT_TRUE(dialog.Open().isNull());
}

} // namespace
