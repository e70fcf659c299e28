// Layout options: an element that moves down with a named growing element
// beside-and-above it (a caption beside a memo of the row above), sub-report
// columns balanced to even length instead of each filled to the page foot,
// an inner group kept together with the outer header opened with it, and
// texts cut at their box's edge.
#include "platform/report/band_layout.h"
#include "platform/report/pagination.h"
#include "report_fixtures.h"

#include <gtest/gtest.h>

using namespace orven::report;
using namespace orven::report::testing;

namespace {

TEST(ShiftRelativeTo, ACaptionMovesWithTheMemoItIsTiedTo)
{
    TablePipeline rows = numberedRows(1);
    Report report;
    basicLayout(report, &rows, 20.0);
    Band &band = report.detail();
    band.add(Element::memo("memo", "one\ntwo\nthree\nfour", {70, 0, 40, 4}));
    band.add(Element::label("tied", "Caption:", {62, 5, 7, 4}));
    band.add(Element::label("free", "Other:", {50, 10, 10, 4})); // under nothing that moves
    band.find("tied")->shiftRelativeTo = "memo"; // not below the memo: only the tie moves it
    report.generate();
    const Page &page = report.pages()[0];
    const double top = findExact(page, "row 1")->rect.top();
    const double growth = 4 * lineHeight(reportFont("Arial", 8, false, false)) - 4;
    ASSERT_GT(growth, 0);
    EXPECT_NEAR(findExact(page, "Caption:")->rect.top() - top, 5 + growth, 1e-6);
    EXPECT_NEAR(findExact(page, "Other:")->rect.top() - top, 10, 1e-6);
}

TEST(BalancedColumns, RowsSpreadEvenlyOverTheColumns)
{
    FlowBlock list;
    list.columnFlow = true;
    list.columns = 4;
    list.columnHeaderHeight = 5;
    list.rowHeights.assign(10, 3.0); // 10 rows: 3, 3, 3 and 1
    list.balanceColumns = true;
    Paginator paginator(297, 10, 10, 0);
    const Pagination p = paginator.run({list});
    std::vector<int> perColumn(4);
    for (const Slot &s : p.blocks[0].rows)
        ++perColumn[s.column];
    EXPECT_EQ(perColumn, (std::vector<int>{3, 3, 3, 1}));
    EXPECT_NEAR(p.blocks[0].bottom, 10 + 5 + 9, 1e-6);

    list.balanceColumns = false; // unbalanced: all down the first column
    const Pagination q = paginator.run({list});
    EXPECT_EQ(q.blocks[0].rows.back().column, 0);
}

TEST(BalancedColumns, ALongListFillsThePageThenBalancesTheRest)
{
    FlowBlock list;
    list.columnFlow = true;
    list.columns = 2;
    list.rowHeights.assign(200, 3.0); // 184 rows a page in two columns of 92
    list.balanceColumns = true;
    Paginator paginator(297, 10, 10, 0);
    const Pagination p = paginator.run({list});
    ASSERT_EQ(p.pages.size(), 2u);
    std::vector<int> lastPage(2);
    for (const Slot &s : p.blocks[0].rows)
        if (s.page == 1)
            ++lastPage[s.column];
    EXPECT_EQ(lastPage, (std::vector<int>{8, 8})); // 16 rows left, 8 and 8
}

TEST(BalancedColumns, AListOfJustAPageStaysOnItAndOneRowMoreGoesOn)
{
    // 92 rows of 3 mm fill a column: 184 fill the page's two.
    const struct {
        int rows;
        std::vector<int> firstPage; // rows per column
        int lastPageRows;
    } cases[] = {{183, {92, 91}, 183}, {184, {92, 92}, 184}, {185, {92, 92}, 1}};
    for (const auto &c : cases) {
        FlowBlock list;
        list.columnFlow = true;
        list.columns = 2;
        list.rowHeights.assign(size_t(c.rows), 3.0);
        list.balanceColumns = true;
        Paginator paginator(297, 10, 10, 0);
        const Pagination p = paginator.run({list});
        std::vector<int> firstPage(2);
        int lastPageRows = 0;
        for (const Slot &s : p.blocks[0].rows) {
            if (s.page == 0)
                ++firstPage[s.column];
            if (s.page == int(p.pages.size()) - 1)
                ++lastPageRows;
        }
        EXPECT_EQ(firstPage, c.firstPage) << c.rows;
        EXPECT_EQ(lastPageRows, c.lastPageRows) << c.rows;
    }
}

TEST(KeepTogether, AnInnerGroupTakesTheOuterHeaderOpenedWithItAlong)
{
    // Family A with group 1 (24 rows); family B with group 2 (10 rows). On a
    // page of 25 rows group 2 does not fit after group 1, so it moves, and
    // family B's header with it.
    std::vector<std::vector<QVariant>> rows;
    for (int i = 1; i <= 20; ++i)
        rows.push_back({QString("a%1").arg(i), QVariant(qlonglong(i)), "A", "1"});
    for (int i = 1; i <= 10; ++i)
        rows.push_back({QString("b%1").arg(i), QVariant(qlonglong(i)), "B", "2"});
    TablePipeline data({"NAME", "QTY", "FAMILY", "GROUP"}, std::move(rows));
    Report report;
    basicLayout(report, &data);
    Group family;
    family.name = "family";
    family.breakField = "FAMILY";
    family.header.height = 10;
    family.header.add(Element::dataText("familyName", "FAMILY", {0, 0, 30, 4}));
    report.addGroup(std::move(family));
    Group group;
    group.name = "group";
    group.breakField = "GROUP";
    group.keepTogether = true;
    group.header.height = 10;
    group.header.add(Element::dataText("groupName", "GROUP", {0, 0, 30, 4}));
    report.addGroup(std::move(group));
    report.generate();
    EXPECT_EQ(pageOf(report, "a20"), 0);
    EXPECT_EQ(pageOf(report, "B"), 1);
    EXPECT_EQ(pageOf(report, "2"), 1);
    EXPECT_EQ(pageOf(report, "b1"), 1);
}

TEST(SubReports, AListAfterAnEmptyOneTakesItsPlace)
{
    TablePipeline master = numberedRows(1);
    TablePipeline empty({"BOX"}, {});
    TablePipeline boxes({"BOX"}, {{"box-1"}});
    Report report;
    basicLayout(report, &master, 4.0);
    report.detail().shrinkToContent = true;
    for (auto [name, pipe, top] : {std::tuple{"first", &empty, 5.0}, {"second", &boxes, 9.0}}) {
        SubReport s;
        s.name = name;
        s.pipeline = pipe;
        s.top = top;
        s.detail.height = 4;
        s.detail.add(Element::dataText("box", "BOX", {0, 0, 30, 4}));
        report.detail().addSubReport(std::move(s));
    }
    report.generate();
    const Page &page = report.pages()[0];
    const double row = findExact(page, "row 1")->rect.top();
    EXPECT_NEAR(findExact(page, "box-1")->rect.top() - row, 5.0, 1e-6);
}

TEST(Clip, ATextWiderThanItsBoxIsCutAtTheRightEdge)
{
    TablePipeline rows = numberedRows(1);
    Report report;
    basicLayout(report, &rows, 12.0);
    Element cut = Element::label("cut", "PICANHA BOVINA RESFRIADA", {70, 0, 15, 4});
    cut.clip = true;
    report.detail().add(cut);
    report.detail().add(Element::label("whole", "PICANHA BOVINA RESFRIADA", {70, 5, 15, 4}));
    report.generate();
    QString cortado, inteiro;
    for (const Primitive &p : report.pages()[0].items)
        if (p.kind == Primitive::Kind::Text && p.text.startsWith("PICANHA"))
            (p.rect.top() < report.pages()[0].findText("PICANHA").back()->rect.top() ? cortado
                                                                                     : inteiro) =
                p.text;
    EXPECT_EQ(inteiro, "PICANHA BOVINA RESFRIADA");
    ASSERT_FALSE(cortado.isEmpty());
    EXPECT_TRUE(inteiro.startsWith(cortado));
    EXPECT_LT(cortado.size(), inteiro.size());
    const QFont font = reportFont("Arial", 8, false, false);
    EXPECT_LE(textWidth(font, cortado), 15.0);
    EXPECT_GT(textWidth(font, inteiro.left(cortado.size() + 1)), 15.0);
}

} // namespace
