// Lookups a person can read: columns as wide as their contents within the
// grid, the description taking the rest (a table of width cases, then the
// chamber lookup of the panel, where "CAMARA 01 - ..." rows differ only
// at their end); a cut cell shows its whole text as a tooltip, a cell that
// fits shows none; the dialog opens centred over the window that opened it.
#include "lookup/column_widths.h"
#include "lookup/tf_pesquisaglobal5.h"
#include "lookup/tf_pesquisamultiplaselecao5.h"
#include "lookup_test_util.h"

#include <QHelpEvent>
#include <QToolTip>

#include <numeric>

using namespace orven;
using namespace orven::lookup;
using namespace lookup_test;

namespace {

TEST(ColumnWidths, ContentsWithinTheGridTheDescriptionTakingTheRest)
{
    struct Case {
        std::vector<int> content;
        int available;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{40, 200, 60}, 500, {40, 400, 60}},            // room to spare: the description grows
        {{40, 200, 60}, 300, {40, 200, 60}},            // exactly
        {{40, 600, 60}, 500, {40, 400, 60}},            // the description is cut
        {{300, 600}, 500, {125, 375}},                  // a wide code column held to a quarter
        {{100, 100, 100, 900}, 300, {75, 75, 75, 120}}, // never narrower than readable
        {{80}, 500, {500}},
        {{}, 500, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(columnWidths(c.content, c.available), c.expected)
            << ::testing::PrintToString(c.content) << " in " << c.available;
}

class ReadableLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 1; i <= 6; ++i)
            db.fixture.chamber({.id = i,
                                .code = i,
                                .number = 10 * i,
                                .description = "CAMARA 0" + std::to_string(i) +
                                               " - RESFRIADOS DE EXPORTACAO, LADO NORTE DO "
                                               "PAVILHAO DE CONGELADOS, PORTA " +
                                               std::to_string(i)});
    }
    DevDatabase db;
    TF_PesquisaGlobal5 dialog;
    const std::string sql = "select codigo_camara \"Código\", descricao || ' - ' || "
                            "codigo_camara \"Câmara\", numero_camara \"Número Câmara\" "
                            "from orven_mat.camara";
};

TEST_F(ReadableLookup, ColumnsFitTheirContentsAndACutCellShowsItsText)
{
    QWidget opener;
    opener.setGeometry(40, 60, 900, 700);
    opener.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    whenShown(dialog, [&] {
        QTableView &grid = *dialog.DBGrid1;
        QHeaderView &header = *grid.horizontalHeader();
        // Centred over the window that opened it.
        EXPECT_LE(
            (dialog.frameGeometry().center() - opener.frameGeometry().center()).manhattanLength(),
            2);
        // The code and the number as wide as they need, the description
        // the rest of the grid.
        const int code = header.sectionSize(0), name = header.sectionSize(1),
                  number = header.sectionSize(2);
        EXPECT_LT(code, 90);
        EXPECT_GE(code, header.sectionSizeHint(0));
        EXPECT_GE(number, header.sectionSizeHint(2));
        EXPECT_EQ(code + name + number, grid.viewport()->width());
        EXPECT_GT(name, 250);

        // The description is cut in this dialog: its tooltip is the whole
        // text; the code fits and shows none.
        const QModelIndex cut = grid.model()->index(2, 1);
        const QString whole = cut.data().toString();
        ASSERT_GT(grid.fontMetrics().horizontalAdvance(whole), name) << "the text fits";
        const QRect cell = grid.visualRect(cut);
        QHelpEvent tip(QEvent::ToolTip, cell.center(), grid.viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(grid.viewport(), &tip);
        EXPECT_EQ(QToolTip::text(), whole);
        const QRect fits = grid.visualRect(grid.model()->index(2, 0));
        QHelpEvent none(QEvent::ToolTip, fits.center(),
                        grid.viewport()->mapToGlobal(fits.center()));
        QApplication::sendEvent(grid.viewport(), &none);
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    });
    dialog.Open(sql, 1, 2, 1, pgStyle::pgWordSearch, "");
}

TEST_F(ReadableLookup, TheMultipleChoiceLookupSizesItsColumnsAlike)
{
    TF_PesquisaMultiplaSelecao5 multipla;
    whenShown(multipla, [&] {
        QTableView &grid = *multipla.DBGrid1;
        QHeaderView &header = *grid.horizontalHeader();
        int total = 0;
        for (int c = 0; c < grid.model()->columnCount(); ++c)
            if (!grid.isColumnHidden(c))
                total += header.sectionSize(c);
        EXPECT_EQ(total, grid.viewport()->width());
        EXPECT_LT(header.sectionSize(0), 90);
    });
    multipla.Open(sql, 1, 2, 3, pgStyleMultiplaSelecao::pgWordSearchMultiplaSelecao, "");
}

} // namespace
