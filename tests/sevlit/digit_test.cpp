// Ind and the control pattern it carries: segments, Number, colours, persistence, Show, Resize,
// mouse events and About.
#include "sevlit/digit.h"

#include "platform/component/error.h"
#include "platform/forms/color.h"
#include "support/fixtures.h"
#include "support/input.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

using platform::Color;
using platform::Error;
using platform::PropertyBag;
using platform::Variant;
using sevlit::Ind;
using namespace testsupport;

namespace {

// The figure as the segments show it, in the order CT CM CB LT LB RT RB, '1' for visible.
QString figure(const Ind& d) {
    // Relies on the Segment values running from 0 in the order given above. A 1, which lights the
    // two right-hand segments, reads 0000011.
    QString s;
    for (int i = 0; i < Ind::SegmentCount; ++i)
        s += d.segmentVisible(static_cast<Ind::Segment>(i)) ? u'1' : u'0';
    return s;
}

// The colour painted at the middle of each visible segment must be the segment's colour, and
// at the middle of each hidden one the surface's.
void expectPainted(Ind& d, QRgb segment, QRgb surface) {
    // grab() renders the control without its being on screen. The middle of a segment is read
    // because it is well away from the edges, where rounding from twips to pixels could matter.
    const QImage image = d.grab().toImage();
    for (int i = 0; i < Ind::SegmentCount; ++i) {
        const QPoint mid = d.pixelRect(d.element(i).place).center();
        const QRgb want = d.segmentVisible(static_cast<Ind::Segment>(i)) ? segment : surface;
        // Passing both colours through QColor drops their alpha, so only red, green and blue are
        // compared.
        EXPECT_EQ(QColor(image.pixel(mid)).rgb(), QColor(want).rgb())
            << "segment " << QString(d.element(i).name).toStdString();
    }
}

// A digit at a fixed scale of 10 twips a pixel, with a site that records its changes and events.
// The scale is declared before the control, so it is in force when the control is built.
class IndTest : public ::testing::Test {
protected:
    FixedDpi dpi;
    Ind ind;
    RecordingSite site;
    void SetUp() override {
        ind.setSite(&site);
        // Makes the control a new instance. Tests that read site.changes without clearing it first
        // rely on this step reporting nothing.
        ind.initProperties();
    }
};

TEST_F(IndTest, SegmentsAreTheTableOfRectanglesInTwips) {
    struct Row {
        const char* name;
        int left, top, width, height;
    };
    // The parts add up to the whole: 30 + 150 + 30 = 210 twips across and 30 + 150 + 30 + 150 + 30
    // = 390 down. The 30 by 30 squares at the corners and at the ends of CM belong to no segment.
    const Row rows[] = {{"CT", 30, 0, 150, 30},   {"CM", 30, 180, 150, 30},
                        {"CB", 30, 360, 150, 30}, {"LT", 0, 30, 30, 150},
                        {"LB", 0, 210, 30, 150},  {"RT", 180, 30, 30, 150},
                        {"RB", 180, 210, 30, 150}};
    ASSERT_EQ(ind.elementCount(), 7);
    for (int i = 0; i < 7; ++i) {
        const auto& e = ind.element(i);
        EXPECT_EQ(e.name, QLatin1String(rows[i].name));
        EXPECT_EQ(e.place.left, rows[i].left) << rows[i].name;
        EXPECT_EQ(e.place.top, rows[i].top) << rows[i].name;
        EXPECT_EQ(e.place.width, rows[i].width) << rows[i].name;
        EXPECT_EQ(e.place.height, rows[i].height) << rows[i].name;
    }
    // A new instance: all seven lit in blue on button face, 210 x 390 twips.
    EXPECT_EQ(figure(ind), QStringLiteral("1111111"));
    EXPECT_EQ(ind.size(), QSize(21, 39));
    // The palette is shared by the whole application, so it is kept here and put back at the end
    // for the tests that follow.
    const QPalette before = QApplication::palette();
    QPalette pal = before;
    pal.setColor(QPalette::Button, QColor(0x12, 0x34, 0x56));
    QApplication::setPalette(pal);
    // Both defaults are seen here: the segments are 0x00C00000, blue in the 0x00BBGGRR order, and
    // the surface takes whatever the palette has for buttons.
    expectPainted(ind, qRgb(0, 0, 0xC0), qRgb(0x12, 0x34, 0x56));
    // A failed EXPECT does not leave the function, so this line is reached all the same. An ASSERT
    // above it could leave the changed palette behind.
    QApplication::setPalette(before);
}

TEST_F(IndTest, DigitsZeroToNineLightTheirSegments) {
    //                       CT CM CB LT LB RT RB
    const char* table[10] = {"1011111", "0000011", "1110110", "1110011", "0101011",
                             "1111001", "1111101", "1000011", "1111111", "1111011"};
    // Red on white, both unlike the defaults, so that a segment or surface left in its old colour
    // shows up in the painted check.
    ind.setIndColor(0x000000FF);
    ind.setBackColor(0x00FFFFFF);
    for (int n = 0; n < 10; ++n) {
        // The setters above and the previous digit have also reported changes, so the list is
        // emptied to hold just what this one write reports.
        site.clear();
        ind.setNumber(static_cast<std::int16_t>(n));
        // For example 4 gives 0101011: CM, LT, RT and RB lit, with CT, CB and LB hidden.
        EXPECT_EQ(figure(ind), QLatin1String(table[n])) << "digit " << n;
        EXPECT_EQ(ind.number(), n);
        EXPECT_EQ(site.changes, QStringList{QStringLiteral("Number")});
        expectPainted(ind, qRgb(0xFF, 0, 0), qRgb(0xFF, 0xFF, 0xFF));
    }
}

TEST_F(IndTest, NumbersOutsideZeroToNineAreStoredAndLeaveTheFigure) {
    ind.setNumber(3);
    // The values are the nearest one beyond the digits on each side and the two ends of the 16-bit
    // range.
    for (std::int16_t v :
         {std::int16_t(10), std::int16_t(-1), std::int16_t(32767), std::int16_t(-32768)}) {
        site.clear();
        ind.setNumber(v);
        EXPECT_EQ(ind.number(), v);
        EXPECT_EQ(figure(ind), QStringLiteral("1110011")) << "still showing 3 after " << v;
        EXPECT_EQ(site.changes, QStringList{QStringLiteral("Number")});
        PropertyBag bag;
        ind.writeProperties(bag);
        // The bag receives the stored number, not the digit on show: after 10 it holds 10 while
        // the figure is still a 3.
        EXPECT_EQ(bag.value(u"Number"), Variant(v));
    }
    // The same digit again draws again and notifies again.
    ind.setNumber(3);
    // Cleared between two equal writes, so the one change found below must come from the second:
    // there is no shortcut for an unchanged value.
    site.clear();
    ind.setNumber(3);
    EXPECT_EQ(figure(ind), QStringLiteral("1110011"));
    EXPECT_EQ(site.changes, QStringList{QStringLiteral("Number")});
}

TEST_F(IndTest, ColourGoesToHiddenSegmentsToo) {
    // A 1 hides five of the seven segments, so the colour set next has to reach segments that are
    // not visible. The 8 then brings them into view.
    ind.setNumber(1);
    site.clear();
    ind.setIndColor(0x0000FF00);
    EXPECT_EQ(site.changes, QStringList{QStringLiteral("IndColor")});
    ind.setNumber(8);
    for (int i = 0; i < Ind::SegmentCount; ++i)
        EXPECT_EQ(ind.element(i).color, 0x0000FF00u) << QString(ind.element(i).name).toStdString();
    ind.setBackColor(0x00000000);
    EXPECT_EQ(ind.backColorValue(), 0u);
    expectPainted(ind, qRgb(0, 0xFF, 0), qRgb(0, 0, 0));
}

TEST_F(IndTest, SystemColoursFollowThePalette) {
    const QPalette before = QApplication::palette();
    QPalette pal = before;
    pal.setColor(QPalette::Button, QColor(0x10, 0x20, 0x30));
    pal.setColor(QPalette::Highlight, QColor(0xA0, 0xB0, 0xC0));
    QApplication::setPalette(pal);
    // A colour with the top bit set names a system colour, which is looked up in the palette
    // instead of being read as blue, green and red.
    ind.setIndColor(0x8000000D);  // highlight
    ind.setBackColor(0x8000000F); // button face
    ind.setNumber(8);
    expectPainted(ind, qRgb(0xA0, 0xB0, 0xC0), qRgb(0x10, 0x20, 0x30));
    // Nothing is set on the control this time. The new highlight has to come through the palette
    // alone, so the stored value must still be the system colour and not the colour it once stood
    // for.
    pal.setColor(QPalette::Highlight, QColor(0x01, 0x02, 0x03));
    QApplication::setPalette(pal);
    expectPainted(ind, qRgb(0x01, 0x02, 0x03), qRgb(0x10, 0x20, 0x30));
    QApplication::setPalette(before);
}

TEST_F(IndTest, ResizeAlwaysComesBackTo210By390Twips) {
    for (QSize asked : {QSize(100, 100), QSize(1, 1), QSize(21, 39), QSize(3, 200)}) {
        // The sizes cover larger, smaller, exact and mixed. The resize itself may take effect; it
        // is onResize that brings the control back to its own size.
        ind.resize(asked);
        ind.onResize();
        EXPECT_EQ(ind.size(), QSize(21, 39)) << asked.width() << "x" << asked.height();
    }
    // figureSize is in twips and sizeHint in pixels, the same size at 10 twips a pixel.
    EXPECT_EQ(ind.figureSize(), QSize(210, 390));
    EXPECT_EQ(ind.sizeHint(), QSize(21, 39));
}

TEST_F(IndTest, PersistenceKeysOrderAndDefaults) {
    // A new instance saves nothing; an empty bag and a bag that kept the defaults load alike.
    PropertyBag saved;
    // Values equal to their defaults are not written, so the bag of a new instance stays empty and
    // a missing key stands for the default when it is read.
    ind.writeProperties(saved);
    EXPECT_TRUE(saved.isEmpty()) << saved.toText().toStdString();

    PropertyBag kept;
    // A bag holds a colour as a signed Int32, in which 0x8000000F is a negative number. Reading it
    // must give back the same 32 bits as a colour.
    kept.set(QStringLiteral("BackColor"), Variant(std::int32_t(0x8000000F)));
    kept.set(QStringLiteral("IndColor"), Variant(std::int32_t(0x00C00000)));
    kept.set(QStringLiteral("Number"), Variant(std::int16_t(0)));
    for (const PropertyBag* bag : {&saved, &kept}) {
        Ind loaded;
        // Starts from another colour, so that reading the empty bag has to put the default back
        // and cannot pass by leaving the value alone.
        loaded.setBackColor(1);
        loaded.readProperties(*bag);
        EXPECT_EQ(loaded.get(Ind::IdBackColor), Variant::color(0x8000000F));
        EXPECT_EQ(loaded.get(Ind::IdIndColor), Variant::color(0x00C00000));
        EXPECT_EQ(loaded.get(Ind::IdNumber), Variant(std::int16_t(0)));
    }

    ind.setBackColor(0x00112233);
    ind.setIndColor(0x00445566);
    ind.setNumber(7);
    PropertyBag bag;
    ind.writeProperties(bag);
    // The lists are compared in order, so this fixes the order of writing as well as the names.
    EXPECT_EQ(bag.keys(), (QStringList{QStringLiteral("BackColor"), QStringLiteral("IndColor"),
                                       QStringLiteral("Number")}));
    EXPECT_EQ(bag.value(u"BackColor"), Variant(std::int32_t(0x00112233)));
    EXPECT_EQ(bag.value(u"IndColor"), Variant(std::int32_t(0x00445566)));

    // Keys in any letter case; read from the bag's text form.
    const PropertyBag text = PropertyBag::fromText(
        QStringLiteral("backcolor = 0x80000005\nINDCOLOR = 255\nnumber = 4\n"));
    Ind loaded;
    RecordingSite loadedSite;
    loaded.setSite(&loadedSite);
    // Reading stores the number and the segment colour without drawing them or telling the site;
    // the surface colour alone is applied at once. The checks before onShow hold the control to
    // that.
    loaded.readProperties(text);
    EXPECT_EQ(loaded.backColorValue(), 0x80000005u) << "the surface takes its colour at once";
    EXPECT_EQ(loaded.indColorValue(), 255u);
    EXPECT_EQ(loaded.number(), 4);
    EXPECT_EQ(figure(loaded), QStringLiteral("1111111")) << "drawn only at Show";
    EXPECT_EQ(loaded.element(Ind::CT).color, Ind::DefaultIndColor);
    EXPECT_TRUE(loadedSite.changes.isEmpty());
    loaded.onShow();
    // Show applies what was read, first the colour and then the number, and reports both.
    // BackColor is not in the list, as it was already applied on reading.
    EXPECT_EQ(loadedSite.changes,
              (QStringList{QStringLiteral("IndColor"), QStringLiteral("Number")}));
    EXPECT_EQ(figure(loaded), QStringLiteral("0101011"));
    EXPECT_EQ(loaded.element(Ind::CT).color, 255u);
}

TEST_F(IndTest, SavedNumberOutsideZeroToNineShowsEverySegment) {
    PropertyBag bag;
    // A number outside 0 to 9 leaves the figure as it is, and that of a new control has all seven
    // segments lit. So 12 shows as an 8 here, where setNumber(12) after a 3 would leave the 3.
    bag.set(QStringLiteral("Number"), Variant(std::int32_t(12)));
    Ind loaded;
    loaded.readProperties(bag);
    loaded.onShow();
    EXPECT_EQ(loaded.number(), 12);
    EXPECT_EQ(figure(loaded), QStringLiteral("1111111"));
}

TEST_F(IndTest, BagValuesThatDoNotConvertReachTheHost) {
    struct Case {
        const char* key;
        Variant value;
        Error::Code code;
    };
    // 40000 is a number but exceeds 32767, so it overflows. The two words are no numbers at all,
    // which is a mismatch of types.
    const Case cases[] = {{"Number", Variant(std::int32_t(40000)), Error::Code::Overflow},
                          {"Number", Variant("seven"), Error::Code::TypeMismatch},
                          {"IndColor", Variant("blue"), Error::Code::TypeMismatch}};
    for (const Case& c : cases) {
        PropertyBag bag;
        bag.set(QString::fromLatin1(c.key), c.value);
        // A new control for each case, so that no value taken from an earlier bag can affect the
        // result.
        Ind loaded;
        try {
            loaded.readProperties(bag);
            // Reached only if the bad value was accepted without an exception.
            ADD_FAILURE() << c.key << ": no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), c.code) << e.message().toStdString();
        }
    }
}

TEST_F(IndTest, DispatchByIdConvertsAndMembersAreTheTypeLibrarys) {
    // Text is converted on the way in, blanks around it included, and get returns an Int16
    // whatever type was written.
    ind.set(Ind::IdNumber, Variant(" 6 "));
    EXPECT_EQ(ind.get(Ind::IdNumber), Variant(std::int16_t(6)));
    EXPECT_EQ(figure(ind), QStringLiteral("1111101"));
    // Names match in any letter case. 65280 is 0x0000FF00, green.
    ind.setByName(u"indcolor", Variant(std::int32_t(65280)));
    EXPECT_EQ(ind.getByName(u"IndColor"), Variant::color(0x0000FF00));
    ind.set(Ind::IdBackColor, Variant(std::int32_t(0x8000000F)));
    EXPECT_EQ(ind.get(Ind::IdBackColor), Variant::color(0x8000000F));
    try {
        // The conversion fails before anything is stored, so the number is still 6 and the site's
        // list below has no fourth entry.
        ind.set(Ind::IdNumber, Variant(std::int32_t(70000)));
        ADD_FAILURE() << "70000 went into a 16-bit Number";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Code::Overflow);
    }
    EXPECT_EQ(ind.number(), 6);
    // BackColor is reported although the value written was its default: a write counts, not a
    // difference.
    EXPECT_EQ(site.changes, (QStringList{QStringLiteral("Number"), QStringLiteral("IndColor"),
                                         QStringLiteral("BackColor")}));
}

