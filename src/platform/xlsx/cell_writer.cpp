// Cells written on the writer's thread; see cell_writer.h.
#include "platform/xlsx/cell_writer.h"

namespace orven::xlsx {

CellWriter::CellWriter(std::function<void(const Cell &)> apply) : m_apply(std::move(apply))
{
    m_batch.reserve(kCellsPerBatch);
}

CellWriter::~CellWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void CellWriter::add(Cell &&cell)
{
    m_batch.push_back(std::move(cell));
    if (m_batch.size() < kCellsPerBatch)
        return;
    std::unique_lock lock(m_mutex);
    hand(lock);
}

void CellWriter::hand(std::unique_lock<std::mutex> &lock)
{
    m_changed.wait(lock, [this] { return m_error || m_waiting.size() < kBatchesWaiting; });
    if (m_error)
        std::rethrow_exception(m_error);
    m_waiting.push_back(std::move(m_batch));
    m_batch = {};
    m_batch.reserve(kCellsPerBatch);
    if (!m_thread.joinable())
        m_thread = std::thread([this] { work(); });
    lock.unlock();
    m_changed.notify_all();
    lock.lock();
}

void CellWriter::settle()
{
    std::unique_lock lock(m_mutex);
    if (!m_batch.empty())
        hand(lock);
    m_changed.wait(lock, [this] { return m_error || (m_waiting.empty() && !m_writing); });
    if (m_error)
        std::rethrow_exception(m_error);
}

void CellWriter::work()
{
    for (;;) {
        std::vector<Cell> batch;
        {
            std::unique_lock lock(m_mutex);
            m_writing = false;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
            if (m_stopping)
                return;
            batch = std::move(m_waiting.front());
            m_waiting.pop_front();
            m_writing = true;
        }
        m_changed.notify_all();
        try {
            for (const Cell &cell : batch)
                m_apply(cell);
        } catch (...) {
            std::lock_guard lock(m_mutex);
            m_error = std::current_exception();
            m_waiting.clear();
            m_writing = false;
            m_changed.notify_all();
            return;
        }
    }
}

} // namespace orven::xlsx
