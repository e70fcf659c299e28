// Page breaking, apart from painting and from data. The generator turns a
// report into a sequence of blocks of known height (a band, or a sub-report
// whose rows flow in columns) and this class decides on which page and at
// which height each block, column header and row lands. It also numbers the
// pages, restarting where a block asks for it, and counts the pages of each
// numbering run, so "page N of M" is known before anything is drawn.
#pragma once

#include <deque>
#include <functional>
#include <vector>

namespace orven::report {

struct FlowBlock {
    double height = 0.0; // a plain block

    // A column flow: an optional title once, then rows down columns, with
    // the column header at the top of every column on every page.
    bool columnFlow = false;
    int columns = 1;
    double titleHeight = 0.0;
    double columnHeaderHeight = 0.0;
    std::vector<double> rowHeights;
    // Columns of even length on each page (as many rows in each column as
    // the rows left need) instead of each column filled to the page foot.
    bool balanceColumns = false;

    // Never the last thing on a page: the block starts a page unless what
    // follows it also fits below it (a group header with its first row, a
    // row with its box list's title, column header and first box).
    bool keepWithNext = false;
    // Never the first thing on a page (a total): what comes before it moves
    // to the next page with it unless both fit.
    bool keepWithPrevious = false;
    // A column flow continued on a new page starts below this much room,
    // where its continuation (whose rows they are, the list's title) prints.
    double continuationHeight = 0.0;

    bool newPageBefore = false;    // start a page unless the current one is empty
    bool restartNumbering = false; // the page this block starts on is number 1
    int keepTogetherEnd = -1;      // blocks from here to this index share a page if they can
    int anchor = -1;               // fixed position: anchorOffset below that block's top,
    double anchorOffset = 0.0;     // while that block's page is still the current one
};

struct Slot {
    int page = -1;
    double y = 0.0; // mm from the top of the page
    int column = 0;
};

struct PlacedBlock {
    Slot start;                // plain block, or the title of a column flow
    std::vector<Slot> headers; // column headers printed, in order
    std::vector<Slot> rows;    // one per row height
    double bottom = 0.0;       // on the page of the last slot
};

struct PagePlan {
    double bodyTop = 0.0; // below the page header
    int firstBlock = -1;  // the block that opened the page
    int number = 1;
    int count = 1; // pages in this numbering run
};

struct Pagination {
    std::vector<PagePlan> pages;
    std::vector<PlacedBlock> blocks;
};

// Page breaking as a stream: blocks, and the rows of column flows, arrive
// in print order and are placed as soon as what decides their place is
// known (a flow's first row; the end of a group kept together, or enough of
// it to see that it cannot fit any page). Only the blocks still waiting for
// that are held, so memory does not grow with the report.
class PageBreaker {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        // A page opens with this block (-1: none); returns its header height.
        virtual double pageOpened(int page, int firstBlock) = 0;
        // Nothing more goes on the page; restart: its numbering starts at 1.
        virtual void pageClosed(int page, bool restart) = 0;
        virtual void blockPlaced(int block, const Slot &slot) = 0;  // plain, or a flow's title
        virtual void headerPlaced(int block, const Slot &slot) = 0; // a flow's column header
        // A flow goes on on a new page: its continuation's place (when it has one).
        virtual void continuationPlaced(int, const Slot &) {}
        virtual void rowPlaced(int block, int row, const Slot &slot) = 0;
        virtual void blockDone(int block, double bottom) = 0;
    };

    // Heights in mm. The footer's height is the same on every page.
    PageBreaker(double pageHeight, double marginTop, double marginBottom, double footerHeight,
                Listener &listener);

    // Returns the block's number (0, 1, ...). A column flow's rows follow
    // with addRow (rowHeights given here come first) and end with endFlow.
    // keepTogetherEnd may be left open (keepOpen) and given by endKeep.
    int addBlock(FlowBlock block, bool keepOpen = false);
    void addRow(double height);
    void endFlow();
    // The group kept together that began with block start ends with the
    // last block added.
    void endKeep(int start);
    void finish();
    int pageCount() const { return m_pages; }

private:
    struct Item {
        enum class Type { Block, Row, End } type = Type::Block;
        int block = 0;
        FlowBlock data;            // Block
        bool keepOpen = false;     // Block: end of its group not known yet
        double height = 0.0;       // Row; End: the tallest row
        int columns = 1;           // Row
        bool anchored = false;     // Row, End: of a fixed flow
        bool balanced = false;     // Row: of a flow with balanced columns
        double continuation = 0.0; // Row: its flow's continuation height
    };
    struct Flow {
        int block = -1;
        int columns = 1;
        double columnHeaderHeight = 0.0;
        int column = 0;
        double columnTop = 0.0;
        double rowY = 0.0;
        double lowest = 0.0;
        int row = 0;
        bool anchored = false;
        double resumeY = 0.0;
        int startPage = 0;
        bool balanced = false;
        double limit = 0.0; // where a column ends on this page
    };

    void pump(bool final);
    bool ready(Item &front, bool final);
    double estimate(const Item &item) const;
    bool keptHeight(size_t index, bool final, double &height) const;
    bool trailingHeight(size_t index, bool final, double &height) const;
    double freshRoom() const;
    bool fits(double height) const;
    void openPage(int firstBlock);
    void placeBlock(const Item &item);
    void placeRow(const Item &item);
    void endPlacedFlow();
    double columnLimit(size_t firstQueued, double top) const;

    double m_pageHeight;
    double m_marginTop;
    double m_marginBottom;
    double m_footerHeight;
    Listener &m_listener;

    std::deque<Item> m_queue;
    int m_nextBlock = 0;
    int m_lastComplete = -1;   // every item of blocks up to here has arrived
    double m_tallestRow = 0.0; // of the flow being added
    bool m_addingFlow = false;
    bool m_anchoredFlow = false;
    bool m_balancedFlow = false;
    int m_flowColumns = 1;
    double m_flowContinuation = 0.0;
    bool m_final = false;

    int m_pages = 0;
    double m_y = 0.0;
    double m_bodyTop = 0.0;
    bool m_pageHasContent = false;
    bool m_restart = false;
    Flow m_flow;
    std::deque<std::pair<int, Slot>> m_recentStarts; // anchors of fixed blocks
};

class Paginator {
public:
    // Heights in mm. The footer's height is the same on every page.
    Paginator(double pageHeight, double marginTop, double marginBottom, double footerHeight);

    // Called when a page opens, with its index and the block that opens it;
    // returns the height of that page's header. Default: no header.
    void setHeaderHeight(std::function<double(int page, int firstBlock)> headerHeight);

    Pagination run(const std::vector<FlowBlock> &blocks);

private:
    double m_pageHeight;
    double m_marginTop;
    double m_marginBottom;
    double m_footerHeight;
    std::function<double(int, int)> m_headerHeight;
};

} // namespace orven::report
