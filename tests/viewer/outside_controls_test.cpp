// The ticker line and the button as the viewer's windows use them: created by programmatic id,
// given their stored settings, driven through dispatch, mouse, keys and the ticker's timer, and
// looked at through grabbed pixels.
#include "viewer/button.h"
#include "viewer/outside_controls.h"
#include "viewer/ticker.h"

#include "platform/component/error.h"
#include "platform/component/objects.h"
#include "platform/forms/services.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
void PrintTo(const Variant& v, std::ostream* os) {
    *os << v.describe().toStdString();
}
} // namespace platform

using platform::Color;
using platform::PropertyBag;
using platform::Variant;
using namespace outside;

namespace {

const QString mainHeading = QStringLiteral("Законы Тилво");
const QString topic = QStringLiteral("Законы Тилво. Тема: теория ошибок");

struct RecordingSite : platform::Site {
    QStringList changed;
    std::vector<std::int32_t> events;
    void propertyChanged(const QString& name) override { changed << name; }
    void event(std::int32_t id, std::span<Variant>) override { events.push_back(id); }
    long clicks() const { return std::count(events.begin(), events.end(), platform::EventClick); }
};

// Pixels of an image that differ from the background, and the box around them.
struct Lit {
    QRect box;
    int count = 0;
};

Lit litPixels(const QImage& image, const QRect& area, QRgb background) {
    Lit lit;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != background) {
                ++lit.count;
                lit.box |= QRect(x, y, 1, 1);
            }
    return lit;
}

// Saves a picture for a person to look at when OUTSIDE_SNAPSHOT_DIR names a folder.
void snapshot(const QImage& image, const QString& name) {
    const QString dir = qEnvironmentVariable("OUTSIDE_SNAPSHOT_DIR");
    if (!dir.isEmpty())
        image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// A control placed on a window of its own, as a window's control site puts it there.
template <class T> struct Hosted {
    QWidget window;
    RecordingSite site;
    std::unique_ptr<platform::Dispatch> object;
    T* control = nullptr;

    Hosted(const QString& progId, QSize sizeTwips, const PropertyBag& bag,
           QColor background = Qt::black) {
        registerOutsideControls();
        platform::setLogicalDpiOverride(96);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, background);
        window.setPalette(pal);
        window.setAutoFillBackground(true);
        window.resize(platform::twipsToPixelsX(sizeTwips.width() + 240),
                      platform::twipsToPixelsY(sizeTwips.height() + 240));
        object = platform::createObject(progId, &window);
        control = dynamic_cast<T*>(object.get());
        if (!control)
            throw std::runtime_error("created object is not of the expected class");
        control->setSite(&site);
        control->readProperties(bag);
        control->setGeometry(platform::twipsToPixelsX(120), platform::twipsToPixelsY(120),
                             platform::twipsToPixelsX(sizeTwips.width()),
                             platform::twipsToPixelsY(sizeTwips.height()));
        window.show();
        control->onShow();
        control->onResize();
    }
    ~Hosted() { platform::setLogicalDpiOverride(0); }

    QImage shot() { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QRect place() const { return control->geometry(); }
    platform::Timer& timer() {
        auto* t = control->template findChild<platform::Timer*>();
        if (!t)
            throw std::runtime_error("the ticker line has no timer");
        return *t;
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i)
            timer().fire();
    }
};

// ---- Stored settings as the windows hold them

// speed: a tick long enough that real time never adds one; nullopt leaves it out of the bag.
PropertyBag tickerBag(const QString& display, std::optional<int> speed = 30000, int insChr = 95,
                      bool replay = false, Color foreColor = 0x0000FF00,
                      const QString& font = QStringLiteral("MS Sans Serif,8.25,400,204")) {
    PropertyBag bag;
    bag.set(QStringLiteral("display"), Variant(display));
    if (speed)
        bag.set(QStringLiteral("speed"), Variant(std::int32_t(*speed)));
    bag.set(QStringLiteral("inschr"), Variant(std::int32_t(insChr)));
    bag.set(QStringLiteral("replay"), Variant(replay));
    bag.set(QStringLiteral("font"), Variant(font));
    bag.set(QStringLiteral("forecolor"), Variant(static_cast<std::int32_t>(foreColor)));
    return bag;
}

