// A banded report: page setup, the report's pipeline, its bands and groups,
// the pages it generates, and the device it goes to. A layout is built in
// code once; generate() walks the pipeline, calls each band's before-print
// handler once per generated band, and keeps the pages as drawing
// primitives, numbered before anything is drawn.
#pragma once

#include "platform/report/display_format.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_page.h"

#include <QDateTime>
#include <QString>

#include <vector>

class QPainter;
class QPrinter;
class QWidget;

namespace orven::report {

enum class Device { Screen, Printer, PdfFile };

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
    Group &group(const QString &name);              // throws std::out_of_range

    // Elements and sub-reports by name, in any band (sub-reports included).
    Element &element(const QString &name);          // throws std::out_of_range
    Element *findElement(const QString &name);
    SubReport &subReport(const QString &name);      // throws std::out_of_range
    std::vector<Band *> bands();                    // every band of the layout

    // Separators of the display formats; the process's unless set.
    NumberSeparators separators() const { return m_separators; }
    void setSeparators(NumberSeparators separators) { m_separators = separators; }
    // The time printed as the print date-time; the clock's when not set.
    void setPrintTime(QDateTime when) { m_printTime = std::move(when); }
    // "%1" page number, "%2" page count.
    void setPageDescription(QString text) { m_pageDescription = std::move(text); }
    QString pageDescription() const { return m_pageDescription; }

    void generate();
    bool isGenerated() const { return m_generated; }
    const std::vector<Page> &pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }
    void paintPage(int index, QPainter &painter) const;   // index from 0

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

    // Returns false when the user cancelled the print dialog.
    bool print(QWidget *parent = nullptr);
    void printTo(QPrinter &printer, int fromPage = 0, int toPage = 0) const;
    void writePdf(const QString &path, int fromPage = 0, int toPage = 0) const;

private:
    void showOnScreen(QWidget *parent);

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

    std::vector<Page> m_pages;
    bool m_generated = false;

    Device m_device = Device::Screen;
    QString m_outputFile;
    bool m_showPrintDialog = true;
    bool m_allowPrintToFile = false;
    int m_fromPage = 0;
    int m_toPage = 0;
    QString m_documentName = QStringLiteral("Report");
};

} // namespace orven::report
