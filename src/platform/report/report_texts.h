// The engine's own words on the screen: the viewer's status line and the
// progress window of a print run. Built in in English, as the engine ships;
// the library's translator replaces them in the language of its forms.
#pragma once

#include <QString>

namespace orven::report {

enum class ReportText {
    PageOfCount,    // viewer status: "%1" page, "%2" page count
    Generating,     // viewer status while the first page is made
    GeneratingPage, // viewer status while more pages are made: "%1" pages so far
    Printing,       // print progress: "%1" pages, "%2" rows
    WritingPdf,     // PDF progress: "%1" pages, "%2" rows
    Cancel,         // the progress window's button
    Incomplete,     // viewer status after a cancel: "%1" page, "%2" pages made
    Waiting,        // a report run's wait for the database: "%1" time gone by
};

QString reportText(ReportText text);
void setReportText(ReportText text, QString value); // empty: the built-in text again

} // namespace orven::report
