// Punct: its four marks, the five accepted texts and the refusal of every other one, colours,
// persistence, Show, Resize, mouse events from the marks and the surface, its type information
// and About.
#include "sevlit/punct.h"

#include "platform/component/error.h"
#include "platform/forms/color.h"
#include "platform/hosting/propertypage.h"
#include "sevlit/frame.h"
#include "sevlit/identity.h"
#include "support/fixtures.h"
#include "support/input.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

using platform::Color;
using platform::Error;
using platform::PropertyBag;
using platform::Variant;
using sevlit::Punct;
using namespace testsupport;

namespace {

// Both texts are spelled out here rather than read from the control, so a change of even one
// character in what the user sees fails every test that calls expectRefusal.
const QString refusalPrompt = QStringLiteral(
    "Разрешается только введение 'тире, двоеточие, точка с запятой, точка, запятая'");
const QString refusalTitle = QStringLiteral("Недопустимое значение!");

// The marks that show, in the order TT DM TB ZB, '1' for visible.
QString shape(const Punct& p) {
    // Walks the Mark values from 0 up, so the position in the string is the mark's index: the
    // semicolon, which lights TT, TB and ZB but not DM, gives "1011".
    QString s;
    for (int i = 0; i < Punct::MarkCount; ++i)
        s += p.markVisible(static_cast<Punct::Mark>(i)) ? u'1' : u'0';
    return s;
}

// At the middle of each mark: the mark's colour where it shows, the surface's where it is hidden.
void expectPainted(Punct& p, QRgb mark, QRgb surface) {
    // Grabbing renders the widget into an image without putting it on screen, so what is tested is
    // the painting itself and not only the visibility flags.
    const QImage image = p.grab().toImage();
    for (int i = 0; i < Punct::MarkCount; ++i) {
        // An element's place is in twips and pixelRect turns it into pixels. At 5 twips a pixel ZB
        // (105, 300, 30 x 60) covers pixels 21 to 26 by 60 to 71, so its middle is pixel (23, 65),
        // well away from any edge.
        const QPoint mid = p.pixelRect(p.element(i).place).center();
        const QRgb want = p.markVisible(static_cast<Punct::Mark>(i)) ? mark : surface;
        // Both sides go through QColor, which drops the alpha byte, so only red, green and blue
        // are compared.
        EXPECT_EQ(QColor(image.pixel(mid)).rgb(), QColor(want).rgb())
            << "mark " << QString(p.element(i).name).toStdString();
    }
}

// Requires exactly one message since the recorder was last cleared, so a test that provokes
// several refusals must clear messages.requests between them.
void expectRefusal(const MessageRecorder& messages) {
    // A failed ASSERT leaves this helper only, not the test that called it; it is here to keep
    // requests[0] from being read when nothing was recorded.
    ASSERT_EQ(messages.requests.size(), 1u);
    const platform::MessageBoxRequest& r = messages.requests[0];
    EXPECT_EQ(r.prompt, refusalPrompt);
    EXPECT_EQ(r.title, refusalTitle);
    EXPECT_EQ(r.icon, platform::MessageIcon::Warning);
    EXPECT_EQ(r.appTitle, QStringLiteral("Индикатор"));
}

// Members are built in the order they are declared, so the fixed resolution and the message
// recorder are in place before Punct is constructed, and both outlive it. Keep them above punct.
class PunctTest : public ::testing::Test {
protected:
    // 288 dpi: 5 twips a pixel, so that every edge of every mark falls on a pixel edge.
    FixedDpi dpi{288};
    MessageRecorder messages;
    Punct punct;
    RecordingSite site;
    void SetUp() override {
        // The site is attached before the properties are initialised, yet initialising must notify
        // nothing: the dispatch test compares site.changes with its own three writes without
        // clearing the list first.
        punct.setSite(&site);
        punct.initProperties();
    }
};

TEST_F(PunctTest, MarksAreTheTableOfRectanglesInTwips) {
    struct Row {
        const char* name;
        int left, top, width, height;
    };
    // TB ends at 240 + 60 = 300, exactly where ZB begins, and both end at 135 on the right, so
    // together they form the point with its tail. The mouse test relies on this shared edge.
    const Row rows[] = {{"TT", 75, 60, 60, 60},
                        {"DM", 15, 165, 180, 60},
                        {"TB", 75, 240, 60, 60},
                        {"ZB", 105, 300, 30, 60}};
    // Fatal, because the loop below indexes four elements.
    ASSERT_EQ(punct.elementCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const auto& e = punct.element(i);
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(e.name, QLatin1String(rows[i].name));
        EXPECT_EQ(e.place.left, rows[i].left);
        EXPECT_EQ(e.place.top, rows[i].top);
        EXPECT_EQ(e.place.width, rows[i].width);
        EXPECT_EQ(e.place.height, rows[i].height);
        EXPECT_TRUE(e.raisesEvents);
    }
    // A new instance: all four marks in blue on the button face, 210 x 390 twips.
    EXPECT_EQ(shape(punct), QStringLiteral("1111"));
    // 210 / 5 = 42 and 390 / 5 = 78 pixels.
    EXPECT_EQ(punct.size(), QSize(42, 78));
    // The text is already the dash although all four marks show: the marks follow the text only
    // after a write to Entries or a Show.
    EXPECT_EQ(punct.entries(), QStringLiteral("-"));
    // The application palette is shared by every test in the process, so it is kept and put back.
    // The checks in between are non-fatal, which guarantees that the restoring line is reached.
    const QPalette before = QApplication::palette();
    QPalette pal = before;
    // An unusual button colour proves that the surface is looked up in the palette when painted
    // and is not a fixed grey.
    pal.setColor(QPalette::Button, QColor(0x12, 0x34, 0x56));
    QApplication::setPalette(pal);
    // Colour values hold blue in the high byte and red in the low one, so the default 0x00C00000
    // is painted as qRgb(0, 0, 0xC0).
    expectPainted(punct, qRgb(0, 0, 0xC0), qRgb(0x12, 0x34, 0x56));
    QApplication::setPalette(before);
}

TEST_F(PunctTest, EveryMarkShowsItsShape) {
    struct Case {
        const char* text;
        const char* shape; // TT DM TB ZB
    };
    const Case cases[] = {
        {"-", "0100"}, {":", "1010"}, {";", "1011"}, {".", "0010"}, {",", "0011"},
    };
    // 0x000000FF is red in this byte order, hence the qRgb(0xFF, 0, 0) expected further down.
    punct.setPunctColor(0x000000FF);
    punct.setBackColor(0x00FFFFFF);
    // Every mark after every other one, so that no shape depends on the one before.
    for (const Case& before : cases)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(before.text) + " then " + c.text);
            punct.setEntries(QString::fromLatin1(before.text));
            // Drops the notification of the preparing write, so that the list checked below holds
            // only what the second write caused.
            site.clear();
            punct.setEntries(QString::fromLatin1(c.text));
            EXPECT_EQ(shape(punct), QLatin1String(c.shape));
            EXPECT_EQ(punct.entries(), QLatin1String(c.text));
            // The 25 pairs include each text followed by itself, so this also requires that
            // writing the text already held still notifies the host, once.
            EXPECT_EQ(site.changes, QStringList{QStringLiteral("Entries")});
        }
    EXPECT_TRUE(messages.requests.empty());
    // Painting is checked in a pass of its own, five grabs instead of one for each of the 25
    // pairs.
    for (const Case& c : cases) {
        punct.setEntries(QString::fromLatin1(c.text));
        expectPainted(punct, qRgb(0xFF, 0, 0), qRgb(0xFF, 0xFF, 0xFF));
    }
}

