// A multi-page stock report built from generated rows: title and filter
// lines in the page header, column headings, one row per product, totals
// per product line, a grand total and a "page N of M" footer. Enough to
// page, zoom and look at; the data are made up and fixed.
#pragma once

#include "platform/report/report.h"

#include <memory>

namespace orven::reportframe::fixtures {

struct SampleReport {
    report::TablePipeline rows;
    report::Report report;
};

// rows: the number of product rows (about 55 fill one A4 page).
std::unique_ptr<SampleReport> makeSampleReport(int rows);

} // namespace orven::reportframe::fixtures
