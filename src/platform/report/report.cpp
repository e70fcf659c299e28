// The report object and its devices. Every device paints through
// paintPage(): the viewer on screen, QPrinter for the printer (full page, so
// the layout's own margins are the only ones) and QPdfWriter for PDF files,
// whose text stays selectable with the fonts embedded.
#include "platform/report/report.h"

#include "platform/report/page_viewer.h"
#include "platform/report/report_generator.h"

#include <QDialog>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include <stdexcept>

namespace orven::report {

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

void Report::setPageRange(int from, int to)
{
    m_fromPage = from;
    m_toPage = to;
}

void Report::generate()
{
    const QDateTime when = m_printTime.isValid() ? m_printTime : QDateTime::currentDateTime();
    m_pages.clear();
    m_generated = false;
    m_pages = generatePages(*this, when);
    m_generated = true;
}

void Report::paintPage(int index, QPainter &painter) const
{
    if (index < 0 || index >= pageCount())
        return;
    orven::report::paintPage(m_pages[index], painter);
}

namespace {

QPageLayout pageLayoutOf(const PageSetup &setup)
{
    const QPageSize size(setup.paper == PaperSize::A4 ? QPageSize::A4 : QPageSize::Letter);
    const auto orientation = setup.orientation == Orientation::Portrait ? QPageLayout::Portrait
                                                                        : QPageLayout::Landscape;
    return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void clampRange(int pageCount, int &from, int &to)
{
    if (from < 1)
        from = 1;
    if (to < 1 || to > pageCount)
        to = pageCount;
}

} // namespace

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
        if (page > fromPage)
            printer.newPage();
        paintPage(page - 1, painter);
    }
    painter.end();
}

void Report::writePdf(const QString &path, int fromPage, int toPage) const
{
    QPdfWriter writer(path);
    writer.setPageLayout(pageLayoutOf(m_pageSetup));
    writer.setResolution(1200);
    writer.setTitle(m_documentName);
    writer.setCreator(QStringLiteral("ORVEN"));
    clampRange(pageCount(), fromPage, toPage);
    QPainter painter;
    if (!painter.begin(&writer))
        throw std::runtime_error("the PDF file could not be written: " + path.toStdString());
    for (int page = fromPage; page <= toPage; ++page) {
        if (page > fromPage)
            writer.newPage();
        paintPage(page - 1, painter);
    }
    painter.end();
}

bool Report::print(QWidget *parent)
{
    generate();
    switch (m_device) {
    case Device::Screen:
        showOnScreen(parent);
        return true;
    case Device::PdfFile:
        writePdf(m_outputFile, m_fromPage, m_toPage);
        return true;
    case Device::Printer:
        break;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayoutOf(m_pageSetup));
    int from = m_fromPage;
    int to = m_toPage;
    if (!m_outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_outputFile);
    }
    if (m_showPrintDialog) {
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, std::max(1, pageCount()));
        QAbstractPrintDialog::PrintDialogOptions options =
            QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize;
        if (m_allowPrintToFile)
            options |= QAbstractPrintDialog::PrintToFile;
        dialog.setOptions(options);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        if (printer.printRange() == QPrinter::PageRange) {
            from = printer.fromPage();
            to = printer.toPage();
        } else {
            from = to = 0;
        }
    }
    printTo(printer, from, to);
    return true;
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
    const Device device = m_device;
    window.exec();
    m_device = device;
}

} // namespace orven::report
