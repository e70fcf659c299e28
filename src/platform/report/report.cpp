// The report object and its devices. The viewer and the printer paint
// through paintPage() (the printer full page, so the layout's own margins
// are the only ones); PDF files are written by our own PdfWriter, with
// subset fonts embedded and the text selectable. A PDF file is written page
// by page while the report is generated; a printer run spools its compact
// pages to a temporary file first, since the print dialog wants the page
// count before the first page is sent. Neither keeps pages in memory.
#include "platform/report/report.h"


#include "platform/os/output_file.h"
#include "platform/report/page_viewer.h"
#include "platform/report/pdf_sink.h"
#include "platform/report/pdf_writer.h"
#include "platform/report/report_generator.h"
#include "platform/report/report_texts.h"

#include <QApplication>
#include <QDataStream>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace orven::report {

// Runs the report and takes its pages to the chosen device. print() picks the path by m_device,
// and each path calls run() with its own PageSink, so the generator does not know where its pages
// go. While it works the generator calls back into progress(), which turns a cancel request into a
// GenerationCancelled exception; print() answers that with false, while other errors reach the
// caller. Page ranges count from 1 and include both ends, whereas page indexes count from 0. Pages
// kept by generate() stay in m_compact with their images and fonts in m_resources; the streaming
// paths use resources of their own.
Report::Report() : m_separators(NumberSeparators::fromProcess()) {}

Group &Report::addGroup(Group group)
{
    m_groups.push_back(std::move(group));
    return m_groups.back();
}

Group &Report::group(const QString &name)
{
    for (Group &g : m_groups)
        if (g.name == name)
            return g;
    throw std::out_of_range("report has no group " + name.toStdString());
}

// The fixed bands come first, then each group's header and footer. The pointers lead into the
// report's own members, so the caller owns none of them. The searches by name below follow this
// order: with a name used twice, the earlier band's element is the one found.
std::vector<Band *> Report::bands()
{
    std::vector<Band *> all{&m_title, &m_pageHeader, &m_detail, &m_summary, &m_pageFooter};
    for (Group &g : m_groups) {
        all.push_back(&g.header);
        all.push_back(&g.footer);
    }
    return all;
}

Element *Report::findElement(const QString &name)
{
    for (Band *band : bands())
        if (Element *e = band->find(name))
            return e;
    return nullptr;
}

// For callers that need the element to exist: a missing name throws here, where findElement()
// answers with nullptr.
Element &Report::element(const QString &name)
{
    if (Element *e = findElement(name))
        return *e;
    throw std::out_of_range("report has no element " + name.toStdString());
}

SubReport &Report::subReport(const QString &name)
{
    for (Band *band : bands())
        if (SubReport *s = band->findSubReport(name))
            return *s;
    throw std::out_of_range("report has no sub-report " + name.toStdString());
}

// Both ends are stored unchecked, since the page count is not known yet; clampRange() fits them to
// the real pages later. A value below 1 means an open end, so 0, 0 stands for the whole report.
void Report::setPageRange(int from, int to)
{
    m_fromPage = from;
    m_toPage = to;
}