TEST_F(PunctTest, OtherTextsAreRefusedOnceAndTheDashFollows) {
    // The blanks show that the text is not trimmed, "--" and ":;" that one accepted character is
    // not enough, and the last three that look-alike characters do not count. Those three are
    // UTF-8 here, which is why the loop decodes with fromUtf8.
    const char* refused[] = {"",
                             " -",
                             "--",
                             "a",
                             "- ",
                             "x",
                             ":;",
                             "0",
                             "\u2212" /* minus sign */,
                             "\u2014" /* em dash */,
                             "\u00B7" /* middle dot */};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        // Starts from the semicolon each time. Otherwise the dash left by the previous refusal
        // would satisfy the checks below even if this one changed nothing.
        punct.setEntries(QStringLiteral(";"));
        messages.requests.clear();
        site.clear();
        punct.setEntries(QString::fromUtf8(text));
        expectRefusal(messages);
        EXPECT_EQ(punct.entries(), QStringLiteral("-"));
        EXPECT_EQ(shape(punct), QStringLiteral("0100"));
        EXPECT_EQ(site.changes, QStringList{QStringLiteral("Entries")})
            << "only the dash that follows is notified";
    }
}

TEST_F(PunctTest, TheDashIsWrittenOnlyOnceTheMessageIsClosed) {
    punct.setEntries(QStringLiteral(";"));
    site.clear();
    QString entriesDuring;
    QString shapeDuring;
    QStringList changesDuring;
    // Runs while the message is up and takes copies of the state, since by the time the setter
    // returns the dash has replaced it. The lambda holds references to locals of this test, so no
    // later code may trigger it once the test has ended.
    messages.whileShown = [&](const platform::MessageBoxRequest&) {
        entriesDuring = punct.entries();
        shapeDuring = shape(punct);
        changesDuring = site.changes;
    };
    // Goes through dispatch by name, in lower case, so the refusal is shown to work there just as
    // in the direct setter.
    punct.setByName(u"entries", Variant("?"));
    expectRefusal(messages);
    // The order kept is: show the message with the old text and marks untouched, then write the
    // dash, then notify. A host that looks at the control while the message is open sees the
    // semicolon and no change.
    EXPECT_EQ(entriesDuring, QStringLiteral(";"));
    EXPECT_EQ(shapeDuring, QStringLiteral("1011"));
    EXPECT_TRUE(changesDuring.isEmpty());
    EXPECT_EQ(punct.getByName(u"Entries"), Variant("-"));
    EXPECT_EQ(shape(punct), QStringLiteral("0100"));
}