TEST_F(IndTest, QtPropertiesOfTheSameNames) {
    MessageRecorder messages;
    // The calls go through QObject, as a caller would make them that knows the properties by name
    // and not the class.
    QObject& object = ind;
    EXPECT_TRUE(object.setProperty("Number", 2));
    EXPECT_EQ(figure(ind), QStringLiteral("1110110"));
    EXPECT_EQ(site.changes, QStringList{QStringLiteral("Number")});
    // The number is taken in the 0x00BBGGRR order, so this is red. The property is read as a
    // QColor, and fromQColor turns it back for the comparison below.
    EXPECT_TRUE(object.setProperty("IndColor", 0x000000FFu));
    EXPECT_TRUE(object.setProperty("BackColor", 0x00FFFFFFu));
    EXPECT_EQ(object.property("Number").toInt(), 2);
    EXPECT_EQ(platform::fromQColor(object.property("IndColor").value<QColor>()), 0x000000FFu);
    EXPECT_EQ(platform::fromQColor(object.property("BackColor").value<QColor>()), 0x00FFFFFFu);
    EXPECT_EQ(ind.element(Ind::RT).color, 0x000000FFu);
    // Beyond 16 bits: refused with the message box, as Num refuses a value; the site told.
    site.clear();
    // Unlike set() with an oversized value, which throws Overflow, this path reports the refusal
    // in a message box and lets no exception out into Qt.
    EXPECT_NO_THROW(object.setProperty("Number", 100000));
    EXPECT_EQ(ind.number(), 2);
    EXPECT_EQ(figure(ind), QStringLiteral("1110110"));
    EXPECT_EQ(
        messages.prompts(),
        QStringList{QStringLiteral("Значение 100000 не является целым числом от -32768 до 32767")});
    EXPECT_EQ(site.changes, QStringList{QStringLiteral("Number")});
}