namespace {

// The margins are zero because the layout brings its own. A paper other than A4 becomes Letter,
// and an orientation other than Portrait becomes Landscape.
QPageLayout pageLayoutOf(const PageSetup &setup)
{
    const QPageSize size(setup.paper == PaperSize::A4 ? QPageSize::A4 : QPageSize::Letter);
    const auto orientation =
        setup.orientation == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void clampRange(int pageCount, int &from, int &to)
{
    if (from < 1)
        from = 1;
    if (to < 1 || to > pageCount)
        to = pageCount;
}

// Pages kept for the screen; counts filled in as numbering runs end.
class MemorySink : public PageSink {
public:
    explicit MemorySink(std::vector<CompactPage> &pages) : m_pages(pages) {}
    void addPage(CompactPage &&page) override { m_pages.push_back(std::move(page)); }
    // first and last are indexes from 0, both included: first 0, last 2, count 3 gives the first
    // three pages the count 3. Indexes past the pages held are skipped.
    void runCounted(int first, int last, int count) override
    {
        for (int p = first; p <= last && p < int(m_pages.size()); ++p)
            m_pages[size_t(p)].count = count;
    }

private:
    std::vector<CompactPage> &m_pages;
};

// Compact pages in a temporary file, read back one at a time.
class SpoolSink : public PageSink {
public:
    SpoolSink()
    {
        if (!m_file.open())
            throw std::runtime_error("the print spool file could not be created: " +
                                     m_file.errorString().toStdString());
    }

    // Appends one record: the item count, the items' raw bytes, the character count, the UTF-16
    // text. A page with 2 items and 5 characters takes 4 + 2 * sizeof(PageItem) + 4 + 10 bytes.
    // The raw copy works because the same process reads it back. Records go to the file's current
    // position, which page() moves, so all pages must be added before the first is read.
    void addPage(CompactPage &&page) override
    {
        m_offsets.push_back(m_file.pos());
        m_numbers.push_back(page.number);
        // The count is still unknown here. It is kept in memory, outside the record, so that
        // runCounted() can fill it in without touching the file.
        m_counts.push_back(0);
        const quint32 items = quint32(page.items.size());
        const quint32 chars = quint32(page.texts.size());
        QByteArray bytes;
        bytes.append(reinterpret_cast<const char *>(&items), sizeof items);
        bytes.append(reinterpret_cast<const char *>(page.items.data()),
                     qsizetype(items * sizeof(PageItem)));
        bytes.append(reinterpret_cast<const char *>(&chars), sizeof chars);
        bytes.append(reinterpret_cast<const char *>(page.texts.constData()),
                     qsizetype(chars * sizeof(QChar)));
        if (m_file.write(bytes) != bytes.size())
            throw std::runtime_error("the print spool file could not be written: " +
                                     m_file.errorString().toStdString());
    }

    void runCounted(int first, int last, int count) override
    {
        for (int p = first; p <= last && p < int(m_counts.size()); ++p)
            m_counts[size_t(p)] = count;
    }

    int pages() const { return int(m_offsets.size()); }

    // Reads in exactly the order addPage() wrote; a change to the record must be made in both.
    // Each count is read first, to size the buffer that the next read fills. index counts from 0
    // and is not checked.
    CompactPage page(int index)
    {
        CompactPage page;
        page.number = m_numbers[size_t(index)];
        page.count = m_counts[size_t(index)];
        m_file.seek(m_offsets[size_t(index)]);
        quint32 items = 0, chars = 0;
        m_file.read(reinterpret_cast<char *>(&items), sizeof items);
        page.items.resize(items);
        m_file.read(reinterpret_cast<char *>(page.items.data()), qint64(items * sizeof(PageItem)));
        m_file.read(reinterpret_cast<char *>(&chars), sizeof chars);
        page.texts.resize(qsizetype(chars));
        m_file.read(reinterpret_cast<char *>(page.texts.data()), qint64(chars * sizeof(QChar)));
        return page;
    }

private:
    QTemporaryFile m_file;
    std::vector<qint64> m_offsets;
    std::vector<int> m_numbers;
    std::vector<int> m_counts;
};

// The progress window of a print run: shown when the run takes a while,
// it keeps the screen alive and its button cancels the run.
class RunProgress {
public:
    RunProgress(Report &report, QWidget *parent, bool show, QString title)
        : m_report(report), m_parent(parent), m_title(std::move(title))
    {
        // A progress window needs widgets, so without a QApplication (a console program, say) the
        // object stays idle.
        m_enabled = show && qobject_cast<QApplication *>(QCoreApplication::instance());
        m_clock.start();
    }

    // Called for each progress report, but does its work at most once every 40 ms, so that event
    // handling does not slow the run. The window appears only after 300 ms, which spares short
    // runs a flicker. In what, the lowest place marker receives the pages and the next one the
    // rows.
    void operator()(const GenerationProgress &progress, const QString &what)
    {
        if (!m_enabled || m_clock.elapsed() - m_lastPump < 40)
            return;
        m_lastPump = m_clock.elapsed();
        if (!m_dialog && m_clock.elapsed() > 300) {
            m_dialog = new QProgressDialog(m_parent);
            m_dialog->setWindowTitle(m_title);
            m_dialog->setWindowModality(Qt::ApplicationModal);
            // An empty range makes Qt show a busy bar, as the total number of pages is unknown
            // while generating.
            m_dialog->setRange(0, 0);
            m_dialog->setMinimumDuration(0);
            m_dialog->setCancelButtonText(reportText(ReportText::Cancel));
            m_dialog->show();
        }
        if (m_dialog) {
            m_dialog->setLabelText(what.arg(progress.pages).arg(progress.rows));
            if (m_dialog->wasCanceled())
                m_report.cancel();
        }
        // Until the (application modal) window is up, the user's input waits.
        QCoreApplication::processEvents(m_dialog ? QEventLoop::AllEvents
                                                 : QEventLoop::ExcludeUserInputEvents);
        // Asked again because the click may have arrived in the events just handled. progress()
        // looks for a cancel request right after this handler returns, so the run stops at once
        // and not 40 ms or more later.
        if (m_dialog && m_dialog->wasCanceled())
            m_report.cancel();
    }

    // Out of the way of the print dialog; it comes back while pages print.
    void hide()
    {
        delete m_dialog.data();
        m_clock.restart();
        // Must go back together with the clock. With an old value of 5000 and the clock at 0, the
        // 40 ms test would hold back every update for the next five seconds.
        m_lastPump = -1000;
    }

    ~RunProgress() { delete m_dialog.data(); }

private:
    Report &m_report;
    QWidget *m_parent;
    QString m_title;
    bool m_enabled = false;
    QElapsedTimer m_clock;
    qint64 m_lastPump = -1000;
    // A QPointer, because the parent may delete the dialog first; it then reads as null, and
    // deleting it again does nothing.
    QPointer<QProgressDialog> m_dialog;
};

} // namespace

void Report::setProgressHandler(std::function<void(const GenerationProgress &)> handler)
{
    m_progressHandler = std::move(handler);
}

// Both handlers run before the cancel test, so a cancel requested in either takes effect in this
// same call. The exception unwinds the generator, or the page loop of printToPrinter(), which
// calls this too.
void Report::progress(const GenerationProgress &state)
{
    if (m_progressHandler)
        m_progressHandler(state);
    if (m_runProgress)
        m_runProgress(state);
    if (m_cancelRequested)
        throw GenerationCancelled();
}

// The common entry of all runs. Progress handling lets events through, so a second run could be
// started from within the first; m_generating refuses it. An old cancel request is dropped at the
// start, or it would end the new run at its first progress call.
void Report::run(PageSink &sink, PageResources &resources)
{
    if (m_generating)
        throw std::logic_error("the report is already being generated");
    m_generating = true;
    m_cancelRequested = false;
    // Clears the flag on every way out, exceptions included; otherwise a cancelled report could
    // never be run again.
    struct Done {
        Report &report;
        ~Done() { report.m_generating = false; }
    } done{*this};
    // Taken once, so the whole run has the same print time.
    const QDateTime when = m_printTime.isValid() ? m_printTime : QDateTime::currentDateTime();
    generatePages(*this, when, resources, sink,
                  [this](const GenerationProgress &state) { progress(state); });
}

void Report::generate()
{
    // run() makes the same test, but only after the pages below would have been cleared, which
    // would take them from under the run in progress.
    if (m_generating)
        throw std::logic_error("the report is already being generated");
    m_compact.clear();
    m_expanded.clear();
    m_resources.clear();
    m_streamedPages = 0;
    m_generated = false;
    MemorySink sink(m_compact);
    try {
        run(sink, m_resources);
    } catch (const GenerationCancelled &) {
        // m_generated stays false, which tells this partial result from a complete one. This
        // handler has to stand before the general one, which throws the pages away.
        throw; // the pages made so far stay to be looked at
    } catch (...) {
        m_compact.clear();
        m_resources.clear();
        throw;
    }
    m_generated = true;
}

// Pages in memory take precedence; without them this is the count of the last PDF or printer run.
int Report::pageCount() const
{
    return m_compact.empty() ? m_streamedPages : int(m_compact.size());
}

// Expands all pages on first use and keeps them. The cache is judged by its size alone, so
// generate() must clear it: a new run with as many pages as the old would otherwise show the old
// ones.
const std::vector<Page> &Report::pages() const
{
    if (m_expanded.size() != m_compact.size()) {
        m_expanded.clear();
        for (int i = 0; i < int(m_compact.size()); ++i)
            m_expanded.push_back(page(i));
    }
    return m_expanded;
}

// index counts from 0, but the message names the page as a reader counts it: index 4 is reported
// as page 5.
Page Report::page(int index) const
{
    if (index < 0 || index >= int(m_compact.size()))
        throw std::out_of_range("report has no page " + std::to_string(index + 1));
    return expandPage(m_compact[size_t(index)], m_resources, m_pageSetup.pageSize(),
                      m_pageDescription);
}

// Unlike page(), an index out of range paints nothing and is no error.
void Report::paintPage(int index, QPainter &painter) const
{
    if (index < 0 || index >= int(m_compact.size()))
        return;
    orven::report::paintPage(m_compact[size_t(index)], m_resources, painter, m_pageDescription);
}

void Report::printTo(QPrinter &printer, int fromPage, int toPage) const
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(m_pageSetup));
    printer.setDocName(m_documentName);
    clampRange(pageCount(), fromPage, toPage);
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("the printer could not be started");
    for (int page = fromPage; page <= toPage; ++page) {
        // The painter begins on a fresh page, so a new one is asked for only between pages: three
        // pages take two calls.
        if (page > fromPage)
            printer.newPage();
        paintPage(page - 1, painter);
    }
    painter.end();
}

