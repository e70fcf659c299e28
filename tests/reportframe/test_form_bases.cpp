// The form bases: the tool bar strip and its buttons, Enter moving on as
// Tab does except in grids (next column, wrapping) and memos (new line),
// Escape closing through the exit button, the search button finishing the
// focused field, and sorting a query-backed grid by its column titles.
#include "../scratch_dir.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "reportframe/query_model.h"
#include "reportframe/tf_consult_form5.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <memory>

using namespace orven::reportframe;

namespace {

// Checks the keyboard, button and sorting rules of the form bases on shown windows, with key
// presses and clicks sent as events. The Enter and Escape rules depend on the focus, so their
// tests first make the window active and then send keys to whichever widget holds the focus at
// that moment. The sorting tests instead compare the query's statement lines and rows after a
// title click or a direct call. A failed wait here returns only from this helper.
void showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// Asks for the focus widget on each call, so successive keys follow the focus as Enter moves it.
// Some widget must have the focus.
void typeInFocused(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// A single form with the controls the Enter rule tells apart, in tab order.
struct KeyForm {
    // Declared first because the controls below are created inside its client area. They are
    // children of that area and go with the form, so nothing deletes them here. Tab order follows
    // the order of creation, which is the order of these members.
    TF_Single_Form5 form;
    QLineEdit *first = new QLineEdit(form.clientArea());
    QLineEdit *second = new QLineEdit(form.clientArea());
    QPlainTextEdit *memo = new QPlainTextEdit(form.clientArea());
    QTableWidget *grid = new QTableWidget(2, 3, form.clientArea());
    QLineEdit *last = new QLineEdit(form.clientArea());

    KeyForm()
    {
        auto *layout = new QVBoxLayout(form.clientArea());
        for (QWidget *w : std::initializer_list<QWidget *>{first, second, memo, grid, last})
            layout->addWidget(w);
    }
};

TEST(FormBases, ToolBarStripAndButtons)
{
    TF_Consult_Form5 form;
    EXPECT_EQ(form.windowTitle(), "<Inserir um Título>");
    EXPECT_EQ(form.Panel_ToolBar->height(), 37);
    EXPECT_EQ(form.Panel_TopToolBar->height(), 5);
    EXPECT_EQ(form.ToolBar1->height(), 30);
    EXPECT_EQ(form.Panel_ToolBar->palette().color(QPalette::Window), QColor(Qt::white));

    struct Expected {
        QToolButton *button;
        const char *caption;
        const char *hint;
        bool visible;
    };
    const Expected buttons[] = {
        {form.B_Sair, "&Sair", "Fechar a janela", true},
        {form.B_Localiza, "&Localizar", "Localiza um registro", true},
        {form.b_detalhe, "&Detalhes", "Exibir detalhes do item selecionado", true},
        {form.b_imprime, "&Imprime", "Imprimir os dados da consulta", true},
        {form.b_grafico, "&Gráfico", "Exibir o gráfico da consulta", false},
    };
    form.show();
    // Visible buttons must stand from left to right in the listed order; the start at -1 lets the
    // first one sit at 0. A hidden button is left out of the comparison.
    int previousX = -1;
    for (const Expected &e : buttons) {
        EXPECT_EQ(e.button->text(), QString::fromUtf8(e.caption));
        EXPECT_EQ(e.button->toolTip(), QString::fromUtf8(e.hint));
        EXPECT_EQ(e.button->isVisible(), e.visible) << e.caption;
        EXPECT_EQ(e.button->size(), QSize(65, 26));
        EXPECT_TRUE(e.button->font().bold());
        EXPECT_EQ(e.button->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
        EXPECT_EQ(e.button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_TRUE(e.button->autoRaise());
        if (e.visible) {
            EXPECT_GT(e.button->x(), previousX) << e.caption;
            previousX = e.button->x();
        }
    }
    EXPECT_LT(form.B_Sair->x(), form.ToolButton1->x());
    EXPECT_LT(form.ToolButton1->x(), form.B_Localiza->x());
    form.grab().save(orven::test::scratchPath("tf_consult_form5.png"));

    TF_Single_Form5 single;
    // The exit hint differs between the two bases: here tela, above janela.
    EXPECT_EQ(single.B_Sair->toolTip(), "Fechar a tela");
}

TEST(FormBases, EnterMovesOnExceptInMemosAndGrids)
{
    KeyForm f;
    showActive(f.form);

    // A single-line edit: the next control, the key swallowed.
    f.first->setFocus();
    f.first->setText("abc");
    typeInFocused(Qt::Key_Return);
    EXPECT_TRUE(f.second->hasFocus());
    EXPECT_EQ(f.first->text(), "abc");
    // The keypad's Enter is a separate key code and must move on just like Return.
    typeInFocused(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(f.memo->hasFocus());

    // A memo: a new line, the focus stays.
    QTest::keyClicks(f.memo, "x");
    typeInFocused(Qt::Key_Return);
    QTest::keyClicks(f.memo, "y");
    EXPECT_TRUE(f.memo->hasFocus());
    EXPECT_EQ(f.memo->toPlainText(), "x\ny");

    // A grid: the next column, back to the first after the last.
    f.grid->setFocus();
    f.grid->setCurrentCell(1, 1);
    // From column 1 of 0 to 2, Enter goes to 2, wraps to 0 and comes to 1, with the row unchanged.
    const int expectedColumns[] = {2, 0, 1};
    for (int column : expectedColumns) {
        typeInFocused(Qt::Key_Return);
        EXPECT_TRUE(f.grid->hasFocus());
        EXPECT_EQ(f.grid->currentRow(), 1);
        EXPECT_EQ(f.grid->currentColumn(), column);
    }
    // A hidden column is skipped.
    f.grid->setColumnHidden(2, true);
    // Column 2 would come next but is hidden, so the move wraps to 0.
    f.grid->setCurrentCell(0, 1);
    typeInFocused(Qt::Key_Return);
    EXPECT_EQ(f.grid->currentColumn(), 0);
}

TEST(FormBases, EnterWithoutKeyPreviewStaysInTheEdit)
{
    KeyForm f;
    showActive(f.form);
    f.form.setKeyPreview(false);
    f.first->setFocus();
    // With key preview off the edit itself gets Return, so its signal fires once; with it on, the
    // form would take the key first.
    QSignalSpy returnPressed(f.first, &QLineEdit::returnPressed);
    typeInFocused(Qt::Key_Return);
    EXPECT_TRUE(f.first->hasFocus());
    EXPECT_EQ(returnPressed.count(), 1);
}

TEST(FormBases, EscapeClosesEveryDescendant)
{
    std::vector<std::unique_ptr<TF_Single_Form5>> forms;
    forms.push_back(std::make_unique<TF_Single_Form5>());
    forms.push_back(std::make_unique<TF_Consult_Form5>());
    for (auto &form : forms) {
        auto *edit = new QLineEdit(form->clientArea());
        QSignalSpy exitClicks(form->B_Sair, &QToolButton::clicked);
        int result = -1;
        // Queued before exec, which blocks, so it runs inside the modal loop. Without the Escape
        // it sends, exec would not return.
        QTimer::singleShot(0, form.get(), [&] {
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
            edit->setFocus();
            typeInFocused(Qt::Key_Escape);
        });
        result = form->exec(); // modal: Escape ends the modal loop
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(exitClicks.count(), 1); // through the exit button
    }
    // Modeless: hidden.
    TF_Single_Form5 modeless;
    showActive(modeless);
    typeInFocused(Qt::Key_Escape);
    EXPECT_FALSE(modeless.isVisible());
}

TEST(FormBases, SearchButtonFinishesTheFocusedField)
{
    TF_Consult_Form5 form;
    auto *edit = new QLineEdit(form.clientArea());
    // Records which came first. A tool button does not take the focus on a click by default, so
    // the form must take it from the edit itself; otherwise editingFinished would be missing and
    // the click would be noted as search with focus.
    std::vector<std::string> order;
    QObject::connect(edit, &QLineEdit::editingFinished, [&] { order.push_back("exit"); });
    QObject::connect(form.B_Localiza, &QToolButton::clicked,
                     [&] { order.push_back(edit->hasFocus() ? "search with focus" : "search"); });
    showActive(form);
    edit->setFocus();
    QTest::keyClicks(edit, "12");
    QTest::mouseClick(form.B_Localiza, Qt::LeftButton);
    EXPECT_EQ(order, (std::vector<std::string>{"exit", "search"}));
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

// A consultation grid over a query of the embedded database.
class SortingTest : public ::testing::Test {
protected:
    orven::db::Connection connection{"SQLITE", orven::db::ParameterList({"SERVER NAME=:memory:"})};
    orven::db::Database database{"Data_Base"};
    orven::db::Query query;

    void SetUp() override
    {
        database.attach(connection.handle());
        orven::db::Query ddl;
        ddl.setSql("CREATE TABLE PRODUTO (CODIGO INTEGER, DESCRICAO VARCHAR2(20), "
                   "PESO NUMBER)");
        ddl.execute();
        // Codes go in as 2, 3 and 1, an order that neither sort used below gives, so a statement
        // left unsorted would show.
        for (const char *row :
             {"(2, 'Picanha', 1.5)", "(3, 'Acem', 3.25)", "(1, 'Maminha', 2.0)"}) {
            ddl.setSql(std::string("INSERT INTO PRODUTO VALUES ") + row);
            ddl.execute();
        }
        // No marker lines here: the first title click has to add them.
        query.setSqlLines({"SELECT CODIGO, DESCRICAO, PESO", "FROM PRODUTO"});
        query.open();
    }

    // Reads the query's own rows, not the grid's model, and gives them as text in their present
    // order.
    std::vector<std::string> column(int index)
    {
        std::vector<std::string> values;
        for (const auto &row : query.rows())
            values.push_back(row.at(index).toText());
        return values;
    }
};

TEST_F(SortingTest, TitleClickSortsThroughTheMarkerLines)
{
    TF_Consult_Form5 form;
    auto *grid = new QTableView(form.clientArea());
    auto *model = new QueryModel(query, grid);
    grid->setModel(model);
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, &form,
                     [&](int section) { form.CliqueTitulo(grid, section); });
    (new QVBoxLayout(form.clientArea()))->addWidget(grid);
    form.resize(500, 300);
    showActive(form);

    auto clickTitle = [&](int section) {
        QHeaderView *header = grid->horizontalHeader();
        // The middle of the title, away from its edges, where a press would start a column resize
        // instead of a click.
        const QPoint centre(header->sectionViewportPosition(section) +
                                header->sectionSize(section) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    };

    clickTitle(2);
    EXPECT_EQ(query.sqlLines(),
              (std::vector<std::string>{"SELECT CODIGO, DESCRICAO, PESO", "FROM PRODUTO",
                                        "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                                        "ORDER BY \"PESO\""}));
    ASSERT_TRUE(query.isOpen());
    // Weights 1.5, 2.0 and 3.25 belong to codes 2, 1 and 3.
    EXPECT_EQ(column(0), (std::vector<std::string>{"2", "1", "3"}));
    EXPECT_EQ(model->index(0, 1).data().toString(), "Picanha"); // the grid shows it

    clickTitle(1); // only the ORDER BY part is replaced
    // The marker lines are not added a second time, so repeated clicks do not lengthen the
    // statement.
    EXPECT_EQ(query.sqlLines(),
              (std::vector<std::string>{"SELECT CODIGO, DESCRICAO, PESO", "FROM PRODUTO",
                                        "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                                        "ORDER BY \"DESCRICAO\""}));
    EXPECT_EQ(column(1), (std::vector<std::string>{"Acem", "Maminha", "Picanha"}));
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SortingTest, KeepsASearchConditionAndQuotesTheFieldAsItIs)
{
    // This statement already has its markers. The WHERE line must survive and only ORDER BY 1 give
    // way; codes 2 and 3 pass the condition, and by description they are Acem, then Picanha.
    query.setSqlLines({"SELECT CODIGO, DESCRICAO descricao_baixa", "FROM PRODUTO",
                       "/* Clausula WHERE */", "WHERE CODIGO > 1", "/* Clausula ORDER BY */",
                       "ORDER BY 1"});
    // The static form takes the query and field name directly, with no grid. The alias stays in
    // lower case inside the quotes, as the name is not folded.
    TF_Consult_Form5::CliqueTitulo(query, "descricao_baixa");
    EXPECT_EQ(query.sqlLines(), (std::vector<std::string>{
                                    "SELECT CODIGO, DESCRICAO descricao_baixa", "FROM PRODUTO",
                                    "/* Clausula WHERE */", "WHERE CODIGO > 1",
                                    "/* Clausula ORDER BY */", "ORDER BY \"descricao_baixa\""}));
    EXPECT_EQ(column(1), (std::vector<std::string>{"Acem", "Picanha"}));
}

TEST_F(SortingTest, RestoresTheCursorWhenTheQueryFails)
{
    // The call must throw, and the new ORDER BY line stays in the statement even so, as the next
    // check relies on.
    EXPECT_ANY_THROW(TF_Consult_Form5::CliqueTitulo(query, "NAO\"EXISTE"));
    EXPECT_EQ(query.sqlLines().back(), "ORDER BY \"NAO\"\"EXISTE\""); // a quote is doubled
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
