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
constexpr size_t kRecentStarts = 32;
} // namespace

PageBreaker::PageBreaker(double pageHeight, double marginTop, double marginBottom,
                         double footerHeight, Listener &listener)
    : m_pageHeight(pageHeight), m_marginTop(marginTop), m_marginBottom(marginBottom),
      m_footerHeight(footerHeight), m_listener(listener)
{}

int PageBreaker::addBlock(FlowBlock block, bool keepOpen)
{
    const int number = m_nextBlock++;
    std::vector<double> rows;
    if (block.columnFlow)
        rows.swap(block.rowHeights);
    Item item;
    item.block = number;
    item.keepOpen = keepOpen;
    const bool flow = block.columnFlow;
    const bool anchored = block.anchor >= 0;
    const bool balanced = block.balanceColumns;
    const int columns = std::max(1, block.columns);
    const double continuation = block.continuationHeight;
    item.data = std::move(block);
    m_queue.push_back(std::move(item));
    if (flow) {
        m_addingFlow = true;
        m_anchoredFlow = anchored;
        m_balancedFlow = balanced;
        m_flowColumns = columns;
        m_flowContinuation = continuation;
        m_tallestRow = 0.0;
        for (double h : rows)
            addRow(h);
    } else {
        m_lastComplete = number;
        pump(false);
    }
    return number;
}

void PageBreaker::addRow(double height)
{
    Item item;
    item.type = Item::Type::Row;
    item.block = m_nextBlock - 1;
    item.height = height;
    item.columns = m_flowColumns;
    item.anchored = m_anchoredFlow;
    item.balanced = m_balancedFlow;
    item.continuation = m_flowContinuation;
    m_tallestRow = std::max(m_tallestRow, height);
    m_queue.push_back(item);
    pump(false);
}

void PageBreaker::endFlow()
{
    Item item;
    item.type = Item::Type::End;
    item.block = m_nextBlock - 1;
    item.height = m_tallestRow;
    item.anchored = m_anchoredFlow;
    m_queue.push_back(item);
    m_addingFlow = false;
    m_lastComplete = m_nextBlock - 1;
    pump(false);
}

void PageBreaker::endKeep(int start)
{
    const int end = m_nextBlock - 1;
    for (Item &item : m_queue)
        if (item.type == Item::Type::Block && item.block == start) {
            item.keepOpen = false;
            item.data.keepTogetherEnd = end > start ? end : -1;
            break;
        }
    pump(false);
}

void PageBreaker::finish()
{
    m_final = true;
    pump(true);
    if (m_pages == 0)
        openPage(-1);
    m_listener.pageClosed(m_pages - 1, m_restart);
}

double PageBreaker::estimate(const Item &item) const
{
    switch (item.type) {
    case Item::Type::Block:
        if (item.data.anchor >= 0)
            return 0.0;
        return item.data.columnFlow ? item.data.titleHeight + item.data.columnHeaderHeight
                                    : item.data.height;
    case Item::Type::Row: return item.anchored ? 0.0 : item.height / item.columns;
    case Item::Type::End: return item.anchored ? 0.0 : item.height;
    }
    return 0.0;
}

// The totals (blocks kept with what precedes them) that follow from index
// on; false while what follows has not arrived yet.
bool PageBreaker::trailingHeight(size_t index, bool final, double &height) const
{
    height = 0.0;
    for (size_t q = index;; ++q) {
        if (q >= m_queue.size())
            return final;
        const Item &item = m_queue[q];
        if (item.type != Item::Type::Block || !item.data.keepWithPrevious || item.data.columnFlow)
            return true;
        height += item.data.height;
    }
}

// How much must share the page with the item at index when it is placed:
// itself and what it keeps with (the next block's start, the totals after
// the last row); false while that has not arrived yet.
bool PageBreaker::keptHeight(size_t index, bool final, double &height) const
{
    height = 0.0;
    if (index >= m_queue.size())
        return final;
    const Item &item = m_queue[index];
    double rest = 0.0;
    switch (item.type) {
    case Item::Type::Block:
        if (item.data.columnFlow) {
            if (!keptHeight(index + 1, final, rest))
                return false;
            height = item.data.titleHeight + item.data.columnHeaderHeight + rest;
            if (item.data.anchor >= 0) {
                // Placed below its anchor's top, over the rest of the anchor.
                double anchorHeight = 0.0;
                for (const Item &other : m_queue)
                    if (other.type == Item::Type::Block && other.block == item.data.anchor)
                        anchorHeight = other.data.height;
                height = std::max(0.0, item.data.anchorOffset + height - anchorHeight);
            }
            return true;
        }
        if (item.data.keepWithNext) {
            if (!keptHeight(index + 1, final, rest))
                return false;
        } else if (!trailingHeight(index + 1, final, rest)) {
            return false;
        }
        height = item.data.height + rest;
        return true;
    case Item::Type::Row:
        if (index + 1 >= m_queue.size())
            return final;
        if (m_queue[index + 1].type == Item::Type::End && !trailingHeight(index + 2, final, rest))
            return false;
        height = item.height + rest;
        return true;
    case Item::Type::End: return trailingHeight(index + 1, final, height);
    }
    return true;
}

