#pragma once

#include <climits>
#include <vector>

namespace korvex::report {

// What a print was asked for, as a printer's settings hold it.
struct PrintRequest {
    int fromPage = 0;          // 0: from the first page (the range is then ignored)
    int toPage = 0;            // 0: to the last page
    int copies = 1;            // below 1 counts as 1
    bool collate = false;      // whole sets one after the other, not each page n times
    bool deviceCopies = false; // the device makes the copies itself: send one
};

// The order in which pages print while a report is made page by page. Each page of the range
// prints as it is made, in as many copies as uncollated printing wants; making stops at the
// range's last page; collated copies repeat the range once the last page is made.
class PrintOrder {
public:
    explicit PrintOrder(const PrintRequest& request);

    // How many times page prints as soon as it is made: 0 outside the range.
    int copiesAsMade(int page) const;
    // No page after this one prints: making pages may stop.
    bool isLast(int page) const { return page == m_to; }
    // What prints after the last page made (made pages in all): the further collated sets.
    std::vector<int> afterLast(int made) const;

private:
    int m_from = 1;
    int m_to = INT_MAX;
    int m_copies = 1;
    bool m_collate = false;
};

// Every page printed, in order, for a report of pageCount pages.
std::vector<int> printOrder(const PrintRequest& request, int pageCount);

} // namespace korvex::report
