// Generation of a report into pages (private to the engine): the walk over
// the pipeline with its group breaks and running totals, the expansion of
// bands and sub-reports into flow blocks, pagination, and the composition of
// each page's primitives.
#pragma once

#include "platform/report/report_page.h"

#include <vector>

namespace orven::report {

class Report;

std::vector<Page> generatePages(Report &report, const QDateTime &printTime);

} // namespace orven::report
