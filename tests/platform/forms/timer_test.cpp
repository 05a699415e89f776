// Timers: when they tick, by fire() and by themselves.

#include "platform/forms/timer.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Checks a timer in two ways: fire() asks for a tick at once, so the rule can be tested without
// waiting, while the second test runs the event loop and lets real time bring the ticks.
TEST(Timer, FiresOnlyWhenEnabledWithAnInterval) {
    struct Case {
        int interval;
        bool enabled;
        int ticks;
    };
    for (const Case c : {Case{1000, true, 1}, Case{1000, false, 0}, Case{0, true, 0}}) {
        Timer t;
        int ticks = 0;
        t.onTimer = [&] { ++ticks; };
        t.setInterval(c.interval);
        t.setEnabled(c.enabled);
        EXPECT_EQ(t.interval(), c.interval);
        EXPECT_EQ(t.isEnabled(), c.enabled);
        t.fire();
        EXPECT_EQ(ticks, c.ticks) << c.interval << ' ' << c.enabled;
    }
}

TEST(Timer, TicksByItselfFromTheEventLoop) {
    Timer t;
    int ticks = 0;
    // Stops its own timer from inside the third tick; the wait below ends on that count.
    t.onTimer = [&] {
        if (++ticks == 3)
            t.setEnabled(false);
    };
    t.setInterval(5);
    t.setEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks == 3; }, 10000));
    EXPECT_FALSE(t.isEnabled());
}

} // namespace