// ---- Mouse input

struct MouseCase {
    const char* what;
    int shown;    // the digit shown before the press
    QPoint pixel; // 10 twips a pixel
    // The pixel times 10, less the left and top of the element under it. For RB at pixel (19, 30):
    // 190 - 180 = 10 and 300 - 210 = 90.
    float x, y;   // expected, twips from the element's corner
};

TEST_F(IndTest, MouseCoordinatesAreMeasuredFromTheElementUnderTheMouse) {
    // The same pixel (4, 1) comes twice. With CT lit, x is 40 - 30 = 10; with CT hidden the
    // surface takes the mouse and x is 40. CM is likewise hidden in a 0, so that case is measured
    // from the surface.
    const MouseCase cases[] = {
        {"10 twips into CT", 8, {4, 1}, 10, 10},
        {"CT hidden: the surface", 1, {4, 1}, 40, 10},
        {"corner square", 8, {0, 0}, 0, 0},
        {"corner square at CM's end", 8, {19, 19}, 190, 190},
        {"inside the upper opening", 8, {10, 10}, 100, 100},
        {"RB", 8, {19, 30}, 10, 90},
        {"LB", 8, {2, 22}, 20, 10},
        {"CM", 0, {10, 18}, 100, 180},
        {"CB", 8, {17, 38}, 140, 20},
    };
    for (const MouseCase& c : cases) {
        ind.setNumber(static_cast<std::int16_t>(c.shown));
        site.clear();
        sendMouse(&ind, QEvent::MouseButtonPress, c.pixel, Qt::LeftButton, Qt::LeftButton);
        sendMouse(&ind, QEvent::MouseButtonRelease, c.pixel, Qt::LeftButton, Qt::NoButton);
        sendMouse(&ind, QEvent::MouseMove, c.pixel, Qt::NoButton, Qt::NoButton);
        // 3 is the press, 5 the release, 1 the Click that follows a release, and 4 the move.
        ASSERT_EQ(site.eventIds(), (std::vector<std::int32_t>{3, 5, 1, 4})) << c.what;
        // Index 2 is the Click, which carries no arguments. The others have the button, the shift
        // state, x and y.
        for (int e : {0, 1, 3}) {
            const auto& args = site.events[e].args;
            ASSERT_EQ(args.size(), 4u);
            EXPECT_EQ(args[2], Variant(c.x)) << c.what;
            EXPECT_EQ(args[3], Variant(c.y)) << c.what;
        }
    }
}