namespace {

// The safe writer of a PDF file, its failures said as the PDF's.
os::OutputFile pdfOutput(const QString &path)
{
    try {
        return os::OutputFile(QFile::encodeName(path).toStdString());
    } catch (const os::OutputError &e) {
        throw std::runtime_error(std::string("the PDF file could not be written: ") + e.what());
    }
}

// Puts the finished file in its place. The writer must be gone by then, which is why the callers
// keep it in an inner block.
void commitPdf(os::OutputFile &output)
{
    try {
        output.commit();
    } catch (const os::OutputError &e) {
        throw std::runtime_error(std::string("the PDF file could not be written: ") + e.what());
    }
}

} // namespace

void Report::writePdf(const QString &path, int fromPage, int toPage) const
{
    // Uses the pages in memory, not pageCount(): after a streamed run that count can be above zero
    // with m_compact empty, and the loop would index pages that are not there.
    clampRange(int(m_compact.size()), fromPage, toPage);
    os::OutputFile output = pdfOutput(path);
    {
        PdfWriter writer(QFile::decodeName(output.writePath().c_str()), m_pageSetup.pageSize(),
                         m_documentName);
        PdfPageDrawer drawer(writer, m_resources, m_pageDescription);
        for (int page = fromPage; page <= toPage; ++page) {
            writer.beginPage();
            drawer.draw(m_compact[size_t(page - 1)], nullptr);
            // No deferred stream is needed, as the page counts were filled in when the pages were
            // generated.
            writer.endPage(false);
        }
        writer.finish();
    }
    commitPdf(output);
}