TEST_F(PunctTest, ColourGoesToHiddenMarksToo) {
    punct.setEntries(QStringLiteral("-"));
    site.clear();
    // Only DM shows at this moment. The comma written next shows TB and ZB, which must already
    // carry the green.
    punct.setPunctColor(0x0000FF00);
    EXPECT_EQ(site.changes, QStringList{QStringLiteral("PunctColor")});
    punct.setEntries(QStringLiteral(","));
    for (int i = 0; i < Punct::MarkCount; ++i)
        EXPECT_EQ(punct.element(i).color, 0x0000FF00u)
            << QString(punct.element(i).name).toStdString();
    site.clear();
    punct.setBackColor(0);
    EXPECT_EQ(site.changes, QStringList{QStringLiteral("BackColor")});
    // The first value is the one stored, the second the one painted with. They agree for a plain
    // colour such as black; a system colour is stored unresolved.
    EXPECT_EQ(punct.backColorValue(), 0u);
    EXPECT_EQ(punct.surfaceColor(), 0u);
    expectPainted(punct, qRgb(0, 0xFF, 0), qRgb(0, 0, 0));
}

TEST_F(PunctTest, ResizeAlwaysComesBackTo210By390Twips) {
    for (QSize asked : {QSize(100, 100), QSize(1, 1), QSize(42, 78), QSize(300, 5)}) {
        punct.resize(asked);
        // Qt holds back the resize event of a widget that is not visible, so the handler is called
        // directly and the check does not depend on event delivery.
        punct.onResize();
        EXPECT_EQ(punct.size(), QSize(42, 78)) << asked.width() << "x" << asked.height();
    }
    // In twips, unlike size(): 42 x 5 = 210 and 78 x 5 = 390.
    EXPECT_EQ(punct.figureSize(), QSize(210, 390));
}

