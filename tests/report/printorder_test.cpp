// The order in which a report's pages print: range, copies, collation, a device that makes the
// copies itself. No printer is involved.
#include "report/printorder.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace korvex::report;

namespace {

struct OrderCase {
    const char* name;
    PrintRequest request;
    int pageCount;
    std::vector<int> printed;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintOrderCases : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PrintOrderCases, PrintsThePagesInOrder) {
    const OrderCase& c = GetParam();
    EXPECT_EQ(printOrder(c.request, c.pageCount), c.printed);
}

// PrintRequest: from, to, copies, collate, device makes the copies.
INSTANTIATE_TEST_SUITE_P(
    Requests, PrintOrderCases,
    ::testing::Values(OrderCase{"AllPages", {0, 0, 1, false, false}, 3, {1, 2, 3}},
                      OrderCase{"EmptyReport", {0, 0, 2, true, false}, 0, {}},
                      OrderCase{"Range", {2, 3, 1, false, false}, 4, {2, 3}},
                      OrderCase{"OnePage", {2, 2, 1, false, false}, 4, {2}},
                      OrderCase{"RangeToTheEnd", {2, 0, 1, false, false}, 4, {2, 3, 4}},
                      OrderCase{"NoFirstPageMeansAll", {0, 2, 1, false, false}, 3, {1, 2, 3}},
                      OrderCase{"RangePastTheEnd", {2, 9, 1, false, false}, 3, {2, 3}},
                      OrderCase{"RangeAfterTheEnd", {5, 6, 2, true, false}, 3, {}},
                      OrderCase{"CopiesUncollated", {0, 0, 2, false, false}, 3, {1, 1, 2, 2, 3, 3}},
                      OrderCase{"CopiesCollated", {0, 0, 2, true, false}, 3, {1, 2, 3, 1, 2, 3}},
                      OrderCase{"RangeCollated", {2, 3, 3, true, false}, 5, {2, 3, 2, 3, 2, 3}},
                      OrderCase{"RangeUncollated", {2, 3, 2, false, false}, 5, {2, 2, 3, 3}},
                      OrderCase{"CollatedRangePastTheEnd", {2, 9, 2, true, false}, 3, {2, 3, 2, 3}},
                      OrderCase{"DeviceCopiesCollated", {0, 0, 3, true, true}, 2, {1, 2}},
                      OrderCase{"DeviceCopiesUncollated", {2, 3, 3, false, true}, 4, {2, 3}},
                      OrderCase{"NoCopiesMeansOne", {0, 0, 0, false, false}, 2, {1, 2}}),
    [](const auto& p) { return std::string(p.param.name); });

// Pages are printed as they are made, so making may stop at the range's last page, and the
// collated sets follow only what was made.
TEST(PrintOrder, MakingStopsAtTheRangesLastPage) {
    const PrintOrder range({2, 3, 2, true, false});
    EXPECT_EQ(range.copiesAsMade(1), 0);
    EXPECT_EQ(range.copiesAsMade(2), 1);
    EXPECT_FALSE(range.isLast(2));
    EXPECT_TRUE(range.isLast(3));
    EXPECT_EQ(range.afterLast(3), (std::vector<int>{2, 3}));

    const PrintOrder all({0, 0, 2, false, false});
    EXPECT_EQ(all.copiesAsMade(7), 2);
    for (int page : {1, 100, 100000})
        EXPECT_FALSE(all.isLast(page)) << page;
    EXPECT_TRUE(all.afterLast(5).empty()) << "uncollated copies are printed as pages come";
}

} // namespace
