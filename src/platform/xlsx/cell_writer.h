// The cells of a workbook, handed to libxlsxwriter on a thread of its own:
// while a run fetches its next rows, the writer formats and writes the
// rows before them. Cells go over in batches, a few batches at most
// waiting, so memory stays flat however many rows a sheet has. The cells
// reach the library in the order they were written.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct lxw_worksheet;

namespace orven::xlsx {

struct Cell {
    enum class Kind : unsigned char { Text, Number, Date, ColumnWidth };
    lxw_worksheet *sheet = nullptr;
    int row = 0;
    int column = 0;
    Kind kind = Kind::Text;
    double value = 0; // the number, the date's days or the width
    std::string text;
};

class CellWriter {
public:
    // apply writes one cell into the library; what it throws stops the
    // writer and is thrown again to the caller of the next add or settle.
    explicit CellWriter(std::function<void(const Cell &)> apply);
    ~CellWriter(); // stops at once: cells still waiting are dropped
    CellWriter(const CellWriter &) = delete;
    CellWriter &operator=(const CellWriter &) = delete;

    void add(Cell &&cell);
    // Returns once every cell added is written, so the caller may use the
    // library itself; throws what writing threw.
    void settle();

    static constexpr size_t kCellsPerBatch = 4096;
    static constexpr size_t kBatchesWaiting = 4;

private:
    void hand(std::unique_lock<std::mutex> &lock);
    void work();

    std::function<void(const Cell &)> m_apply;
    std::vector<Cell> m_batch; // the caller's, not yet handed over
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<Cell>> m_waiting;
    bool m_writing = false; // a batch is out of m_waiting, being written
    bool m_stopping = false;
    std::exception_ptr m_error;
    std::thread m_thread; // started with the first batch handed over
};

} // namespace orven::xlsx
