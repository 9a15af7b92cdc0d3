// The state an occurrence's bar shows.
#include "scheduling/barstate.h"

#include <gtest/gtest.h>

using namespace korvex::scheduling;

namespace {

// barState around today 2006-03-15, with and without a Finished date.
struct StateCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    QDate start;
    QDate end;
    // The state expected while there is no Finished date.
    BarState open;
};

class SchedulingBarState : public ::testing::TestWithParam<StateCase> {};

// Runs each case twice. A null Finished date leaves the choice to start, end and today; with 1
// March set, the same dates must give Finished, even for a start in June.
TEST_P(SchedulingBarState, FollowsTheStateOrder) {
    const StateCase& c = GetParam();
    const QDate today(2006, 3, 15);
    EXPECT_EQ(barState(QDate(), c.start, c.end, today), c.open);
    EXPECT_EQ(barState(QDate(2006, 3, 1), c.start, c.end, today), BarState::Finished);
}

// The cases stand on both sides of each limit around 15 March: a start today is still Coming, an
// end today is still Actualized, and an end on the 14th is Overdue.
INSTANTIATE_TEST_SUITE_P(Scheduling, SchedulingBarState,
                         ::testing::Values(StateCase{"StartsTodayIsComing", QDate(2006, 3, 15),
                                                     QDate(2006, 3, 16), BarState::Coming},
                                           StateCase{"EndsTodayIsActualized", QDate(2006, 3, 14),
                                                     QDate(2006, 3, 15), BarState::Actualized},
                                           StateCase{"EndedYesterdayIsOverdue", QDate(2006, 3, 13),
                                                     QDate(2006, 3, 14), BarState::Overdue},
                                           StateCase{"LaterIsComing", QDate(2006, 6, 1),
                                                     QDate(2006, 7, 1), BarState::Coming}),
                         [](const ::testing::TestParamInfo<StateCase>& p) {
                             return std::string(p.param.name);
                         });

} // namespace