TEST_F(PunctTest, PersistenceKeysOrderAndDefaults) {
    // A new instance saves nothing; an empty bag and a bag that kept the defaults load alike,
    // and show the dash in blue on the button face.
    PropertyBag saved;
    // A property equal to its default is left out of the bag, so the defaults used for saving and
    // for loading must stay the same, or old documents would change their look.
    punct.writeProperties(saved);
    EXPECT_TRUE(saved.isEmpty()) << saved.toText().toStdString();
    PropertyBag kept;
    // The bag holds colours as signed 32-bit numbers, so this one is negative there; reading must
    // bring back the same 32 bits as a colour.
    kept.set(QStringLiteral("BackColor"), Variant(std::int32_t(0x8000000F)));
    kept.set(QStringLiteral("PunctColor"), Variant(std::int32_t(0x00C00000)));
    kept.set(QStringLiteral("Entries"), Variant("-"));
    const QPalette before = QApplication::palette();
    QPalette pal = before;
    pal.setColor(QPalette::Button, QColor(0x22, 0x44, 0x66));
    QApplication::setPalette(pal);
    for (const PropertyBag* bag : {&saved, &kept}) {
        Punct loaded;
        // Values unlike the defaults are set first, so the defaults seen after loading must come
        // from readProperties and not from the constructor. A key that is absent resets its
        // property.
        loaded.setBackColor(1);
        loaded.setPunctColor(2);
        loaded.setEntries(QStringLiteral(";"));
        loaded.readProperties(*bag);
        EXPECT_EQ(loaded.get(Punct::IdBackColor), Variant::color(0x8000000F));
        EXPECT_EQ(loaded.get(Punct::IdPunctColor), Variant::color(0x00C00000));
        EXPECT_EQ(loaded.get(Punct::IdEntries), Variant("-"));
        // Loading stores the text but leaves the marks as they were, here those of the semicolon;
        // Show brings them to the dash.
        loaded.onShow();
        EXPECT_EQ(shape(loaded), QStringLiteral("0100"));
        expectPainted(loaded, qRgb(0, 0, 0xC0), qRgb(0x22, 0x44, 0x66));
    }
    QApplication::setPalette(before);
    EXPECT_TRUE(messages.requests.empty());

    punct.setBackColor(0x00112233);
    punct.setPunctColor(0x00445566);
    punct.setEntries(QStringLiteral(";"));
    PropertyBag bag;
    punct.writeProperties(bag);
    // The order is part of the check, since keys() is compared as a list.
    EXPECT_EQ(bag.keys(), (QStringList{QStringLiteral("BackColor"), QStringLiteral("PunctColor"),
                                       QStringLiteral("Entries")}));
    EXPECT_EQ(bag.value(u"BackColor"), Variant(std::int32_t(0x00112233)));
    EXPECT_EQ(bag.value(u"PunctColor"), Variant(std::int32_t(0x00445566)));
    EXPECT_EQ(bag.value(u"Entries"), Variant(";"));

    // Keys in any letter case, from the bag's text form. The surface takes its colour at once;
    // the marks wait for Show.
    const PropertyBag text = PropertyBag::fromText(
        QStringLiteral("backcolor = 0x00FF0000\nPUNCTCOLOR = 255\nentries = \":\"\n"));
    // No initProperties here: a control restored from a bag gets its values from readProperties
    // alone.
    Punct loaded;
    RecordingSite loadedSite;
    loaded.setSite(&loadedSite);
    loaded.readProperties(text);
    EXPECT_EQ(loaded.surfaceColor(), 0x00FF0000u);
    EXPECT_EQ(loaded.punctColorValue(), 255u);
    EXPECT_EQ(loaded.entries(), QStringLiteral(":"));
    // The text is already the colon, but the marks keep the look of a new instance and the default
    // colour until onShow.
    EXPECT_EQ(shape(loaded), QStringLiteral("1111"));
    EXPECT_EQ(loaded.element(Punct::TT).color, Punct::DefaultPunctColor);
    // Loading is silent. The notifications come from Show, which writes PunctColor and then
    // Entries again, but not BackColor, which took effect on loading.
    EXPECT_TRUE(loadedSite.changes.isEmpty());
    loaded.onShow();
    EXPECT_EQ(loadedSite.changes,
              (QStringList{QStringLiteral("PunctColor"), QStringLiteral("Entries")}));
    EXPECT_EQ(shape(loaded), QStringLiteral("1010"));
    // 255 is red and 0x00FF0000 is blue, again because red is the low byte.
    expectPainted(loaded, qRgb(0xFF, 0, 0), qRgb(0, 0, 0xFF));
}

