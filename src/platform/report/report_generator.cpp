// The walk over the report's pipeline. It runs in two steps: the data walk
// calls the before-print handlers of groups, detail and sub-report bands in
// data order and lays each band out into a flow block; pagination then
// places the blocks, opening pages (and laying out their headers, with the
// row each page starts on) as it goes. Footers and page numbers are filled
// in last, when every page and every numbering run is known.
#include "platform/report/report_generator.h"

#include "platform/report/band_layout.h"
#include "platform/report/pagination.h"
#include "platform/report/report.h"

#include <map>
#include <memory>

namespace orven::report {

namespace {

struct Accumulator {
    const Element *element = nullptr;
    QString resetGroup;
    double sum = 0.0;
    long long count = 0;
};

struct FlowContent {
    double left = 0.0;                  // mm from the printable area's left
    double width = 0.0;
    const SubReport *subReport = nullptr;
    LaidOutBand title;
    LaidOutBand columnHeader;
    std::vector<LaidOutBand> rows;
};

struct BlockContent {
    LaidOutBand band;                   // a plain block
    std::unique_ptr<FlowContent> flow;  // or a sub-report's rows
    std::shared_ptr<const TablePipeline> row;   // the report's row when the block was made
};

class Generator {
public:
    Generator(Report &report, QDateTime printTime)
        : m_report(report), m_setup(report.pageSetup()), m_width(m_setup.printableWidth()),
          m_printTime(std::move(printTime))
    {
    }

    std::vector<Page> run();

private:
    BandContext contextFor(const DataPipeline *row) const;
    void collectAccumulators();
    void accumulate();
    void resetAccumulators(const QString &group);
    void emitBand(Band &band, const DataPipeline *row);
    int pushBlock(FlowBlock block, BlockContent content);
    std::unique_ptr<FlowContent> flowSubReport(const PlacedSubReport &placed);
    QString groupKey(Group &group);
    void walk();
    void place(Page &page, const LaidOutBand &band, double x, double y) const;

    Report &m_report;
    const PageSetup &m_setup;
    double m_width;
    QDateTime m_printTime;