double PageBreaker::freshRoom() const
{
    const double bottom = m_pageHeight - m_marginBottom - m_footerHeight;
    return bottom - (m_pages > 0 ? m_bodyTop : m_marginTop);
}

bool PageBreaker::fits(double height) const
{
    return m_y + height <= m_pageHeight - m_marginBottom - m_footerHeight + kTolerance;
}

bool PageBreaker::ready(Item &front, bool final)
{
    if (final)
        return true;
    // Balanced columns need every row of their flow to know how long a
    // column is.
    double kept = 0.0;
    if (front.type == Item::Type::Row)
        return (!front.balanced || m_lastComplete >= front.block) && keptHeight(0, false, kept);
    if (front.type != Item::Type::Block)
        return true;
    if (front.keepOpen) {
        // A group that cannot fit a fresh page is not moved to one: no need
        // to wait for its end.
        double total = 0.0;
        for (const Item &item : m_queue)
            total += estimate(item);
        if (total <= freshRoom() + kTolerance)
            return false;
        front.keepOpen = false;
        front.data.keepTogetherEnd = -1;
    }
    if (front.data.keepTogetherEnd > front.block && m_lastComplete < front.data.keepTogetherEnd)
        return false;
    if (!keptHeight(0, false, kept))
        return false; // what it keeps with decides where it starts
    if (front.data.columnFlow && front.data.balanceColumns && m_lastComplete < front.block)
        return false; // and with balanced columns all of its rows
    return true;
}

void PageBreaker::pump(bool final)
{
    while (!m_queue.empty()) {
        Item &front = m_queue.front();
        if (!ready(front, final))
            return;
        switch (front.type) {
        case Item::Type::Block: placeBlock(front); break;
        case Item::Type::Row: placeRow(front); break;
        case Item::Type::End: endPlacedFlow(); break;
        }
        m_queue.pop_front();
    }
}

void PageBreaker::openPage(int firstBlock)
{
    if (m_pages > 0)
        m_listener.pageClosed(m_pages - 1, m_restart);
    const int index = m_pages++;
    m_restart = false;
    m_bodyTop = m_marginTop + m_listener.pageOpened(index, firstBlock);
    m_y = m_bodyTop;
    m_pageHasContent = false;
}