TEST_F(PunctTest, AStoredTextThatIsNoMarkIsRefusedAtShowAndSavedAsTheDash) {
    PropertyBag bag;
    bag.set(QStringLiteral("Entries"), Variant("x"));
    Punct loaded;
    RecordingSite loadedSite;
    loaded.setSite(&loadedSite);
    loaded.readProperties(bag);
    EXPECT_TRUE(messages.requests.empty()) << "loading checks nothing";
    EXPECT_EQ(loaded.entries(), QStringLiteral("x"));
    // Show writes the stored text through the same check as any other write, so this is where the
    // message appears and the dash takes over.
    loaded.onShow();
    expectRefusal(messages);
    EXPECT_EQ(loaded.entries(), QStringLiteral("-"));
    EXPECT_EQ(shape(loaded), QStringLiteral("0100"));
    // Entries occurs once, for the dash; the refused text itself is not notified.
    EXPECT_EQ(loadedSite.changes,
              (QStringList{QStringLiteral("PunctColor"), QStringLiteral("Entries")}));

    PropertyBag again;
    loaded.writeProperties(again);
    EXPECT_FALSE(again.contains(u"Entries")) << "saved as the dash, the default";
    Punct reloaded;
    reloaded.readProperties(again);
    reloaded.onShow();
    // The recorder has not been cleared since the first refusal, so a count still at 1 means that
    // the second load and Show added nothing.
    EXPECT_EQ(messages.requests.size(), 1u) << "no second message";
    EXPECT_EQ(shape(reloaded), QStringLiteral("0100"));

    // A number in the bag is text to Entries, and no mark.
    messages.requests.clear();
    PropertyBag number;
    number.set(QStringLiteral("entries"), Variant(std::int32_t(5)));
    Punct numbered;
    numbered.readProperties(number);
    // The conversion to text happens on loading, the refusal only at Show.
    EXPECT_EQ(numbered.entries(), QStringLiteral("5"));
    numbered.onShow();
    expectRefusal(messages);
    EXPECT_EQ(numbered.entries(), QStringLiteral("-"));
}

TEST_F(PunctTest, BagValuesThatDoNotConvertReachTheHost) {
    struct Case {
        const char* key;
        Variant value;
        Error::Code code;
    };
    // 1e10 is a number but needs more than 32 bits, hence Overflow. The empty string is no number
    // at all and must not be taken as zero.
    const Case cases[] = {{"PunctColor", Variant("purple"), Error::Code::TypeMismatch},
                          {"BackColor", Variant(1e10), Error::Code::Overflow},
                          {"BackColor", Variant(""), Error::Code::TypeMismatch}};
    for (const Case& c : cases) {
        PropertyBag bag;
        bag.set(QString::fromLatin1(c.key), c.value);
        Punct loaded;
        try {
            // The error has to leave readProperties itself, without waiting for Show. Colours
            // differ here from Entries, where loading accepts whatever can become text.
            loaded.readProperties(bag);
            ADD_FAILURE() << c.key << ": no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), c.code) << e.message().toStdString();
        }
    }
}