    std::vector<FlowBlock> m_blocks;
    std::vector<BlockContent> m_contents;
    std::vector<Accumulator> m_accumulators;
    std::shared_ptr<const TablePipeline> m_row;
    bool m_pendingNewPage = false;
    bool m_pendingRestart = false;
    std::vector<LaidOutBand> m_headers;   // per page
};

BandContext Generator::contextFor(const DataPipeline *row) const
{
    BandContext context;
    context.row = row;
    context.separators = m_report.separators();
    context.printTime = m_printTime;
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
    for (Band *band : m_report.bands())
        for (const Element &e : band->elements)
            if (e.kind == ElementKind::DataCalc)
                m_accumulators.push_back({&e, e.resetGroup, 0.0, 0});
}

void Generator::accumulate()
{
    for (Accumulator &a : m_accumulators) {
        const DataPipeline *source = a.element->pipeline ? a.element->pipeline
                                                         : m_report.pipeline();
        if (!source)
            continue;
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

int Generator::pushBlock(FlowBlock block, BlockContent content)
{
    if (m_pendingNewPage) {
        block.newPageBefore = true;
        block.restartNumbering = m_pendingRestart;
        m_pendingNewPage = m_pendingRestart = false;
    }
    content.row = m_row;
    m_blocks.push_back(std::move(block));
    m_contents.push_back(std::move(content));
    return int(m_blocks.size()) - 1;
}

std::unique_ptr<FlowContent> Generator::flowSubReport(const PlacedSubReport &placed)
{
    SubReport &sub = *placed.subReport;
    if (!sub.pipeline)
        return nullptr;
    auto flow = std::make_unique<FlowContent>();
    flow->subReport = &sub;
    flow->left = sub.left;
    flow->width = sub.width > 0 ? sub.width : m_width - sub.left;
    const int columns = std::max(1, sub.columns);
    const double columnWidth = sub.columnWidth > 0 ? sub.columnWidth : flow->width / columns;

    DataPipeline &pipe = *sub.pipeline;
    pipe.first();
    if (pipe.eof())
        return nullptr;
    const BandContext context = contextFor(&pipe);
    if (sub.title.beforePrint)
        sub.title.beforePrint(sub.title);
    if (sub.title.visible)
        flow->title = layoutBand(sub.title, flow->width, context);
    if (sub.columnHeader.beforePrint)
        sub.columnHeader.beforePrint(sub.columnHeader);
    if (sub.columnHeader.visible)
        flow->columnHeader = layoutBand(sub.columnHeader, columnWidth, context);
    for (; !pipe.eof(); pipe.next()) {
        if (sub.detail.beforePrint)
            sub.detail.beforePrint(sub.detail);
        if (!sub.detail.visible)
            continue;
        flow->rows.push_back(layoutBand(sub.detail, columnWidth, context));
    }
    if (flow->rows.empty())
        return nullptr;
    return flow;
}

void Generator::emitBand(Band &band, const DataPipeline *row)
{
    if (band.beforePrint)
        band.beforePrint(band);
    if (!band.visible)
        return;
    LaidOutBand laid = layoutBand(band, m_width, contextFor(row));

    std::vector<std::pair<PlacedSubReport, std::unique_ptr<FlowContent>>> flows;
    for (const PlacedSubReport &placed : laid.subReports)
        if (auto flow = flowSubReport(placed))
            flows.emplace_back(placed, std::move(flow));

    if (flows.empty()) {
        FlowBlock block;
        block.height = laid.height;
        BlockContent content;
        content.band = std::move(laid);
        pushBlock(block, std::move(content));
        return;
    }

    // The band's own elements go with the part above its first sub-report
    // (printed or empty: a list that follows an empty one takes its place);
    // each sub-report follows as a column flow.
    FlowBlock head;
    head.height = laid.subReports.front().top;
    BlockContent headContent;
    headContent.band = std::move(laid);
    const int anchor = pushBlock(head, std::move(headContent));
    for (auto &[placed, flow] : flows) {
        FlowBlock block;
        block.columnFlow = true;
        block.columns = std::max(1, placed.subReport->columns);
        block.balanceColumns = placed.subReport->balanceColumns;
        block.titleHeight = flow->title.height;
        block.columnHeaderHeight = flow->columnHeader.height;
        for (const LaidOutBand &r : flow->rows)
            block.rowHeights.push_back(r.height);
        if (placed.subReport->fixedPosition) {
            block.anchor = anchor;
            block.anchorOffset = placed.top;
        }
        BlockContent content;
        content.flow = std::move(flow);
        pushBlock(block, std::move(content));
    }
}

QString Generator::groupKey(Group &group)
{
    DataPipeline *pipe = m_report.pipeline();
    if (!group.breakElement.isEmpty()) {
        if (const Element *e = group.header.find(group.breakElement))
            return elementText(*e, contextFor(pipe));
        return {};
    }
    const QVariant value = pipe ? pipe->value(group.breakField) : QVariant();
    return QString::number(value.typeId()) + QLatin1Char(':') + value.toString();
}

void Generator::walk()
{
    DataPipeline *pipe = m_report.pipeline();
    std::vector<Group> &groups = m_report.groups();
    const int groupCount = int(groups.size());

    if (pipe) {
        pipe->first();
        m_row = std::make_shared<const TablePipeline>(snapshotRow(*pipe));
    }
    emitBand(m_report.title(), pipe);

    if (!pipe) {
        emitBand(m_report.detail(), nullptr);
        emitBand(m_report.summary(), nullptr);
        return;
    }

    std::vector<QString> previousKeys(groupCount);
    std::vector<int> keepStart(groupCount, -1);
    std::shared_ptr<const TablePipeline> previousRow;
    bool firstRow = true;

    auto closeGroups = [&](int from) {
        for (int g = groupCount - 1; g >= from; --g) {
            emitBand(groups[g].footer, previousRow.get());
            if (groups[g].keepTogether && keepStart[g] >= 0
                && int(m_blocks.size()) - 1 > keepStart[g])
                m_blocks[keepStart[g]].keepTogetherEnd = int(m_blocks.size()) - 1;
            resetAccumulators(groups[g].name);
        }
    };

    for (; !pipe->eof(); pipe->next()) {
        m_row = std::make_shared<const TablePipeline>(snapshotRow(*pipe));
        std::vector<QString> keys(groupCount);
        for (int g = 0; g < groupCount; ++g)
            keys[g] = groupKey(groups[g]);

        int breakLevel = firstRow ? 0 : groupCount;
        if (!firstRow) {
            for (int g = 0; g < groupCount; ++g)
                if (keys[g] != previousKeys[g]) {
                    breakLevel = g;
                    break;
                }
            if (breakLevel < groupCount) {
                // Footers print with the row the group ended on.
                auto current = m_row;
                m_row = previousRow;
                closeGroups(breakLevel);
                m_row = current;
            }
        }
        // A group kept together takes the headers of the groups around it
        // that open on the same row along, so no outer header is left alone
        // at the foot of a page.
        const int firstHeader = int(m_blocks.size());
        for (int g = breakLevel; g < groupCount; ++g) {
            if (!firstRow && (groups[g].newPage || groups[g].resetPageNumber)) {
                m_pendingNewPage = true;
                m_pendingRestart = m_pendingRestart || groups[g].resetPageNumber;
            }
            keepStart[g] = firstHeader;
            emitBand(groups[g].header, pipe);
        }
        accumulate();
        emitBand(m_report.detail(), pipe);
        previousKeys = keys;
        previousRow = m_row;
        firstRow = false;
    }
    if (!firstRow) {
        closeGroups(0);
        m_row = previousRow;
    }
    emitBand(m_report.summary(), previousRow ? previousRow.get() : pipe);
}

void Generator::place(Page &page, const LaidOutBand &band, double x, double y) const
{
    const size_t first = page.items.size();
    for (const Primitive &item : band.items) {
        Primitive p = item;
        p.rect.translate(x, y);
        page.items.push_back(std::move(p));
    }
    for (const PageVariable &v : band.pageVariables)
        page.items[first + v.item].text = pageVariableText(v.kind, page.number, page.count,
                                                          m_report.pageDescription());
}

std::vector<Page> Generator::run()
{
    collectAccumulators();
    walk();

    Band &footer = m_report.pageFooter();
    const double footerHeight = footer.visible ? footer.height : 0.0;
    const QSizeF pageSize = m_setup.pageSize();
    Paginator paginator(pageSize.height(), m_setup.marginTop, m_setup.marginBottom, footerHeight);

    Band &header = m_report.pageHeader();
    paginator.setHeaderHeight([&](int page, int firstBlock) {
        std::shared_ptr<const TablePipeline> row = m_row;
        if (firstBlock >= 0 && firstBlock < int(m_contents.size()))
            row = m_contents[firstBlock].row;
        if (header.beforePrint)
            header.beforePrint(header);
        LaidOutBand laid;
        if (header.visible)
            laid = layoutBand(header, m_width, contextFor(row.get()));
        if (int(m_headers.size()) <= page)
            m_headers.resize(page + 1);
        m_headers[page] = std::move(laid);
        return m_headers[page].height;
    });
    const Pagination pagination = paginator.run(m_blocks);

    std::vector<Page> pages(pagination.pages.size());
    const double left = m_setup.marginLeft;
    for (size_t p = 0; p < pages.size(); ++p) {
        pages[p].size = pageSize;
        pages[p].number = pagination.pages[p].number;
        pages[p].count = pagination.pages[p].count;
        if (p < m_headers.size())
            place(pages[p], m_headers[p], left, m_setup.marginTop);
    }

    for (size_t i = 0; i < m_blocks.size(); ++i) {
        const PlacedBlock &placed = pagination.blocks[i];
        const BlockContent &content = m_contents[i];
        if (!content.flow) {
            place(pages[placed.start.page], content.band, left, placed.start.y);
            continue;
        }
        const FlowContent &flow = *content.flow;
        const double x = left + flow.left;
        place(pages[placed.start.page], flow.title, x, placed.start.y);
        for (const Slot &slot : placed.headers)
            place(pages[slot.page], flow.columnHeader,
                  x + flow.subReport->columnLeft(slot.column, flow.width), slot.y);
        for (size_t r = 0; r < placed.rows.size(); ++r) {
            const Slot &slot = placed.rows[r];
            place(pages[slot.page], flow.rows[r],
                  x + flow.subReport->columnLeft(slot.column, flow.width), slot.y);
        }
    }

    if (footer.visible || footer.beforePrint) {
        for (size_t p = 0; p < pages.size(); ++p) {
            std::shared_ptr<const TablePipeline> row = m_row;
            const int firstBlock = pagination.pages[p].firstBlock;
            if (firstBlock >= 0 && firstBlock < int(m_contents.size()))
                row = m_contents[firstBlock].row;
            if (footer.beforePrint)
                footer.beforePrint(footer);
            if (!footer.visible)
                continue;
            const LaidOutBand laid = layoutBand(footer, m_width, contextFor(row.get()));
            place(pages[p], laid, left, pageSize.height() - m_setup.marginBottom - footerHeight);
        }
    }
    return pages;
}

} // namespace

std::vector<Page> generatePages(Report &report, const QDateTime &printTime)
{
    Generator generator(report, printTime);
    return generator.run();
}

} // namespace orven::report