void PageBreaker::placeBlock(const Item &item)
{
    const int i = item.block;
    const FlowBlock &block = item.data;
    if (m_pages == 0)
        openPage(i);
    if (block.newPageBefore && m_pageHasContent)
        openPage(i);
    if (block.restartNumbering)
        m_restart = true;
    if (block.keepTogetherEnd > i && m_pageHasContent) {
        double total = 0.0;
        for (const Item &other : m_queue)
            if (other.block <= block.keepTogetherEnd)
                total += estimate(other);
        if (!fits(total) && total <= freshRoom() + kTolerance)
            openPage(i);
    }

    // A fixed block starts at its place below its anchor while the
    // anchor's page is still the current one; it never pushes its siblings.
    const Slot *anchor = nullptr;
    if (block.anchor >= 0 && block.anchor < i)
        for (const auto &[number, slot] : m_recentStarts)
            if (number == block.anchor && slot.page == m_pages - 1)
                anchor = &slot;
    const bool anchored = anchor != nullptr;
    const double resumeY = m_y;
    if (anchored)
        m_y = anchor->y + block.anchorOffset;

    // What must share its page with the block, when a fresh page could hold it.
    double kept = 0.0;
    keptHeight(0, m_final, kept);
    const bool keptFits = fits(kept) || kept > freshRoom() + kTolerance;

    if (!block.columnFlow) {
        if ((!fits(block.height) || !keptFits) && m_pageHasContent && !anchored)
            openPage(i);
        const Slot start{m_pages - 1, m_y, 0};
        m_recentStarts.emplace_back(i, start);
        if (m_recentStarts.size() > kRecentStarts)
            m_recentStarts.pop_front();
        m_listener.blockPlaced(i, start);
        m_y += block.height;
        m_pageHasContent = true;
        m_listener.blockDone(i, m_y);
        if (anchored && m_y < resumeY)
            m_y = resumeY; // a short fixed block leaves the cursor where its siblings left it
        return;
    }

    double firstRow = 0.0;
    if (m_queue.size() > 1 && m_queue[1].type == Item::Type::Row)
        firstRow = m_queue[1].height;
    if ((!fits(block.titleHeight + block.columnHeaderHeight + firstRow) ||
         (!keptFits && !anchored)) &&
        m_pageHasContent)
        openPage(i);
    const Slot start{m_pages - 1, m_y, 0};
    m_recentStarts.emplace_back(i, start);
    if (m_recentStarts.size() > kRecentStarts)
        m_recentStarts.pop_front();
    m_listener.blockPlaced(i, start);
    m_y += block.titleHeight;
    m_flow = Flow();
    m_flow.block = i;
    m_flow.columns = std::max(1, block.columns);
    m_flow.columnHeaderHeight = block.columnHeaderHeight;
    m_flow.columnTop = m_y;
    m_flow.lowest = m_y;
    m_flow.anchored = anchored;
    m_flow.resumeY = resumeY;
    m_flow.startPage = m_pages - 1;
    m_flow.balanced = block.balanceColumns;
    m_flow.limit = columnLimit(1, m_flow.columnTop);
    m_listener.headerPlaced(i, {m_pages - 1, m_flow.columnTop, 0});
    m_flow.rowY = m_flow.columnTop + m_flow.columnHeaderHeight;
    m_flow.lowest = std::max(m_flow.lowest, m_flow.rowY);
}

void PageBreaker::placeRow(const Item &item)
{
    Flow &f = m_flow;
    const double bottom = m_pageHeight - m_marginBottom - m_footerHeight;
    const bool columnHasRows = f.rowY > f.columnTop + f.columnHeaderHeight + kTolerance;
    const bool pastPage = f.rowY + item.height > bottom + kTolerance;
    const bool pastLimit = f.rowY + item.height > f.limit + kTolerance;
    // The last row takes the totals after its list along: it goes to a new
    // page when they would not fit below the lowest column.
    double kept = 0.0;
    keptHeight(0, m_final, kept);
    const bool lastApart =
        !f.anchored && kept > item.height + kTolerance &&
        std::max(f.lowest, f.rowY + item.height) + kept - item.height > bottom + kTolerance;
    const bool flowOnPage = columnHasRows || f.column > 0;
    if ((columnHasRows && (pastPage || (pastLimit && f.column + 1 < f.columns))) ||
        (flowOnPage && lastApart)) {
        if (f.column + 1 < f.columns && !lastApart) {
            ++f.column;
        } else {
            openPage(f.block);
            f.column = 0;
            if (item.continuation > 0.0 && !f.anchored) {
                m_listener.continuationPlaced(f.block, {m_pages - 1, m_y, 0});
                m_y += item.continuation;
            }
            f.columnTop = m_y;
            f.lowest = m_y;
            f.limit = columnLimit(0, f.columnTop);
        }
        m_listener.headerPlaced(f.block, {m_pages - 1, f.columnTop, f.column});
        f.rowY = f.columnTop + f.columnHeaderHeight;
        f.lowest = std::max(f.lowest, f.rowY);
    }
    m_listener.rowPlaced(f.block, f.row++, {m_pages - 1, f.rowY, f.column});
    f.rowY += item.height;
    f.lowest = std::max(f.lowest, f.rowY);
}

