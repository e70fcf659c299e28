// The page viewer. Pages are painted straight from their primitives with the
// zoom as a world transform, so text stays sharp at every zoom.
#include "platform/report/page_viewer.h"

#include "platform/report/report.h"
#include "platform/report/report_texts.h"

#include <QCoreApplication>
#include <QDateTime>

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace orven::report {

// Shows one page of a generated report in a scrollable viewport and runs the generation behind it.
// generate() hooks the report's progress handler, so that generationProgress() can show the first
// page and process events while pages are still being made; m_generating keeps generate() and
// print() from starting meanwhile. Page numbers count from 1, with 0 for no page, and setPage()
// clamps them. The zoom flows from scale() through pagePixels() to updateScrollBars(), and
// paintEvent() places the page from the same values, so a change of zoom or size has to refresh
// the scroll bars.
PageViewer::PageViewer(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

void PageViewer::setReport(Report *report)
{
    m_report = report;
    m_incomplete = false;
    m_page = report && report->pagesKept() > 0 ? 1 : 0;
    updateScrollBars();
    viewport()->update();
}

void PageViewer::generate()
{
    if (!m_report || m_generating)
        return;
    Report *report = m_report;
    m_page = 0;
    m_generating = true;
    m_incomplete = false;
    updateScrollBars();
    viewport()->update();
    emit generatingChanged(true);
    setStatus(reportText(ReportText::Generating));

    // The caller's handler is kept, called after the viewer's own step and put back by finish() on
    // success and failure alike.
    const auto handler = report->progressHandler();
    report->setProgressHandler([this, handler](const GenerationProgress &state) {
        generationProgress();
        if (handler)
            handler(state);
    });
    auto finish = [&] {
        report->setProgressHandler(handler);
        m_generating = false;
        emit generatingChanged(false);
    };
    try {
        report->generate();
    } catch (const GenerationCancelled &) {
        // The pages made so far stay to be looked at; the status says so.
        m_incomplete = true;
    } catch (...) {
        // A failed generation leaves an empty viewer; the caller reports it.
        finish();
        m_page = 0;
        updateScrollBars();
        viewport()->update();
        setStatus(QString());
        emit pageChanged(0);
        throw;
    }
    // finish() must come before setPage(), which writes the page status only when m_generating is
    // false.
    finish();
    const int page = m_page;
    // Going back to 0 makes setPage() see a change, so pageChanged is emitted even if the user
    // already stands on that page, say 3.
    m_page = 0;
    setPage(std::max(page, 1));
    viewport()->update();
}

void PageViewer::cancelGeneration()
{
    // Asks the running generate() to stop; the request can arrive because generationProgress()
    // processes events.
    if (m_report && m_generating)
        m_report->cancel();
}

void PageViewer::generationProgress()
{
    const int kept = m_report->pagesKept();
    if (m_page == 0 && kept > 0) {
        m_page = 1;
        updateScrollBars();
        emit pageChanged(m_page);
    }
    setStatus(reportText(ReportText::GeneratingPage).arg(kept));
    // The screen stays alive: the first page paints, the cancel button works.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // At most one pump per 50 ms limits what repainting adds to the generation. processEvents()
    // can run other slots of this viewer before it returns, page changes included.
    if (now - m_lastPump >= 50) {
        m_lastPump = now;
        viewport()->update();
        QCoreApplication::processEvents();
    }
}

int PageViewer::pageCount() const { return m_report ? m_report->pagesKept() : 0; }

void PageViewer::setPage(int page)
{
    const int count = pageCount();
    // std::clamp needs a lower bound not above the upper, so an empty report is handled apart.
    // Calls past either end, such as nextPage() on the last page, land on the nearest page.
    page = count == 0 ? 0 : std::clamp(page, 1, count);
    const bool changed = page != m_page;
    m_page = page;
    updateScrollBars();
    viewport()->update();
    if (count > 0 && !m_generating)
        setStatus(reportText(m_incomplete ? ReportText::Incomplete : ReportText::PageOfCount)
                      .arg(m_page)
                      .arg(count));
    if (changed)
        emit pageChanged(m_page);
}

void PageViewer::firstPage() { setPage(1); }
void PageViewer::priorPage() { setPage(m_page - 1); }
void PageViewer::nextPage() { setPage(m_page + 1); }
void PageViewer::lastPage() { setPage(pageCount()); }
void PageViewer::gotoPage(int page) { setPage(page); }

void PageViewer::setStatus(const QString &text)
{
    if (text == m_status)
        return;
    m_status = text;
    emit statusChanged(m_status);
}

void PageViewer::setZoomSetting(ZoomSetting setting)
{
    m_zoomSetting = setting;
    updateScrollBars();
    viewport()->update();
}

void PageViewer::setZoomPercentage(int percent)
{
    m_percent = std::max(1, percent);
    setZoomSetting(ZoomSetting::Percentage);
}

// The page's size on screen at the current zoom, A4 when there is no report: 210 mm at 96 dpi and
// scale 1 is 793.7, rounded to 794.
QSize PageViewer::pagePixels() const
{
    QSizeF mm(210.0, 297.0);
    if (m_report)
        mm = m_report->pageSetup().pageSize();
    const double k = logicalDpiX() / 25.4 * scale();
    const double ky = logicalDpiY() / 25.4 * scale();
    return QSize(int(std::lround(mm.width() * k)), int(std::lround(mm.height() * ky)));
}

double PageViewer::scale() const
{
    if (m_zoomSetting == ZoomSetting::Percentage)
        return m_percent / 100.0;
    QSizeF mm(210.0, 297.0);
    if (m_report)
        mm = m_report->pageSetup().pageSize();
    const double realWidth = mm.width() * logicalDpiX() / 25.4;
    const double realHeight = mm.height() * logicalDpiY() / 25.4;
    // Page width leaves room for the vertical scroll bar it will surely need.
    const int scrollBar = verticalScrollBar()->sizeHint().width();
    const bool roomForScrollBar =
        m_zoomSetting == ZoomSetting::PageWidth && verticalScrollBar()->isHidden();
    // The viewport's width already excludes a shown scroll bar, so the bar's width is subtracted
    // only for a hidden one. The floor of 1 keeps a tiny window from giving a zero or negative
    // scale.
    const double width =
        std::max(1, viewport()->width() - 2 * deadSpace - (roomForScrollBar ? scrollBar : 0));
    const double height = std::max(1, viewport()->height() - 2 * deadSpace);
    const double byWidth = width / realWidth;
    if (m_zoomSetting == ZoomSetting::PageWidth)
        return byWidth;
    return std::min(byWidth, height / realHeight);
}

int PageViewer::zoomPercentage() const { return int(std::lround(scale() * 100.0)); }

void PageViewer::updateScrollBars()
{
    const QSize page = pagePixels();
    const QSize content(page.width() + 2 * deadSpace, page.height() + 2 * deadSpace);
    const QSize client = viewport()->size();
    verticalScrollBar()->setPageStep(client.height());
    horizontalScrollBar()->setPageStep(client.width());
    // The range is what does not fit: content of 1200 pixels in a client of 800 scrolls from 0 to
    // 400, and content that fits gives 0.
    verticalScrollBar()->setRange(0, std::max(0, content.height() - client.height()));
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - client.width()));
}

