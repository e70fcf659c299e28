// The walk over the report's pipeline. The data walk calls the before-print
// handlers of groups, detail and sub-report bands in data order and lays each
// band out into a flow block; the page breaker places each block (and each
// row of a sub-report) as soon as its place is known, opening pages (and
// laying out their headers, with the row each page starts on) as it goes.
// A page is finished with its footer when the next one opens and goes to the
// sink at once; its page numbers are drawn from the page's number and count
// when it is painted, so the count can follow when its numbering run ends.
#include "platform/report/report_generator.h"

#include "platform/report/band_layout.h"
#include "platform/report/pagination.h"
#include "platform/report/report.h"

#include <deque>
#include <memory>

namespace orven::report {

namespace {

// Rows between two progress calls when no page closes in between, so a long stretch of rows
// without a finished page still reports.
constexpr long long kRowsBetweenProgress = 500;

// The running total behind one DataCalc element. It goes back to zero when a group named
// resetGroup closes; if no group has that name, it runs through the whole report.
struct Accumulator {
    const Element *element = nullptr;
    QString resetGroup;
    double sum = 0.0;
    long long count = 0;
};

// A sub-report's laid-out parts while its rows wait for a place. It is held by unique_ptr, so its
// address stays the same when the surrounding BlockContent is moved into the queue.
struct FlowContent {
    double left = 0.0; // mm from the printable area's left
    double width = 0.0;
    const SubReport *subReport = nullptr;
    LaidOutBand title;
    LaidOutBand columnHeader;
    LaidOutBand identity;         // the holding row's repeated elements
    std::deque<LaidOutBand> rows; // laid out, not placed yet
};

// What one flow block will draw. The page breaker knows just heights and keep rules; the content
// waits here under the same block index until the breaker calls back with a position.
struct BlockContent {
    LaidOutBand band;                         // a plain block
    std::unique_ptr<FlowContent> flow;        // or a sub-report's rows
    std::shared_ptr<const TablePipeline> row; // the report's row when the block was made
    // The header of the group it belongs to, printed again when it opens a page.
    std::shared_ptr<const LaidOutBand> reprint;
};

// How a band keeps with its neighbours on a page.
enum class Keep { None, WithNext, WithPrevious };

// The items of a band's repeated elements, moved to the top of a band of
// their own.
LaidOutBand repeatedPart(const LaidOutBand &band)
{
    LaidOutBand out;
    if (band.repeated.empty())
        return out;
    double top = 1e9, bottom = 0.0;
    for (size_t i : band.repeated) {
        top = std::min(top, band.items[i].y);
        bottom = std::max(bottom, band.items[i].y + band.items[i].h);
    }
    top = std::min(top, 0.0);
    for (size_t i : band.repeated) {
        PageItem item = band.items[i];
        item.y -= top;
        // Item text is an offset into its band's shared string, so the characters are copied and
        // the offset is set again for the new string. A text at offset 40 that is copied first
        // gets offset 0.
        if (item.kind == quint8(Primitive::Kind::Text)) {
            const quint32 text = quint32(out.texts.size());
            out.texts.append(QStringView(band.texts).mid(item.text, item.length));
            item.text = text;
        }
        out.items.push_back(item);
    }
    out.height = bottom - top;
    return out;
}

// Plays two parts at once: the walk pushes blocks into the breaker, and the breaker calls the
// listener methods back, possibly from inside addBlock or addRow. State the callbacks read must
// therefore be up to date before either call.
class Generator : public PageBreaker::Listener {
public:
    Generator(Report &report, QDateTime printTime, PageResources &resources, PageSink &sink,
              const std::function<void(const GenerationProgress &)> &progress)
        : m_report(report), m_setup(report.pageSetup()), m_width(m_setup.printableWidth()),
          m_printTime(std::move(printTime)), m_styles(resources), m_sink(sink), m_progress(progress)
    {}

    void run();

    double pageOpened(int page, int firstBlock) override;
    void pageClosed(int page, bool restart) override;
    void blockPlaced(int block, const Slot &slot) override;
    void headerPlaced(int block, const Slot &slot) override;
    void continuationPlaced(int block, const Slot &slot) override;
    void rowPlaced(int block, int row, const Slot &slot) override;
    void blockDone(int block, double bottom) override;

private:
    BandContext contextFor(const DataPipeline *row);
    void collectAccumulators();
    void accumulate();
    void resetAccumulators(const QString &group);
    void emitBand(Band &band, const DataPipeline *row, Keep keep = Keep::None,
                  Group *reprinted = nullptr);
    int pushBlock(FlowBlock block, BlockContent content);
    bool streamSubReport(const PlacedSubReport &placed, const LaidOutBand &identity,
                         const std::function<int()> &pushHead);
    QString groupKey(Group &group);
    void walk();
    void place(const LaidOutBand &band, double x, double y);
    BlockContent &content(int block);
    void countRow();
    void tellProgress();

