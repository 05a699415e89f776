// The ticker line as the viewer's windows use it: given its stored settings, typing its text on
// the ticks of its timer, drawn as the pixels of its window show, and holding the mouse press.
#include "hosted_control.h"

#include "platform/component/error.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>
#include <gtest/gtest.h>

using platform::Color;
using platform::PropertyBag;
using platform::Variant;
using namespace outside;
using namespace viewertest;

namespace {

// The longer text below begins with this one, so their first 12 characters are equal. A check on a
// short typed prefix cannot tell which of the two is showing; a check on the finished text can.
const QString mainHeading = QStringLiteral("Законы Тилво");
const QString topic = QStringLiteral("Законы Тилво. Тема: теория ошибок");

// Goes once round: a bag is read into a line, its properties are checked, the line writes a new
// bag, and a second line made from that bag must have equal properties.
TEST(CooLine, StoredSettingsBecomeProperties) {
    struct Case {
        const char* window;
        PropertyBag bag;
        QString display;
        std::int16_t speed;
        QString font;
    };
    const Case cases[] = {
        {"main and extended", tickerBag(mainHeading, 50), mainHeading, 50,
         QStringLiteral("MS Sans Serif,8.25,400,204")},
        {"about (speed not stored)",
         tickerBag(QString(), std::nullopt, 95, false, 0x0000FF00,
                   QStringLiteral("Times New Roman,9,400,204")),
         QString(), CooLine::DefaultSpeed, QStringLiteral("Times New Roman,9,400,204")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        Ticker t(QStringLiteral("CooLinePrj.CooLine"), tickerTwips, c.bag);
        // Property names are matched without regard to case: the text is asked for here as
        // "display" and in a later test as "Display".
        EXPECT_EQ(t.control->getByName(u"display").toString(), c.display);
        EXPECT_EQ(t.control->getByName(u"Speed").toInt16(), c.speed);
        EXPECT_EQ(t.control->getByName(u"InsChr").toInt16(), 95);
        EXPECT_FALSE(t.control->getByName(u"Replay").toBool());
        EXPECT_EQ(t.control->getByName(u"Font").toString(), c.font);
        EXPECT_EQ(t.control->getByName(u"ForeColor").toColor(), 0x0000FF00u);
        EXPECT_EQ(t.timer().interval(), c.speed);

        // What it writes, a fresh line reads back to the same properties.
        PropertyBag saved;
        t.control->writeProperties(saved);
        // A speed equal to the default is left out when saving, and the copy then gets it from the
        // default again.
        EXPECT_EQ(saved.contains(u"Speed"), c.speed != CooLine::DefaultSpeed);
        Ticker copy(QStringLiteral("CooLinePrj.CooLine"), tickerTwips, saved);
        for (const auto& m : cooLineClassInfo().members)
            EXPECT_EQ(copy.control->get(m.id), t.control->get(m.id)) << m.name.toStdString();
    }
}

TEST(CooLine, ForeColorIsBlueGreenRedAndOnlyTheTextIsDrawn) {
    struct Case {
        Color value;
        QRgb expected;
    };
    // The lowest byte is red and the third is blue: 0x000000FF must draw red and 0x00FF0000 blue.
    // Green sits in the middle and would look right even with the order reversed, so the other two
    // rows carry the proof.
    const Case cases[] = {{0x0000FF00, qRgb(0, 255, 0)},
                          {0x000000FF, qRgb(255, 0, 0)},
                          {0x00FF0000, qRgb(0, 0, 255)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A speed of 0 shows the full text at once, without waiting for ticks.
        Ticker t(QStringLiteral("CooLinePrj.CooLine"), tickerTwips,
                 tickerBag(mainHeading, 0, 95, false, c.value));
        const QImage image = t.shot();
        // The search covers the whole picture and not just the line's place, otherwise text drawn
        // outside the line would go unnoticed.
        const Lit lit = litPixels(image, image.rect(), qRgb(0, 0, 0));
        ASSERT_GT(lit.count, 20);
        EXPECT_TRUE(t.place().contains(lit.box)) << "drawn outside the line";
        bool full = false;
        for (int y = lit.box.top(); y <= lit.box.bottom(); ++y)
            for (int x = lit.box.left(); x <= lit.box.right(); ++x) {
                const QRgb px = image.pixel(x, y);
                // Smoothed edges are darker shades of the same colour over the black window.
                const int r = qRed(px), g = qGreen(px), b = qBlue(px);
                const int er = qRed(c.expected), eg = qGreen(c.expected), eb = qBlue(c.expected);
                // A channel that is zero in the expected colour must be zero in the pixel. For
                // green, (0,128,0) passes as a smoothed edge, while (10,128,0) fails on its red
                // part.
                ASSERT_TRUE((er || !r) && (eg || !g) && (eb || !b))
                    << "pixel " << x << "," << y << " is " << std::hex << px;
                // Small glyphs have few fully covered pixels: allow a little smoothing.
                full = full || std::max({r, g, b}) >= 240;
            }
        EXPECT_TRUE(full) << "no pixel near the full text colour";
    }
}

TEST(CooLine, FontOfTheDesignIsUsedAndShowsCyrillic) {
    struct Case {
        QString value;
        QString substitute;
        // Points become pixels by 96/72: 8.25 gives 11, 9 gives 12 and 12 gives 16.
        int pixelSize; // at 96 dpi
    };
    const Case cases[] = {
        {QStringLiteral("MS Sans Serif,8.25,400,204"), QStringLiteral("Liberation Sans"), 11},
        {QStringLiteral("Times New Roman,9,400,204"), QStringLiteral("Liberation Serif"), 12},
        {QStringLiteral("Times New Roman,12,700,204,italic"), QStringLiteral("Liberation Serif"),
         16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        Ticker t(QStringLiteral("CooLinePrj.CooLine"), tickerTwips,
                 tickerBag(topic, 0, 95, false, 0x0000FF00, c.value));
        const QFont f = t.control->font();
        const QFontInfo info(f);
        // The family is compared only where the substitute is installed; the size, weight, slant
        // and glyph checks run in either case.
        if (QFontDatabase::hasFamily(c.substitute)) {
            EXPECT_EQ(info.family(), c.substitute);
        }
        EXPECT_EQ(f.pixelSize(), c.pixelSize);
        // The expected weight and slant come from the stored string itself: the third row has 700
        // and the word italic, the first two have neither.
        EXPECT_EQ(info.bold(), c.value.contains(u",700"));
        EXPECT_EQ(info.italic(), c.value.contains(u"italic"));
        const QFontMetrics fm(f);
        for (QChar ch : topic)
            EXPECT_TRUE(fm.inFont(ch)) << "no glyph for U+" << std::hex << int(ch.unicode());
        // A bigger font draws a taller text.
        const Lit lit = litPixels(t.shot(), t.place(), qRgb(0, 0, 0));
        EXPECT_GE(lit.box.height(), c.pixelSize / 2);
    }
}

// Each row spoils one key of a bag whose text and speed differ from the line's own. If values were
// stored one by one before all were checked, the new text or speed could be left behind after the
// error.
TEST(CooLine, BadStoredValuesAreErrorsAndChangeNothing) {
    struct Case {
        const char* key;
        Variant value;
        platform::Error::Code code;
    };
    // 70000 does not fit the 16-bit speed, whose largest value is 32767, so it is an overflow; the
    // other rows hold values that cannot be turned into what their key needs.
    const Case cases[] = {
        {"font", Variant("MS Sans Serif,big,400,204"), platform::Error::Code::TypeMismatch},
        {"font", Variant(std::int32_t(12)), platform::Error::Code::TypeMismatch},
        {"speed", Variant(std::int32_t(70000)), platform::Error::Code::Overflow},
        {"replay", Variant("maybe"), platform::Error::Code::TypeMismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Ticker t(QStringLiteral("CooLinePrj.CooLine"), tickerTwips, tickerBag(mainHeading, 50));
        PropertyBag bad = tickerBag(topic, 70);
        bad.set(QString::fromLatin1(c.key), c.value);
        try {
            t.control->readProperties(bad);
            ADD_FAILURE() << "no error";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.key), Qt::CaseInsensitive))
                << e.message().toStdString();
        }
        EXPECT_EQ(t.control->getByName(u"Display").toString(), mainHeading);
        EXPECT_EQ(t.control->getByName(u"Speed").toInt16(), 50);
    }
}

// ---- Ticker line: typing

TEST(CooLine, TypesOneCharacterPerTickWithTheCursor) {
    // The text has 33 characters. The loop looks at 34 states, from the bare cursor to the full
    // text with the cursor, and ticks after each one; the 34th tick takes the cursor away and
    // stops the timer.
    Ticker t(QStringLiteral("CooLinePrj.CooLine"), tickerTwips, tickerBag(topic));
    int lastRight = -1;
    for (int typed = 0; typed <= topic.size(); ++typed) {
        SCOPED_TRACE(typed);
        ASSERT_EQ(t.control->shownText(), topic.left(typed) + u'_');
        const Lit lit = litPixels(t.shot(), t.place(), qRgb(0, 0, 0));
        ASSERT_GT(lit.count, 0);
        // The text grows to the right; its start stays put at the left edge.
        if (typed > 0 && topic[typed - 1] != u' ') {
            EXPECT_GT(lit.box.right(), lastRight);
        }
        EXPECT_LE(lit.box.left() - t.place().left(), 2);
        lastRight = lit.box.right();
        t.tick();
    }
    EXPECT_EQ(t.control->shownText(), topic);
    EXPECT_FALSE(t.control->typing());
    EXPECT_FALSE(t.timer().isEnabled()) << "a finished line keeps its timer running";
}

// With 4 characters the typing takes 5 ticks, the last one removing the cursor. ReplayPauseTicks
// more ticks then lead back to the bare cursor when replay is on, and change nothing when it is
// off.
TEST(CooLine, ReplayTypesAgainAfterAPauseOrStays) {
    const QString text = QStringLiteral("Тема");
    struct Case {
        bool replay;
        QString afterPause;
    };
    const Case cases[] = {{false, text}, {true, QStringLiteral("_")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replay);
        // The long interval keeps the real timer from firing during the test, so the text moves by
        // the ticks given here alone.
        Ticker t(QStringLiteral("CooLinePrj.CooLine"), tickerTwips,
                 tickerBag(text, 30000, 95, c.replay));
        t.tick(text.size() + 1);
        EXPECT_EQ(t.control->shownText(), text);
        EXPECT_EQ(t.timer().isEnabled(), c.replay);
        // One tick short of the pause and then one more pins its length: a pause shorter by a tick
        // fails the first check, and with replay on a longer one fails the second.
        t.tick(CooLine::ReplayPauseTicks - 1);
        EXPECT_EQ(t.control->shownText(), text) << "the pause is too short";
        t.tick();
        EXPECT_EQ(t.control->shownText(), c.afterPause);
        t.tick(2);
        EXPECT_EQ(t.control->shownText(), c.replay ? QStringLiteral("Те_") : text);
    }
}

TEST(CooLine, DisplayPropertyReplacesTheDesignTextAndRestarts) {
    Ticker t(QStringLiteral("CooLinePrj.CooLine"), tickerTwips, tickerBag(mainHeading));
    t.tick(5);
    ASSERT_EQ(t.control->shownText(), mainHeading.left(5) + u'_');

    // Set by member id while the old text is half typed. The change is announced once, under the
    // name Display, and typing starts over from the bare cursor.
    t.control->set(0x68030004, Variant(topic));
    EXPECT_EQ(t.site.changes, QStringList{QStringLiteral("Display")});
    EXPECT_EQ(t.control->get(0x68030004).toString(), topic);
    EXPECT_EQ(t.control->shownText(), QStringLiteral("_"));
    EXPECT_TRUE(t.timer().isEnabled());
    t.tick(3);
    EXPECT_EQ(t.control->shownText(), topic.left(3) + u'_');
    // After the 3 ticks above, 31 more finish the 33 characters and drop the cursor; the 2 ticks
    // beyond that must change nothing.
    t.tick(topic.size());
    EXPECT_EQ(t.control->shownText(), topic);

    // A finished line starts again for the next text, and the old one never comes back.
    const QString page = QStringLiteral("Информация о программе.");
    t.control->set(0x68030004, Variant(page));
    // Enough ticks to type the text, remove the cursor and pass a full replay pause, so a return
    // of the design text would show here.
    t.tick(page.size() + 1 + CooLine::ReplayPauseTicks);
    EXPECT_EQ(t.control->shownText(), page);
    PropertyBag saved;
    t.control->writeProperties(saved);
    EXPECT_EQ(saved.value(u"display").toString(), page);
}

TEST(CooLine, CursorIsTheInsChrCharacter) {
    // Only the cursor shows before the first character is typed.
    struct Case {
        int insChr;
        QString shown;
        const char* shape;
    };
    // The stored number is a character code, 95 for the underscore and 124 for the bar. 0 means no
    // cursor: nothing is drawn, and after a tick the first letter stands alone.
    const Case cases[] = {{95, QStringLiteral("_"), "low and wide"},
                          {124, QStringLiteral("|"), "tall and narrow"},
                          {0, QString(), "nothing"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        Ticker t(QStringLiteral("CooLinePrj.CooLine"), tickerTwips,
                 tickerBag(topic, 30000, c.insChr, false, 0x0000FF00,
                           QStringLiteral("MS Sans Serif,14,400,204")));
        EXPECT_EQ(t.control->shownText(), c.shown);
        const Lit lit = litPixels(t.shot(), t.place(), qRgb(0, 0, 0));
        const int middle = t.place().center().y();
        switch (c.insChr) {
        case 95:
            ASSERT_GT(lit.count, 0);
            // In pixels y grows downwards, so a top greater than the middle puts the whole mark in
            // the lower half.
            EXPECT_GT(lit.box.top(), middle);
            EXPECT_GT(lit.box.width(), lit.box.height());
            break;
        case 124:
            ASSERT_GT(lit.count, 0);
            EXPECT_LT(lit.box.top(), middle);
            EXPECT_GT(lit.box.bottom(), middle);
            EXPECT_GT(lit.box.height(), 2 * lit.box.width());
            break;
        default:
            EXPECT_EQ(lit.count, 0);
        }
        t.tick();
        EXPECT_EQ(t.control->shownText(), topic.left(1) + c.shown);
    }
}

TEST(CooLine, HiddenLineStopsAndGoesOnWhenShownAgain) {
    Ticker t(QStringLiteral("CooLinePrj.CooLine"), tickerTwips, tickerBag(topic));
    t.tick(4);
    t.control->hide(); // the host's Visible = False
    EXPECT_FALSE(t.timer().isEnabled());
    // Ticks given while hidden must not type: the text keeps its 4 characters and the cursor, and
    // showing the line again goes on to the 5th instead of starting over.
    t.tick(3);
    EXPECT_EQ(t.control->shownText(), topic.left(4) + u'_');
    EXPECT_EQ(litPixels(t.shot(), t.place(), qRgb(0, 0, 0)).count, 0) << "a hidden line is drawn";

    t.control->show();
    EXPECT_TRUE(t.timer().isEnabled());
    t.tick();
    EXPECT_EQ(t.control->shownText(), topic.left(5) + u'_');
}

TEST(CooLine, SpeedSetsTheTickAndZeroShowsAtOnce) {
    Ticker t(QStringLiteral("CooLinePrj.CooLine"), tickerTwips, tickerBag(topic, 50));
    EXPECT_EQ(t.timer().interval(), 50);
    EXPECT_TRUE(t.control->typing());
    // Set while the line is still typing, so the rest of the text has to appear and the timer to
    // stop within this call, with no tick in between.
    t.control->setByName(u"speed", Variant(std::int32_t(0)));
    EXPECT_EQ(t.control->shownText(), topic);
    EXPECT_FALSE(t.timer().isEnabled());
    EXPECT_THROW(t.control->setByName(u"Speed", Variant(std::int32_t(40000))), platform::Error);
}

TEST(CooLine, TextTooLongOrTooTallKeepsItsStart) {
    const QString longText = topic + u' ' + topic + u' ' + topic;
    Ticker wide(QStringLiteral("CooLinePrj.CooLine"), tickerTwips, tickerBag(longText, 0));
    // The whole window is searched, so text running past the line's right edge would widen the box
    // and fail the second check.
    const Lit lit = litPixels(wide.shot(), wide.window.rect(), qRgb(0, 0, 0));
    EXPECT_LE(lit.box.left() - wide.place().left(), 2);
    EXPECT_EQ(lit.box.right(), wide.place().right()) << "cut at the right edge of the line";

    // A font taller than the line still shows its capitals whole.
    Ticker tall(QStringLiteral("CooLinePrj.CooLine"), tickerTwips,
                tickerBag(mainHeading, 0, 95, false, 0x0000FF00,
                          QStringLiteral("MS Sans Serif,24,400,204")));
    // Makes sure the font really is taller than the line on this machine; otherwise the checks
    // below would pass without testing the case.
    ASSERT_GT(QFontMetrics(tall.control->font()).height(), tall.place().height());
    const Lit capitals = litPixels(tall.shot(), tall.place(), qRgb(0, 0, 0));
    ASSERT_GT(capitals.count, 0);
    EXPECT_GT(capitals.box.top(), tall.place().top());
    EXPECT_LT(capitals.box.bottom(), tall.place().bottom());
}

TEST(CooLine, PressOnTheLineIsNotPassedToTheWindow) {
    // The windows move themselves on a press that reaches their background.
    struct Window : QWidget {
        // Counts the presses that arrive at the window itself. Qt hands a press on to the parent
        // widget when the child ignores it, which the line must not let happen.
        int presses = 0;
        void mousePressEvent(QMouseEvent*) override { ++presses; }
    } window;
    registerOutsideControls();
    // The object is declared after the window, so it is destroyed first, while its parent still
    // exists.
    auto object = platform::createObject(QStringLiteral("CooLinePrj.CooLine"), &window);
    auto* line = dynamic_cast<CooLine*>(object.get());
    ASSERT_NE(line, nullptr);
    line->setGeometry(10, 10, 200, 25);
    window.resize(300, 100);
    window.show();
    QTest::mousePress(line, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(window.presses, 0);
    // A press at (250, 80) is clear of the line, which ends at x 209 and y 34, and shows that the
    // counter works; without it the zero above could mean that no press is ever counted.
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(250, 80));
    EXPECT_EQ(window.presses, 1);
}

} // namespace