void Report::streamPdf(const QString &path, int fromPage, int toPage)
{
    if (path.isEmpty())
        throw std::runtime_error("no PDF file was given to write the report to");
    // Written beside the target and put in its place when complete: a failed
    // or cancelled run leaves no half-written file, and the old one whole.
    os::OutputFile output = pdfOutput(path);
    // Local to this run, so the resources that pages kept by generate() refer to stay untouched.
    PageResources resources;
    int pages = 0;
    {
        PdfWriter writer(QFile::decodeName(output.writePath().c_str()), m_pageSetup.pageSize(),
                         m_documentName);
        PdfSink sink(writer, resources, m_pageDescription, fromPage, toPage);
        run(sink, resources);
        // The sink has to finish before the writer, which completes the file and takes nothing
        // after that.
        sink.finish();
        writer.finish();
        pages = sink.pages();
    }
    commitPdf(output);
    // pageCount() goes by the pages in memory when there are any, so the streamed count is noted
    // only without them.
    if (m_compact.empty())
        m_streamedPages = pages;
}

namespace {

PrinterMemory &printerMemory()
{
    // Made on first use, so it is ready even for a call made during static initialisation.
    static PrinterMemory memory;
    return memory;
}

} // namespace

void setPrinterMemory(PrinterMemory memory) { printerMemory() = std::move(memory); }

