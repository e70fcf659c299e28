// Page breaking, apart from painting and from data. The generator turns a
// report into a sequence of blocks of known height (a band, or a sub-report
// whose rows flow in columns) and this class decides on which page and at
// which height each block, column header and row lands. It also numbers the
// pages, restarting where a block asks for it, and counts the pages of each
// numbering run, so "page N of M" is known before anything is drawn.
#pragma once

#include <functional>
#include <vector>

namespace orven::report {

struct FlowBlock {
    double height = 0.0;            // a plain block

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

    bool newPageBefore = false;     // start a page unless the current one is empty
    bool restartNumbering = false;  // the page this block starts on is number 1
    int keepTogetherEnd = -1;       // blocks from here to this index share a page if they can
    int anchor = -1;                // fixed position: anchorOffset below that block's top,
    double anchorOffset = 0.0;      // while that block's page is still the current one
};

struct Slot {
    int page = -1;
    double y = 0.0;                 // mm from the top of the page
    int column = 0;
};

struct PlacedBlock {
    Slot start;                     // plain block, or the title of a column flow
    std::vector<Slot> headers;      // column headers printed, in order
    std::vector<Slot> rows;         // one per row height
    double bottom = 0.0;            // on the page of the last slot
};

struct PagePlan {
    double bodyTop = 0.0;           // below the page header
    int firstBlock = -1;            // the block that opened the page
    int number = 1;
    int count = 1;                  // pages in this numbering run
};

struct Pagination {
    std::vector<PagePlan> pages;
    std::vector<PlacedBlock> blocks;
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
    double estimatedHeight(const FlowBlock &block) const;

    double m_pageHeight;
    double m_marginTop;
    double m_marginBottom;
    double m_footerHeight;
    std::function<double(int, int)> m_headerHeight;
};

} // namespace orven::report
