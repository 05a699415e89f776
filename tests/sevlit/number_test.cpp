// Num: the row of digits built by Max, Value spread over it, refusals, Min, colours,
// persistence, Show, Resize and event forwarding from every digit.
#include "sevlit/number.h"

#include "platform/component/error.h"
#include "support/fixtures.h"
#include "support/input.h"

#include <QImage>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>

using platform::Error;
using platform::PropertyBag;
using platform::Variant;
using sevlit::Ind;
using sevlit::Num;
using namespace testsupport;

namespace {

const QString maxPrompt = QStringLiteral("Максимальное значение установлено в ");
const QString minPrompt = QStringLiteral("Минимальное значение установлено в ");

// The numbers that the digits in use hold, left to right.
std::vector<int> shown(const Num& n) {
    std::vector<int> v;
    for (int i = 0; i < n.digitCount(); ++i)
        v.push_back(n.digit(i).number());
    return v;
}

// The digit a figure shows, or -1 for a figure that is no digit.
int figureOf(const Num::Digit& d) {
    for (int n = 0; n <= 9; ++n) {
        bool same = true;
        for (int s = 0; s < Ind::SegmentCount; ++s)
            same = same && d.segmentVisible(static_cast<Ind::Segment>(s)) ==
                               Ind::segmentLit(n, static_cast<Ind::Segment>(s));
        if (same)
            return n;
    }
    return -1;
}

std::vector<int> figures(const Num& n) {
    std::vector<int> v;
    for (int i = 0; i < n.digitCount(); ++i)
        v.push_back(figureOf(n.digit(i)));
    return v;
}

// The digits drawn on the control, from the left: the cells, 27 pixels apart, whose CT shows in
// the colour of a new digit's segments (the zero that a new row shows lights CT).
int drawnDigits(Num& n) {
    const QImage image = n.grab().toImage();
    int count = 0;
    while (27 * count + 10 < image.width() &&
           QColor(image.pixel(27 * count + 10, 1)).rgb() == qRgb(0, 0, 0xC0))
        ++count;
    return count;
}

class NumTest : public ::testing::Test {
protected:
    FixedDpi dpi;
    MessageRecorder messages;
    Num num;
    RecordingSite site;
    void SetUp() override {
        num.setSite(&site);
        num.initProperties();
    }
    // What the viewer stores for its Num1, with its lower-case keys.
    static PropertyBag viewerSettings() {
        PropertyBag bag;
        bag.set(QStringLiteral("backcolor"), Variant(std::int32_t(0)));
        bag.set(QStringLiteral("numcolor"), Variant(std::int32_t(65280)));
        bag.set(QStringLiteral("max"), Variant(std::int32_t(20)));
        bag.set(QStringLiteral("value"), Variant(std::int32_t(20)));
        return bag;
    }
};

TEST_F(NumTest, MaxFixesTheRow) {
    struct Case {
        std::int32_t max;
        int digits;
        int width; // twips
    };
    const Case cases[] = {
        {20, 2, 480},
        {100, 3, 750},
        {9, 1, 210},
        {0, 1, 210},
        {-5, 2, 480},
        {1000, 4, 1020},
        {-9, 2, 480},
        {10, 2, 480},
        {std::numeric_limits<std::int32_t>::max(), 10, 2640},
        {std::numeric_limits<std::int32_t>::min(), 11, 2910},
    };
    for (const Case& c : cases) {
        site.clear();
        num.setMax(c.max);
        SCOPED_TRACE(c.max);
        EXPECT_EQ(num.max(), c.max);
        EXPECT_EQ(num.digitCount(), c.digits);
        EXPECT_EQ(num.digitElements(), c.digits);
        EXPECT_EQ(drawnDigits(num), c.digits) << "every digit of the row is drawn";
        for (int i = 0; i < c.digits; ++i) {
            EXPECT_EQ(num.digitPlace(i).left, 270 * i);
            EXPECT_EQ(num.digitPlace(i).top, 0);
            EXPECT_EQ(num.digitRect(i), QRect(27 * i, 0, 21, 39));
        }
        EXPECT_EQ(num.figureSize(), QSize(c.width, 390));
        EXPECT_EQ(num.size(), QSize(c.width / 10, 39));
        EXPECT_EQ(site.changes, QStringList{QStringLiteral("Max")});
    }
    EXPECT_EQ(num.digitElements(), 11);
    EXPECT_TRUE(num.findChildren<QWidget*>().isEmpty()) << "the digits are no widgets";
}

TEST_F(NumTest, ANewInstanceHasDigitZeroOnly) {
    EXPECT_EQ(num.digitCount(), 0);
    EXPECT_EQ(num.digitElements(), 1);
    EXPECT_EQ(num.size(), QSize(21, 39));
    // Before the first Show a value is checked and stored, not drawn.
    num.setValue(42);
    EXPECT_EQ(num.value(), 42);
    EXPECT_EQ(num.digit(0).number(), 0);
    EXPECT_EQ(figureOf(num.digit(0)), 8) << "digit 0 keeps its look from creation";
    num.setValue(101);
    EXPECT_EQ(messages.prompts(), QStringList{maxPrompt + QStringLiteral("100")});
    EXPECT_EQ(num.value(), 42);
    num.resize(200, 5);
    num.onResize();
    EXPECT_EQ(num.size(), QSize(21, 39));
}

TEST_F(NumTest, TheViewersCountdownFromTwenty) {
    num.readProperties(viewerSettings());
    num.onResize();
    num.onShow();
    EXPECT_EQ(shown(num), (std::vector<int>{2, 0}));
    EXPECT_EQ(num.size(), QSize(48, 39));
    for (int v = 19; v >= 0; --v) {
        num.set(Num::IdValue, Variant(num.get(Num::IdValue).toInt32() - 1));
        EXPECT_EQ(num.value(), v);
        EXPECT_EQ(shown(num), (std::vector<int>{v / 10, v % 10}));
        EXPECT_EQ(figures(num), (std::vector<int>{v / 10, v % 10}));
    }
    EXPECT_TRUE(messages.requests.empty());

    site.clear();
    num.set(Num::IdValue, Variant(std::int32_t(-1)));
    num.set(Num::IdValue, Variant(std::int32_t(21)));
    ASSERT_EQ(messages.requests.size(), 2u);
    EXPECT_EQ(messages.requests[0].prompt, minPrompt + QStringLiteral("0"));
    EXPECT_EQ(messages.requests[1].prompt, maxPrompt + QStringLiteral("20"));
    for (const auto& r : messages.requests) {
        EXPECT_EQ(r.icon, platform::MessageIcon::None);
        EXPECT_TRUE(r.title.isEmpty());
        EXPECT_EQ(r.shownTitle(), QStringLiteral("Индикатор"));
    }
    EXPECT_EQ(site.changes, (QStringList{QStringLiteral("Value"), QStringLiteral("Value")}))
        << "a refused write notifies too";
    EXPECT_EQ(num.get(Num::IdValue), Variant(std::int32_t(0)));
    EXPECT_EQ(shown(num), (std::vector<int>{0, 0}));
}

TEST_F(NumTest, BoundsAndRefusals) {
    struct Case {
        std::int32_t min, max, write;
        QString prompt; // empty: accepted
    };
    const Case cases[] = {
        {0, 20, 20, {}},
        {0, 20, 0, {}},
        {-3, 20, -3, {}},
        {0, 20, 21, maxPrompt + QStringLiteral("20")},
        {5, 20, 4, minPrompt + QStringLiteral("5")},
        {-10, 20, -11, minPrompt + QStringLiteral("-10")},
        {0, -5, -3, maxPrompt + QStringLiteral("-5")},
        // Min above Max: Max is asked first, so every write is refused.
        {10, 5, 6, maxPrompt + QStringLiteral("5")},
        {10, 5, 5, minPrompt + QStringLiteral("10")},
        {10, 5, 3, minPrompt + QStringLiteral("10")},
        {10, 5, 11, maxPrompt + QStringLiteral("5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        Num n;
        RecordingSite s;
        MessageRecorder m;
        n.setSite(&s);
        n.initProperties();
        n.setMin(c.min);
        n.setMax(c.max);
        n.setValue(c.min <= 0 && 0 <= c.max ? 0 : c.max); // a starting value
        const std::int32_t before = n.value();
        m.requests.clear();
        s.clear();
        n.setValue(c.write);
        EXPECT_EQ(s.changes, QStringList{QStringLiteral("Value")});
        if (c.prompt.isEmpty()) {
            EXPECT_TRUE(m.requests.empty());
            EXPECT_EQ(n.value(), c.write);
        } else {
            EXPECT_EQ(m.prompts(), QStringList{c.prompt});
            EXPECT_EQ(n.value(), before);
        }
    }
}

TEST_F(NumTest, ValuesSpreadRightAlignedWithLeadingZeros) {
    struct Case {
        std::int32_t min, max, value;
        std::vector<int> digits;
    };
    const Case cases[] = {
        {0, 100, 7, {0, 0, 7}},
        {0, 100, 42, {0, 4, 2}},
        {0, 100, 100, {1, 0, 0}},
        {0, 1000, 20, {0, 0, 2, 0}},
        {0, 9, 9, {9}},
        {-10, 100, -7, {0, 0, -7}},
        {-500, 100, -123, {-1, -2, -3}},
        {-99, -5, -42, {-4, -2}},
        {0, std::numeric_limits<std::int32_t>::max(), 2147483647, {2, 1, 4, 7, 4, 8, 3, 6, 4, 7}},
        {0, 999999999, 5, {0, 0, 0, 0, 0, 0, 0, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        num.setMin(c.min);
        num.setMax(c.max);
        num.setValue(8); // every digit 8 first where 8 fits, so that kept figures show
        num.setValue(c.value);
        EXPECT_TRUE(messages.requests.empty() || c.max < 8);
        messages.requests.clear();
        EXPECT_EQ(num.value(), c.value);
        EXPECT_EQ(shown(num), c.digits);
        // A digit written with a negative number keeps its figure.
        const std::vector<int> drawn = figures(num);
        for (std::size_t i = 0; i < c.digits.size(); ++i) {
            if (c.digits[i] >= 0) {
                EXPECT_EQ(drawn[i], c.digits[i]) << "digit " << i;
            }
        }
    }
}

// Negative values within the bounds that the row of digits cannot show.
struct UnfitCase {
    std::int32_t min, max, value;
};
constexpr UnfitCase unfitCases[] = {
    // The leftmost digit's share is beyond 16 bits.
    {-5000000, 100, -4000000},
    {std::numeric_limits<std::int32_t>::min(), -5, -400000},
    // Eleven digits: the place value 10^10 is beyond 32 bits.
    {std::numeric_limits<std::int32_t>::min(), -1000000000, -2000000000},
    {std::numeric_limits<std::int32_t>::min(), -1000000000, -1000000000},
};

TEST_F(NumTest, NegativeValuesThatDoNotFitOverflow) {
    for (const UnfitCase& c : unfitCases) {
        SCOPED_TRACE(c.value);
        num.setMin(c.min);
        num.setMax(c.max);
        for (int i = 0; i < num.digitCount(); ++i)
            num.setDigitNumber(i, 3);
        site.clear();
        try {
            num.set(Num::IdValue, Variant(c.value));
            ADD_FAILURE() << "no overflow";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), Error::Code::Overflow) << e.message().toStdString();
        }
        EXPECT_EQ(num.value(), c.value) << "stored before the digits were written";
        EXPECT_TRUE(site.changes.isEmpty()) << "no notification after the failure";
        EXPECT_EQ(shown(num), std::vector<int>(num.digitCount(), 3));
    }
    EXPECT_TRUE(messages.requests.empty());
    // Fitting values still go in afterwards.
    num.setMin(-100);
    num.setMax(100);
    num.setValue(-42);
    EXPECT_EQ(shown(num), (std::vector<int>{0, -4, -2}));
}

// The same values through the Qt face (setValue(), the Qt property): refused as a value out of
// bounds is, with the message box; nothing stored, no digit changed, the site told as after a
// refusal, and nothing thrown.
TEST_F(NumTest, TheQtFaceRefusesNegativeValuesThatDoNotFit) {
    for (const UnfitCase& c : unfitCases) {
        SCOPED_TRACE(c.value);
        num.setMin(c.min);
        num.setMax(c.max);
        for (int i = 0; i < num.digitCount(); ++i)
            num.setDigitNumber(i, 3);
        const std::int32_t before = num.value();
        site.clear();
        messages.requests.clear();
        EXPECT_NO_THROW(num.setValue(c.value));
        EXPECT_NO_THROW(num.setProperty("Value", c.value));
        EXPECT_EQ(num.value(), before);
        EXPECT_EQ(shown(num), std::vector<int>(num.digitCount(), 3));
        EXPECT_EQ(site.changes, (QStringList{QStringLiteral("Value"), QStringLiteral("Value")}));
        EXPECT_EQ(
            messages.prompts(),
            QStringList(2, QStringLiteral("Значение %1 не помещается на индикаторе").arg(c.value)));
        EXPECT_EQ(messages.requests.front().shownTitle(), QStringLiteral("Индикатор"));
        EXPECT_EQ(messages.requests.front().icon, platform::MessageIcon::None);
    }
}

TEST_F(NumTest, MaxRebuildsTheRowWithoutTouchingValue) {
    num.readProperties(viewerSettings());
    num.onShow();
    site.clear();
    num.setMax(1000);
    EXPECT_EQ(num.digitCount(), 4);
    EXPECT_EQ(num.size(), QSize(102, 39));
    EXPECT_EQ(num.value(), 20);
    EXPECT_EQ(site.changes, QStringList{QStringLiteral("Max")});
    EXPECT_TRUE(messages.requests.empty());
    num.setValue(20);
    EXPECT_EQ(shown(num), (std::vector<int>{0, 0, 2, 0}));

    // Max 20 under a Value of 50: the next Show refuses the stored value.
    num.setValue(50);
    num.setMax(20);
    EXPECT_TRUE(messages.requests.empty()) << "Max does not check Value";
    num.onShow();
    EXPECT_EQ(messages.prompts(), QStringList{maxPrompt + QStringLiteral("20")});
    EXPECT_EQ(num.value(), 50);
    // And Min raised over the value, likewise.
    messages.requests.clear();
    num.setMax(100);
    num.setMin(60);
    EXPECT_TRUE(messages.requests.empty()) << "Min does not check Value";
    num.onShow();
    EXPECT_EQ(messages.prompts(), QStringList{minPrompt + QStringLiteral("60")});
}

// After a write of Max or Min the row shows the stored Value when it lies within the bounds,
// spread as a write of Value spreads it; otherwise the row stays as the write left it.
TEST_F(NumTest, AfterMaxOrMinTheRowShowsAValueWithinTheBounds) {
    struct Write {
        char member; // 'M' Max, 'm' Min, 'v' Value
        std::int32_t value;
    };
    struct Case {
        const char* what;
        std::vector<Write> before; // after Show with the defaults (Min 0, Max 100, Value 0)
        Write write;
        std::vector<int> row;
        std::vector<int> figures;
    };
    const Case cases[] = {
        {"Value 42, then Max 500", {{'v', 42}}, {'M', 500}, {0, 4, 2}, {0, 4, 2}},
        {"Value 20 under Max 20, then Max 1000",
         {{'M', 20}, {'v', 20}},
         {'M', 1000},
         {0, 0, 2, 0},
         {0, 0, 2, 0}},
        {"Value 42, then Max 30: outside", {{'v', 42}}, {'M', 30}, {0, 0}, {0, 0}},
        {"Value 42 below Min 50 under Max 1000, then Min 0",
         {{'v', 42}, {'m', 50}, {'M', 1000}},
         {'m', 0},
         {0, 0, 4, 2},
         {0, 0, 4, 2}},
        {"Value 42, then Min 50: outside", {{'v', 42}}, {'m', 50}, {0, 4, 2}, {0, 4, 2}},
        {"Value -7 under Min -10, then Max 1000",
         {{'m', -10}, {'v', -7}},
         {'M', 1000},
         {0, 0, 0, -7},
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Num n;
        RecordingSite s;
        n.setSite(&s);
        n.initProperties();
        n.onShow();
        auto apply = [&](const Write& w) {
            if (w.member == 'M')
                n.setMax(w.value);
            else if (w.member == 'm')
                n.setMin(w.value);
            else
                n.setValue(w.value);
        };
        for (const Write& w : c.before)
            apply(w);
        const std::int32_t value = n.value();
        s.clear();
        apply(c.write);
        EXPECT_EQ(shown(n), c.row);
        EXPECT_EQ(figures(n), c.figures);
        EXPECT_EQ(n.value(), value);
        EXPECT_EQ(s.changes, QStringList{c.write.member == 'M' ? QStringLiteral("Max")
                                                               : QStringLiteral("Min")})
            << "no notification of its own";
    }
    EXPECT_TRUE(messages.requests.empty()) << "and no message";

    // A Value within the bounds that does not fit the row leaves it, without an error: the
    // next Show's write of Value reports the overflow.
    PropertyBag bag;
    bag.set(QStringLiteral("Min"), Variant(std::int32_t(-5000000)));
    bag.set(QStringLiteral("Value"), Variant(std::int32_t(-4000000)));
    num.readProperties(bag);
    EXPECT_NO_THROW(num.setMax(100));
    EXPECT_NO_THROW(num.setMin(-5000000));
    EXPECT_EQ(shown(num), (std::vector<int>{0, 0, 0}));
    try {
        num.onShow();
        ADD_FAILURE() << "no overflow";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Code::Overflow);
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Value of Num: -4000000")))
            << e.message().toStdString();
    }
}

TEST_F(NumTest, ColoursGoToTheDigitsInUseAndTheSurface) {
    num.setNumColor(0x000000FF);
    num.setBackColor(0x00FF0000);
    EXPECT_EQ(num.digit(0).indColorValue(), Ind::DefaultIndColor) << "no digits in use yet";
    EXPECT_EQ(num.surfaceColor(), 0x00FF0000u);
    num.setMax(100);
    site.clear();
    num.setNumColor(0x0000FF00);
    num.setBackColor(0x00000000);
    EXPECT_EQ(site.changes, (QStringList{QStringLiteral("NumColor"), QStringLiteral("BackColor")}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(num.digit(i).indColorValue(), 0x0000FF00u);
        EXPECT_EQ(num.digit(i).backColorValue(), 0u);
    }
    EXPECT_EQ(num.get(Num::IdNumColor), Variant::color(0x0000FF00));
    EXPECT_EQ(num.get(Num::IdBackColor), Variant::color(0));
    // The gap between two digits is the surface.
    num.setBackColor(0x00FFFFFF);
    num.setValue(88);
    const QImage image = num.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(23, 20)).rgb(), qRgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(QColor(image.pixel(27 + 10, 1)).rgb(), qRgb(0, 0xFF, 0)) << "CT of digit 1";
}

TEST_F(NumTest, PersistenceKeysDefaultsAndShowOrder) {
    PropertyBag saved;
    num.writeProperties(saved);
    EXPECT_TRUE(saved.isEmpty()) << saved.toText().toStdString();

    PropertyBag kept;
    kept.set(QStringLiteral("BackColor"), Variant(std::int32_t(0x8000000F)));
    kept.set(QStringLiteral("NumColor"), Variant(std::int32_t(0)));
    kept.set(QStringLiteral("Min"), Variant(std::int32_t(0)));
    kept.set(QStringLiteral("Max"), Variant(std::int32_t(100)));
    kept.set(QStringLiteral("Value"), Variant(std::int32_t(0)));
    for (const PropertyBag* bag : {&saved, &kept}) {
        Num loaded;
        loaded.setMax(5);
        loaded.setValue(3);
        RecordingSite s;
        loaded.setSite(&s);
        loaded.readProperties(*bag);
        EXPECT_TRUE(s.changes.isEmpty());
        EXPECT_EQ(loaded.get(Num::IdBackColor), Variant::color(0x8000000F));
        EXPECT_EQ(loaded.get(Num::IdNumColor), Variant::color(0));
        EXPECT_EQ(loaded.get(Num::IdMin), Variant(std::int32_t(0)));
        EXPECT_EQ(loaded.get(Num::IdMax), Variant(std::int32_t(100)));
        EXPECT_EQ(loaded.get(Num::IdValue), Variant(std::int32_t(0)));
        loaded.onShow();
        EXPECT_EQ(s.changes, (QStringList{QStringLiteral("Max"), QStringLiteral("Min"),
                                          QStringLiteral("NumColor"), QStringLiteral("BackColor"),
                                          QStringLiteral("Value")}));
        EXPECT_EQ(shown(loaded), (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(loaded.digit(2).indColorValue(), 0u);
        EXPECT_EQ(loaded.digit(2).backColorValue(), 0x8000000Fu);
    }

    // Lower-case keys, as the viewer stores them; nothing drawn or notified until Show.
    site.clear();
    num.readProperties(viewerSettings());
    EXPECT_TRUE(site.changes.isEmpty());
    EXPECT_EQ(num.backColorValue(), 0u);
    EXPECT_EQ(num.surfaceColor(), 0x8000000Fu) << "the surface waits for Show";
    EXPECT_EQ(num.numColorValue(), 65280u);
    EXPECT_EQ(num.max(), 20);
    EXPECT_EQ(num.value(), 20);
    EXPECT_EQ(num.digitCount(), 0);

    num.setMin(-3);
    PropertyBag bag;
    num.writeProperties(bag);
    EXPECT_EQ(bag.keys(),
              (QStringList{QStringLiteral("BackColor"), QStringLiteral("NumColor"),
                           QStringLiteral("Min"), QStringLiteral("Max"), QStringLiteral("Value")}));
    EXPECT_EQ(bag.value(u"NumColor"), Variant(std::int32_t(65280)));
    EXPECT_EQ(bag.value(u"Min"), Variant(std::int32_t(-3)));

    PropertyBag bad;
    bad.set(QStringLiteral("max"), Variant("twenty"));
    try {
        num.readProperties(bad);
        ADD_FAILURE() << "no conversion error";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Code::TypeMismatch);
    }
}

TEST_F(NumTest, EventsOfEveryDigitAndOfTheSurface) {
    num.readProperties(viewerSettings());
    num.onShow();
    // A click on any digit is one Click of Num.
    for (int i = 0; i < num.digitCount(); ++i) {
        site.clear();
        QTest::mouseClick(&num, Qt::LeftButton, {}, num.digitRect(i).topLeft() + QPoint{10, 10});
        EXPECT_EQ(site.eventIds(), (std::vector<std::int32_t>{3, 5, 1})) << "digit " << i;
    }
    // Coordinates stay those of the element under the mouse: no offset for the digit's place.
    struct Case {
        const char* what;
        int digit;    // -1: Num itself
        QPoint pixel; // from the digit's top-left corner
        float x, y;
    };
    const Case cases[] = {
        {"digit 1's surface", 1, {5, 5}, 50, 50},
        {"digit 1's CT", 1, {5, 1}, 20, 10},
        {"digit 0's RT (it shows 2)", 0, {19, 10}, 10, 70},
        {"digit 1's RB (it shows 0)", 1, {19, 30}, 10, 90},
        {"the gap: Num's own surface", -1, {23, 12}, 230, 120},
    };
    for (const Case& c : cases) {
        site.clear();
        const QPoint corner = c.digit >= 0 ? num.digitRect(c.digit).topLeft() : QPoint();
        sendMouse(&num, QEvent::MouseMove, corner + c.pixel, Qt::NoButton, Qt::NoButton);
        ASSERT_EQ(site.eventIds(), std::vector<std::int32_t>{4}) << c.what;
        EXPECT_EQ(site.events[0].args[2], Variant(c.x)) << c.what;
        EXPECT_EQ(site.events[0].args[3], Variant(c.y)) << c.what;
    }
    site.clear();
    QTest::mouseDClick(&num, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&num, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(site.eventIds(), (std::vector<std::int32_t>{2, 5}));
}

// The mouse events of a run of input through the window system, as "Down 10,10 Click".
QString traceOf(const RecordingSite& site) {
    QStringList words;
    for (const auto& e : site.events) {
        static const char* const names[] = {"", "Click", "DblClick", "Down", "Move", "Up"};
        QString word = QString::fromLatin1(names[e.id]);
        if (e.args.size() == 4)
            word += QStringLiteral(" %1,%2").arg(e.args[2].toSingle()).arg(e.args[3].toSingle());
        words += word;
    }
    return words.join(u' ');
}

// Input as a user makes it, through the window: the element that takes a press keeps the mouse,
// across the digits, until the button is up, and a release clicks only over the digit (or the
// control) that took it; a handler may rebuild the row under a press.
TEST_F(NumTest, APressKeepsTheElementThatTookItAcrossTheRow) {
    struct Step {
        char what;   // 'p' press, 'm' move, 'r' release
        double x, y; // twips from Num's top-left corner
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::int32_t rebuildOn; // the event whose first handler rebuilds the row, or 0
        QString trace;
        std::int32_t max = 20; // 20 to start with, rebuilt to 1000; or the other way round
    };
    const Case cases[] = {
        {"pressed on digit 0's CT, released over digit 1",
         {{'p', 40, 10}, {'m', 320, 50}, {'r', 320, 50}},
         0,
         QStringLiteral("Down 10,10 Move 290,50 Up 290,50")},
        {"pressed on digit 0's CT, released back over digit 0",
         {{'p', 40, 10}, {'m', 320, 50}, {'r', 100, 100}},
         0,
         QStringLiteral("Down 10,10 Move 290,50 Up 70,100 Click")},
        {"pressed on the gap, released over digit 1",
         {{'p', 230, 120}, {'m', 320, 50}, {'r', 320, 50}},
         0,
         QStringLiteral("Down 230,120 Move 320,50 Up 320,50 Click")},
        {"pressed on digit 1's surface, dragged out of the control",
         {{'p', 320, 50}, {'m', 600, 50}, {'r', 600, 50}},
         0,
         QStringLiteral("Down 50,50 Move 330,50 Up 330,50")},
        // The digit that took the press is gone: the rest of that press goes nowhere, and the
        // next one is the new digit's.
        {"the row rebuilt on MouseDown over digit 1",
         {{'p', 320, 50}, {'m', 330, 60}, {'r', 330, 60}, {'p', 330, 60}, {'r', 330, 60}},
         platform::EventMouseDown,
         QStringLiteral("Down 50,50 Down 60,60 Up 60,60 Click")},
        {"the row rebuilt on MouseUp over digit 1",
         {{'p', 320, 50}, {'r', 320, 50}},
         platform::EventMouseUp,
         QStringLiteral("Down 50,50 Up 50,50")},
        {"the row rebuilt on MouseDown over digit 0, which stays",
         {{'p', 40, 10}, {'m', 320, 50}, {'r', 320, 50}},
         platform::EventMouseDown,
         QStringLiteral("Down 10,10 Move 290,50 Up 290,50")},
        {"pressed on the gap of four digits, the row rebuilt to two on MouseDown: released "
         "where the control is no more",
         {{'p', 500, 120}, {'m', 500, 120}, {'r', 500, 120}},
         platform::EventMouseDown,
         QStringLiteral("Down 500,120 Move 500,120 Up 500,120"),
         1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget form;
        form.resize(200, 80);
        Num n(&form);
        n.move(30, 20);
        RecordingSite s;
        n.setSite(&s);
        n.readProperties(viewerSettings());
        form.show();
        n.onShow(); // 20
        n.setMax(c.max);
        bool rebuilt = false;
        s.onEvent = [&](std::int32_t id, std::span<Variant>) {
            if (id == c.rebuildOn && !rebuilt) {
                rebuilt = true;
                n.setMax(c.max == 20 ? 1000 : 20);
            }
        };
        s.clear();
        for (const Step& step : c.steps) {
            const QPoint at = screenPoint(&n, step.x, step.y);
            if (step.what == 'p')
                mousePress(at);
            else if (step.what == 'm')
                mouseMove(at);
            else
                mouseRelease(at);
            // The event loop's turn between two inputs.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_EQ(traceOf(s).toStdString(), c.trace.toStdString());
        EXPECT_EQ(rebuilt, c.rebuildOn != 0);
    }
}

TEST_F(NumTest, AHandlerMayRebuildTheRowFromTheDigitThatRaisedTheEvent) {
    num.readProperties(viewerSettings());
    num.onShow();
    site.onEvent = [this](std::int32_t id, std::span<Variant>) {
        if (id == platform::EventClick)
            num.setMax(num.max() == 20 ? 1000 : 20);
    };
    QTest::mouseClick(&num, Qt::LeftButton, {}, num.digitRect(1).topLeft() + QPoint{10, 10});
    EXPECT_EQ(num.digitCount(), 4);
    EXPECT_EQ(num.digitElements(), 4);
    EXPECT_EQ(shown(num), (std::vector<int>{0, 0, 2, 0}));
    // The new row takes the mouse: a click on its last digit, which goes in its turn.
    site.clear();
    QTest::mouseClick(&num, Qt::LeftButton, {}, num.digitRect(3).topLeft() + QPoint{10, 10});
    EXPECT_EQ(site.eventIds(), (std::vector<std::int32_t>{3, 5, 1}));
    EXPECT_EQ(num.digitElements(), 2);
    EXPECT_EQ(num.size(), QSize(48, 39));
}

TEST_F(NumTest, HiddenByTheHostItKeepsCounting) {
    QWidget form;
    num.setParent(&form);
    num.readProperties(viewerSettings());
    num.onResize();
    form.show();
    num.onShow();
    num.setVisible(false);
    for (int v = 19; v >= 12; --v)
        num.set(Num::IdValue, Variant(num.get(Num::IdValue).toInt32() - 1));
    EXPECT_EQ(shown(num), (std::vector<int>{1, 2}));
    num.setVisible(true);
    num.onShow();
    EXPECT_TRUE(messages.requests.empty());
    EXPECT_EQ(figures(num), (std::vector<int>{1, 2}));
    num.setParent(nullptr);
}

TEST_F(NumTest, QtPropertiesOfTheSameNames) {
    QObject& object = num;
    EXPECT_TRUE(object.setProperty("Max", 20));
    EXPECT_TRUE(object.setProperty("Min", 1));
    EXPECT_TRUE(object.setProperty("NumColor", 0x0000FF00u));
    EXPECT_TRUE(object.setProperty("BackColor", 0u));
    EXPECT_TRUE(object.setProperty("Value", 7));
    EXPECT_EQ(shown(num), (std::vector<int>{0, 7}));
    EXPECT_EQ(num.digit(1).indColorValue(), 0x0000FF00u);
    EXPECT_EQ(object.property("Value").toInt(), 7);
    EXPECT_EQ(object.property("Max").toInt(), 20);
    EXPECT_EQ(object.property("Min").toInt(), 1);
    object.setProperty("Value", 0);
    EXPECT_EQ(messages.prompts(), QStringList{minPrompt + QStringLiteral("1")});
}

TEST(NumAbout, OpensTheModalBox) {
    Num num;
    ClosedModal closed;
    closeNextModal(closed);
    num.call(platform::DispIdAboutBox);
    EXPECT_TRUE(closed.seen);
    EXPECT_EQ(closed.title, QStringLiteral("Гливер"));
}

} // namespace