TEST_F(IndTest, ButtonsAndShiftStates) {
    sendMouse(&ind, QEvent::MouseButtonPress, {10, 10}, Qt::RightButton, Qt::RightButton,
              Qt::ShiftModifier | Qt::ControlModifier);
    sendMouse(&ind, QEvent::MouseMove, {11, 10}, Qt::NoButton, Qt::RightButton | Qt::LeftButton,
              Qt::AltModifier);
    sendMouse(&ind, QEvent::MouseButtonRelease, {11, 10}, Qt::MiddleButton, Qt::NoButton);
    ASSERT_EQ(site.eventIds(), (std::vector<std::int32_t>{3, 4, 5}));
    // A press or release passes the one button that changed: right is 2, middle is 4. Shift counts
    // 1 and Ctrl 2, so together they make 3.
    EXPECT_EQ(site.events[0].args[0], Variant(std::int16_t(2)));
    EXPECT_EQ(site.events[0].args[1], Variant(std::int16_t(3)));
    // A move passes the sum of the buttons held down, left 1 and right 2 making 3. The Alt key
    // counts 4.
    EXPECT_EQ(site.events[1].args[0], Variant(std::int16_t(3)));
    EXPECT_EQ(site.events[1].args[1], Variant(std::int16_t(4)));
    EXPECT_EQ(site.events[2].args[0], Variant(std::int16_t(4)));
    EXPECT_EQ(site.events[2].args[1], Variant(std::int16_t(0)));
}

