// Sec: the six digits and four colon dots, StartTime and its checks, the tick forward and back
// with its wraps and beep, SecOn, TrafficRoute, the read-only Value, colours, persistence, Show,
// Resize, events, type information, and a Sec and a Punct served by the library file.
#include "sevlit/stopwatch.h"

#include "platform/component/error.h"
#include "platform/forms/color.h"
#include "platform/hosting/propertypage.h"
#include "sevlit/frame.h"
#include "sevlit/identity.h"
#include "support/fixtures.h"
#include "support/input.h"

#include <QDir>
#include <QImage>
#include <QMetaProperty>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>

using platform::Error;
using platform::PropertyBag;
using platform::Variant;
using sevlit::Ind;
using sevlit::Sec;
using namespace testsupport;

namespace {

// The whole text of the refusal box, which expectStartRefusal compares character by character, so
// a changed prompt in the control has to be changed here too.
const QString startPrompt = QStringLiteral("Введите в формате '00:00:00'");

// A time of day as hh:mm:ss, from seconds since midnight.
QString clock(int seconds) {
    // In C++ the remainder of a negative number is negative or zero, so a day is added and the
    // remainder taken again: -1 becomes 86399, which is 23:59:59. The backward run of a whole day
    // needs this, since it goes from 49625 down to -36775 seconds.
    seconds = ((seconds % 86400) + 86400) % 86400;
    // Each part is padded with zeros to two places so that the result compares directly with
    // Value. For 3725 the parts are 1, 62 % 60 = 2 and 5, giving 01:02:05.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Undoes clock by fixed positions: the pairs at 0, 3 and 6, whatever stands between them. It needs
// the full hh:mm:ss form, and toInt gives 0 for a pair that is no number, so a malformed time
// would go unnoticed here.
int secondsOf(const QString& time) {
    return time.mid(0, 2).toInt() * 3600 + time.mid(3, 2).toInt() * 60 + time.mid(6, 2).toInt();
}

// The digit that a figure shows, from its segments; '?' for a figure that is no digit.
QChar figureOf(const Sec::Digit& d) {
    // Tries the ten digits in turn and takes the one whose seven segments all agree, the dark ones
    // as well as the lit. Checking only the lit segments would not do: all those of a 1 are also
    // lit in an 8.
    for (int n = 0; n <= 9; ++n) {
        bool same = true;
        for (int s = 0; s < Ind::SegmentCount; ++s)
            same = same && d.segmentVisible(static_cast<Ind::Segment>(s)) ==
                               Ind::segmentLit(n, static_cast<Ind::Segment>(s));
        if (same)
            return QChar(u'0' + n);
    }
    // A pattern that is no digit still takes up one character, so the comparison of the whole time
    // fails and its message shows which place is wrong.
    return u'?';
}

// The time the six figures show, Ind6 first.
QString figures(const Sec& s) {
    // Digit 5 (Ind6) is the leftmost figure, so counting down reads the display from left to
    // right. The colons after digits 4 and 2 are put in as text; this string says nothing about
    // the state of the four dots.
    QString t;
    for (int i = 5; i >= 0; --i) {
        t += figureOf(s.digit(i));
        if (i == 4 || i == 2)
            t += u':';
    }
    return t;
}

// The time the counters hold, HoursTens first.
QString counterTime(const Sec& s) {
    // The counters are numbered like the digits, 0 for the units of seconds up to 5 for the tens
    // of hours, hence the reversed order. No padding is applied, so a counter that left the range
    // 0 to 9 would make the text longer and fail the comparison.
    const auto c = s.counters();
    return QStringLiteral("%1%2:%3%4:%5%6")
        .arg(c[5])
        .arg(c[4])
        .arg(c[3])
        .arg(c[2])
        .arg(c[1])
        .arg(c[0]);
}

// Expects exactly one box since the last clearing, so a caller that has caused others must clear
// messages.requests first. The failing ASSERT_EQ returns from this helper alone and not from the
// test that called it; it is there to keep requests[0] from being read when there is no box.
void expectStartRefusal(const MessageRecorder& messages) {
    ASSERT_EQ(messages.requests.size(), 1u);
    const platform::MessageBoxRequest& r = messages.requests[0];
    EXPECT_EQ(r.prompt, startPrompt);
    EXPECT_EQ(r.icon, platform::MessageIcon::None);
    EXPECT_TRUE(r.title.isEmpty()) << "no title of its own";
    // With no title given, the box falls back on a common one, and that is what the user would
    // see.
    EXPECT_EQ(r.shownTitle(), QStringLiteral("Индикатор"));
}

// Gives each test a fresh Sec with its recorders. Time is driven by hand through tick, and the
// tests compare three views of it: the segments drawn (figures), the text made from the digits
// (Value) and the counters (counterTime). StartTime writes the first two, the tick and Show write
// all three.
class SecTest : public ::testing::Test {
protected:
    // 288 dpi: 5 twips a pixel, so that every place of the figure falls on a pixel edge.
    FixedDpi dpi{288};
    // Members are built in the order they are declared, so the message and beep recorders are in
    // place before sec is constructed and stay until after it is destroyed.
    MessageRecorder messages;
    BeepCounter beeps;
    Sec sec;
    RecordingSite site;
    // Neither call leaves anything in site.changes; several tests compare that list with no
    // clearing first and depend on it.
    void SetUp() override {
        sec.setSite(&site);
        sec.initProperties();
    }
    // Shown with a start time and a direction, and switched on.
    void start(const QString& time, std::int32_t route) {
        // The order matters: onShow loads the counters from the start time, so the time has to be
        // written before it. Written after, it would reach only the digits and the first tick
        // would count from the old counters.
        sec.setStartTime(time);
        sec.setTrafficRoute(route);
        sec.onShow();
        sec.setSecOn(true);
        // The set-up itself causes notifications, so both recorders are emptied and a test sees
        // only what follows. The beep count is left as it is; tests that care about it reset it
        // themselves.
        messages.requests.clear();
        site.clear();
    }
    // Fires the timer by hand, so no test waits for a real second. On a stopped timer the call has
    // no effect, which the tests of SecOn use.
    void tick() { sec.timer1().fire(); }
};

TEST_F(SecTest, DigitsAndColonDotsInTheirPlaces) {
    struct DigitRow {
        const char* name;
        int left;
    };
    // Listed by digit index: Ind1, the units of seconds, is the rightmost figure. Within a pair
    // the digits are 240 twips apart, 210 of width and 30 of gap; between the pairs the gap is 210
    // twips and holds the colon dots.
    const DigitRow digits[] = {{"Ind1", 1560}, {"Ind2", 1320}, {"Ind3", 900},
                               {"Ind4", 660},  {"Ind5", 240},  {"Ind6", 0}};
    for (int i = 0; i < Sec::DigitCount; ++i) {
        SCOPED_TRACE(digits[i].name);
        const Sec::Digit& d = sec.digit(i);
        EXPECT_EQ(sec.digitPlace(i).left, digits[i].left);
        EXPECT_EQ(sec.digitPlace(i).top, 0);
        EXPECT_EQ(sec.digitPlace(i).width, 210);
        EXPECT_EQ(sec.digitPlace(i).height, 390);
        // The same place in pixels at 5 twips each: 210 by 390 twips is 42 by 78 pixels, and Ind1
        // starts at 1560 / 5 = 312.
        EXPECT_EQ(sec.digitRect(i), QRect(digits[i].left / 5, 0, 42, 78));
        EXPECT_EQ(figureOf(d), u'8') << "a new digit shows every segment";
        EXPECT_EQ(d.indColorValue(), Ind::DefaultIndColor);
    }
    struct DotRow {
        const char* name;
        int left, top;
    };
    const DotRow dots[] = {
        {"L1", 540, 120}, {"L2", 540, 240}, {"R1", 1200, 120}, {"R2", 1200, 240}};
    // An ASSERT, because the loop below reads elements 0 to 3 by index.
    ASSERT_EQ(sec.elementCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(dots[i].name);
        const auto& e = sec.element(i);
        EXPECT_EQ(e.name, QLatin1String(dots[i].name));
        EXPECT_EQ(e.place.left, dots[i].left);
        EXPECT_EQ(e.place.top, dots[i].top);
        EXPECT_EQ(e.place.width, 60);
        EXPECT_EQ(e.place.height, 60);
        // Colours are held with blue in the high byte and red in the low one, so this is a
        // half-bright blue and not a red.
        EXPECT_EQ(e.color, 0x00800000u);
        EXPECT_TRUE(e.visible);
        EXPECT_FALSE(e.raisesEvents);
    }
    // The width is the left edge of Ind1 plus its own width, 1560 + 210 twips, which at 5 twips a
    // pixel gives the 354 by 78 pixels expected below.
    EXPECT_EQ(sec.figureSize(), QSize(1770, 390));
    // Wider, smaller, exact and far larger: whatever size is asked for, onResize puts the control
    // back to the size of its figure.
    for (QSize asked : {QSize(381, 141), QSize(1, 1), QSize(354, 78), QSize(1000, 1000)}) {
        sec.resize(asked);
        sec.onResize();
        EXPECT_EQ(sec.size(), QSize(354, 78)) << asked.width() << "x" << asked.height();
    }
    EXPECT_EQ(sec.timer1().interval(), 1000);
    EXPECT_FALSE(sec.timer1().isEnabled());
    EXPECT_EQ(sec.get(Sec::IdSecOn), Variant(false));
}

TEST_F(SecTest, StartTimesAcceptedAndRefused) {
    struct Case {
        const char* text;
        const char* shown; // nullptr: refused with one message
    };
    // A text must pass two checks: it has to be a date or a time, and characters 1, 2, 4, 5, 7 and
    // 8 have to be digits. The separators are not looked at, so 01.02.2024 gives 01, 02 and 20. In
    // 2024-01-02 the fifth character is a hyphen, and it is refused.
    const Case cases[] = {
        {"12:05:30", "12:05:30"},
        {"00:00:00", "00:00:00"},
        {"23:59:59", "23:59:59"},
        {"07:30:00", "07:30:00"},
        {"12:05:30 ", "12:05:30"},  // the date check allows the blank, the places are digits
        {"01.02.2024", "01:02:20"}, // a date: digits at the six places
        {"24:00:00", nullptr},      // the date check refuses
        {"12:60:00", nullptr},
        {"12:00:60", nullptr},
        {"ab:cd:ef", nullptr},
        {"abc", nullptr},
        {"", nullptr},
        {"12:05:30:00", nullptr},
        {"1:02:03", nullptr}, // a time, but character 8 is missing
        {"12:00", nullptr},
        {" 12:05:30", nullptr},  // a time, but character 1 is a blank
        {"2024-01-02", nullptr}, // a date without digits at the places
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        // The counters hold 11:11:11 from a Show; no write of StartTime moves them.
        sec.setStartTime(QStringLiteral("11:11:11"));
        // Puts 11:11:11 into the counters, a time that no case uses, so that a write of StartTime
        // that wrongly reached them would show.
        sec.onShow();
        // Show has just sent notifications of its own; without clearing them the checks for
        // exactly one change and one box would fail.
        messages.requests.clear();
        site.clear();
        sec.setStartTime(text);
        // One notification whether the text is accepted or not: the fall back to 00:00:00 after a
        // refusal does not announce itself a second time.
        EXPECT_EQ(site.changes, QStringList{QStringLiteral("StartTime")});
        if (c.shown) {
            EXPECT_TRUE(messages.requests.empty());
            EXPECT_EQ(sec.startTime(), text) << "stored exactly as written";
            EXPECT_EQ(sec.value(), QLatin1String(c.shown));
            EXPECT_EQ(figures(sec), QLatin1String(c.shown));
        } else {
            expectStartRefusal(messages);
            EXPECT_EQ(sec.get(Sec::IdStartTime), Variant("00:00:00"));
            EXPECT_EQ(sec.get(Sec::IdValue), Variant("00:00:00"));
            EXPECT_EQ(figures(sec), QStringLiteral("00:00:00"));
        }
        // Holds for both outcomes: neither an accepted time nor the fall back to zero touches the
        // counters until the next Show.
        EXPECT_EQ(counterTime(sec), QStringLiteral("11:11:11"));
    }
}

TEST_F(SecTest, TheTickCountsPlaceByPlace) {
    struct Case {
        const char* start;
        std::int32_t route;
        std::vector<const char*> after; // after each tick
        std::vector<int> beeps;         // beeps so far, after each tick
    };
    // Each row forces one kind of carry or borrow. From 09:59:59 and 19:59:59 the units of hours
    // pass 9, while 03:59:59 must go on to 04, because the units of hours stop at 3 only when the
    // tens are 2. The two rows that pass midnight expect the beep on that very tick and no second
    // one after it. The lists after and beeps must have the same length, since one index runs
    // through both.
    const Case cases[] = {
        {"23:59:58", sevlit::Forvard, {"23:59:59", "00:00:00", "00:00:01"}, {0, 1, 1}},
        {"00:00:01", sevlit::Back, {"00:00:00", "23:59:59", "23:59:58"}, {0, 1, 1}},
        {"09:59:59", sevlit::Forvard, {"10:00:00"}, {0}},
        {"19:59:59", sevlit::Forvard, {"20:00:00"}, {0}},
        {"03:59:59", sevlit::Forvard, {"04:00:00"}, {0}},
        {"22:59:59", sevlit::Forvard, {"23:00:00"}, {0}},
        {"12:09:59", sevlit::Forvard, {"12:10:00"}, {0}},
        {"12:34:09", sevlit::Forvard, {"12:34:10", "12:34:11"}, {0, 0}},
        {"10:00:00", sevlit::Back, {"09:59:59"}, {0}},
        {"20:00:00", sevlit::Back, {"19:59:59"}, {0}},
        {"01:00:00", sevlit::Back, {"00:59:59"}, {0}},
        {"12:30:00", sevlit::Back, {"12:29:59"}, {0}},
        {"12:00:10", sevlit::Back, {"12:00:09", "12:00:08"}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + (c.route == sevlit::Forvard ? " forward" : " back"));
        // start does not reset the beeps, so the count is set to zero for each case.
        beeps.count = 0;
        start(QString::fromLatin1(c.start), c.route);
        EXPECT_EQ(counterTime(sec), QLatin1String(c.start)) << "loaded at Show";
        for (std::size_t t = 0; t < c.after.size(); ++t) {
            tick();
            EXPECT_EQ(sec.value(), QLatin1String(c.after[t])) << "tick " << t + 1;
            EXPECT_EQ(figures(sec), QLatin1String(c.after[t])) << "tick " << t + 1;
            EXPECT_EQ(counterTime(sec), QLatin1String(c.after[t])) << "tick " << t + 1;
            EXPECT_EQ(beeps.count, c.beeps[t]) << "tick " << t + 1;
        }
        EXPECT_TRUE(messages.requests.empty());
        EXPECT_TRUE(site.changes.isEmpty()) << "the tick notifies nothing";
    }
}

// A whole day of ticks each way comes back to the start, through every second of the day in
// order, with one beep: on the tick that passes midnight.
TEST_F(SecTest, AWholeDayForwardAndBack) {
    for (std::int32_t route : {sevlit::Forvard, sevlit::Back}) {
        SCOPED_TRACE(route == sevlit::Forvard ? "forward" : "back");
        const QString from = QStringLiteral("13:47:05");
        start(from, route);
        beeps.count = 0;
        // The expected time is worked out from the number of ticks and not from the previous
        // reading, so one slip in the count is seen at every later tick too.
        const int step = route == sevlit::Forvard ? 1 : -1;
        int firstWrong = -1;
        QString wrongValue;
        int beepTick = -1;
        for (int t = 1; t <= 86400; ++t) {
            tick();
            const QString want = clock(secondsOf(from) + step * t);
            const QString got = sec.value();
            // Only the first difference is kept, and it is checked once after the loop; a check
            // inside it could report up to 86400 failures for one fault.
            if (got != want && firstWrong < 0) {
                firstWrong = t;
                wrongValue = got + QStringLiteral(" for ") + want;
            }
            if (beeps.count == 1 && beepTick < 0)
                beepTick = t;
        }
        EXPECT_EQ(firstWrong, -1) << wrongValue.toStdString();
        EXPECT_EQ(sec.value(), from);
        EXPECT_EQ(figures(sec), from);
        // Any 86400 ticks in one direction pass midnight exactly once, wherever they start.
        EXPECT_EQ(beeps.count, 1);
        // Forward, 00:00:00 comes after 10:12:55 ticks; back, 23:59:59 after 13:47:06.
        EXPECT_EQ(beepTick,
                  route == sevlit::Forvard ? 86400 - secondsOf(from) : secondsOf(from) + 1);
    }
}

TEST_F(SecTest, AStartTimeWrittenWhileShownIsDrawnAtOnceAndTheNextTickWritesOverIt) {
    start(QStringLiteral("10:00:00"), sevlit::Forvard);
    tick();
    tick();
    // By now digits and counters both stand at 10:00:02. Stopping first shows that the write below
    // reaches the digits without any help from a tick.
    sec.setSecOn(false);
    sec.setStartTime(QStringLiteral("07:30:00"));
    EXPECT_EQ(sec.get(Sec::IdValue), Variant("07:30:00")) << "the digits, not the counters";
    EXPECT_EQ(figures(sec), QStringLiteral("07:30:00"));
    EXPECT_EQ(counterTime(sec), QStringLiteral("10:00:02"));
    tick();
    EXPECT_EQ(sec.value(), QStringLiteral("07:30:00")) << "stopped: the timer does not tick";
    sec.setSecOn(true);
    tick();
    EXPECT_EQ(sec.value(), QStringLiteral("10:00:03")) << "not 07:30:01";
    // Running, likewise; and with no direction, the counters' time comes back unchanged.
    sec.setStartTime(QStringLiteral("01:02:03"));
    EXPECT_EQ(sec.value(), QStringLiteral("01:02:03"));
    tick();
    EXPECT_EQ(sec.value(), QStringLiteral("10:00:04"));
    // 2 is neither forward nor back. The tick then leaves the counters alone but still draws them,
    // so 05:06:07 gives way to 10:00:04.
    sec.setTrafficRoute(2);
    sec.setStartTime(QStringLiteral("05:06:07"));
    tick();
    EXPECT_EQ(sec.value(), QStringLiteral("10:00:04"));
    EXPECT_EQ(figures(sec), QStringLiteral("10:00:04"));
    // The next Show takes the start time into the counters.
    sec.setStartTime(QStringLiteral("05:06:07"));
    sec.setTrafficRoute(sevlit::Forvard);
    sec.onShow();
    tick();
    EXPECT_EQ(sec.value(), QStringLiteral("05:06:08"));
}

TEST_F(SecTest, SecOnOffAndOnGoesOnWhereItStopped) {
    start(QStringLiteral("08:15:58"), sevlit::Forvard);
    EXPECT_TRUE(sec.timer1().isEnabled());
    EXPECT_EQ(sec.get(Sec::IdSecOn), Variant(true));
    tick();
    tick();
    // SecOn is written by number, by name and through its setter in this test, and each way must
    // send the one notification. Names are matched without regard to case.
    sec.set(Sec::IdSecOn, Variant(false));
    EXPECT_EQ(site.changes, QStringList{QStringLiteral("SecOn")});
    EXPECT_FALSE(sec.timer1().isEnabled());
    EXPECT_EQ(sec.getByName(u"secon"), Variant(false));
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ(sec.value(), QStringLiteral("08:16:00"));
    EXPECT_EQ(counterTime(sec), QStringLiteral("08:16:00"));
    site.clear();
    // A text is accepted too and converted to a Boolean.
    sec.setByName(u"SecOn", Variant("True"));
    EXPECT_EQ(site.changes, QStringList{QStringLiteral("SecOn")});
    tick();
    EXPECT_EQ(sec.value(), QStringLiteral("08:16:01"));
    // Switching on what is on already changes nothing but notifies again.
    site.clear();
    sec.setSecOn(true);
    EXPECT_EQ(site.changes, QStringList{QStringLiteral("SecOn")});
    tick();
    EXPECT_EQ(sec.value(), QStringLiteral("08:16:02"));
}

TEST_F(SecTest, TrafficRouteTakesAnyValue) {
    struct Case {
        std::int32_t route;
        const char* after; // after one tick from 12:00:00
    };
    // 0 counts forward and 1 back; any other number stops the count but is kept and read back as
    // it is, even at the limits of 32 bits, with no error and no clamping.
    const Case cases[] = {{0, "12:00:01"},
                          {1, "11:59:59"},
                          {2, "12:00:00"},
                          {-1, "12:00:00"},
                          {std::numeric_limits<std::int32_t>::max(), "12:00:00"},
                          {std::numeric_limits<std::int32_t>::min(), "12:00:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        // Each case starts forward from noon and then changes the direction, so the counters are
        // loaded afresh and the change list holds the one write being tested.
        start(QStringLiteral("12:00:00"), sevlit::Forvard);
        sec.set(Sec::IdTrafficRoute, Variant(c.route));
        EXPECT_EQ(site.changes, QStringList{QStringLiteral("TrafficRoute")});
        EXPECT_EQ(sec.get(Sec::IdTrafficRoute), Variant(c.route));
        // A digit drawn apart from the counters is drawn over by the tick.
        sec.setDigitNumber(0, 7);
        tick();
        EXPECT_EQ(sec.value(), QLatin1String(c.after));
        EXPECT_EQ(figures(sec), QLatin1String(c.after));
    }
    // The direction may change between two ticks; the counters go on from where they stand.
    start(QStringLiteral("00:00:00"), sevlit::Forvard);
    // Two ticks forward reach 00:00:02; three back pass 00:00:01 and 00:00:00 and end at 23:59:59,
    // with a beep on the last. The count of 1 below covers the whole test, since the cases around
    // noon never reach midnight.
    tick();
    tick();
    sec.setByName(u"trafficroute", Variant("1"));
    tick();
    tick();
    tick();
    EXPECT_EQ(sec.value(), QStringLiteral("23:59:59"));
    EXPECT_EQ(beeps.count, 1);
    // What a host passes for the names of constTraffic.
    EXPECT_EQ(static_cast<std::int32_t>(sevlit::Forvard), 0);
    EXPECT_EQ(static_cast<std::int32_t>(sevlit::Back), 1);
}

TEST_F(SecTest, ValueIsReadOnlyThroughEveryWayIn) {
    start(QStringLiteral("12:05:30"), sevlit::Forvard);
    // Runs a write that must throw. Coming back normally is a failure; an Error must carry the
    // code ReadOnly, and an exception of another type is not caught here and fails the test by
    // itself.
    const auto expectReadOnly = [](const std::function<void()>& write, const char* how) {
        try {
            write();
            ADD_FAILURE() << how << ": Value was written";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), Error::Code::ReadOnly) << how;
        }
    };
    expectReadOnly([this] { sec.set(Sec::IdValue, Variant("01:01:01")); }, "by id");
    expectReadOnly([this] { sec.setByName(u"value", Variant("01:01:01")); }, "by name");
    // A number instead of a text: the refusal has to be for the property, not for the type of what
    // is written.
    expectReadOnly([this] { sec.setByName(u"VALUE", Variant(std::int32_t(3))); }, "by name");
    EXPECT_EQ(sec.get(Sec::IdValue), Variant("12:05:30"));
    EXPECT_EQ(sec.getByName(u"Value"), Variant("12:05:30"));
    // Calling the property's id with no arguments reads it.
    EXPECT_EQ(sec.call(Sec::IdValue), Variant("12:05:30"));
    EXPECT_TRUE(site.changes.isEmpty());

    const platform::MemberInfo* member = Sec::info().member(u"Value");
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->kind, platform::MemberKind::ReadOnlyProperty);

