/*
 * Turns a print request into a page range, a copy count and a collation flag, and answers from
 * these how often a page prints as it is made and what follows once making stops. printOrder asks
 * the same questions without painting and returns page numbers.
 */
#include "report/printorder.h"

#include <algorithm>

namespace korvex::report {

PrintOrder::PrintOrder(const PrintRequest& request) {
    if (request.fromPage > 0) {
        m_from = request.fromPage;
        if (request.toPage > 0)
            m_to = request.toPage;
    }
    // As Qt's own documents print: the device makes the copies when it can, else we do.
    m_copies = request.deviceCopies ? 1 : std::max(1, request.copies);
    m_collate = request.collate;
}

int PrintOrder::copiesAsMade(int page) const {
    if (page < m_from || page > m_to)
        return 0;
    return m_collate ? 1 : m_copies;
}

std::vector<int> PrintOrder::afterLast(int made) const {
    std::vector<int> pages;
    if (!m_collate)
        return pages;
    const int last = std::min(made, m_to);
    // The first set has already printed page by page, so counting starts at 1: pages 2 to 3 in 3
    // collated copies leave 2 3 2 3.
    for (int copy = 1; copy < m_copies; ++copy)
        for (int page = m_from; page <= last; ++page)
            pages.push_back(page);
    return pages;
}

std::vector<int> printOrder(const PrintRequest& request, int pageCount) {
    const PrintOrder order(request);
    std::vector<int> pages;
    int made = 0;
    while (made < pageCount) {
        ++made;
        pages.insert(pages.end(), order.copiesAsMade(made), made);
        if (order.isLast(made))
            break;
    }
    const std::vector<int> rest = order.afterLast(made);
    pages.insert(pages.end(), rest.begin(), rest.end());
    return pages;
}

} // namespace korvex::report