TEST_F(IndTest, AHeldButtonKeepsTheElementThatTookThePress) {
    ind.setNumber(8);
    QTest::mousePress(&ind, Qt::LeftButton, {}, QPoint(4, 1));     // CT
    QTest::mouseMove(&ind, QPoint(10, 30));                        // off CT
    QTest::mouseRelease(&ind, Qt::LeftButton, {}, QPoint(30, 30)); // outside
    // Sent with no buttons held, after the release, to show that CT's hold on the mouse has ended.
    sendMouse(&ind, QEvent::MouseMove, {10, 30}, Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(site.eventIds(), (std::vector<std::int32_t>{3, 4, 5, 4}))
        << "a release outside the control is no Click";
    // Still measured from CT, which starts at 30 twips: pixel 10 gives 100 - 30 = 70, and the
    // release at pixel 30 gives 300 - 30 = 270. No Click came with that release, as it was
    // outside.
    EXPECT_EQ(site.events[1].args[2], Variant(70.0f));
    EXPECT_EQ(site.events[1].args[3], Variant(300.0f));
    EXPECT_EQ(site.events[2].args[2], Variant(270.0f));
    // With the button up, the surface has it again.
    EXPECT_EQ(site.events[3].args[2], Variant(100.0f));
    EXPECT_EQ(site.events[3].args[3], Variant(300.0f));
}

TEST_F(IndTest, DoubleClickSequence) {
    const QPoint at(10, 10);
    QTest::mouseClick(&ind, Qt::LeftButton, {}, at);
    QTest::mouseDClick(&ind, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&ind, Qt::LeftButton, {}, at);
    // The double click, 2, comes in place of a second press, and the release after it brings no
    // second Click.
    EXPECT_EQ(site.eventIds(), (std::vector<std::int32_t>{3, 5, 1, 2, 5}));
    EXPECT_TRUE(site.events[2].args.empty());
    EXPECT_TRUE(site.events[3].args.empty());
}

// ---- About

TEST(IndAbout, OpensTheModalBoxAndReturnsWhenItCloses) {
    Ind ind;
    // The second round shows that the box can be opened again once it has been closed.
    for (int round = 0; round < 2; ++round) {
        ClosedModal closed;
        // Has to come before the call, which does not return until something closes the box.
        closeNextModal(closed);
        ind.call(platform::DispIdAboutBox);
        EXPECT_TRUE(closed.seen);
        EXPECT_EQ(closed.title, QStringLiteral("Гливер"));
        EXPECT_FALSE(closed.hadParent);
        EXPECT_TRUE(closed.modal);
    }
    Variant extra[1] = {Variant(std::int32_t(1))};
    try {
        // The argument must be refused before a box opens: no closer is queued for this call, so
        // an open box would leave the test waiting.
        ind.call(platform::DispIdAboutBox, extra);
        ADD_FAILURE() << "About took an argument";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Code::WrongArguments);
    }
}

} // namespace