int PageViewer::verticalPosition() const { return verticalScrollBar()->value(); }
void PageViewer::setVerticalPosition(int position) { verticalScrollBar()->setValue(position); }
int PageViewer::verticalRange() const
{
    // Gives the full content height while it exceeds the viewport, 400 + 800 = 1200, and the
    // viewport's height otherwise.
    return verticalScrollBar()->maximum() + viewport()->height();
}
int PageViewer::verticalIncrement() const { return verticalScrollBar()->singleStep(); }
int PageViewer::clientHeight() const { return viewport()->height(); }
int PageViewer::horizontalPosition() const { return horizontalScrollBar()->value(); }
void PageViewer::setHorizontalPosition(int position) { horizontalScrollBar()->setValue(position); }
int PageViewer::horizontalRange() const
{
    return horizontalScrollBar()->maximum() + viewport()->width();
}
int PageViewer::horizontalIncrement() const { return horizontalScrollBar()->singleStep(); }
int PageViewer::clientWidth() const { return viewport()->width(); }

bool PageViewer::print()
{
    if (!m_report || m_generating)
        return false;
    const Device device = m_report->device();
    // Screen is swapped for Printer just for the call; the old device is put back on both the
    // normal and the throwing path.
    if (device == Device::Screen)
        m_report->setDevice(Device::Printer);
    bool printed = false;
    try {
        printed = m_report->print(this);
    } catch (...) {
        m_report->setDevice(device);
        setPage(std::min(m_page, pageCount()));
        viewport()->update();
        throw;
    }
    m_report->setDevice(device);
    if (m_page > pageCount())
        setPage(pageCount());
    viewport()->update();
    return printed;
}

void PageViewer::paintEvent(QPaintEvent *)
{
    // Painting never generates: an error thrown here would cross the event
    // loop. Until generate() has run, the viewer is empty.
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(96, 96, 96));
    if (!m_report || m_page < 1 || m_page > pageCount())
        return;
    const QSize page = pagePixels();
    // Centred when there is room, else held at the margin: a 600 pixel page in a 1000 pixel
    // viewport starts at 200.
    const int x0 = std::max(deadSpace, (viewport()->width() - page.width()) / 2) -
                   horizontalScrollBar()->value();
    const int y0 = deadSpace - verticalScrollBar()->value();
    painter.fillRect(QRect(x0 + 4, y0 + 4, page.width(), page.height()), QColor(40, 40, 40));
    painter.fillRect(QRect(x0, y0, page.width(), page.height()),
                     palette().color(QPalette::Active, QPalette::Base));
    // Translating comes first so that x0 and y0 stay in viewport pixels; after scale() they would
    // be multiplied by the zoom.
    painter.translate(x0, y0);
    painter.scale(scale(), scale());
    m_report->paintPage(m_page - 1, painter);
}

void PageViewer::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// paintEvent() reads the offsets from the scroll bars, so a scroll needs a repaint and no moving
// of pixels.
void PageViewer::scrollContentsBy(int, int) { viewport()->update(); }

void PageViewer::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *v = verticalScrollBar();
    const bool ctrl = event->modifiers() == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_PageDown:
        // At the bottom of a page the key moves to the top of the next; on the last page the
        // scroll bar holds the value at its maximum.
        if (v->value() >= v->maximum() && m_page < pageCount()) {
            nextPage();
            v->setValue(0);
        } else {
            v->setValue(v->value() + v->pageStep());
        }
        break;
    case Qt::Key_PageUp:
        if (v->value() <= 0 && m_page > 1) {
            priorPage();
            // priorPage() has set the new range by now, so maximum() is the bottom of the page
            // just opened.
            v->setValue(v->maximum());
        } else {
            v->setValue(v->value() - v->pageStep());
        }
        break;
    case Qt::Key_Home:
        if (ctrl)
            firstPage();
        v->setValue(0);
        break;
    case Qt::Key_End:
        if (ctrl)
            lastPage();
        v->setValue(v->maximum());
        break;
    // Other keys go to the base class and return before accept(), leaving the event's state to it.
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

} // namespace orven::report
