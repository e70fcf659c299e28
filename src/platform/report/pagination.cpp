// Page breaking over blocks of known height. A block that does not fit goes
// to the next page unless the page holds nothing yet (then it prints where it
// is and runs over the bottom: nothing better can be done with it). Columns
// fill top to bottom, left to right, then continue on a new page.
#include "platform/report/pagination.h"

#include <algorithm>
#include <cmath>

namespace orven::report {

namespace {
constexpr double kTolerance = 1e-6;
}

Paginator::Paginator(double pageHeight, double marginTop, double marginBottom,
                     double footerHeight)
    : m_pageHeight(pageHeight), m_marginTop(marginTop), m_marginBottom(marginBottom),
      m_footerHeight(footerHeight)
{
}

void Paginator::setHeaderHeight(std::function<double(int, int)> headerHeight)
{
    m_headerHeight = std::move(headerHeight);
}

double Paginator::estimatedHeight(const FlowBlock &block) const
{
    if (!block.columnFlow)
        return block.height;
    double total = 0.0;
    for (double h : block.rowHeights)
        total += h;
    const int columns = std::max(1, block.columns);
    const auto &rows = block.rowHeights;
    const double tallest = rows.empty() ? 0.0 : *std::max_element(rows.begin(), rows.end());
    return block.titleHeight + block.columnHeaderHeight + total / columns + tallest;
}

Pagination Paginator::run(const std::vector<FlowBlock> &blocks)
{
    Pagination result;
    result.blocks.resize(blocks.size());
    const double bottom = m_pageHeight - m_marginBottom - m_footerHeight;

    double y = 0.0;
    bool pageHasContent = false;
    std::vector<bool> restarts;

    auto openPage = [&](int firstBlock) {
        PagePlan plan;
        plan.firstBlock = firstBlock;
        const int index = int(result.pages.size());
        const double header = m_headerHeight ? m_headerHeight(index, firstBlock) : 0.0;
        plan.bodyTop = m_marginTop + header;
        result.pages.push_back(plan);
        restarts.push_back(false);
        y = plan.bodyTop;
        pageHasContent = false;
    };
    auto currentPage = [&] { return int(result.pages.size()) - 1; };
    auto fits = [&](double height) { return y + height <= bottom + kTolerance; };

    openPage(blocks.empty() ? -1 : 0);

    for (int i = 0; i < int(blocks.size()); ++i) {
        const FlowBlock &block = blocks[i];
        PlacedBlock &placed = result.blocks[i];

        if (block.newPageBefore && pageHasContent)
            openPage(i);
        if (block.restartNumbering)
            restarts[currentPage()] = true;
        if (block.keepTogetherEnd > i && pageHasContent) {
            double total = 0.0;
            for (int j = i; j <= block.keepTogetherEnd && j < int(blocks.size()); ++j)
                if (blocks[j].anchor < 0)
                    total += estimatedHeight(blocks[j]);
            const double freshRoom = bottom - result.pages.back().bodyTop;
            if (!fits(total) && total <= freshRoom + kTolerance)
                openPage(i);
        }

        // A fixed block starts at its place below its anchor while the
        // anchor's page is still open; it never pushes its siblings.
        const bool anchored = block.anchor >= 0 && block.anchor < i
                              && result.blocks[block.anchor].start.page == currentPage();
        const double resumeY = y;
        if (anchored)
            y = result.blocks[block.anchor].start.y + block.anchorOffset;

        if (!block.columnFlow) {
            if (!fits(block.height) && pageHasContent && !anchored)
                openPage(i);
            placed.start = {currentPage(), y, 0};
            y += block.height;
            placed.bottom = y;
            pageHasContent = true;
        } else {
            const double firstRow = block.rowHeights.empty() ? 0.0 : block.rowHeights.front();
            if (!fits(block.titleHeight + block.columnHeaderHeight + firstRow) && pageHasContent)
                openPage(i);
            placed.start = {currentPage(), y, 0};
            y += block.titleHeight;
            int column = 0;
            double columnTop = y;
            double lowest = y;
            // Where a column ends on this page: the page's foot, or with
            // balanced columns the foot of the longest of the even columns
            // that the rows left (from row `from`) would make.
            const int columns = std::max(1, block.columns);
            auto columnLimit = [&](size_t from, double top) {
                if (!block.balanceColumns)
                    return bottom;
                const size_t left = block.rowHeights.size() - from;
                const size_t perColumn = (left + columns - 1) / columns;
                double tallest = 0.0;
                for (size_t start = from; start < block.rowHeights.size(); start += perColumn) {
                    const size_t end = std::min(start + perColumn, block.rowHeights.size());
                    double height = 0.0;
                    for (size_t r = start; r < end; ++r)
                        height += block.rowHeights[r];
                    tallest = std::max(tallest, height);
                    if (top + block.columnHeaderHeight + tallest >= bottom)
                        return bottom;
                }
                return std::min(bottom, top + block.columnHeaderHeight + tallest);
            };
            double limit = columnLimit(0, columnTop);
            placed.headers.push_back({currentPage(), columnTop, column});
            double rowY = columnTop + block.columnHeaderHeight;
            lowest = std::max(lowest, rowY);
            for (size_t r = 0; r < block.rowHeights.size(); ++r) {
                const double rowHeight = block.rowHeights[r];
                const bool columnHasRows =
                    rowY > columnTop + block.columnHeaderHeight + kTolerance;
                const bool pastPage = rowY + rowHeight > bottom + kTolerance;
                const bool pastLimit = rowY + rowHeight > limit + kTolerance;
                if (columnHasRows && (pastPage || (pastLimit && column + 1 < block.columns))) {
                    if (column + 1 < block.columns) {
                        ++column;
                    } else {
                        openPage(i);
                        column = 0;
                        columnTop = y;
                        lowest = y;
                        limit = columnLimit(r, columnTop);
                    }
                    placed.headers.push_back({currentPage(), columnTop, column});
                    rowY = columnTop + block.columnHeaderHeight;
                    lowest = std::max(lowest, rowY);
                }
                placed.rows.push_back({currentPage(), rowY, column});
                rowY += rowHeight;
                lowest = std::max(lowest, rowY);
            }
            y = lowest;
            placed.bottom = y;
            pageHasContent = true;
        }

        if (anchored && placed.start.page == currentPage() && placed.bottom < resumeY)
            y = resumeY;   // a short fixed block leaves the cursor where its siblings left it
    }

    // Number the pages and count each numbering run.
    int runStart = 0;
    for (int p = 0; p < int(result.pages.size()); ++p) {
        if (p > 0 && restarts[p]) {
            for (int q = runStart; q < p; ++q)
                result.pages[q].count = p - runStart;
            runStart = p;
        }
        result.pages[p].number = p - runStart + 1;
    }
    for (int q = runStart; q < int(result.pages.size()); ++q)
        result.pages[q].count = int(result.pages.size()) - runStart;
    return result;
}

} // namespace orven::report