TEST_F(PunctTest, DispatchByIdAndByNameAndQtProperties) {
    punct.set(Punct::IdEntries, Variant(":"));
    EXPECT_EQ(shape(punct), QStringLiteral("1010"));
    // 65280 is 0x0000FF00: a plain integer is accepted and reads back as a colour.
    punct.setByName(u"PUNCTCOLOR", Variant(std::int32_t(65280)));
    EXPECT_EQ(punct.get(Punct::IdPunctColor), Variant::color(0x0000FF00));
    // Text is converted too, with blanks around it and in hexadecimal.
    punct.set(Punct::IdBackColor, Variant(" 0x8000000F "));
    EXPECT_EQ(punct.getByName(u"backcolor"), Variant::color(0x8000000F));
    // The names come in the spelling of the member table, whatever letter case the caller used.
    EXPECT_EQ(site.changes, (QStringList{QStringLiteral("Entries"), QStringLiteral("PunctColor"),
                                         QStringLiteral("BackColor")}));
    // A number written to Entries becomes its text, which is no mark.
    punct.set(Punct::IdEntries, Variant(std::int32_t(1)));
    expectRefusal(messages);
    EXPECT_EQ(punct.get(Punct::IdEntries), Variant("-"));
    // A read gives a copy: changing it changes nothing.
    QString copy = punct.get(Punct::IdEntries).toString();
    copy[0] = u';';
    EXPECT_EQ(punct.entries(), QStringLiteral("-"));

    // The refusal of the number above is still recorded, and expectRefusal below wants exactly
    // one.
    messages.requests.clear();
    // Through the QObject base, setProperty and property take the route of the Qt meta-object, as
    // a form loaded at run time would.
    QObject& object = punct;
    EXPECT_TRUE(object.setProperty("Entries", QStringLiteral(",")));
    EXPECT_TRUE(object.setProperty("PunctColor", 0x000000FFu));
    EXPECT_TRUE(object.setProperty("BackColor", 0x00FFFFFFu));
    EXPECT_EQ(shape(punct), QStringLiteral("0011"));
    EXPECT_EQ(object.property("Entries").toString(), QStringLiteral(","));
    // The Qt side hands out a QColor, so it is turned back into a colour value before comparing.
    EXPECT_EQ(platform::fromQColor(object.property("PunctColor").value<QColor>()), 0x000000FFu);
    EXPECT_EQ(platform::fromQColor(object.property("BackColor").value<QColor>()), 0x00FFFFFFu);
    object.setProperty("Entries", QStringLiteral("!"));
    expectRefusal(messages);
    EXPECT_EQ(object.property("Entries").toString(), QStringLiteral("-"));
}

// ---- Mouse input

TEST_F(PunctTest, MouseCoordinatesAreMeasuredFromTheMarkUnderTheMouse) {
    struct Case {
        const char* what;
        const char* shown;
        QPoint pixel; // 5 twips a pixel
        float x, y;   // expected, twips from the element's corner
    };
    // Each expected pair is pixel x 5 minus the corner of the visible mark under it, or minus
    // nothing on the surface. Pixel (17, 14) is (85, 70) twips: with TT at (75, 60) showing that
    // gives (10, 10), with TT hidden it stays (85, 70). Pixels (26, 59) and (21, 60) lie on either
    // side of the edge between TB and ZB.
    const Case cases[] = {
        {"10 twips into TT", ":", {17, 14}, 10, 10},
        {"TT hidden: the surface", "-", {17, 14}, 85, 70},
        {"DM", "-", {10, 35}, 35, 10},
        {"DM hidden: the surface", ":", {10, 35}, 50, 175},
        {"TB of the point", ".", {20, 50}, 25, 10},
        {"ZB of the comma", ",", {22, 65}, 5, 25},
        {"ZB hidden: the surface", ".", {22, 65}, 110, 325},
        {"TB's last twips", ";", {26, 59}, 55, 55},
        {"ZB's first twips under TB", ";", {21, 60}, 0, 0},
        {"the corner", ";", {0, 0}, 0, 0},
        {"the far corner", ";", {41, 77}, 205, 385},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        punct.setEntries(QString::fromLatin1(c.shown));
        site.clear();
        sendMouse(&punct, QEvent::MouseButtonPress, c.pixel, Qt::LeftButton, Qt::LeftButton);
        // Qt reports the buttons still down after a release, so the last argument is NoButton.
        sendMouse(&punct, QEvent::MouseButtonRelease, c.pixel, Qt::LeftButton, Qt::NoButton);
        sendMouse(&punct, QEvent::MouseMove, c.pixel, Qt::NoButton, Qt::NoButton);
        // MouseDown, MouseUp, Click, MouseMove: Click follows the release. Fatal, because the loop
        // below indexes the recorded events.
        ASSERT_EQ(site.eventIds(), (std::vector<std::int32_t>{3, 5, 1, 4}));
        // Index 2 is Click, which carries no arguments, so it is skipped.
        for (int e : {0, 1, 3}) {
            const auto& args = site.events[e].args;
            ASSERT_EQ(args.size(), 4u);
            EXPECT_EQ(args[0], Variant(std::int16_t(e == 3 ? 0 : 1))) << "Button";
            EXPECT_EQ(args[2], Variant(c.x));
            EXPECT_EQ(args[3], Variant(c.y));
        }
    }
    // A double click on a mark: DblClick, then the release without a second Click.
    site.clear();
    // The last case left the semicolon, so TT shows at this pixel. QTest sends a widget the
    // double-click event alone, and the release has to be sent separately.
    QTest::mouseDClick(&punct, Qt::LeftButton, {}, QPoint(17, 14));
    QTest::mouseRelease(&punct, Qt::LeftButton, {}, QPoint(17, 14));
    EXPECT_EQ(site.eventIds(), (std::vector<std::int32_t>{2, 5}));
}