// Where a column of the flow being placed ends on this page: the page's
// foot, or with balanced columns the foot of the longest of the even
// columns that its rows still queued (from firstQueued on) would make.
double PageBreaker::columnLimit(size_t firstQueued, double top) const
{
    const double bottom = m_pageHeight - m_marginBottom - m_footerHeight;
    if (!m_flow.balanced)
        return bottom;
    const auto isRow = [this](size_t q) {
        return q < m_queue.size() && m_queue[q].type == Item::Type::Row &&
               m_queue[q].block == m_flow.block;
    };
    const size_t columns = size_t(std::max(1, m_flow.columns));
    // A long list fills the page: once its even columns hold as many rows
    // as reach the foot from the first one, the first column alone does.
    // Only that many rows are looked at, not the whole list on every page.
    size_t reaching = 0;
    double height = 0.0;
    for (size_t q = firstQueued; isRow(q); ++q) {
        height += m_queue[q].height;
        if (top + m_flow.columnHeaderHeight + height >= bottom) {
            reaching = q - firstQueued + 1;
            break;
        }
    }
    size_t rows = 0;
    for (size_t q = firstQueued; isRow(q); ++q) {
        ++rows;
        if (reaching > 0 && rows > columns * (reaching - 1))
            return bottom;
    }
    const size_t perColumn = std::max<size_t>(1, (rows + columns - 1) / columns);
    double tallest = 0.0;
    for (size_t start = 0; start < rows; start += perColumn) {
        const size_t end = std::min(start + perColumn, rows);
        double column = 0.0;
        for (size_t r = start; r < end; ++r)
            column += m_queue[firstQueued + r].height;
        tallest = std::max(tallest, column);
        if (top + m_flow.columnHeaderHeight + tallest >= bottom)
            return bottom;
    }
    return std::min(bottom, top + m_flow.columnHeaderHeight + tallest);
}

void PageBreaker::endPlacedFlow()
{
    m_y = m_flow.lowest;
    m_pageHasContent = true;
    m_listener.blockDone(m_flow.block, m_y);
    if (m_flow.anchored && m_flow.startPage == m_pages - 1 && m_y < m_flow.resumeY)
        m_y = m_flow.resumeY;
}

// The whole-report form, over the stream.
Paginator::Paginator(double pageHeight, double marginTop, double marginBottom, double footerHeight)
    : m_pageHeight(pageHeight), m_marginTop(marginTop), m_marginBottom(marginBottom),
      m_footerHeight(footerHeight)
{}

void Paginator::setHeaderHeight(std::function<double(int, int)> headerHeight)
{
    m_headerHeight = std::move(headerHeight);
}

namespace {

class Recorder : public PageBreaker::Listener {
public:
    Recorder(Pagination &result, const std::function<double(int, int)> &header, double marginTop)
        : m_result(result), m_header(header), m_marginTop(marginTop)
    {}

    double pageOpened(int page, int firstBlock) override
    {
        const double height = m_header ? m_header(page, firstBlock) : 0.0;
        PagePlan plan;
        plan.firstBlock = firstBlock;
        plan.bodyTop = m_marginTop + height;
        m_result.pages.push_back(plan);
        m_restarts.push_back(false);
        return height;
    }
    void pageClosed(int page, bool restart) override { m_restarts[size_t(page)] = restart; }
    void blockPlaced(int block, const Slot &slot) override
    {
        m_result.blocks[size_t(block)].start = slot;
    }
    void headerPlaced(int block, const Slot &slot) override
    {
        m_result.blocks[size_t(block)].headers.push_back(slot);
    }
    void rowPlaced(int block, int, const Slot &slot) override
    {
        m_result.blocks[size_t(block)].rows.push_back(slot);
    }
    void blockDone(int block, double bottom) override
    {
        m_result.blocks[size_t(block)].bottom = bottom;
    }

    std::vector<bool> m_restarts;

private:
    Pagination &m_result;
    const std::function<double(int, int)> &m_header;
    double m_marginTop;
};

} // namespace

Pagination Paginator::run(const std::vector<FlowBlock> &blocks)
{
    Pagination result;
    result.blocks.resize(blocks.size());
    Recorder recorder(result, m_headerHeight, m_marginTop);
    PageBreaker breaker(m_pageHeight, m_marginTop, m_marginBottom, m_footerHeight, recorder);
    for (const FlowBlock &block : blocks) {
        breaker.addBlock(block);
        if (block.columnFlow)
            breaker.endFlow();
    }
    breaker.finish();

    // Number the pages and count each numbering run.
    const std::vector<bool> &restarts = recorder.m_restarts;
    int runStart = 0;
    for (int p = 0; p < int(result.pages.size()); ++p) {
        if (p > 0 && restarts[size_t(p)]) {
            for (int q = runStart; q < p; ++q)
                result.pages[size_t(q)].count = p - runStart;
            runStart = p;
        }
        result.pages[size_t(p)].number = p - runStart + 1;
    }
    for (int q = runStart; q < int(result.pages.size()); ++q)
        result.pages[size_t(q)].count = int(result.pages.size()) - runStart;
    return result;
}

} // namespace orven::report
