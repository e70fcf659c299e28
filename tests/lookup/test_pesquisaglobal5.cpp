// TF_PesquisaGlobal5 and its twin TF_PesquisaGlobal2 on the product lines of
// the development database: searching by typed words and keys, the
// automatic confirmation of a single row in one and not in the other, sort
// by title after a search, ROWID columns, the caller's bound values, and
// words that try to change the statement.
#include "lookup/tf_pesquisaglobal2.h"
#include "lookup/tf_pesquisaglobal5.h"
#include "lookup_test_util.h"
#include "platform/db/errors.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace orven;
using namespace orven::lookup;
using namespace lookup_test;

namespace {

// Exercises the lookup that wraps the caller's statement in SELECT * FROM ( ... ) and adds its own
// WHERE and ORDER BY, and compares it with its twin where the two differ. A test hands its steps
// to whenShown, then calls Open, which returns the chosen value or null. After the statement come
// the result column, the search column and the operator, counted from 1, then the style, the order
// column and the bound values. Several tests then read the dialog's Query, whose text and
// parameters outlive the closing.
const std::string kLinhas = "select codigo_linha \"Código\", descricao \"Linha\"\n"
                            "from orven_ven.linha";

class PesquisaGlobal5 : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.fixture.line(1, "10", "BOVINOS RESFRIADOS");
        db.fixture.line(2, "20", "BOVINOS CONGELADOS");
        db.fixture.line(3, "30", "SUINOS");
        db.fixture.line(4, "40", "PATO D'AGUA");
        // The only description with small letters and an accent; CaseRules needs it to tell the
        // three case modes apart.
        db.fixture.line(5, "50", "Miúdos");
    }

    // Matches a whole line of the statement, so added spaces or a second condition on the same
    // line would make it fail.
    bool hasLine(const db::Query &q, const std::string &text)
    {
        for (const std::string &line : q.sqlLines())
            if (line == text)
                return true;
        return false;
    }
    int linesStartingWith(const db::Query &q, const std::string &text)
    {
        int n = 0;
        for (const std::string &line : q.sqlLines())
            n += line.rfind(text, 0) == 0;
        return n;
    }
    // Counts lines, not occurrences: a text found twice in one line adds 1.
    int linesContaining(const db::Query &q, const std::string &text)
    {
        int n = 0;
        for (const std::string &line : q.sqlLines())
            n += line.find(text) != std::string::npos;
        return n;
    }

    // Declared before the dialog, so it is destroyed after it and the dialog never outlives its
    // database.
    DevDatabase db;
    TF_PesquisaGlobal5 dialog;
};

TEST_F(PesquisaGlobal5, TypedWordEnterThenArrowAndEnterInTheGrid)
{
    whenShown(dialog, [&] {
        EXPECT_EQ(focused(), dialog.Word_Search);
        EXPECT_EQ(comboItems(dialog.ComboBox1), (std::vector<std::string>{"Código", "Linha"}));
        EXPECT_EQ(dialog.ComboBox1->currentText(), "Linha");
        EXPECT_EQ(dialog.ComboBox2->currentText(), "Iniciado");
        EXPECT_FALSE(dialog.B_Localiza->isEnabled());
        type("bov");
        EXPECT_TRUE(dialog.B_Localiza->isEnabled());
        key(Qt::Key_Return);
        // Two rows: the dialog stays, the focus goes to the list.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(focused(), dialog.DBGrid1);
        EXPECT_EQ(columnTexts(dialog.DBGrid1, 1),
                  (std::vector<std::string>{"BOVINOS CONGELADOS", "BOVINOS RESFRIADOS"}));
        EXPECT_TRUE(hasLine(dialog.Query, "WHERE Upper(\"Linha\") LIKE :PALAVRA_PESQUISA"));
        EXPECT_EQ(dialog.Query.param("PALAVRA_PESQUISA").value, db::Value::text("BOV%"));
        // Down goes from row 0, BOVINOS CONGELADOS, to row 1, BOVINOS RESFRIADOS, whose code is
        // 10.
        key(Qt::Key_Down);
        key(Qt::Key_Return);
    });
    // The order column is given with spaces around it, and the ORDER BY checked below names it
    // without them.
    const db::Value chosen = dialog.Open(kLinhas, 1, 2, 1, pgStyle::pgWordSearch, " Linha ");
    EXPECT_EQ(chosen, db::Value::text("10"));
    EXPECT_FALSE(dialog.Query.isOpen());
    // The text as the dialog builds it, the first order kept after the search.
    EXPECT_EQ(dialog.Query.sqlLines(),
              (std::vector<std::string>{"SELECT * FROM (",
                                        "select codigo_linha \"Código\", "
                                        "descricao \"Linha\"",
                                        "from orven_ven.linha", ")", "/* Clausula WHERE */",
                                        "WHERE Upper(\"Linha\") LIKE :PALAVRA_PESQUISA",
                                        "/* Clausula ORDER BY */", "ORDER BY \"Linha\""}));
}