// ---- Type information and About

TEST(PunctClass, TypeInformation) {
    const platform::ClassInfo& c = Punct::info();
    EXPECT_EQ(c.name, QStringLiteral("Punct"));
    EXPECT_EQ(c.progId, QStringLiteral("Sevlit.Punct"));
    EXPECT_EQ(c.kind, platform::ClassKind::Control);
    EXPECT_EQ(c.clsid, platform::Guid::fromString(sevlit::ids::PunctClass));
    EXPECT_EQ(c.interfaceName, QStringLiteral("_Punct"));
    EXPECT_EQ(c.iid, platform::Guid::fromString(sevlit::ids::PunctInterface));
    EXPECT_TRUE(c.dual && c.hidden && c.nonExtensible);
    EXPECT_EQ(c.eventInterfaceName, QStringLiteral("__Punct"));
    EXPECT_EQ(c.eventIid, platform::Guid::fromString(sevlit::ids::PunctEvents));
    // Its own page, then the platform's standard colour page.
    EXPECT_EQ(c.propertyPages,
              (std::vector<platform::Guid>{platform::Guid::fromString(sevlit::ids::PunctPageClass),
                                           platform::standardColorPageId()}));
    EXPECT_EQ(c.toolboxResource, 30000);
    EXPECT_EQ(c.miscStatus, 0x00020191u);

    struct Row {
        const char* name;
        platform::MemberKind kind;
        platform::VarType type;
        std::int32_t id;
        const char* help;
    };
    using platform::MemberKind;
    using platform::VarType;
    // The rows stand in the order of the member table, which the loop compares index by index; the
    // ids of the three properties run the other way. -552 is the standard COM dispatch id of an
    // About box.
    const Row rows[] = {
        {"BackColor", MemberKind::Property, VarType::Color, 0x68030002, "Фоновый цвет"},
        {"PunctColor", MemberKind::Property, VarType::Color, 0x68030001, "Цвет индикатора"},
        {"Entries", MemberKind::Property, VarType::String, 0x68030000, "Значение индикатора"},
        {"About", MemberKind::Method, VarType::Empty, -552, ""},
    };
    ASSERT_EQ(c.members.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(c.members[i].name, QString::fromUtf8(rows[i].name));
        EXPECT_EQ(c.members[i].kind, rows[i].kind);
        EXPECT_EQ(c.members[i].type, rows[i].type);
        EXPECT_EQ(c.members[i].id, rows[i].id);
        EXPECT_EQ(c.members[i].help, QString::fromUtf8(rows[i].help));
        // None of these members has an enumeration type, so no type name is given.
        EXPECT_TRUE(c.members[i].typeName.isEmpty());
    }

    const char* names[] = {"Click", "DblClick", "MouseDown", "MouseMove", "MouseUp"};
    ASSERT_EQ(c.events.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(c.events[i].name, QLatin1String(names[i]));
        // Ids run from 1 in the order of the names, Click 1 to MouseUp 5, the same numbers the
        // mouse test expects from the site.
        EXPECT_EQ(c.events[i].id, i + 1);
        EXPECT_TRUE(c.events[i].help.isEmpty()) << "the events of __Punct have no help strings";
        // Click and DblClick take no arguments; the three mouse events take four.
        EXPECT_EQ(c.events[i].args.size(), i < 2 ? 0u : 4u);
    }

    // Third in the type library, after Ind and Num.
    const auto& classes = sevlit::typeLibrary().classes;
    ASSERT_GE(classes.size(), 3u);
    // Compares addresses: the library must list the very object that Punct::info() returns, not an
    // equal copy.
    EXPECT_EQ(classes[2], &Punct::info());
}