PropertyBag buttonBag(const QString& caption, Color highlight = 0, Color back = 0,
                      Color fore = 0x0000FF00, Color dark = 0x00FFFFFF) {
    PropertyBag bag;
    bag.set(QStringLiteral("caption"), Variant(caption));
    bag.set(QStringLiteral("backcolor"), Variant(static_cast<std::int32_t>(back)));
    bag.set(QStringLiteral("forecolor"), Variant(static_cast<std::int32_t>(fore)));
    bag.set(QStringLiteral("font"), Variant("Times New Roman,12,400,204"));
    bag.set(QStringLiteral("maskcolor"), Variant(static_cast<std::int32_t>(0x8000000F)));
    bag.set(QStringLiteral("colordarkshadow"), Variant(static_cast<std::int32_t>(dark)));
    bag.set(QStringLiteral("colorlightshadow"), Variant(std::int32_t(0x00C0C0C0)));
    bag.set(QStringLiteral("colorhighlight"), Variant(static_cast<std::int32_t>(highlight)));
    return bag;
}

const QSize tickerTwips(5535, 375);
const QSize closeTwips(2175, 495);

using Ticker = Hosted<CooLine>;
using Button = Hosted<AxButton>;

// ---- Registration

TEST(OutsideControls, CreatedByProgrammaticIdAndClassId) {
    registerOutsideControls();
    registerOutsideControls(); // a second call changes nothing
    struct Case {
        const char* progId;
        const platform::ClassInfo& info;
        std::function<bool(platform::Dispatch*)> isRightClass;
    };
    const Case cases[] = {
        {"CooLinePrj.CooLine", cooLineClassInfo(),
         [](platform::Dispatch* d) { return dynamic_cast<CooLine*>(d) != nullptr; }},
        {"axbuttoncontrol.AXBUTTON", axButtonClassInfo(),
         [](platform::Dispatch* d) { return dynamic_cast<AxButton*>(d) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progId);
        QWidget parent;
        EXPECT_EQ(platform::classIdFromProgId(QString::fromLatin1(c.progId)), c.info.clsid);
        auto byName = platform::createObject(QString::fromLatin1(c.progId), &parent);
        auto byId = platform::createObject(c.info.clsid, &parent);
        EXPECT_TRUE(c.isRightClass(byName.get()));
        EXPECT_TRUE(c.isRightClass(byId.get()));
        EXPECT_EQ(dynamic_cast<platform::Control*>(byName.get())->widget()->parentWidget(),
                  &parent);
    }
    // What the windows call by number: the display text, and the button's click event.
    const platform::MemberInfo* display = cooLineClassInfo().member(0x68030004);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->name, QStringLiteral("Display"));
    EXPECT_EQ(display->kind, platform::MemberKind::Property);
    const platform::EventInfo* click = axButtonClassInfo().event(1);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->name, QStringLiteral("Click"));
    EXPECT_TRUE(click->args.empty());
}

