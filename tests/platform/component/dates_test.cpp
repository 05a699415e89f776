// The date check: the texts it accepts and those it refuses.

#include "platform/component/dates.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Feeds a table of texts to isDate and compares each answer with the verdict stored beside the
// text. The table at the end instantiates the one parameterised test body once for each DateCase,
// so a new rule is covered by adding a row.
struct DateCase {
    const char* text;
    bool accepted;
};

class DateCheck : public ::testing::TestWithParam<DateCase> {};

// The text goes into the failure message between quotes, so that rows made of spaces, or with a
// space at either end, can be told apart.
TEST_P(DateCheck, FollowsTheDocumentedRules) {
    EXPECT_EQ(isDate(QString::fromUtf8(GetParam().text)), GetParam().accepted)
        << '"' << GetParam().text << '"';
}

// With slashes either the day or the month may lead: 31/12/2023 and 12/31/2023 both pass, while
// 13/13/2023 has no month in either reading.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateCheck,
    ::testing::Values(
        // times
        DateCase{"00:00:00", true}, DateCase{"23:59:59", true}, DateCase{"12:00", true},
        DateCase{"1:02:03", true}, DateCase{"9:05", true}, DateCase{" 07:30:00 ", true},
        DateCase{"24:00:00", false}, DateCase{"12:60:00", false}, DateCase{"12:00:60", false},
        DateCase{"1:2", false}, DateCase{"123:00", false}, DateCase{"12:00:0", false},
        DateCase{"12.00.00", false}, DateCase{"-1:00", false},
        // dates
        DateCase{"2024-02-29", true}, DateCase{"2023-02-29", false}, DateCase{"29.02.2024", true},
        DateCase{"31.04.2023", false}, DateCase{"31/12/2023", true}, DateCase{"12/31/2023", true},
        DateCase{"13/13/2023", false}, DateCase{"2023-1-05", false},
        // a date and a time
        DateCase{"2023-12-31 23:59:59", true}, DateCase{"31.12.2023 7:05", true},
        DateCase{"2023-12-31  23:59", false}, DateCase{"2023-12-31T23:59", false},
        DateCase{"23:59 2023-12-31", false},
        // neither
        DateCase{"", false}, DateCase{"   ", false}, DateCase{"abc", false},
        DateCase{"00:00:0x", false}));

} // namespace