TEST(PunctAbout, OpensTheModalBoxAndReturnsWhenItCloses) {
    Punct punct;
    ClosedModal closed;
    // Must be armed before the call, which does not return until the box is closed.
    closeNextModal(closed);
    punct.call(platform::DispIdAboutBox);
    EXPECT_TRUE(closed.seen);
    EXPECT_EQ(closed.title, QStringLiteral("Гливер"));
    EXPECT_FALSE(closed.hadParent);
    EXPECT_TRUE(closed.modal);
}

// Each mark as it looks, green on black, large enough to look at; saved as PNG files when
// SEVLIT_SNAPSHOTS names a folder. Read back pixel by pixel against the marks' places in twips.
TEST(PunctScreen, EveryMarkOnScreen) {
    // Set before the control is built. Every edge of every mark is a multiple of 15 twips, so 6
    // pixels, and still falls on a pixel edge; that is what allows the count of wrong pixels to be
    // exactly 0.
    FixedDpi dpi(576); // 2.5 twips a pixel
    const QString snapshots = qEnvironmentVariable("SEVLIT_SNAPSHOTS");
    MessageRecorder messages;
    struct Rect {
        double left, top, width, height;
    };
    // The places are repeated here as plain numbers, so the picture is checked against them and
    // not against what the control says of itself.
    const Rect marks[4] = {
        {75, 60, 60, 60}, {15, 165, 180, 60}, {75, 240, 60, 60}, {105, 300, 30, 60}};
    struct Case {
        const char* name;
        const char* text;
        const char* shape; // TT DM TB ZB
    };
    const Case cases[] = {{"dash", "-", "0100"},
                          {"colon", ":", "1010"},
                          {"semicolon", ";", "1011"},
                          {"point", ".", "0010"},
                          {"comma", ",", "0011"}};
    {
        Punct punct;
        punct.initProperties();
        punct.setBackColor(0);
        punct.setPunctColor(0x0000FF00);
        // 210 / 2.5 = 84 and 390 / 2.5 = 156.
        EXPECT_EQ(punct.size(), QSize(84, 156));
        for (const Case& c : cases) {
            punct.setEntries(QString::fromLatin1(c.text));
            const QImage image = punct.grab().toImage();
            if (!snapshots.isEmpty())
                image.save(QDir(snapshots).filePath(
                    QStringLiteral("punct-%1.png").arg(QLatin1String(c.name))));
            ASSERT_EQ(image.size(), QSize(84, 156));
            // Counts the mismatches and reports once for each text, as a check for each pixel
            // could print 84 x 156 = 13104 failures.
            int wrong = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    // The middle of the pixel in twips. Column 29 gives 73.75, left of TT's edge
                    // at 75, and column 30 gives 76.25, inside it, so no sample ever lies on an
                    // edge.
                    const double tx = (x + 0.5) * 2.5;
                    const double ty = (y + 0.5) * 2.5;
                    bool lit = false;
                    for (int m = 0; m < 4; ++m)
                        lit = lit || (c.shape[m] == '1' && tx >= marks[m].left &&
                                      tx < marks[m].left + marks[m].width && ty >= marks[m].top &&
                                      ty < marks[m].top + marks[m].height);
                    const QRgb want = lit ? qRgb(0, 0xFF, 0) : qRgb(0, 0, 0);
                    wrong += QColor(image.pixel(x, y)).rgb() != want ? 1 : 0;
                }
            EXPECT_EQ(wrong, 0) << c.name;
        }
    }
    // Checked after the block has destroyed the control, so its whole life is covered.
    EXPECT_TRUE(messages.requests.empty());
}

} // namespace
