// Page breaking without a painter: tables of block heights in, pages and
// positions out. Page body: 100 mm high with a 10 mm header and 10 mm
// footer on a 120 mm page with no margins, so the body runs from 10 to 110.
#include "platform/report/pagination.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orven::report;

namespace {

Pagination paginate(const std::vector<FlowBlock> &blocks, double header = 10.0)
{
    Paginator paginator(120.0, 0.0, 0.0, 10.0);
    paginator.setHeaderHeight([header](int, int) { return header; });
    return paginator.run(blocks);
}

std::vector<FlowBlock> plain(const std::vector<double> &heights)
{
    std::vector<FlowBlock> blocks;
    for (double h : heights) {
        FlowBlock b;
        b.height = h;
        blocks.push_back(b);
    }
    return blocks;
}

std::vector<int> pagesOf(const Pagination &p)
{
    std::vector<int> pages;
    for (const PlacedBlock &b : p.blocks)
        pages.push_back(b.start.page);
    return pages;
}

struct BreakCase {
    const char *name;
    std::vector<double> heights;
    std::vector<int> expectedPages;
};

class PlainBreaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(PlainBreaks, BlocksGoToTheNextPageWhenTheyDoNotFit)
{
    const BreakCase &c = GetParam();
    EXPECT_EQ(pagesOf(paginate(plain(c.heights))), c.expectedPages) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlainBreaks,
    ::testing::Values(BreakCase{"exactly full", {50, 50, 1}, {0, 0, 1}},
                      BreakCase{"one over", {50, 50.5}, {0, 1}},
                      BreakCase{"taller than a page on an empty page stays", {130, 10}, {0, 1}},
                      BreakCase{
                          "taller than a page after content moves once", {10, 130, 10}, {0, 1, 2}},
                      BreakCase{"zero heights never break", {100, 0, 0}, {0, 0, 0}},
                      BreakCase{"many rows", {30, 30, 30, 30, 30, 30, 30}, {0, 0, 0, 1, 1, 1, 2}}));

TEST(Pagination, BlocksStackBelowTheHeaderOfTheirPage)
{
    const Pagination p = paginate(plain({30, 30, 30, 30}));
    std::vector<double> ys;
    for (const PlacedBlock &b : p.blocks)
        ys.push_back(b.start.y);
    EXPECT_EQ(ys, (std::vector<double>{10, 40, 70, 10}));
}

TEST(Pagination, HeaderHeightIsAskedPerPageWithTheBlockThatOpensIt)
{
    std::vector<std::pair<int, int>> calls;
    Paginator paginator(120.0, 0.0, 0.0, 10.0);
    paginator.setHeaderHeight([&](int page, int firstBlock) {
        calls.emplace_back(page, firstBlock);
        return page == 0 ? 40.0 : 10.0; // a first page with a tall header
    });
    const Pagination p = paginator.run(plain({45, 30, 30}));
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}}));
    EXPECT_EQ(pagesOf(p), (std::vector<int>{0, 1, 1}));
    EXPECT_DOUBLE_EQ(p.pages[1].bodyTop, 10.0);
}

TEST(Pagination, KeepTogetherMovesARunThatFitsOnAFreshPage)
{
    // Blocks 1..3 (header, rows, footer of a group) need 60 mm; after 50 mm
    // used only 50 remain, so the whole group moves to page 2.
    std::vector<FlowBlock> blocks = plain({50, 10, 40, 10, 5});
    blocks[1].keepTogetherEnd = 3;
    EXPECT_EQ(pagesOf(paginate(blocks)), (std::vector<int>{0, 1, 1, 1, 1}));
}

TEST(Pagination, KeepTogetherDoesNothingWhenTheRunFitsOrCanNeverFit)
{
    std::vector<FlowBlock> fits = plain({40, 10, 40, 10});
    fits[1].keepTogetherEnd = 3;
    EXPECT_EQ(pagesOf(paginate(fits)), (std::vector<int>{0, 0, 0, 0}));

    std::vector<FlowBlock> tooBig = plain({50, 10, 60, 60, 10});
    tooBig[1].keepTogetherEnd = 4; // 140 mm: no page holds it, so it just flows
    EXPECT_EQ(pagesOf(paginate(tooBig)), (std::vector<int>{0, 0, 1, 2, 2}));
}

