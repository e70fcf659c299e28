// Compact pages drawn into a PDF writer: page by page from pages kept in
// memory (PdfPageDrawer), or as a run makes them (PdfSink), drawn,
// compressed and written on a thread of their own while the run fetches
// and lays out the next pages.
#pragma once

#include "platform/report/report_generator.h"
#include "platform/report/report_page.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

namespace orven::report {

class PdfWriter;

// Draws pages on one writer, each style's font looked up once.
class PdfPageDrawer {
public:
    PdfPageDrawer(PdfWriter &writer, const PageResources &resources, QString pageDescription);
    // Draws the page between beginPage and endPage of the writer. Page
    // variables go to deferred when given (their count comes later), else
    // they are drawn now.
    void draw(const CompactPage &page, std::vector<PageItem> *deferred);

private:
    PdfWriter &m_writer;
    const PageResources &m_resources;
    QString m_description;
    std::vector<int> m_fonts; // the writer's font of each style; -1 not looked up yet
};

// Pages written to a PDF file as they come; "page N of M" texts follow in a
// second content stream of their page once M is known. The writer belongs
// to the sink's thread from construction until finish() returns.
class PdfSink : public PageSink {
public:
    // Pages from..to (from 1; to 0: to the end) are written, the others
    // only counted. resources is the run's table: read on the caller's
    // thread only, when a page is handed over.
    PdfSink(PdfWriter &writer, const PageResources &resources, QString pageDescription, int from,
            int to);
    ~PdfSink() override; // stops at once; pages still waiting are dropped
    PdfSink(const PdfSink &) = delete;
    PdfSink &operator=(const PdfSink &) = delete;

    // Throw what drawing or writing an earlier page threw.
    void addPage(CompactPage &&page) override;
    void runCounted(int first, int last, int count) override;
    // Waits until every page handed over is written; throws what writing
    // threw. The writer is the caller's again afterwards.
    void finish();

    int pages() const { return m_pages; }

private:
    struct PageJob {
        int index = 0; // from 0, in the run
        CompactPage page;
        PageResources::Tail resources; // what the run's table gained since the last page
    };
    struct CountJob {
        int first = 0;
        int last = 0;
        int count = 0;
    };
    using Job = std::variant<PageJob, CountJob>;

    void hand(Job &&job);
    void work();
    void write(PageJob &job);
    void count(const CountJob &job);

    const PageResources &m_resources; // the run's, on the caller's thread
    PageResources::Mark m_handed;     // how much of it the thread has
    int m_from;
    int m_to;
    int m_pages = 0;

    // The thread's own: its copy of the run's table and the pages whose
    // page variables wait for their count.
    PageResources m_copy;
    PdfPageDrawer m_drawer;
    PdfWriter &m_writer;
    struct Waiting {
        int page = 0;
        int number = 0;
        int ticket = 0;
        std::vector<PageItem> items;
    };
    std::deque<Waiting> m_waiting;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    bool m_closing = false; // finish: the thread ends once the jobs are done
    bool m_stopping = false;
    std::exception_ptr m_error;
    std::thread m_thread;
};

} // namespace orven::report
