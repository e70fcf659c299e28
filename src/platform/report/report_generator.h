// Generation of a report into pages (private to the engine): the walk over
// the pipeline with its group breaks and running totals, the expansion of
// bands and sub-reports into flow blocks, streaming pagination, and the
// composition of each page's items. Pages go to a sink as they are
// completed; the page count of a numbering run follows when the run ends.
#pragma once

#include "platform/report/report_page.h"

#include <QDateTime>

#include <functional>

namespace orven::report {

class Report;
struct GenerationProgress;

class PageSink {
public:
    virtual ~PageSink() = default;
    // A complete page but for its count, in page order.
    virtual void addPage(CompactPage &&page) = 0;
    // Pages first..last (from 0) form one numbering run of count pages.
    virtual void runCounted(int first, int last, int count) = 0;
};

// Throws whatever a band handler, a pipeline or the sink throws; progress
// is told after every page and every few hundred rows and may throw to stop.
void generatePages(Report &report, const QDateTime &printTime, PageResources &resources,
                   PageSink &sink, const std::function<void(const GenerationProgress &)> &progress);

} // namespace orven::report