    Report &m_report;
    const PageSetup &m_setup;
    double m_width;
    QDateTime m_printTime;
    StyleCache m_styles;
    PageSink &m_sink;
    const std::function<void(const GenerationProgress &)> &m_progress;
    std::unique_ptr<PageBreaker> m_breaker;
    double m_footerHeight = 0.0;

    // Indexed by block number minus m_firstContent: with m_firstContent at 12, block 14 is entry
    // 2.
    std::deque<BlockContent> m_contents; // blocks not placed yet; front is m_firstContent
    int m_firstContent = 0;
    // Blocks pushed so far, which the walk also uses as the index of the next block when it notes
    // where a group starts.
    int m_pushed = 0;
    // Set when a kept-together group opens and used up by the next block pushed, which then opens
    // the keep in the breaker.
    bool m_keepNext = false;
    std::vector<Accumulator> m_accumulators;
    std::shared_ptr<const TablePipeline> m_row;
    // Page break wishes of a group that is opening. They wait for the next block pushed, so a
    // hidden group header passes them on to whatever prints after it.
    bool m_pendingNewPage = false;
    bool m_pendingRestart = false;
    std::shared_ptr<const LaidOutBand> m_reprint; // of the group the walk is in

    CompactPage m_page;
    size_t m_itemsPerPage = 64; // the largest page so far, to reserve for the next
    qsizetype m_charsPerPage = 1024;
    std::shared_ptr<const TablePipeline> m_pageRow; // the row the page started with
    // Index from 0 of the first page in the current numbering run.
    int m_runStart = 0;
    int m_pagesDone = 0;
    long long m_rows = 0;
    long long m_rowsAtProgress = 0;
};

BandContext Generator::contextFor(const DataPipeline *row)
{
    BandContext context;
    context.row = row;
    context.separators = m_report.separators();
    context.printTime = m_printTime;
    context.styles = &m_styles;
    // Looks the total up at the moment of the call, so a context that is kept and reused gives the
    // current value. The lambda holds this generator, so the context must not outlive it.
    context.calcValue = [this](const Element &element) -> QVariant {
        for (const Accumulator &a : m_accumulators)
            if (a.element == &element)
                return a.element->calc == CalcKind::Count ? QVariant(a.count) : QVariant(a.sum);
        return QVariant(0.0);
    };
    return context;
}

void Generator::collectAccumulators()
{
    // Keeps pointers to the elements inside the report's bands, so a before-print handler may
    // change an element but must not add, remove or move any during the run.
    for (Band *band : m_report.bands())
        for (const Element &e : band->elements)
            if (e.kind == ElementKind::DataCalc)
                m_accumulators.push_back({&e, e.resetGroup, 0.0, 0});
}

void Generator::accumulate()
{
    for (Accumulator &a : m_accumulators) {
        const DataPipeline *source =
            a.element->pipeline ? a.element->pipeline : m_report.pipeline();
        if (!source)
            continue;
        // A count without a field counts rows; with a field it counts rows where that field is not
        // null. Values 5, null, 7 give a count of 2 and a sum of 12.
        if (a.element->calc == CalcKind::Count) {
            if (a.element->field.isEmpty() || !source->value(a.element->field).isNull())
                ++a.count;
        } else {
            const QVariant value = source->value(a.element->field);
            if (value.isValid() && !value.isNull())
                a.sum += value.toDouble();
        }
    }
}

void Generator::resetAccumulators(const QString &group)
{
    for (Accumulator &a : m_accumulators)
        if (a.resetGroup == group) {
            a.sum = 0.0;
            a.count = 0;
        }
}

BlockContent &Generator::content(int block) { return m_contents[size_t(block - m_firstContent)]; }

int Generator::pushBlock(FlowBlock block, BlockContent content)
{
    // Clears the wishes once a block has taken them, so one group break leads to one new page, not
    // one for each block after it.
    if (m_pendingNewPage) {
        block.newPageBefore = true;
        block.restartNumbering = m_pendingRestart;
        m_pendingNewPage = m_pendingRestart = false;
    }
    content.row = m_row;
    // A null reprint means "use the current group's header", while a non-null empty band means
    // "print none". emitBand passes the empty band for the group's own header block.
    if (!content.reprint)
        content.reprint = m_reprint;
    const bool keepOpen = m_keepNext;
    // Cleared before addBlock so that the group's later blocks join the keep its first block
    // opened and do not open another.
    m_keepNext = false;
    m_contents.push_back(std::move(content));
    ++m_pushed;
    // Placing may start at once, so the content is in place first.
    return m_breaker->addBlock(std::move(block), keepOpen);
}

void Generator::countRow()
{
    // Counts from the last report of any kind. If a page closed at row 120, the next call for rows
    // alone comes at row 620.
    if (++m_rows - m_rowsAtProgress >= kRowsBetweenProgress)
        tellProgress();
}

void Generator::tellProgress()
{
    m_rowsAtProgress = m_rows;
    if (m_progress)
        m_progress(GenerationProgress{m_pagesDone, m_rows});
}

bool Generator::streamSubReport(const PlacedSubReport &placed, const LaidOutBand &identity,
                                const std::function<int()> &pushHead)
{
    SubReport &sub = *placed.subReport;
    if (!sub.pipeline)
        return false;
    DataPipeline &pipe = *sub.pipeline;
    pipe.first();
    // Leaves before any handler of the sub-report runs, so an empty list prints no title and no
    // column header.
    if (pipe.eof())
        return false;
    auto flow = std::make_unique<FlowContent>();
    FlowContent *rows = flow.get();
    flow->subReport = &sub;
    flow->left = sub.left;
    // Unset widths are derived: with 180 mm printable and left at 20, the flow is 160 mm wide, and
    // two columns get 80 mm each.
    flow->width = sub.width > 0 ? sub.width : m_width - sub.left;
    const int columns = std::max(1, sub.columns);
    const double columnWidth = sub.columnWidth > 0 ? sub.columnWidth : flow->width / columns;

    // One context serves all rows, because it points to the pipeline itself and layoutBand reads
    // the row it stands on at that moment.
    const BandContext context = contextFor(&pipe);
    if (sub.title.beforePrint)
        sub.title.beforePrint(sub.title);
    if (sub.title.visible)
        flow->title = layoutBand(sub.title, flow->width, context);
    if (sub.columnHeader.beforePrint)
        sub.columnHeader.beforePrint(sub.columnHeader);
    if (sub.columnHeader.visible)
        flow->columnHeader = layoutBand(sub.columnHeader, columnWidth, context);

    bool started = false;
    // The flow block is created at the first visible row, not before. If the handler hides all
    // rows, nothing is pushed, and the title already laid out is dropped with the flow.
    for (; !pipe.eof(); pipe.next()) {
        if (sub.detail.beforePrint)
            sub.detail.beforePrint(sub.detail);
        countRow();
        if (!sub.detail.visible)
            continue;
        LaidOutBand row = layoutBand(sub.detail, columnWidth, context);
        const double height = row.height;
        // Queued before the breaker hears of it, since addRow may place the row at once and
        // rowPlaced takes it from this queue.
        rows->rows.push_back(std::move(row));
        if (started) {
            m_breaker->addRow(height);
            continue;
        }
        // Pushes the holding band's head if no earlier sub-report has done so, and gives its block
        // index. It must come before this flow's block to keep the drawing order.
        const int anchor = pushHead();
        FlowBlock block;
        block.columnFlow = true;
        block.columns = columns;
        block.titleHeight = flow->title.height;
        block.columnHeaderHeight = flow->columnHeader.height;
        block.balanceColumns = sub.balanceColumns;
        block.rowHeights = {height};
        flow->identity = identity;
        // The height must match what continuationPlaced draws: repeated elements with the title
        // below them, for instance 8 mm plus 6 mm gives 14. Fixed-position lists ask for no such
        // space.
        if (!sub.fixedPosition && (!identity.items.empty() || !flow->title.items.empty()))
            block.continuationHeight = identity.height + flow->title.height;
        // A fixed sub-report is positioned from the head block by its own top, not below the
        // sub-report before it.
        if (sub.fixedPosition) {
            block.anchor = anchor;
            block.anchorOffset = placed.top;
        }
        BlockContent content;
        // Moves flow away, so its heights are read above; later rows go through the plain pointer
        // taken at the start.
        content.flow = std::move(flow);
        pushBlock(std::move(block), std::move(content));
        started = true;
    }
    if (started)
        m_breaker->endFlow();
    return started;
}

void Generator::emitBand(Band &band, const DataPipeline *row, Keep keep, Group *reprinted)
{
    // Runs before the visibility check, so the handler can hide or show the band for this one
    // printing.
    if (band.beforePrint)
        band.beforePrint(band);
    if (!band.visible)
        return;
    LaidOutBand laid = layoutBand(band, m_width, contextFor(row));
    // Copied here, like the identity part below, because the first sub-report with rows moves laid
    // into the head block while later ones still need both.
    const std::vector<PlacedSubReport> subReports = laid.subReports;
    if (reprinted)
        m_reprint = std::make_shared<const LaidOutBand>(laid);
    const LaidOutBand identity = subReports.empty() ? LaidOutBand() : repeatedPart(laid);

    // The band's own elements go with the part above its first sub-report
    // (printed or empty: a list that follows an empty one takes its place);
    // each sub-report follows as a column flow.
    int head = -1;
    for (const PlacedSubReport &placed : subReports) {
        streamSubReport(placed, identity, [&] {
            if (head < 0) {
                // A row never ends a page without its list's start.
                FlowBlock block;
                // The head ends where the first sub-report starts. If that one is empty and the
                // second has rows, the second starts at this height.
                block.height = subReports.front().top;
                block.keepWithNext = true;
                block.keepWithPrevious = keep == Keep::WithPrevious;
                BlockContent content;
                content.band = std::move(laid);
                if (reprinted)
                    content.reprint = std::make_shared<const LaidOutBand>();
                head = pushBlock(block, std::move(content));
            }
            return head;
        });
    }
    // Still negative when the band has no sub-reports or none printed a row; the band then goes
    // out as one block at its full height.
    if (head < 0) {
        FlowBlock block;
        block.height = laid.height;
        block.keepWithNext = keep == Keep::WithNext;
        block.keepWithPrevious = keep == Keep::WithPrevious;
        BlockContent content;
        content.band = std::move(laid);
        if (reprinted) // the group's header is not printed again above itself
            content.reprint = std::make_shared<const LaidOutBand>();
        pushBlock(block, std::move(content));
    }
}

QString Generator::groupKey(Group &group)
{
    DataPipeline *pipe = m_report.pipeline();
    // Grouping by an element compares its printed text, so two values that print alike stay in one
    // group. If the header has no such element the key is always empty, and the group breaks only
    // along with an outer one.
    if (!group.breakElement.isEmpty()) {
        if (const Element *e = group.header.find(group.breakElement))
            return elementText(*e, contextFor(pipe));
        return {};
    }
    const QVariant value = pipe ? pipe->value(group.breakField) : QVariant();
    // The type is part of the key, so the integer 1 ("2:1") and the text "1" ("10:1") are
    // different groups.
    return QString::number(value.typeId()) + QLatin1Char(':') + value.toString();
}

void Generator::walk()
{
    DataPipeline *pipe = m_report.pipeline();
    std::vector<Group> &groups = m_report.groups();
    const int groupCount = int(groups.size());

    if (pipe) {
        pipe->first();
        // A copy of the row, because blocks wait for their page while the pipeline moves on, and a
        // page header must show the row its first block came from.
        m_row = std::make_shared<const TablePipeline>(snapshotRow(*pipe));
    }
    emitBand(m_report.title(), pipe);

    // Without a pipeline the report is title, one detail and summary; groups are not opened.
    if (!pipe) {
        emitBand(m_report.detail(), nullptr);
        emitBand(m_report.summary(), nullptr);
        return;
    }

    std::vector<QString> previousKeys(groupCount);
    std::vector<int> keepStart(groupCount, -1);
    std::shared_ptr<const TablePipeline> previousRow;
    bool firstRow = true;

    // Closes from the innermost group out to the given level. Each footer prints before its
    // group's totals are reset, so it still shows them in full.
    auto closeGroups = [&](int from) {
        for (int g = groupCount - 1; g >= from; --g) {
            emitBand(groups[g].footer, previousRow.get(), Keep::WithPrevious);
            if (groups[g].reprintHeader)
                m_reprint = nullptr;
            if (groups[g].keepTogether && keepStart[g] >= 0) {
                // The keep ends only if a block was pushed since the group began. Otherwise the
                // waiting flag is withdrawn, or an unrelated later block would open a keep nobody
                // ends.
                if (m_pushed > keepStart[g])
                    m_breaker->endKeep(keepStart[g]);
                else
                    m_keepNext = false; // the group printed nothing
            }
            resetAccumulators(groups[g].name);
        }
    };

    for (; !pipe->eof(); pipe->next()) {
        m_row = std::make_shared<const TablePipeline>(snapshotRow(*pipe));
        std::vector<QString> keys(groupCount);
        for (int g = 0; g < groupCount; ++g)
            keys[g] = groupKey(groups[g]);

        // The outermost group to open on this row: 0 on the first row opens all, groupCount opens
        // none.
        int breakLevel = firstRow ? 0 : groupCount;
        if (!firstRow) {
            for (int g = 0; g < groupCount; ++g)
                if (keys[g] != previousKeys[g]) {
                    // A break takes the inner groups along. With keys (North, 7) then (South, 7),
                    // level 0 breaks, so the second group closes and reopens though its key is the
                    // same.
                    breakLevel = g;
                    break;
                }
            if (breakLevel < groupCount) {
                // Footers print with the row the group ended on.
                auto current = m_row;
                // pushBlock stamps blocks with m_row, so the swap makes a page that starts with a
                // footer use the ended group's row in its page header.
                m_row = previousRow;
                closeGroups(breakLevel);
                m_row = current;
            }
        }
        // A group kept together takes the headers of the groups around it
        // that open on the same row along, so no outer header is left alone
        // at the foot of a page.
        const int firstHeader = m_pushed;
        for (int g = breakLevel; g < groupCount; ++g)
            if (groups[g].keepTogether)
                m_keepNext = true;
        for (int g = breakLevel; g < groupCount; ++g) {
            // Skipped on the first row, where no earlier group needs separating. Restarting the
            // page number implies a new page.
            if (!firstRow && (groups[g].newPage || groups[g].resetPageNumber)) {
                m_pendingNewPage = true;
                // Several groups can open on one row; a restart asked for by an outer group must
                // survive an inner group that only wants a new page.
                m_pendingRestart = m_pendingRestart || groups[g].resetPageNumber;
            }
            keepStart[g] = groups[g].keepTogether ? firstHeader : m_pushed;
            emitBand(groups[g].header, pipe, Keep::WithNext,
                     groups[g].reprintHeader ? &groups[g] : nullptr);
        }
        // After the headers and before the detail: a detail's running total includes its own row,
        // while the footers of the groups just closed do not. For A 10, A 20, B 5, the footer of A
        // shows 30.
        accumulate();
        countRow();
        emitBand(m_report.detail(), pipe);
        previousKeys = keys;
        previousRow = m_row;
        firstRow = false;
    }
    if (!firstRow) {
        closeGroups(0);
        m_row = previousRow;
    }
    emitBand(m_report.summary(), previousRow ? previousRow.get() : pipe, Keep::WithPrevious);
}

void Generator::place(const LaidOutBand &band, double x, double y)
{
    // Offsets are relative to the band's text and must be shifted to the page's. With 120
    // characters on the page, a band text at 5 moves to 125.
    const quint32 base = quint32(m_page.texts.size());
    m_page.texts.append(band.texts);
    const size_t first = m_page.items.size();
    m_page.items.insert(m_page.items.end(), band.items.begin(), band.items.end());
    for (size_t i = first; i < m_page.items.size(); ++i) {
        PageItem &item = m_page.items[i];
        item.x += x;
        item.y += y;
        if (item.kind == quint8(Primitive::Kind::Text))
            item.text += base;
    }
}

// Returns the height used at the top of the page, which the page header and a reprinted group
// header share. Starts from an empty page, with space reserved for the largest page so far.
double Generator::pageOpened(int, int firstBlock)
{
    m_page = CompactPage();
    m_page.items.reserve(m_itemsPerPage);
    m_page.texts.reserve(m_charsPerPage);
    m_pageRow = m_row;
    // The block that opens the page may have been queued several rows ago, so its own row is
    // preferred to the one the walk has reached.
    if (firstBlock >= m_firstContent && firstBlock < m_firstContent + int(m_contents.size()))
        m_pageRow = content(firstBlock).row;
    Band &header = m_report.pageHeader();
    if (header.beforePrint)
        header.beforePrint(header);
    if (!header.visible)
        return 0.0;
    const LaidOutBand laid = layoutBand(header, m_width, contextFor(m_pageRow.get()));
    place(laid, m_setup.marginLeft, m_setup.marginTop);
    double height = laid.height;
    // A group going on from the page before shows its header again.
    if (firstBlock >= m_firstContent && firstBlock < m_firstContent + int(m_contents.size()))
        if (const auto &reprint = content(firstBlock).reprint; reprint && !reprint->items.empty()) {
            place(*reprint, m_setup.marginLeft, m_setup.marginTop + height);
            height += reprint->height;
        }
    return height;
}

void Generator::pageClosed(int page, bool restart)
{
    Band &footer = m_report.pageFooter();
    if (footer.beforePrint)
        footer.beforePrint(footer);
    if (footer.visible) {
        const LaidOutBand laid = layoutBand(footer, m_width, contextFor(m_pageRow.get()));
        // Placed up from the bottom margin by the height measured in run(), the same height given
        // to the breaker.
        place(laid, m_setup.marginLeft,
              m_setup.pageSize().height() - m_setup.marginBottom - m_footerHeight);
    }
    // A restart on this page ends the run before it. If page index 3 restarts after pages 0 to 2,
    // the sink hears of 3 pages, and this page gets number 1.
    if (page > 0 && restart) {
        m_sink.runCounted(m_runStart, page - 1, page - m_runStart);
        m_runStart = page;
    }
    m_page.number = page - m_runStart + 1;
    // Measured before the page is moved to the sink, which leaves nothing to count here.
    m_itemsPerPage = std::max(m_itemsPerPage, m_page.items.size());
    m_charsPerPage = std::max(m_charsPerPage, m_page.texts.size());
    m_sink.addPage(std::move(m_page));
    m_page = CompactPage();
    // Set before the progress call, so the handler counts this page as finished.
    m_pagesDone = page + 1;
    tellProgress();
}

void Generator::blockPlaced(int block, const Slot &slot)
{
    const BlockContent &c = content(block);
    const double left = m_setup.marginLeft;
    // For a sub-report this draws its title alone; column headers and rows arrive through their
    // own callbacks.
    if (!c.flow)
        place(c.band, left, slot.y);
    else
        place(c.flow->title, left + c.flow->left, slot.y);
}

void Generator::headerPlaced(int block, const Slot &slot)
{
    const FlowContent &flow = *content(block).flow;
    place(flow.columnHeader,
          m_setup.marginLeft + flow.left + flow.subReport->columnLeft(slot.column, flow.width),
          slot.y);
}

void Generator::continuationPlaced(int block, const Slot &slot)
{
    const FlowContent &flow = *content(block).flow;
    place(flow.identity, m_setup.marginLeft, slot.y);
    place(flow.title, m_setup.marginLeft + flow.left, slot.y + flow.identity.height);
}

void Generator::rowPlaced(int block, int, const Slot &slot)
{
    // Ignores the row index and takes the oldest waiting row, so rows must be placed in the order
    // they were added. Removing it at once keeps long lists from piling up in memory.
    FlowContent &flow = *content(block).flow;
    place(flow.rows.front(),
          m_setup.marginLeft + flow.left + flow.subReport->columnLeft(slot.column, flow.width),
          slot.y);
    flow.rows.pop_front();
}

void Generator::blockDone(int block, double)
{
    // Blocks are placed in order: the one done is the oldest waiting.
    if (block == m_firstContent && !m_contents.empty()) {
        m_contents.pop_front();
        ++m_firstContent;
    }
}

void Generator::run()
{
    collectAccumulators();
    Band &footer = m_report.pageFooter();
    // Fixed before any handler runs, so the height set aside for the footer is the same on all
    // pages.
    m_footerHeight = footer.visible ? footer.height : 0.0;
    m_breaker = std::make_unique<PageBreaker>(m_setup.pageSize().height(), m_setup.marginTop,
                                              m_setup.marginBottom, m_footerHeight, *this);
    walk();
    // Must come before the last count: finishing can still close pages, and m_pagesDone is
    // complete only after it.
    m_breaker->finish();
    m_sink.runCounted(m_runStart, m_pagesDone - 1, m_pagesDone - m_runStart);
    tellProgress();
}

} // namespace

void generatePages(Report &report, const QDateTime &printTime, PageResources &resources,
                   PageSink &sink, const std::function<void(const GenerationProgress &)> &progress)
{
    Generator generator(report, printTime, resources, sink, progress);
    generator.run();
}

} // namespace orven::report