TEST(Pagination, NumberingRestartsAndEachRunCountsItsOwnPages)
{
    // Run 1: blocks 0-2 on pages 1-2; run 2 starts on a new page at block 3
    // and fills three pages.
    std::vector<FlowBlock> blocks = plain({60, 60, 20, 60, 30, 60, 30, 60});
    blocks[3].newPageBefore = true;
    blocks[3].restartNumbering = true;
    const Pagination p = paginate(blocks);
    std::vector<std::pair<int, int>> numbering;
    for (const PagePlan &page : p.pages)
        numbering.emplace_back(page.number, page.count);
    EXPECT_EQ(numbering,
              (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {1, 3}, {2, 3}, {3, 3}}));
}

TEST(Pagination, NewPageBeforeOnAnEmptyPageDoesNotLeaveABlankPage)
{
    std::vector<FlowBlock> blocks = plain({20, 20});
    blocks[0].newPageBefore = true;
    const Pagination p = paginate(blocks);
    EXPECT_EQ(p.pages.size(), 1u);
}

TEST(Pagination, ColumnsFillDownThenAcrossThenOntoANewPage)
{
    // Title 5, column header 5, rows of 10: from y=20 a column holds rows
    // at 30..100 (8 rows). 3 columns = 24 rows on page 1, the rest on page 2.
    std::vector<FlowBlock> blocks = plain({10});
    FlowBlock flow;
    flow.columnFlow = true;
    flow.columns = 3;
    flow.titleHeight = 5;
    flow.columnHeaderHeight = 5;
    flow.rowHeights.assign(30, 10.0);
    blocks.push_back(flow);
    blocks.push_back(plain({10})[0]);
    const Pagination p = paginate(blocks);

    const PlacedBlock &f = p.blocks[1];
    EXPECT_EQ(f.start.page, 0);
    EXPECT_DOUBLE_EQ(f.start.y, 20.0);
    ASSERT_EQ(f.rows.size(), 30u);
    EXPECT_EQ(f.rows[0].column, 0);
    EXPECT_DOUBLE_EQ(f.rows[0].y, 30.0);
    EXPECT_EQ(f.rows[7].column, 0);
    EXPECT_EQ(f.rows[8].column, 1);
    EXPECT_DOUBLE_EQ(f.rows[8].y, 30.0);
    EXPECT_EQ(f.rows[23].column, 2);
    EXPECT_EQ(f.rows[23].page, 0);
    EXPECT_EQ(f.rows[24].page, 1);
    EXPECT_EQ(f.rows[24].column, 0);
    EXPECT_DOUBLE_EQ(f.rows[24].y, 15.0); // body top 10 + column header 5

    // Column headers: one per column on page 1, one on page 2 (6 rows left).
    std::vector<std::tuple<int, int, double>> headers;
    for (const Slot &s : f.headers)
        headers.emplace_back(s.page, s.column, s.y);
    EXPECT_EQ(headers, (std::vector<std::tuple<int, int, double>>{
                           {0, 0, 25.0}, {0, 1, 25.0}, {0, 2, 25.0}, {1, 0, 10.0}}));
    // What follows starts below the tallest column of the last page.
    EXPECT_EQ(p.blocks[2].start.page, 1);
    EXPECT_DOUBLE_EQ(p.blocks[2].start.y, 75.0);
}

TEST(Pagination, AFixedBlockStartsAtItsAnchorAndDoesNotPushOrGetPushed)
{
    std::vector<FlowBlock> blocks = plain({5});
    FlowBlock first;
    first.columnFlow = true;
    first.rowHeights.assign(4, 5.0); // 20 mm from y=15
    blocks.push_back(first);
    FlowBlock second = first;
    second.rowHeights.assign(2, 5.0);
    second.anchor = 0;
    second.anchorOffset = 8.0; // starts at 10 + 8, over the first list
    blocks.push_back(second);
    blocks.push_back(plain({5})[0]);
    const Pagination p = paginate(blocks);
    EXPECT_DOUBLE_EQ(p.blocks[2].rows[0].y, 18.0);
    EXPECT_DOUBLE_EQ(p.blocks[3].start.y, 35.0); // below the longer first list
}

} // namespace
