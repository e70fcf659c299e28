// A banded report: page setup, the report's pipeline, its bands and groups,
// the pages it generates, and the device it goes to. A layout is built in
// code once; generate() walks the pipeline, calls each band's before-print
// handler once per generated band, and keeps the pages in a compact form for
// the screen. print() to a PDF file or a printer streams the pages to the
// device as they are made and keeps none of them. Generation tells a
// progress handler how far it got; cancel() stops it at the next page or
// few hundred rows.
#pragma once

#include "platform/report/display_format.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_page.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <functional>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;

namespace orven::report {

class PageSink;

enum class Device { Screen, Printer, PdfFile };

struct GenerationProgress {
    int pages = 0;      // pages finished so far
    long long rows = 0; // rows of the report's and its sub-reports' pipelines
};

// The print dialog's last choice, kept by whoever the program names (the
// library keeps it per user): print() with the dialog starts from it and
// hands the user's new choice back.
struct PrinterChoice {
    QString printerName; // empty: the platform's default
    QString outputFile;  // empty: a printer, not a file
};
struct PrinterMemory {
    std::function<PrinterChoice()> load;
    std::function<void(const PrinterChoice &)> save;
};
void setPrinterMemory(PrinterMemory memory); // empty functions: nothing kept

// Thrown by generation once cancel() was asked for; print() turns it into
// a false result (no file, no print job) and keeps it from its caller.
class GenerationCancelled : public std::exception {
public:
    const char *what() const noexcept override { return "report generation cancelled"; }
};

class Report {
public:
    Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    PageSetup &pageSetup() { return m_pageSetup; }
    const PageSetup &pageSetup() const { return m_pageSetup; }

    void setPipeline(DataPipeline *pipeline) { m_pipeline = pipeline; }
    DataPipeline *pipeline() const { return m_pipeline; }

    Band &title() { return m_title; }
    Band &pageHeader() { return m_pageHeader; }
    Band &detail() { return m_detail; }
    Band &summary() { return m_summary; }
    Band &pageFooter() { return m_pageFooter; }

    // Groups nest in the order they are added, the first outermost.
    Group &addGroup(Group group);
    std::vector<Group> &groups() { return m_groups; }
    Group &group(const QString &name); // throws std::out_of_range

    // Elements and sub-reports by name, in any band (sub-reports included).
    Element &element(const QString &name); // throws std::out_of_range
    Element *findElement(const QString &name);
    SubReport &subReport(const QString &name); // throws std::out_of_range
    std::vector<Band *> bands();               // every band of the layout

    // Separators of the display formats; the process's unless set.
    NumberSeparators separators() const { return m_separators; }
    void setSeparators(NumberSeparators separators) { m_separators = separators; }
    // The time printed as the print date-time; the clock's when not set.
    void setPrintTime(QDateTime when) { m_printTime = std::move(when); }
    // "%1" page number, "%2" page count.
    void setPageDescription(QString text) { m_pageDescription = std::move(text); }
    QString pageDescription() const { return m_pageDescription; }

    // Generates the pages and keeps them. A failure (a band handler, a
    // pipeline) leaves no pages and is thrown on.
    void generate();
    bool isGenerated() const { return m_generated; }
    bool isGenerating() const { return m_generating; }
    // The pages in readable form (made on first use after a generation).
    const std::vector<Page> &pages() const;
    Page page(int index) const; // index from 0
    // Pages kept, or streamed by the last print(); while generating, the
    // pages finished so far.
    int pageCount() const;
    int pagesKept() const { return int(m_compact.size()); } // what paintPage can draw
    void paintPage(int index, QPainter &painter) const;     // index from 0

    // Told while pages are generated (also by print()); may call cancel().
    void setProgressHandler(std::function<void(const GenerationProgress &)> handler);
    const std::function<void(const GenerationProgress &)> &progressHandler() const
    {
        return m_progressHandler;
    }
    void cancel() { m_cancelRequested = true; }
    // print() shows a progress window with a cancel button when a run
    // takes long and there is a screen (on by default).
    void setShowProgress(bool show) { m_showProgress = show; }

    // Output. print() generates and sends the pages to the device set:
    // Screen shows them in a viewer window, Printer asks the platform's
    // print dialog first unless turned off, PdfFile writes outputFile.
    void setDevice(Device device) { m_device = device; }
    Device device() const { return m_device; }
    void setOutputFile(QString path) { m_outputFile = std::move(path); }
    QString outputFile() const { return m_outputFile; }
    void setShowPrintDialog(bool show) { m_showPrintDialog = show; }
    bool showPrintDialog() const { return m_showPrintDialog; }
    void setAllowPrintToFile(bool allow) { m_allowPrintToFile = allow; }
    // Pages to print, from 1; 0 for "from the first" / "to the last".
    void setPageRange(int from, int to);
    void setDocumentName(QString name) { m_documentName = std::move(name); }
    QString documentName() const { return m_documentName; }

    // Returns false when the user cancelled the print dialog or the run.
    bool print(QWidget *parent = nullptr);
    void printTo(QPrinter &printer, int fromPage = 0, int toPage = 0) const;
    void writePdf(const QString &path, int fromPage = 0, int toPage = 0) const;

private:
    void showOnScreen(QWidget *parent);
    void run(PageSink &sink, PageResources &resources);
    void progress(const GenerationProgress &progress);
    bool printToPrinter(QWidget *parent, const std::function<void()> &beforeDialog);
    void streamPdf(const QString &path, int fromPage, int toPage);

    PageSetup m_pageSetup;
    DataPipeline *m_pipeline = nullptr;
    Band m_title;
    Band m_pageHeader;
    Band m_detail;
    Band m_summary;
    Band m_pageFooter;
    std::vector<Group> m_groups;

    NumberSeparators m_separators;
    QDateTime m_printTime;
    QString m_pageDescription = QStringLiteral("Page %1 of %2");

    PageResources m_resources;
    std::vector<CompactPage> m_compact;
    mutable std::vector<Page> m_expanded;
    int m_streamedPages = 0;
    bool m_generated = false;
    bool m_generating = false;
    bool m_cancelRequested = false;
    bool m_showProgress = true;
    std::function<void(const GenerationProgress &)> m_progressHandler;
    std::function<void(const GenerationProgress &)> m_runProgress; // print()'s window

    Device m_device = Device::Screen;
    QString m_outputFile;
    bool m_showPrintDialog = true;
    bool m_allowPrintToFile = false;
    int m_fromPage = 0;
    int m_toPage = 0;
    QString m_documentName = QStringLiteral("Report");
};

} // namespace orven::report