// Generates the whole report into the spool, asks the user if wanted, then paints page by page.
// Returns false when the dialog is turned down. A cancel leaves as GenerationCancelled, whether it
// comes while generating or while printing.
bool Report::printToPrinter(QWidget *parent, const std::function<void()> &beforeDialog)
{
    PageResources resources;
    SpoolSink spool;
    run(spool, resources);

    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayoutOf(m_pageSetup));
    int from = m_fromPage;
    int to = m_toPage;
    if (!m_outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_outputFile);
    }
    if (m_showPrintDialog) {
        beforeDialog();
        // The dialog starts from the user's last choice: a printer still
        // installed, or the file printed to (unless the run names a file).
        const PrinterMemory &memory = printerMemory();
        if (memory.load && m_outputFile.isEmpty()) {
            const PrinterChoice last = memory.load();
            if (!last.printerName.isEmpty() &&
                QPrinterInfo::availablePrinterNames().contains(last.printerName))
                printer.setPrinterName(last.printerName);
            if (m_allowPrintToFile && !last.outputFile.isEmpty()) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(last.outputFile);
            }
        }
        QPrintDialog dialog(&printer, parent);
        // A report without pages still gives the dialog a valid range, 1 to 1.
        dialog.setMinMax(1, std::max(1, spool.pages()));
        QAbstractPrintDialog::PrintDialogOptions options =
            QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize;
        if (m_allowPrintToFile)
            options |= QAbstractPrintDialog::PrintToFile;
        dialog.setOptions(options);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        if (memory.save)
            memory.save({printer.printerName(), printer.outputFileName()});
        if (printer.printRange() == QPrinter::PageRange) {
            from = printer.fromPage();
            to = printer.toPage();
        } else {
            // The dialog's answer replaces the range set on the report: without a page range
            // chosen, 0, 0 lets clampRange() take in all pages.
            from = to = 0;
        }
    }
    printer.setFullPage(true);
    // Set again because the dialog can change the page layout, while the spooled pages were laid
    // out for m_pageSetup.
    printer.setPageLayout(pageLayoutOf(m_pageSetup));
    printer.setDocName(m_documentName);
    clampRange(spool.pages(), from, to);
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("the printer could not be started");
    try {
        GenerationProgress state;
        // Stays at the total while printing; the progress calls here serve to keep the window
        // alive and to notice a cancel.
        state.pages = spool.pages();
        for (int page = from; page <= to; ++page) {
            if (page > from)
                printer.newPage();
            orven::report::paintPage(spool.page(page - 1), resources, painter, m_pageDescription);
            progress(state);
        }
    } catch (...) {
        // No half-printed job: the printer drops what it was given.
        printer.abort();
        painter.end();
        if (!m_outputFile.isEmpty())
            QFile::remove(m_outputFile);
        throw;
    }
    painter.end();
    if (m_compact.empty())
        m_streamedPages = spool.pages();
    return true;
}

// Returns true when the report was shown, written or printed, and false when the user cancelled
// the run or turned down the print dialog.
bool Report::print(QWidget *parent)
{
    if (m_device == Device::Screen) {
        try {
            generate();
        } catch (const GenerationCancelled &) {
            return false;
        }
        showOnScreen(parent);
        return true;
    }
    RunProgress window(*this, parent, m_showProgress, m_documentName);
    const QString label = m_device == Device::PdfFile ? reportText(ReportText::WritingPdf)
                                                      : reportText(ReportText::Printing);
    m_runProgress = [&](const GenerationProgress &state) { window(state, label); };
    // m_runProgress refers to the local window and label, so it must not outlive this call.
    // Declared after them, this guard is destroyed first, also when an exception passes through.
    struct Done {
        Report &report;
        ~Done() { report.m_runProgress = nullptr; }
    } done{*this};
    try {
        if (m_device == Device::PdfFile) {
            streamPdf(m_outputFile, m_fromPage, m_toPage);
            return true;
        }
        return printToPrinter(parent, [&] { window.hide(); });
    } catch (const GenerationCancelled &) {
        return false;
    }
}

void Report::showOnScreen(QWidget *parent)
{
    QDialog window(parent);
    window.setWindowTitle(m_documentName);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *viewer = new PageViewer(&window);
    layout->addWidget(viewer);
    viewer->setReport(this);
    viewer->gotoPage(1);
    window.resize(900, 1000);
    // The window runs its own event loop, in which the report can be sent to another device; the
    // caller's choice is put back once it closes.
    const Device device = m_device;
    window.exec();
    m_device = device;
}

} // namespace orven::report
