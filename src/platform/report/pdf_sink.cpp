/*
 * Draws compact pages into a PdfWriter, either straight away or on a second thread fed by a queue.
 * On the caller's thread, addPage and runCounted become jobs; work() takes them in the order they
 * were handed over, so a count meets the pages queued before it. Items put off while a page is
 * drawn wait with the writer's ticket until a count job draws them into that ticket's stream.
 * Jobs, flags and the error are shared under m_mutex, and one condition variable wakes both sides.
 * Only finish() lets the queue run empty.
 */
#include "platform/report/pdf_sink.h"

#include "platform/report/pdf_writer.h"

#include <algorithm>
#include <array>
#include <utility>

namespace orven::report {

namespace {

// At most this many pages wait between the run and the thread writing
// them: enough to ride out a slow page, few enough to keep memory flat.
constexpr size_t kPagesWaiting = 8;

class PdfDevice : public PageDevice {
public:
    PdfDevice(PdfWriter &writer, std::vector<int> &fonts, const PageResources &resources,
              std::vector<PageItem> *deferred)
        : m_writer(writer), m_fonts(fonts), m_resources(resources), m_deferred(deferred)
    {}

    // With a list the item is copied there and put off; without one the answer is false, which
    // lets count() draw the same items in its second pass.
    bool defers(const PageItem &item) override
    {
        if (m_deferred)
            m_deferred->push_back(item);
        return m_deferred != nullptr;
    }

    void text(const QRectF &box, const PageStyle &style, quint32 styleIndex,
              Qt::Alignment alignment, QStringView text) override
    {
        m_writer.text(fontOf(styleIndex), style.font.pointSizeF(), style.ascent, style.color,
                      box.x(), box.y(), box.width(), alignment, text);
    }

    void rect(const QRectF &box, const PageStyle &style) override
    {
        m_writer.rect(box.x(), box.y(), box.width(), box.height(), style.fill, style.color,
                      style.penWidth);
    }

    void line(QPointF from, QPointF to, const PageStyle &style) override
    {
        const std::array<QPointF, 2> ends{from, to};
        m_writer.line(ends, style.color, style.penWidth);
    }

    void image(const QRectF &box, const QImage &image) override
    {
        m_writer.image(box.x(), box.y(), box.width(), box.height(), image);
    }

    void checkBox(const CheckMark &mark, const PageStyle &style) override
    {
        // rect frames only for a width above 0, so the pen is raised to the thinnest line: a box
        // keeps its frame even if its style has no pen.
        const QRectF &square = mark.square;
        m_writer.rect(square.x(), square.y(), square.width(), square.height(), Qt::transparent,
                      style.color, std::max(style.penWidth, PdfWriter::kThinnestLineMm));
        if (mark.checked)
            m_writer.line(mark.tick, style.color, mark.tickWidth);
    }

private:
    int fontOf(quint32 style)
    {
        // The table outlives the device, which is made anew for each page. Style 5 on an empty
        // table makes six entries of -1, and only the sixth is looked up.
        if (style >= m_fonts.size())
            m_fonts.resize(style + 1, -1);
        int &handle = m_fonts[style];
        if (handle < 0)
            handle = m_writer.fontHandle(m_resources.style(style).font);
        return handle;
    }

    PdfWriter &m_writer;
    std::vector<int> &m_fonts;
    const PageResources &m_resources;
    std::vector<PageItem> *m_deferred;
};

} // namespace

PdfPageDrawer::PdfPageDrawer(PdfWriter &writer, const PageResources &resources,
                             QString pageDescription)
    : m_writer(writer), m_resources(resources), m_description(std::move(pageDescription))
{}

void PdfPageDrawer::draw(const CompactPage &page, std::vector<PageItem> *deferred)
{
    PdfDevice device(m_writer, m_fonts, m_resources, deferred);
    paintPage(page, m_resources, m_description, device);
}

// m_thread is the last member declared, so the thread starts when the queue, mutex and flags
// already exist. The drawer gets m_copy, never the run's own table.
PdfSink::PdfSink(PdfWriter &writer, const PageResources &resources, QString pageDescription,
                 int from, int to)
    : m_resources(resources), m_from(from), m_to(to),
      m_drawer(writer, m_copy, std::move(pageDescription)), m_writer(writer),
      m_thread([this] { work(); })
{}

PdfSink::~PdfSink()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void PdfSink::addPage(CompactPage &&page)
{
    // Pages outside the range still count: with from 3, page 3 is written with index 2. A skipped
    // page leaves m_handed alone, so its resources travel with the next page written.
    const int number = ++m_pages;
    if (number < m_from || (m_to > 0 && number > m_to))
        return;
    PageJob job{number - 1, std::move(page), m_resources.tailAfter(m_handed)};
    m_handed = m_resources.mark();
    hand(std::move(job));
}

void PdfSink::runCounted(int first, int last, int count) { hand(CountJob{first, last, count}); }

void PdfSink::hand(Job &&job)
{
    std::unique_lock lock(m_mutex);
    // An error must end the wait too: the thread that would make room has gone by then.
    m_changed.wait(lock, [this] { return m_error || m_jobs.size() < kPagesWaiting; });
    if (m_error)
        std::rethrow_exception(m_error);
    m_jobs.push_back(std::move(job));
    lock.unlock();
    m_changed.notify_all();
}

void PdfSink::finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    if (m_error)
        std::rethrow_exception(m_error);
}

void PdfSink::work()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stopping || m_closing || !m_jobs.empty(); });
            // Awake with no job can only mean closing or stopping. Stopping leaves even with jobs
            // queued, closing only once they are done.
            if (m_stopping || m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        m_changed.notify_all();
        try {
            if (auto *page = std::get_if<PageJob>(&job))
                write(*page);
            else
                count(std::get<CountJob>(job));
        } catch (...) {
            // An exception leaving the thread's function would end the program, so it is kept for
            // hand() or finish() to rethrow on the caller's thread.
            std::lock_guard lock(m_mutex);
            m_error = std::current_exception();
            m_jobs.clear();
            m_changed.notify_all();
            return;
        }
    }
}

void PdfSink::write(PageJob &job)
{
    // The styles this page uses may be in its tail, so the copy has to grow before drawing.
    m_copy.append(std::move(job.resources));
    Waiting waiting;
    waiting.page = job.index;
    waiting.number = job.page.number;
    m_writer.beginPage();
    m_drawer.draw(job.page, &waiting.items);
    waiting.ticket = m_writer.endPage(!waiting.items.empty());
    if (!waiting.items.empty())
        m_waiting.push_back(std::move(waiting));
}

void PdfSink::count(const CountJob &job)
{
    // Pages wait in ascending order, so the front is enough to look at. With 0, 1 and 4 waiting, a
    // job for 0 to 1 draws two and leaves 4; pages before first are dropped undrawn.
    while (!m_waiting.empty() && m_waiting.front().page <= job.last) {
        Waiting &w = m_waiting.front();
        if (w.page >= job.first) {
            CompactPage page;
            page.number = w.number;
            page.count = job.count;
            page.items = std::move(w.items);
            m_writer.beginDeferred(w.ticket);
            m_drawer.draw(page, nullptr);
            m_writer.endDeferred();
        }
        m_waiting.pop_front();
    }
}

} // namespace orven::report