    // Goes through QObject to test Qt's own property system, where setProperty reports a property
    // that cannot be written by returning false instead of throwing.
    QObject& object = sec;
    const QMetaObject* meta = object.metaObject();
    const int index = meta->indexOfProperty("Value");
    ASSERT_GE(index, 0);
    EXPECT_TRUE(meta->property(index).isReadable());
    EXPECT_FALSE(meta->property(index).isWritable());
    EXPECT_FALSE(object.setProperty("Value", QStringLiteral("01:01:01")));
    EXPECT_EQ(object.property("Value").toString(), QStringLiteral("12:05:30"));
    EXPECT_EQ(figures(sec), QStringLiteral("12:05:30"));
}

TEST_F(SecTest, ValueIsComposedFromTheDigitsAsTheyStand) {
    sec.onShow();
    EXPECT_EQ(sec.value(), QStringLiteral("00:00:00")) << "a new instance after Show";
    // Each digit's Number as its plain decimal text.
    sec.setDigitNumber(2, 12);
    sec.setDigitNumber(5, -1);
    EXPECT_EQ(sec.value(), QStringLiteral("-10:012:00"));
}

TEST_F(SecTest, ColoursGoToTheDigitsTheDotsAndTheSurface) {
    sec.setSecColor(0x0000FF00);
    sec.setBackColor(0x00FF0000);
    EXPECT_EQ(site.changes, (QStringList{QStringLiteral("SecColor"), QStringLiteral("BackColor")}));
    for (int i = 0; i < Sec::DigitCount; ++i) {
        EXPECT_EQ(sec.digit(i).indColorValue(), 0x0000FF00u) << i;
        EXPECT_EQ(sec.digit(i).backColorValue(), 0x00FF0000u) << i;
    }
    for (int d = 0; d < Sec::DotCount; ++d)
        EXPECT_EQ(sec.element(d).color, 0x0000FF00u) << d;
    EXPECT_EQ(sec.surfaceColor(), 0x00FF0000u);
    EXPECT_EQ(sec.get(Sec::IdSecColor), Variant::color(0x0000FF00));
    EXPECT_EQ(sec.get(Sec::IdBackColor), Variant::color(0x00FF0000));

    // Gives the probes a known picture without a Show: Ind6 is 1 and all other digits are 0.
    sec.setStartTime(QStringLiteral("10:00:00"));
    const QImage image = sec.grab().toImage();
    struct Probe {
        const char* what;
        QPoint pixel;
        QRgb colour;
    };
    // Pixels picked from the places at 5 twips each. L1 covers 108 to 120 across and 24 to 36
    // down, so (114, 30) is its middle and (114, 10) lies above it. Ind6 ends at 42 and Ind5
    // begins at 48, so 45 falls on the bare surface. Ind1 starts at 312, which is added to the
    // offsets within the digit.
    const Probe probes[] = {
        {"L1", {114, 30}, qRgb(0, 0xFF, 0)},
        {"R2", {246, 54}, qRgb(0, 0xFF, 0)},
        {"above L1: the surface", {114, 10}, qRgb(0, 0, 0xFF)},
        {"between Ind6 and Ind5: the surface", {45, 40}, qRgb(0, 0, 0xFF)},
        {"Ind6's RT", {39, 20}, qRgb(0, 0xFF, 0)},
        {"Ind6's CT (it shows 1)", {20, 2}, qRgb(0, 0, 0xFF)},
        {"Ind1's CT", {312 + 20, 2}, qRgb(0, 0xFF, 0)},
        {"Ind1's CM (it shows 0)", {312 + 20, 38}, qRgb(0, 0, 0xFF)},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(QColor(image.pixel(p.pixel)).rgb(), p.colour) << p.what;
}

TEST_F(SecTest, ShowWritesItsPropertiesInOrderAndLoadsTheCounters) {
    PropertyBag bag;
    bag.set(QStringLiteral("SecColor"), Variant(std::int32_t(255)));
    bag.set(QStringLiteral("BackColor"), Variant(std::int32_t(0)));
    bag.set(QStringLiteral("StartTime"), Variant("21:43:05"));
    bag.set(QStringLiteral("TrafficRoute"), Variant(std::int32_t(1)));
    // Reading only stores the four values: nothing is announced, drawn or coloured until onShow,
    // as the checks before that call confirm.
    sec.readProperties(bag);
    EXPECT_TRUE(site.changes.isEmpty());
    EXPECT_EQ(figures(sec), QStringLiteral("88:88:88")) << "nothing drawn before Show";
    EXPECT_EQ(sec.digit(0).indColorValue(), Ind::DefaultIndColor);
    EXPECT_EQ(sec.element(Sec::L1).color, Sec::DefaultDotColor);
    EXPECT_EQ(sec.surfaceColor(), 0x8000000Fu);
    sec.onShow();
    // This order is part of what a host sees: both colours, then the start time, then the
    // direction.
    EXPECT_EQ(site.changes,
              (QStringList{QStringLiteral("SecColor"), QStringLiteral("BackColor"),
                           QStringLiteral("StartTime"), QStringLiteral("TrafficRoute")}));
    EXPECT_EQ(figures(sec), QStringLiteral("21:43:05"));
    EXPECT_EQ(counterTime(sec), QStringLiteral("21:43:05"));
    EXPECT_EQ(sec.digit(3).indColorValue(), 255u);
    EXPECT_EQ(sec.digit(3).backColorValue(), 0u);
    EXPECT_EQ(sec.element(Sec::R2).color, 255u);
    EXPECT_EQ(sec.surfaceColor(), 0u);
    // Shown again, all of it again.
    site.clear();
    sec.onShow();
    // Show does not compare with what is already set; the same four properties are written and
    // announced each time.
    EXPECT_EQ(site.changes.size(), 4);
}

TEST_F(SecTest, PersistenceSixKeysInOrderWithTheirDefaults) {
    PropertyBag saved;
    sec.writeProperties(saved);
    // Values equal to their defaults are left out, so a control that nobody changed saves an empty
    // bag.
    EXPECT_TRUE(saved.isEmpty()) << saved.toText().toStdString();

    PropertyBag kept;
    // The same defaults, this time written out. An empty bag and this one must load alike.
    kept.set(QStringLiteral("SecOn"), Variant(false));
    kept.set(QStringLiteral("SecColor"), Variant(std::int32_t(0)));
    kept.set(QStringLiteral("BackColor"), Variant(std::int32_t(0x8000000F)));
    kept.set(QStringLiteral("TrafficRoute"), Variant(std::int32_t(0)));
    kept.set(QStringLiteral("Value"), Variant("00:00:00"));
    kept.set(QStringLiteral("StartTime"), Variant("00:00:00"));
    for (const PropertyBag* bag : {&saved, &kept}) {
        Sec loaded;
        // Every property is moved off its default first; otherwise a readProperties that ignored
        // absent keys would pass unnoticed.
        loaded.setSecOn(true);
        loaded.setSecColor(5);
        loaded.setBackColor(6);
        loaded.setTrafficRoute(7);
        loaded.setStartTime(QStringLiteral("01:02:03"));
        loaded.readProperties(*bag);
        EXPECT_EQ(loaded.get(Sec::IdSecOn), Variant(false));
        EXPECT_EQ(loaded.get(Sec::IdSecColor), Variant::color(0));
        EXPECT_EQ(loaded.get(Sec::IdBackColor), Variant::color(0x8000000F));
        EXPECT_EQ(loaded.get(Sec::IdTrafficRoute), Variant(std::int32_t(0)));
        EXPECT_EQ(loaded.get(Sec::IdStartTime), Variant("00:00:00"));
        loaded.onShow();
        EXPECT_EQ(loaded.get(Sec::IdValue), Variant("00:00:00"));
    }

    // Every key away from its default, in the bag's text form with keys in any letter case.
    const PropertyBag text = PropertyBag::fromText(
        QStringLiteral("secon = True\nSECCOLOR = 65280\nbackcolor = 0\ntrafficroute = 1\n"
                       "value = \"99:99:99\"\nstarttime = \"12:05:30\"\n"));
    sec.readProperties(text);
    // SecOn is the exception to waiting for Show: loading it starts the timer, while the other
    // values are only stored.
    EXPECT_TRUE(sec.timer1().isEnabled()) << "SecOn switches the timer at once";
    EXPECT_TRUE(site.changes.isEmpty());
    EXPECT_EQ(sec.secColorValue(), 65280u);
    EXPECT_EQ(sec.backColorValue(), 0u);
    EXPECT_EQ(sec.trafficRoute(), 1);
    EXPECT_EQ(sec.startTime(), QStringLiteral("12:05:30"));
    PropertyBag out;
    sec.writeProperties(out);
    // The keys must come out in this order, which is not the order in which Show applies them.
    EXPECT_EQ(out.keys(), (QStringList{QStringLiteral("SecOn"), QStringLiteral("SecColor"),
                                       QStringLiteral("BackColor"), QStringLiteral("TrafficRoute"),
                                       QStringLiteral("Value"), QStringLiteral("StartTime")}));
    EXPECT_EQ(out.value(u"SecOn"), Variant(true));
    EXPECT_EQ(out.value(u"SecColor"), Variant(std::int32_t(65280)));
    EXPECT_EQ(out.value(u"BackColor"), Variant(std::int32_t(0)));
    EXPECT_EQ(out.value(u"TrafficRoute"), Variant(std::int32_t(1)));
    EXPECT_EQ(out.value(u"StartTime"), Variant("12:05:30"));
    // The loaded Value is only kept: the next read composes it afresh from the digits.
    EXPECT_EQ(out.value(u"Value"), Variant("99:99:99"));
    sec.onShow();
    EXPECT_EQ(sec.get(Sec::IdValue), Variant("12:05:30"));
    sec.writeProperties(out);
    EXPECT_EQ(out.value(u"Value"), Variant("12:05:30"));
    sec.setSecOn(false);
    PropertyBag off;
    // False is the default of SecOn, so switching off takes the key out of what is saved; a fresh
    // bag is used to show that.
    sec.writeProperties(off);
    EXPECT_FALSE(off.contains(u"SecOn"));
}

TEST_F(SecTest, TicksBeforeTheFirstShowCountFromMidnight) {
    PropertyBag bag;
    // Loading starts the timer while the counters are still zero. Ticks in that state count up
    // from midnight and are drawn, and Show then replaces them with the stored 12:00:00.
    bag.set(QStringLiteral("SecOn"), Variant(true));
    bag.set(QStringLiteral("StartTime"), Variant("12:00:00"));
    sec.readProperties(bag);
    tick();
    tick();
    EXPECT_EQ(sec.value(), QStringLiteral("00:00:02"));
    sec.onShow();
    EXPECT_EQ(sec.value(), QStringLiteral("12:00:00"));
    tick();
    EXPECT_EQ(sec.value(), QStringLiteral("12:00:01"));
}

TEST_F(SecTest, AStoredStartTimeThatFailsItsChecksIsRefusedAtShow) {
    // The first has an impossible hour, the second is too short to have characters 7 and 8, and
    // the third is no time at all.
    for (const char* stored : {"25:00:00", "12:00", "noon"}) {
        SCOPED_TRACE(stored);
        messages.requests.clear();
        PropertyBag bag;
        bag.set(QStringLiteral("StartTime"), Variant(stored));
        Sec loaded;
        loaded.readProperties(bag);
        EXPECT_TRUE(messages.requests.empty()) << "loading checks nothing";
        EXPECT_EQ(loaded.startTime(), QString::fromLatin1(stored));
        loaded.onShow();
        expectStartRefusal(messages);
        EXPECT_EQ(loaded.value(), QStringLiteral("00:00:00"));
        EXPECT_EQ(counterTime(loaded), QStringLiteral("00:00:00"));
        // The refusal has replaced the stored text for good: it is not brought back on the next
        // save, and as the default it leaves no key at all.
        PropertyBag again;
        loaded.writeProperties(again);
        EXPECT_FALSE(again.contains(u"StartTime")) << "saved as 00:00:00, the default";
    }
}

TEST_F(SecTest, BagValuesThatDoNotConvertReachTheHost) {
    struct Case {
        const char* key;
        Variant value;
        Error::Code code;
    };
    // Two kinds of failure: a text that cannot be converted is a type mismatch, a number beyond
    // the range is an overflow, such as 3e9 against a 32-bit limit of 2147483647. Back is the name
    // of a constant, and names are not looked up, so it fails like any other word.
    const Case cases[] = {{"SecOn", Variant("perhaps"), Error::Code::TypeMismatch},
                          {"SecColor", Variant(1e10), Error::Code::Overflow},
                          {"BackColor", Variant("black"), Error::Code::TypeMismatch},
                          {"TrafficRoute", Variant("Back"), Error::Code::TypeMismatch},
                          {"TrafficRoute", Variant(3e9), Error::Code::Overflow}};
    for (const Case& c : cases) {
        PropertyBag bag;
        bag.set(QString::fromLatin1(c.key), c.value);
        Sec loaded;
        try {
            loaded.readProperties(bag);
            ADD_FAILURE() << c.key << ": no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), c.code) << c.key << ": " << e.message().toStdString();
        }
    }
}

// Dates pass the date check and may put a place beyond its range (hours 31, tens of seconds 7).
// The tick brings such a place back into range instead of counting it on for ever.
TEST_F(SecTest, PlacesOutOfRangeFromADateComeBackIntoRange) {
    // Characters 7 and 8 of this date are 7 and 9, so the seconds start at 79. On the tick the
    // units pass 9, the tens stand beyond 5, and the place goes to 00 with a carry into the
    // minutes: 31:12:79 becomes 31:13:00.
    start(QStringLiteral("31.12.7999"), sevlit::Forvard);
    EXPECT_EQ(sec.value(), QStringLiteral("31:12:79"));
    tick();
    EXPECT_EQ(sec.value(), QStringLiteral("31:13:00"));
    int ticks = 1;
    bool digitsInRange = true;
    // Ends at the beep of midnight. The limit of a day's ticks makes the test fail instead of
    // running for ever if the beep does not come.
    while (beeps.count == 0 && ticks < 86400) {
        tick();
        ++ticks;
        for (int i = 0; i < Sec::DigitCount; ++i)
            digitsInRange =
                digitsInRange && sec.digit(i).number() >= 0 && sec.digit(i).number() <= 9;
    }
    EXPECT_TRUE(digitsInRange);
    // One tick to 31:13:00, then 46 minutes and 59 seconds to 31:59:59, then one more to midnight:
    // 2821 in all. Hours of 31 are thus counted as the last of the day and do not go on to 32.
    EXPECT_EQ(ticks, 1 + 46 * 60 + 59 + 1) << "to 31:59:59, then midnight";
    EXPECT_EQ(sec.value(), QStringLiteral("00:00:00"));
    tick();
    EXPECT_EQ(sec.value(), QStringLiteral("00:00:01"));

    // Counting back, 70 seconds simply run down: one tick to 69 and 69 more to 00. Only the next
    // borrow gives 59 and brings the place into range.
    start(QStringLiteral("01.01.7000"), sevlit::Back);
    EXPECT_EQ(sec.value(), QStringLiteral("01:01:70"));
    tick();
    EXPECT_EQ(sec.value(), QStringLiteral("01:01:69"));
    for (int t = 0; t < 69; ++t)
        tick();
    EXPECT_EQ(sec.value(), QStringLiteral("01:01:00"));
    tick();
    EXPECT_EQ(sec.value(), QStringLiteral("01:00:59"));
    // Still the one beep from the forward part; the backward part does not pass midnight.
    EXPECT_EQ(beeps.count, 1);
}

// ---- Mouse input

TEST_F(SecTest, EventsOfTheDigitsAndTheSurfaceButNotOfTheDots) {
    start(QStringLiteral("10:00:00"), sevlit::Forvard);
    for (int i = 0; i < Sec::DigitCount; ++i) {
        site.clear();
        // The point lies in the space between the segments, on the digit's own surface. A click
        // there arrives at the host as MouseDown, MouseUp and Click, which have the ids 3, 5 and
        // 1.
        QTest::mouseClick(&sec, Qt::LeftButton, {}, sec.digitRect(i).topLeft() + QPoint{20, 20});
        EXPECT_EQ(site.eventIds(), (std::vector<std::int32_t>{3, 5, 1})) << "Ind" << i + 1;
    }
    struct Case {
        const char* what;
        int digit;    // -1: the point is Sec's own
        QPoint pixel; // from the digit's corner; 5 twips a pixel
        float x, y;
    };
    // The coordinates reported are in twips from the corner of whatever was hit. In Ind3, pixel
    // (10, 2) is 50 by 10 twips, and its CT begins 30 twips in, so x is 20. A hidden segment does
    // not take the mouse: at the dark CM the digit's surface answers with 100 and 190.
    const Case cases[] = {
        {"Ind3's CT", 2, {10, 2}, 20, 10},
        {"Ind3's corner square: its surface", 2, {2, 2}, 10, 10},
        {"Ind3's CM, hidden at 0: its surface", 2, {20, 38}, 100, 190},
        {"Ind6's RB", 5, {38, 50}, 10, 40},
        {"between Ind6 and Ind5: Sec's surface", -1, {44, 10}, 220, 50},
        {"above L1: Sec's surface", -1, {110, 5}, 550, 25},
        {"between L1 and L2: Sec's surface", -1, {110, 40}, 550, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        site.clear();
        // For -1 the null point is the base, so the pixel is measured from the corner of Sec
        // itself.
        const QPoint at = (c.digit >= 0 ? sec.digitRect(c.digit).topLeft() : QPoint()) + c.pixel;
        QTest::mousePress(&sec, Qt::LeftButton, {}, at);
        // An ASSERT, because the arguments of the first event are read next; 2 and 3 are x and y.
        ASSERT_EQ(site.eventIds(), std::vector<std::int32_t>{3});
        EXPECT_EQ(site.events[0].args[2], Variant(c.x));
        EXPECT_EQ(site.events[0].args[3], Variant(c.y));
        // Releases the button so that the next case starts from a clean press.
        QTest::mouseRelease(&sec, Qt::LeftButton, {}, at);
    }
    // The colon dots take the mouse and raise nothing.
    for (QPoint dot : {QPoint(110, 30), QPoint(115, 55), QPoint(245, 30), QPoint(241, 49)}) {
        site.clear();
        // Each kind of mouse input is tried on each dot, and none may reach the host as an event
        // of the dot or of the surface beneath it.
        sendMouse(&sec, QEvent::MouseMove, dot, Qt::NoButton, Qt::NoButton);
        QTest::mouseClick(&sec, Qt::LeftButton, {}, dot);
        QTest::mouseDClick(&sec, Qt::LeftButton, {}, dot);
        QTest::mouseRelease(&sec, Qt::LeftButton, {}, dot);
        EXPECT_TRUE(site.events.empty()) << dot.x() << "," << dot.y();
    }
    site.clear();
    const QPoint ind1 = sec.digitRect(0).topLeft() + QPoint(5, 5);
    // Here a double-click message and then a release are sent, with no press before them. The host
    // gets DblClick and MouseUp, and the release must not count as a Click.
    QTest::mouseDClick(&sec, Qt::LeftButton, {}, ind1);
    QTest::mouseRelease(&sec, Qt::LeftButton, {}, ind1);
    EXPECT_EQ(site.eventIds(), (std::vector<std::int32_t>{2, 5}));
    // A digit's notifications stay inside.
    EXPECT_TRUE(site.changes.isEmpty());
}

TEST_F(SecTest, QtPropertiesOfTheSameNames) {
    QObject& object = sec;
    EXPECT_TRUE(object.setProperty("SecColor", 0x0000FF00u));
    EXPECT_TRUE(object.setProperty("BackColor", 0u));
    EXPECT_TRUE(object.setProperty("StartTime", QStringLiteral("12:05:30")));
    EXPECT_TRUE(object.setProperty("TrafficRoute", 1));
    EXPECT_TRUE(object.setProperty("SecOn", true));
    // The colours were written as numbers and are read as QColor; fromQColor turns them back into
    // the control's own byte order for the comparison.
    EXPECT_EQ(platform::fromQColor(object.property("SecColor").value<QColor>()), 0x0000FF00u);
    EXPECT_EQ(platform::fromQColor(object.property("BackColor").value<QColor>()), 0u);
    EXPECT_EQ(object.property("StartTime").toString(), QStringLiteral("12:05:30"));
    EXPECT_EQ(object.property("TrafficRoute").toInt(), 1);
    EXPECT_TRUE(object.property("SecOn").toBool());
    EXPECT_EQ(object.property("Value").toString(), QStringLiteral("12:05:30"));
    // Writes through Qt's properties notify the host just like the setters, once each and in the
    // order made.
    EXPECT_EQ(site.changes, (QStringList{QStringLiteral("SecColor"), QStringLiteral("BackColor"),
                                         QStringLiteral("StartTime"),
                                         QStringLiteral("TrafficRoute"), QStringLiteral("SecOn")}));
    // The start time above was accepted without a box, so this refusal is the only one recorded.
    object.setProperty("StartTime", QStringLiteral("25:00:00"));
    expectStartRefusal(messages);
}

// ---- Type information and About

TEST(SecClass, TypeInformation) {
    const platform::ClassInfo& c = Sec::info();
    EXPECT_EQ(c.name, QStringLiteral("Sec"));
    EXPECT_EQ(c.progId, QStringLiteral("Sevlit.Sec"));
    EXPECT_EQ(c.kind, platform::ClassKind::Control);
    EXPECT_EQ(c.clsid, platform::Guid::fromString(sevlit::ids::SecClass));
    EXPECT_EQ(c.interfaceName, QStringLiteral("_Sec"));
    EXPECT_EQ(c.iid, platform::Guid::fromString(sevlit::ids::SecInterface));
    EXPECT_TRUE(c.dual && c.hidden && c.nonExtensible);
    EXPECT_EQ(c.eventInterfaceName, QStringLiteral("__Sec"));
    EXPECT_EQ(c.eventIid, platform::Guid::fromString(sevlit::ids::SecEvents));
    // Its own page, then the platform's standard colour page.
    EXPECT_EQ(c.propertyPages,
              (std::vector<platform::Guid>{platform::Guid::fromString(sevlit::ids::SecPageClass),
                                           platform::standardColorPageId()}));
    EXPECT_EQ(c.toolboxResource, 30002);
    EXPECT_EQ(c.miscStatus, 0x00020191u);

    using platform::MemberKind;
    using platform::VarType;
    struct Row {
        const char* name;
        MemberKind kind;
        VarType type;
        std::int32_t id;
        const char* help;
        const char* typeName;
    };
    // In the order of the members, which the loop compares by position. Hosts bind to the ids, so
    // a change to one breaks existing users; -552 is the standard dispatch id of an About box.
    const Row rows[] = {
        {"SecOn", MemberKind::Property, VarType::Bool, 0x68030005,
         "Включение/выключение секундомера", ""},
        {"SecColor", MemberKind::Property, VarType::Color, 0x68030004, "Цвет секундомера", ""},
        {"BackColor", MemberKind::Property, VarType::Color, 0x68030003, "Фоновый цвет", ""},
        {"StartTime", MemberKind::Property, VarType::String, 0x68030002,
         "Начальные установки времени", ""},
        {"TrafficRoute", MemberKind::Property, VarType::Int32, 0x68030001,
         "Направление движения времени (прямой, обратный)", "constTraffic"},
        {"Value", MemberKind::ReadOnlyProperty, VarType::String, 0x68030000,
         "Возвращает текущее состояние секундомера (только для чтения)", ""},
        {"About", MemberKind::Method, VarType::Empty, -552, "", ""},
    };
    // Guards the loop, which indexes both lists alike.
    ASSERT_EQ(c.members.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(c.members[i].name, QString::fromUtf8(rows[i].name));
        EXPECT_EQ(c.members[i].kind, rows[i].kind);
        EXPECT_EQ(c.members[i].type, rows[i].type);
        EXPECT_EQ(c.members[i].id, rows[i].id);
        EXPECT_EQ(c.members[i].help, QString::fromUtf8(rows[i].help));
        EXPECT_EQ(c.members[i].typeName, QString::fromUtf8(rows[i].typeName));
    }

    const char* names[] = {"Click", "DblClick", "MouseDown", "MouseMove", "MouseUp"};
    const char* helps[] = {
        "Occurs when the user presses and then releases a mouse button over an object.",
        "Occurs when the user presses and releases a mouse button and then presses and releases "
        "it again over an object.",
        "Occurs when the user presses the mouse button while an object has the focus.",
        "Occurs when the user moves the mouse.",
        "Occurs when the user releases the mouse button while an object has the focus."};
    ASSERT_EQ(c.events.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(c.events[i].name, QLatin1String(names[i]));
        // The ids follow the position in the list, from 1 for Click to 5 for MouseUp; the mouse
        // tests expect these numbers.
        EXPECT_EQ(c.events[i].id, i + 1);
        EXPECT_EQ(c.events[i].help, QString::fromUtf8(helps[i]));
        // Click and DblClick carry nothing, the three mouse events four arguments each.
        ASSERT_EQ(c.events[i].args.size(), i < 2 ? 0u : 4u);
        if (i >= 2) {
            EXPECT_EQ(c.events[i].args[2].type, VarType::Single);
            EXPECT_TRUE(c.events[i].args[3].byRef);
        }
    }

    // Fourth in the type library; TrafficRoute's type is the library's enumeration.
    const platform::TypeLibInfo& lib = sevlit::typeLibrary();
    // At least four, so that classes may be added after Sec, though its position at index 3 must
    // stay.
    ASSERT_GE(lib.classes.size(), 4u);
    EXPECT_EQ(lib.classes[3], &Sec::info());
    ASSERT_EQ(lib.enums.size(), 1u);
    EXPECT_EQ(lib.enums[0].name, QStringLiteral("constTraffic"));
    ASSERT_EQ(lib.enums[0].constants.size(), 2u);
    EXPECT_EQ(lib.enums[0].constants[0].value, sevlit::Forvard);
    EXPECT_EQ(lib.enums[0].constants[1].value, sevlit::Back);
    EXPECT_TRUE(platform::describeTypeLib(lib).contains(
        QStringLiteral("0x68030001 property TrafficRoute : constTraffic")));
    EXPECT_TRUE(platform::describeTypeLib(lib).contains(
        QStringLiteral("0x68030000 property, read only Value : String")));
}

TEST(SecAbout, OpensTheModalBoxAndReturnsWhenItCloses) {
    Sec sec;
    ClosedModal closed;
    // Has to be arranged before the call, because the call does not return until the box has been
    // closed.
    closeNextModal(closed);
    sec.call(platform::DispIdAboutBox);
    EXPECT_TRUE(closed.seen);
    EXPECT_EQ(closed.title, QStringLiteral("Гливер"));
    EXPECT_FALSE(closed.hadParent);
    EXPECT_TRUE(closed.modal);
}

// A Sec at 12:05:30, green on black, large enough to look at; saved as a PNG file when
// SEVLIT_SNAPSHOTS names a folder. Read back pixel by pixel against the places in twips of the
// digits, their segments and the colon dots.
TEST(SecScreen, TwelveOhFiveThirty) {
    // At this scale the widths of 30 twips come to 12 whole pixels, and all the places used below
    // fall on pixel edges.
    FixedDpi dpi(576); // 2.5 twips a pixel
    const QString snapshots = qEnvironmentVariable("SEVLIT_SNAPSHOTS");
    MessageRecorder messages;
    {
        Sec sec;
        sec.initProperties();
        PropertyBag bag;
        bag.set(QStringLiteral("SecColor"), Variant(std::int32_t(0x0000FF00)));
        bag.set(QStringLiteral("BackColor"), Variant(std::int32_t(0)));
        bag.set(QStringLiteral("StartTime"), Variant("12:05:30"));
        sec.readProperties(bag);
        sec.onResize();
        sec.onShow();
        const QImage image = sec.grab().toImage();
        if (!snapshots.isEmpty())
            image.save(QDir(snapshots).filePath(QStringLiteral("sec-120530.png")));
        // 1770 by 390 twips at 2.5 each. Without the right size the comparison of pixels would
        // mean nothing, so the test stops here if it differs.
        ASSERT_EQ(image.size(), QSize(708, 156));

        struct Rect {
            double left, top, width, height;
        };
        //                        CT              CM               CB
        const Rect segments[7] = {{30, 0, 150, 30},   {30, 180, 150, 30}, {30, 360, 150, 30},
                                  {0, 30, 30, 150},   {0, 210, 30, 150},  {180, 30, 30, 150},
                                  {180, 210, 30, 150}}; // LT LB RT RB
        // One string for each digit from 0 to 9, in the segment order above. The patterns are
        // written out here, whereas figureOf takes them from Ind::segmentLit, so a wrong entry in
        // that table is caught by this test.
        const char* lit[10] = {"1011111", "0000011", "1110110", "1110011", "0101011",
                               "1111001", "1111101", "1000011", "1111111", "1111011"};
        const int lefts[6] = {0, 240, 660, 900, 1320, 1560}; // Ind6 to Ind1
        const int shown[6] = {1, 2, 0, 5, 3, 0};
        // Starts with the four dots, which are lit whatever the time; the lit segments of each
        // figure are added, moved right by the left edge of the digit.
        std::vector<Rect> on = {
            {540, 120, 60, 60}, {540, 240, 60, 60}, {1200, 120, 60, 60}, {1200, 240, 60, 60}};
        for (int d = 0; d < 6; ++d)
            for (int s = 0; s < 7; ++s)
                if (lit[shown[d]][s] == '1')
                    on.push_back({lefts[d] + segments[s].left, segments[s].top, segments[s].width,
                                  segments[s].height});
        int wrong = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Takes the middle of the pixel, which never falls on an edge: pixel 11 is at
                // 28.75 twips and pixel 12 at 31.25, on either side of a segment that begins at
                // 30.
                const double tx = (x + 0.5) * 2.5;
                const double ty = (y + 0.5) * 2.5;
                bool green = false;
                for (const Rect& r : on)
                    green = green || (tx >= r.left && tx < r.left + r.width && ty >= r.top &&
                                      ty < r.top + r.height);
                // Counts the pixels that differ in the whole image, dark ones included, so that a
                // stray mark fails as surely as a gap and the result is a single check.
                wrong +=
                    QColor(image.pixel(x, y)).rgb() != (green ? qRgb(0, 0xFF, 0) : qRgb(0, 0, 0))
                        ? 1
                        : 0;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(sec.value(), QStringLiteral("12:05:30"));
    }
    EXPECT_TRUE(messages.requests.empty());
}

} // namespace