TEST_F(PesquisaGlobal5, ASearchLeavingOneRowConfirmsItHereButNotInTheTwin)
{
    whenShown(dialog, [&] {
        type("sui");
        key(Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(dialog.Open(kLinhas, 1, 2, 1, pgStyle::pgWordSearch, ""), db::Value::text("30"));

    // With the same word the twin also finds one row but stays open with the focus in the grid, so
    // a second Enter is needed.
    TF_PesquisaGlobal2 twin;
    whenShown(twin, [&] {
        EXPECT_EQ(twin.B_Pesquisa->objectName(), "B_Pesquisa");
        EXPECT_TRUE(twin.B_Pesquisa->isEnabled()); // with or without a word
        type("sui");
        key(Qt::Key_Return);
        EXPECT_TRUE(twin.isVisible());
        EXPECT_EQ(twin.model().rowCount(), 1);
        EXPECT_EQ(focused(), twin.DBGrid1);
        key(Qt::Key_Return); // Enter in the grid confirms
    });
    EXPECT_EQ(twin.Open(kLinhas, 1, 2, 2, pgStyle::pgWordSearch), db::Value::text("30"));
}

// The operator number is not interchangeable between the two: 3 selects Contendo in one and
// Finalizado in the other, so a caller moved from one to the other must change it.
TEST_F(PesquisaGlobal5, DefaultOperatorThreeInEachTwin)
{
    TF_PesquisaGlobal2 twin;
    QString five, two;
    whenShown(dialog, [&] { five = dialog.ComboBox2->currentText(); });
    dialog.Open(kLinhas, 1, 2, 3, pgStyle::pgWordSearch, "");
    whenShown(twin, [&] { two = twin.ComboBox2->currentText(); });
    twin.Open(kLinhas, 1, 2, 3, pgStyle::pgWordSearch);
    EXPECT_EQ(five, "Contendo");
    EXPECT_EQ(two, "Finalizado");
}

TEST_F(PesquisaGlobal5, AQuoteInTheWordIsSearchedForAndChangesNoStatement)
{
    // Contendo, upper case: the single quote is part of the bound value.
    whenShown(dialog, [&] {
        // Put in upper case as %D'A%, the word matches only PATO D'AGUA, and that single row
        // confirms itself as 40.
        type("d'a");
        key(Qt::Key_F3);
    });
    EXPECT_EQ(dialog.Open(kLinhas, 1, 2, 3, pgStyle::pgWordSearch, ""), db::Value::text("40"));

    // Each word holds text that would read as SQL if it were pasted into the statement, among it a
    // single quote that ends a literal, a comment mark and a double quote that ends the column
    // name. As a bound value it is only looked for, and it matches no description.
    for (const char *word : {"x' OR '1'='1", "x%' OR 1=1 --", "\" OR \"Linha\" IS NOT NULL --"}) {
        // -1 cannot be a row count, so steps that did not run are not taken for an empty result.
        int rows = -1;
        whenShown(dialog, [&] {
            QTest::keyClick(dialog.Word_Search, Qt::Key_A, Qt::ControlModifier);
            type(QString::fromUtf8(word));
            key(Qt::Key_Return);
            rows = dialog.model().rowCount();
            key(Qt::Key_Escape);
        });
        EXPECT_TRUE(dialog.Open(kLinhas, 1, 2, 3, pgStyle::pgWordSearch, "").isNull()) << word;
        EXPECT_EQ(rows, 0) << word;
        // With its spaces, " OR " cannot match inside ORDER BY.
        EXPECT_EQ(linesContaining(dialog.Query, " OR "), 0) << word;
        EXPECT_EQ(linesContaining(dialog.Query, "'"), 0) << word;
        EXPECT_TRUE(hasLine(dialog.Query, "WHERE Upper(\"Linha\") LIKE :PALAVRA_PESQUISA"));
    }
}

TEST_F(PesquisaGlobal5, TwoSearchesInARowKeepOnlyTheSecondCondition)
{
    whenShown(dialog, [&] {
        type("bov");
        key(Qt::Key_Return);
        // ASSERT leaves only this lambda, not the test; the checks after Open still run.
        ASSERT_EQ(dialog.model().rowCount(), 2);
        QTest::mouseClick(dialog.Word_Search, Qt::LeftButton);
        QTest::keyClick(dialog.Word_Search, Qt::Key_A, Qt::ControlModifier);
        type("ino");
        choose(dialog.ComboBox2, "Finalizado");
        QTest::mouseClick(dialog.B_Localiza, Qt::LeftButton);
        // BOVINOS are not "%INO": only the second condition counts.
        EXPECT_EQ(dialog.model().rowCount(), 0);
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_TRUE(dialog.Open(kLinhas, 1, 2, 1, pgStyle::pgWordSearch, "").isNull());
    EXPECT_EQ(linesStartingWith(dialog.Query, "WHERE "), 1);
    EXPECT_EQ(dialog.Query.param("PALAVRA_PESQUISA").value, db::Value::text("%INO"));
}

TEST_F(PesquisaGlobal5, SortingByTitleAfterASearchKeepsTheCondition)
{
    whenShown(dialog, [&] {
        type("bov");
        key(Qt::Key_Return);
        EXPECT_EQ(columnTexts(dialog.DBGrid1, 1),
                  (std::vector<std::string>{"BOVINOS CONGELADOS", "BOVINOS RESFRIADOS"}));
        clickTitle(dialog.DBGrid1, 0);
        EXPECT_EQ(columnTexts(dialog.DBGrid1, 0), (std::vector<std::string>{"10", "20"}));
        clickTitle(dialog.DBGrid1, 0); // ascending again, never descending
        EXPECT_EQ(columnTexts(dialog.DBGrid1, 0), (std::vector<std::string>{"10", "20"}));
        // Back to the order of Linha: CONGELADOS (20), then RESFRIADOS (10), still without the
        // other lines because the condition holds.
        clickTitle(dialog.DBGrid1, 1);
        EXPECT_EQ(columnTexts(dialog.DBGrid1, 0), (std::vector<std::string>{"20", "10"}));
        EXPECT_EQ(linesContaining(dialog.Query, "ORDER BY \""), 1);
        doubleClickCell(dialog.DBGrid1, 1, 1);
    });
    EXPECT_EQ(dialog.Open(kLinhas, 1, 2, 1, pgStyle::pgWordSearch, "Linha"), db::Value::text("10"));
}

TEST_F(PesquisaGlobal5, CaseRules)
{
    struct Case {
        const char *radio;
        const char *word;
        int rows;
    };
    // The upper and lower modes convert both sides: "miú" and "Miúdos" meet as MIÚ% and MIÚDOS.
    // The identical mode converts neither, so MIÚ misses Miúdos and bov misses BOVINOS.
    for (const Case &c : {Case{"RadioMaiuscula", "miú", 1}, Case{"RadioMinuscula", "MIÚ", 1},
                          Case{"RadioIdentico", "Miú", 1}, Case{"RadioIdentico", "MIÚ", 0},
                          Case{"RadioIdentico", "bov", 0}, Case{"RadioMaiuscula", "bov", 2}}) {
        int rows = -1;
        whenShown(dialog, [&] {
            QTest::mouseClick(dialog.findChild<QRadioButton *>(c.radio), Qt::LeftButton);
            QTest::mouseClick(dialog.Word_Search, Qt::LeftButton);
            QTest::keyClick(dialog.Word_Search, Qt::Key_A, Qt::ControlModifier);
            type(QString::fromUtf8(c.word));
            key(Qt::Key_Return);
            // With one row the dialog has already confirmed itself here, but its model still gives
            // the count.
            rows = dialog.model().rowCount();
        });
        dialog.Open(kLinhas, 1, 2, 1, pgStyle::pgWordSearch, "");
        EXPECT_EQ(rows, c.rows) << c.radio << " " << c.word;
    }
}

TEST_F(PesquisaGlobal5, ARowidColumnInAnyCaseIsHiddenHereAndShownInTheTwin)
{
    const std::string sql = "select sequencial_linha \"rowid\", CODIGO_LINHA, DESCRICAO "
                            "from orven_ven.linha";
    whenShown(dialog, [&] {
        EXPECT_EQ(comboItems(dialog.ComboBox1),
                  (std::vector<std::string>{"CODIGO_LINHA", "DESCRICAO"}));
        // Search column 2 counts the combo's items, without the hidden rowid; the title index 2
        // below counts the grid's columns, with it.
        EXPECT_EQ(dialog.ComboBox1->currentText(), "DESCRICAO");
        EXPECT_TRUE(dialog.DBGrid1->isColumnHidden(0));
        clickTitle(dialog.DBGrid1, 2); // still hidden after a reopening
        EXPECT_TRUE(dialog.DBGrid1->isColumnHidden(0));
    });
    dialog.Open(sql, 2, 2, 1, pgStyle::pgWordSearch, "");

    TF_PesquisaGlobal2 twin;
    whenShown(twin, [&] {
        EXPECT_EQ(comboItems(twin.ComboBox1),
                  (std::vector<std::string>{"rowid", "CODIGO_LINHA", "DESCRICAO"}));
        EXPECT_FALSE(twin.DBGrid1->isColumnHidden(0));
    });
    twin.Open(sql, 2, 2, 1, pgStyle::pgWordSearch);
}

TEST_F(PesquisaGlobal5, TheCallersValuesAreBoundAtEveryOpening)
{
    db.fixture.warehouse(1, 1, "CENTRAL UM");
    db.fixture.warehouse(2, 2, "CENTRAL DOIS");
    db.fixture.warehouse(3, 2, "CENTRAL TRES");
    const std::string sql = "select codigo_almoxarifado, nome from orven_mat.almoxarifado\n"
                            "where codigo_empresa = :codigo_empresa";
    whenShown(dialog, [&] {
        EXPECT_EQ(dialog.model().rowCount(), 2);
        type("central");
        key(Qt::Key_F3);
        // All three names contain CENTRAL, so a count of 2 shows that the search kept the company
        // condition and its value 2.
        EXPECT_EQ(dialog.model().rowCount(), 2);
        clickTitle(dialog.DBGrid1, 1);
        EXPECT_EQ(columnTexts(dialog.DBGrid1, 1),
                  (std::vector<std::string>{"CENTRAL DOIS", "CENTRAL TRES"}));
        clickCell(dialog.DBGrid1, 1, 0);
        QTest::mouseClick(dialog.B_OK, Qt::LeftButton);
    });
    // Row 1 by name is CENTRAL TRES; its code comes back as an integer, not as text.
    EXPECT_EQ(dialog.Open(sql, 1, 2, 3, pgStyle::pgWordSearch, "",
                          {{"codigo_empresa", db::Value::integer(2)}}),
              db::Value::integer(3));
}

TEST_F(PesquisaGlobal5, ListOnlyStyleFocusesTheGridAndHasNoSearch)
{
    whenShown(dialog, [&] {
        EXPECT_FALSE(dialog.Panel1->isVisible());
        EXPECT_FALSE(dialog.B_Localiza->isVisible());
        EXPECT_EQ(focused(), dialog.DBGrid1);
        key(Qt::Key_F3);
        EXPECT_EQ(dialog.model().rowCount(), 5);
        key(Qt::Key_Down);
        key(Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open(kLinhas + "\norder by codigo_linha", 2, 2, 1, pgStyle::pgSingle, ""),
              db::Value::text("BOVINOS CONGELADOS"));
}

TEST_F(PesquisaGlobal5, CancelAndEscapeGiveNull)
{
    for (const char *how : {"escape", "button"}) {
        whenShown(dialog, [&] {
            // A row is clicked before the dialog is left, so null comes from the cancelling and
            // not from the lack of a choice.
            clickCell(dialog.DBGrid1, 2, 0);
            if (std::string(how) == "escape")
                key(Qt::Key_Escape);
            else
                QTest::mouseClick(dialog.B_Cancela, Qt::LeftButton);
            EXPECT_FALSE(dialog.isVisible());
        });
        EXPECT_TRUE(dialog.Open(kLinhas, 1, 2, 1, pgStyle::pgWordSearch, "").isNull()) << how;
    }
}

TEST_F(PesquisaGlobal5, AFailingFirstOpeningLeavesOpenWithTheDatabaseError)
{
    // No steps are registered because the dialog is not expected to appear; the error reaches the
    // caller of Open, and the query is left closed.
    EXPECT_THROW(
        dialog.Open("select nada from orven_ven.nao_existe", 1, 2, 1, pgStyle::pgWordSearch, ""),
        db::DatabaseError);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Query.isOpen());
}

} // namespace