// ---- Ticker line: settings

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
    const Case cases[] = {{0x0000FF00, qRgb(0, 255, 0)},
                          {0x000000FF, qRgb(255, 0, 0)},
                          {0x00FF0000, qRgb(0, 0, 255)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Ticker t(QStringLiteral("CooLinePrj.CooLine"), tickerTwips,
                 tickerBag(mainHeading, 0, 95, false, c.value));
        const QImage image = t.shot();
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
        if (QFontDatabase::hasFamily(c.substitute)) {
            EXPECT_EQ(info.family(), c.substitute);
        }
        EXPECT_EQ(f.pixelSize(), c.pixelSize);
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

TEST(CooLine, BadStoredValuesAreErrorsAndChangeNothing) {
    struct Case {
        const char* key;
        Variant value;
        platform::Error::Code code;
    };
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

TEST(CooLine, ReplayTypesAgainAfterAPauseOrStays) {
    const QString text = QStringLiteral("Тема");
    struct Case {
        bool replay;
        QString afterPause;
    };
    const Case cases[] = {{false, text}, {true, QStringLiteral("_")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replay);
        Ticker t(QStringLiteral("CooLinePrj.CooLine"), tickerTwips,
                 tickerBag(text, 30000, 95, c.replay));
        t.tick(text.size() + 1);
        EXPECT_EQ(t.control->shownText(), text);
        EXPECT_EQ(t.timer().isEnabled(), c.replay);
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

    t.control->set(0x68030004, Variant(topic));
    EXPECT_EQ(t.site.changed, QStringList{QStringLiteral("Display")});
    EXPECT_EQ(t.control->get(0x68030004).toString(), topic);
    EXPECT_EQ(t.control->shownText(), QStringLiteral("_"));
    EXPECT_TRUE(t.timer().isEnabled());
    t.tick(3);
    EXPECT_EQ(t.control->shownText(), topic.left(3) + u'_');
    t.tick(topic.size());
    EXPECT_EQ(t.control->shownText(), topic);

    // A finished line starts again for the next text, and the old one never comes back.
    const QString page = QStringLiteral("Информация о программе.");
    t.control->set(0x68030004, Variant(page));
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
    t.control->setByName(u"speed", Variant(std::int32_t(0)));
    EXPECT_EQ(t.control->shownText(), topic);
    EXPECT_FALSE(t.timer().isEnabled());
    EXPECT_THROW(t.control->setByName(u"Speed", Variant(std::int32_t(40000))), platform::Error);
}

TEST(CooLine, TextTooLongOrTooTallKeepsItsStart) {
    const QString longText = topic + u' ' + topic + u' ' + topic;
    Ticker wide(QStringLiteral("CooLinePrj.CooLine"), tickerTwips, tickerBag(longText, 0));
    const Lit lit = litPixels(wide.shot(), wide.window.rect(), qRgb(0, 0, 0));
    EXPECT_LE(lit.box.left() - wide.place().left(), 2);
    EXPECT_EQ(lit.box.right(), wide.place().right()) << "cut at the right edge of the line";

    // A font taller than the line still shows its capitals whole.
    Ticker tall(QStringLiteral("CooLinePrj.CooLine"), tickerTwips,
                tickerBag(mainHeading, 0, 95, false, 0x0000FF00,
                          QStringLiteral("MS Sans Serif,24,400,204")));
    ASSERT_GT(QFontMetrics(tall.control->font()).height(), tall.place().height());
    const Lit capitals = litPixels(tall.shot(), tall.place(), qRgb(0, 0, 0));
    ASSERT_GT(capitals.count, 0);
    EXPECT_GT(capitals.box.top(), tall.place().top());
    EXPECT_LT(capitals.box.bottom(), tall.place().bottom());
}

TEST(CooLine, PressOnTheLineIsNotPassedToTheWindow) {
    // The windows move themselves on a press that reaches their background.
    struct Window : QWidget {
        int presses = 0;
        void mousePressEvent(QMouseEvent*) override { ++presses; }
    } window;
    registerOutsideControls();
    auto object = platform::createObject(QStringLiteral("CooLinePrj.CooLine"), &window);
    auto* line = dynamic_cast<CooLine*>(object.get());
    ASSERT_NE(line, nullptr);
    line->setGeometry(10, 10, 200, 25);
    window.resize(300, 100);
    window.show();
    QTest::mousePress(line, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(window.presses, 0);
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(250, 80));
    EXPECT_EQ(window.presses, 1);
}

// ---- Font values

TEST(FontValue, ReadsTheStoredText) {
    struct Case {
        const char* text;
        FontValue expected;
    };
    const Case cases[] = {
        {"MS Sans Serif,8.25,400,204", {QStringLiteral("MS Sans Serif"), 8.25, 400, 204}},
        {"  Times New Roman , 12 , 700 , 204 , Italic ,UNDERLINE",
         {QStringLiteral("Times New Roman"), 12, 700, 204, true, true, false}},
        {"Arial,10,0,0,strikeout", {QStringLiteral("Arial"), 10, 400, 0, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FontValue f = parseFontValue(u"font", QString::fromUtf8(c.text));
        EXPECT_EQ(f, c.expected);
        EXPECT_EQ(parseFontValue(u"font", formatFontValue(f)), f);
    }
    EXPECT_EQ(formatFontValue(parseFontValue(u"font", u"MS Sans Serif,8.25,400,204")),
              QStringLiteral("MS Sans Serif,8.25,400,204"));
}

TEST(FontValue, MalformedTextIsAnErrorNamingKeyAndValue) {
    const char* cases[] = {
        "",
        "Arial",
        "Arial,8,400",
        ",8,400,204",
        "Arial,big,400,204",
        "Arial,0,400,204",
        "Arial,-3,400,204",
        "Arial,nan,400,204",
        "Arial,8,1001,204",
        "Arial,8,bold,204",
        "Arial,8,400,256",
        "Arial,8,400,204,bold",
        "Arial,8,400,204,",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        try {
            parseFontValue(u"font", QString::fromUtf8(text));
            ADD_FAILURE() << "accepted";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.code(), platform::Error::Code::TypeMismatch);
            EXPECT_TRUE(e.message().startsWith(u"font:")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(u'"' + QString::fromUtf8(text) + u'"'))
                << e.message().toStdString();
        }
    }
}

// ---- Button

TEST(AxButton, StoredSettingsBecomeProperties) {
    Button b(QStringLiteral("axButtonControl.axButton"), closeTwips,
             buttonBag(QStringLiteral("Закрыть"), 0x00404040));
    struct Expected {
        const char16_t* name;
        Variant value;
    };
    const Expected expected[] = {
        {u"Caption", Variant(QStringLiteral("Закрыть"))},
        {u"BackColor", Variant::color(0)},
        {u"ForeColor", Variant::color(0x0000FF00)},
        {u"Font", Variant(QStringLiteral("Times New Roman,12,400,204"))},
        {u"MaskColor", Variant::color(0x8000000F)},
        {u"ColorDarkShadow", Variant::color(0x00FFFFFF)},
        {u"ColorLightShadow", Variant::color(0x00C0C0C0)},
        {u"ColorHighlight", Variant::color(0x00404040)},
        {u"Enabled", Variant(true)},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(b.control->getByName(e.name), e.value)
            << QString::fromUtf16(e.name).toStdString();

    PropertyBag saved;
    b.control->writeProperties(saved);
    EXPECT_FALSE(saved.contains(u"Enabled")) << "a default is stored";
    Button copy(QStringLiteral("axButtonControl.axButton"), closeTwips, saved);
    for (const auto& m : axButtonClassInfo().members)
        EXPECT_EQ(copy.control->get(m.id), b.control->get(m.id)) << m.name.toStdString();

    b.control->setByName(u"caption", Variant(">>"));
    EXPECT_EQ(b.site.changed, QStringList{QStringLiteral("Caption")});
}

TEST(AxButton, DrawsCaptionInItsColoursOnItsFace) {
    struct Case {
        const char* what;
        Color back;
        Color fore;
        QRgb face;
        QRgb text;
    };
    const Case cases[] = {
        {"green on black", 0, 0x0000FF00, qRgb(0, 0, 0), qRgb(0, 255, 0)},
        {"red on dark blue", 0x00400000, 0x000000FF, qRgb(0, 0, 0x40), qRgb(255, 0, 0)},
        {"face of the mask colour is the window's", 0x8000000F, 0x0000FF00, qRgb(0, 0, 0x80),
         qRgb(0, 255, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Button b(QStringLiteral("axButtonControl.axButton"), closeTwips,
                 buttonBag(QStringLiteral("Закрыть"), 0x00404040, c.back, c.fore),
                 QColor(0, 0, 0x80));
        const QImage image = b.shot();
        snapshot(image, QStringLiteral("button-%1").arg(&c - cases));
        const QRect face = b.place().adjusted(3, 3, -3, -3);
        EXPECT_EQ(image.pixel(face.left() + 1, face.center().y()), c.face);
        EXPECT_EQ(image.pixel(face.center().x(), face.top() + 1), c.face);
        const Lit caption = litPixels(image, face, c.face);
        ASSERT_GT(caption.count, 30);
        // Centred, and of the caption's size in the button's font.
        const QFontMetrics fm(b.control->font());
        EXPECT_NEAR(caption.box.center().x(), face.center().x(), 3);
        EXPECT_NEAR(caption.box.width(), fm.boundingRect(QStringLiteral("Закрыть")).width(), 3);
        int full = 0;
        for (int y = caption.box.top(); y <= caption.box.bottom(); ++y)
            for (int x = caption.box.left(); x <= caption.box.right(); ++x)
                full += image.pixel(x, y) == c.text;
        EXPECT_GT(full, 10) << "caption not in its colour";
    }
}

TEST(AxButton, BevelTakesItsColoursAndFlipsWhenPressed) {
    // A red dark shadow makes the bottom and right edges reddish; pressed, they go to the top
    // and left, and the caption moves one pixel down and right.
    Button b(QStringLiteral("axButtonControl.axButton"), closeTwips,
             buttonBag(QStringLiteral("Закрыть"), 0, 0, 0x0000FF00, 0x000000FF));
    const QRect r = b.place();
    auto reddish = [](QRgb px) { return qRed(px) > 40 && qGreen(px) < 10 && qBlue(px) < 10; };
    auto greyish = [](QRgb px) {
        return qRed(px) > 40 && qRed(px) == qGreen(px) && qGreen(px) == qBlue(px);
    };

    const QImage up = b.shot();
    snapshot(up, QStringLiteral("button-up"));
    EXPECT_TRUE(reddish(up.pixel(r.right(), r.center().y())));
    EXPECT_TRUE(reddish(up.pixel(r.center().x(), r.bottom())));
    EXPECT_TRUE(greyish(up.pixel(r.left(), r.center().y()))) << "light shadow";
    EXPECT_TRUE(greyish(up.pixel(r.center().x(), r.top())));
    const QRect face = r.adjusted(3, 3, -3, -3);
    const Lit captionUp = litPixels(up, face, qRgb(0, 0, 0));

    QTest::mousePress(b.control, Qt::LeftButton, {}, b.control->rect().center());
    EXPECT_TRUE(b.control->pressed());
    const QImage down = b.shot();
    snapshot(down, QStringLiteral("button-down"));
    EXPECT_TRUE(reddish(down.pixel(r.left(), r.center().y())));
    EXPECT_TRUE(reddish(down.pixel(r.center().x(), r.top())));
    EXPECT_TRUE(greyish(down.pixel(r.right(), r.center().y())));
    // The face glows faintly in the caption's colour.
    const QRgb glow = down.pixel(face.topLeft());
    EXPECT_EQ(up.pixel(face.topLeft()), qRgb(0, 0, 0));
    EXPECT_TRUE(qGreen(glow) > 10 && qGreen(glow) < 60 && qRed(glow) == 0 && qBlue(glow) == 0)
        << std::hex << glow;
    const Lit captionDown = litPixels(down, face, glow);
    EXPECT_EQ(captionDown.box, captionUp.box.translated(1, 1));
    EXPECT_NEAR(captionDown.count, captionUp.count, captionUp.count / 10);

    // Quiet: the rim stays well below the full strength of its colours.
    EXPECT_LT(qRed(up.pixel(r.right(), r.center().y())), 160);
    EXPECT_LT(qRed(up.pixel(r.left(), r.center().y())), 160);
}

TEST(AxButton, ClickOncePerClickAndNeverWhenItShouldNot) {
    using Steps = std::function<void(AxButton*)>;
    const QPoint inside(20, 10);
    const QPoint outsidePoint(-15, 10);
    struct Case {
        const char* what;
        Steps steps;
        long clicks;
    };
    const Case cases[] = {
        {"press and release inside",
         [&](AxButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, inside); }, 1},
        {"three clicks",
         [&](AxButton* b) {
             for (int i = 0; i < 3; ++i)
                 QTest::mouseClick(b, Qt::LeftButton, {}, inside);
         },
         3},
        {"press inside, release outside",
         [&](AxButton* b) {
             QTest::mousePress(b, Qt::LeftButton, {}, inside);
             QTest::mouseMove(b, outsidePoint);
             QTest::mouseRelease(b, Qt::LeftButton, {}, outsidePoint);
         },
         0},
        {"press inside, out and back in, release inside",
         [&](AxButton* b) {
             QTest::mousePress(b, Qt::LeftButton, {}, inside);
             QTest::mouseMove(b, outsidePoint);
             QTest::mouseMove(b, inside);
             QTest::mouseRelease(b, Qt::LeftButton, {}, inside);
         },
         1},
        {"release without a press",
         [&](AxButton* b) { QTest::mouseRelease(b, Qt::LeftButton, {}, inside); }, 0},
        {"right button", [&](AxButton* b) { QTest::mouseClick(b, Qt::RightButton, {}, inside); },
         0},
        {"hidden",
         [&](AxButton* b) {
             b->hide();
             QTest::mouseClick(b, Qt::LeftButton, {}, inside);
             QTest::keyClick(b, Qt::Key_Return);
         },
         0},
        {"hidden between press and release",
         [&](AxButton* b) {
             QTest::mousePress(b, Qt::LeftButton, {}, inside);
             b->hide();
             b->show();
             QTest::mouseRelease(b, Qt::LeftButton, {}, inside);
         },
         0},
        {"shown again",
         [&](AxButton* b) {
             b->hide();
             b->show();
             QTest::mouseClick(b, Qt::LeftButton, {}, inside);
         },
         1},
        {"disabled",
         [&](AxButton* b) {
             b->setByName(u"Enabled", Variant(false));
             QTest::mouseClick(b, Qt::LeftButton, {}, inside);
             QTest::keyClick(b, Qt::Key_Space);
         },
         0},
        {"Space", [&](AxButton* b) { QTest::keyClick(b, Qt::Key_Space); }, 1},
        {"Space held shows pressed, clicks on release",
         [&](AxButton* b) {
             QTest::keyPress(b, Qt::Key_Space);
             if (!b->pressed())
                 ADD_FAILURE() << "not drawn pressed";
             if (!b->site() || dynamic_cast<RecordingSite*>(b->site())->clicks() != 0)
                 ADD_FAILURE() << "clicked before release";
             QTest::keyRelease(b, Qt::Key_Space);
         },
         1},
        {"Enter and Return",
         [&](AxButton* b) {
             QTest::keyClick(b, Qt::Key_Return);
             QTest::keyClick(b, Qt::Key_Enter);
         },
         2},
        {"other keys", [&](AxButton* b) { QTest::keyClick(b, Qt::Key_A); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Button b(QStringLiteral("axButtonControl.axButton"), closeTwips,
                 buttonBag(QStringLiteral("Закрыть"), 0x00404040));
        b.control->setFocus();
        c.steps(b.control);
        EXPECT_EQ(b.site.clicks(), c.clicks);
        EXPECT_EQ(b.site.events.size(), static_cast<std::size_t>(c.clicks)) << "other events";
        EXPECT_FALSE(b.control->pressed()) << "left drawn pressed";
    }
}

} // namespace
