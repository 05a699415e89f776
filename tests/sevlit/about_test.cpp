// The library's about box: shown by About of every control, modal and without an owner, one at
// a time, and as it is designed and seen on screen.
#include "sevlit/about.h"
#include "sevlit/digit.h"
#include "sevlit/number.h"
#include "sevlit/pictures.h"

#include "platform/component/error.h"
#include "platform/component/objects.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using platform::Variant;
using namespace testsupport;

namespace {

// What a box looked like while About was still waiting for it to close.
struct SeenBox {
    // Stays false when no modal box came up in time. The tests look at this field before or along
    // with the others, whose values mean nothing without it.
    bool seen = false;
    bool aboutHadReturned = false;
    QString objectName;
    QString title;
    QStringList texts;
    // This starts as true, and modal as false: the values that fail the checks, so a box that was
    // not recorded cannot pass for a good one.
    bool hadParent = true;
    bool modal = false;
};

// Closes the next modal box once it is up, recording it first.
void closeNextBox(SeenBox& seen, const bool& returned, int attempts = 500) {
    // About blocks its caller, so the box can be looked at only from a timer that fires inside the
    // box's own event loop. The timer must therefore be started before About is called. Both
    // arguments are held by reference and have to outlive the wait.
    QTimer::singleShot(10, [&seen, &returned, attempts] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            // The box may not be up yet. Each miss starts another wait of 10 ms, which with the
            // default of 500 gives 501 looks over about five seconds. After the last one the
            // function gives up and leaves seen as it was.
            if (attempts > 0)
                closeNextBox(seen, returned, attempts - 1);
            return;
        }
        seen.seen = true;
        // The caller sets the flag to true on the line after its call of About, so false at this
        // moment means that the call is still waiting for the box.
        seen.aboutHadReturned = returned;
        seen.objectName = w->objectName();
        seen.title = w->windowTitle();
        seen.hadParent = w->parentWidget() != nullptr;
        seen.modal = w->isModal() && w->isVisible();
        // Labels without text are left out. The rest are noted as name and text, such as
        // lblVersion=Версия 1.1.
        for (const QLabel* l : w->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                seen.texts << l->objectName() + u'=' + l->text();
        // findChildren follows the order of the child widgets, which changes with their stacking.
        // Sorting lets a test compare the list with a fixed one.
        seen.texts.sort();
        // Closing comes last, since it ends the modal wait and lets About return and unload the
        // box that was read above.
        w->close();
    });
}

// Looks through the top-level widgets whether visible or hidden, so a box that was closed but
// still exists counts as loaded.
bool aboutBoxIsLoaded() {
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmAbout"))
            return true;
    return false;
}

TEST(SevlitLibraryFile, AboutOfEachControlShowsTheSameBoxUntilItIsClosed) {
    testsupport::registerSevlit();
    const QStringList texts = {QStringLiteral("lblTitle(0)=Индикатор"),
                               QStringLiteral("lblTitle(1)=Индикатор"),
                               QStringLiteral("lblVersion=Версия 1.1")};
    for (const char* progId : {"Sevlit.Ind", "Sevlit.Num", "Sevlit.Punct", "Sevlit.Sec"}) {
        SCOPED_TRACE(progId);
        auto object = platform::createObject(QString::fromLatin1(progId));
        bool returned = false;
        SeenBox seen;
        closeNextBox(seen, returned);
        object->call(platform::DispIdAboutBox);
        returned = true;
        // Stops the test here if there was no box, as the checks below would then be comparing the
        // starting values of SeenBox.
        ASSERT_TRUE(seen.seen);
        EXPECT_FALSE(seen.aboutHadReturned) << "About waits for the box";
        EXPECT_TRUE(seen.modal);
        EXPECT_FALSE(seen.hadParent) << "no owner window";
        EXPECT_EQ(seen.objectName, QStringLiteral("frmAbout"));
        EXPECT_EQ(seen.title, QStringLiteral("Гливер"));
        EXPECT_EQ(seen.texts, texts);
        EXPECT_FALSE(aboutBoxIsLoaded()) << "unloaded once closed";
        // By name as well, as a design environment's About entry calls it.
        SeenBox again;
        // The assignment resets the flag and yields the variable itself, so the timer watches
        // returned and not a temporary copy that would be gone by the time it fires.
        closeNextBox(again, returned = false);
        object->callByName(u"about");
        EXPECT_TRUE(again.seen && !again.aboutHadReturned);
        // A method is called, never written: the error says what it is.
        const QString name = QString::fromLatin1(progId).mid(7);
        // "Sevlit." has seven characters, so mid(7) above leaves the class name that the message
        // has to contain: "Punct" from "Sevlit.Punct". Variant(1) holds an int, hence the Int32 1
        // in the expected text.
        try {
            object->setByName(u"About", Variant(1));
            ADD_FAILURE() << "About was written";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.code(), platform::Error::Code::ReadOnly);
            EXPECT_EQ(e.message(),
                      QStringLiteral(
                          "About объекта %1 — метод: его вызывают, а не записывают (Int32 1 не "
                          "записано)")
                          .arg(name));
        }
    }
    // The objects made by ProgID live for one round of the loop, so none of them is left when the
    // libraries are released.
    platform::freeUnusedLibraries();
}

// A host's own form called frmAbout does not keep the library's box from opening.
TEST(SevlitAboutBox, OpensBesideAHostFormOfTheSameName) {
    // The host's form exists for the whole test, so the name frmAbout is already taken when About
    // looks for or makes its box.
    platform::Form hostForm(platform::FormDesign{.name = QStringLiteral("frmAbout")});
    sevlit::Ind ind;
    bool returned = false;
    SeenBox seen;
    closeNextBox(seen, returned);
    ind.about();
    EXPECT_TRUE(seen.seen);
    // The name cannot tell the two forms apart, so the title shows that the box which opened was
    // the library's.
    EXPECT_EQ(seen.title, QStringLiteral("Гливер"));
    // A lookup by name still gives the host its own form: the library's box has not taken its
    // place.
    EXPECT_EQ(platform::findForm(u"frmAbout"), &hostForm);
}

// About while a box is up (a host's timer, say) opens no second box: it waits for the one there.
TEST(SevlitAboutBox, ASecondAboutWaitsForTheBoxThatIsUp) {
    // Two different controls are used, so the waiting has to work across the library and not just
    // within one control.
    sevlit::Ind ind;
    sevlit::Num num;
    int boxesSeen = 0;
    bool innerReturned = false;
    bool innerReturnedWhileUp = false;
    // The order of events: ind.about() blocks in the box's loop, this timer fires there and calls
    // num.about(), which blocks in turn, and the second timer fires inside that wait and closes
    // the box. Then the inner call returns first and the outer one after it.
    QTimer::singleShot(10, [&] {
        boxesSeen = 0;
        // Each comparison adds 0 or 1, so the sum is the number of visible boxes with that name.
        for (const QWidget* w : QApplication::topLevelWidgets())
            boxesSeen += w->objectName() == QLatin1String("frmAbout") && w->isVisible();
        // Has to be started before num.about(): that call does not come back until the box is
        // closed, and this timer is what closes it.
        QTimer::singleShot(10, [&] {
            // Copied before the close, because afterwards num.about() is free to return and set
            // the flag.
            innerReturnedWhileUp = innerReturned;
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        num.about();
        innerReturned = true;
    });
    ind.about();
    EXPECT_EQ(boxesSeen, 1);
    // The inner call runs on the stack of the outer one, so it must have returned by the time
    // ind.about() does.
    EXPECT_TRUE(innerReturned);
    EXPECT_FALSE(innerReturnedWhileUp);
    EXPECT_FALSE(aboutBoxIsLoaded());
}

QRect box(const QWidget* w) {
    return w->geometry();
}

// The box as designed, and as it looks: read back from its image.
TEST(SevlitAboutBox, TheBoxAsDesigned) {
    // The scale is fixed before the box is made, so that pixels follow from twips: the client area
    // of 3600 by 1950 twips is 360 by 195 pixels.
    FixedDpi dpi; // 10 twips a pixel
    sevlit::AboutBox about;
    EXPECT_EQ(about.objectName(), QStringLiteral("frmAbout"));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Гливер"));
    EXPECT_EQ(about.border(), platform::BorderStyle::FixedDialog);
    const Qt::WindowFlags flags = about.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Equal limits leave the window one possible size, whatever the window system would allow.
    EXPECT_EQ(about.minimumSize(), about.maximumSize()) << "not resizable";
    EXPECT_EQ(about.backColor(), 0x00000000u);
    EXPECT_DOUBLE_EQ(about.clientWidthTwips(), 3600);
    EXPECT_DOUBLE_EQ(about.clientHeightTwips(), 1950);
    EXPECT_FALSE(about.showsInTaskbar());
    EXPECT_EQ(about.parentWidget(), nullptr);
    const QList<QSize> iconSizes = about.windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(32, 32)) && iconSizes.contains(QSize(16, 16)));

    platform::Picture& image = about.picture(u"Image1");
    EXPECT_EQ(box(image.widget()), QRect(18, 24, 54, 53));
    EXPECT_TRUE(image.stretch());
    EXPECT_TRUE(image.border());
    EXPECT_EQ(image.picturePath(), sevlit::toolboxPicturePath(sevlit::NumPicture));

    struct LabelRow {
        const char* name;
        int index;
        QPoint at;
        platform::Color color;
        const char* text;
        bool titleFont;
    };
    // Colours are written 0x00BBGGRR: 0x0000FFFF is green and red, yellow, and 0x00FFFF00 is blue
    // and green, cyan. The yellow title sits 3 pixels right of and below the purple one. An index
    // of -1 goes with lblVersion, whose object name has no index.
    const LabelRow labels[] = {{"lblTitle", 1, {102, 21}, 0x00C000C0, "Индикатор", true},
                               {"lblTitle", 0, {105, 24}, 0x0000FFFF, "Индикатор", true},
                               {"lblVersion", -1, {105, 78}, 0x00FFFF00, "Версия 1.1", false}};
    for (const LabelRow& r : labels) {
        SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.index));
        platform::Label& l = about.label(QString::fromLatin1(r.name), r.index);
        EXPECT_EQ(l.widget()->pos(), r.at);
        EXPECT_EQ(l.text(), QString::fromUtf8(r.text));
        EXPECT_EQ(l.foreColor(), r.color);
        EXPECT_TRUE(l.transparent());
        EXPECT_TRUE(l.autoSize());
        // Text is of different widths with different installed fonts, so the size is compared with
        // the label's own hint instead of a number.
        EXPECT_EQ(l.widget()->size(), l.widget()->sizeHint()) << "sized to its text";
        const platform::FontSpec font = l.font();
        if (r.titleFont) {
            EXPECT_EQ(font.family, QStringLiteral("Times New Roman"));
            EXPECT_DOUBLE_EQ(font.pointSize, 24);
            EXPECT_TRUE(font.bold);
            EXPECT_EQ(font.charset, 204);
        } else {
            EXPECT_TRUE(font.isDefault());
        }
    }
    // The purple title lies in front of its yellow shadow.
    const QObjectList stack = about.children();
    // Among sibling widgets Qt paints those later in children() on top, so the greater index is
    // the one in front.
    EXPECT_GT(stack.indexOf(about.label(u"lblTitle", 1).widget()),
              stack.indexOf(about.label(u"lblTitle", 0).widget()));

    // One y serves both ends, as the lines are horizontal. The grey line starts 15 twips further
    // left and 15 twips higher than the white one.
    struct LineRow {
        int index;
        double x1, y;
        platform::Color color;
        int width;
    };
    for (const LineRow& r :
         {LineRow{1, 90, 1485, 0x00808080, 1}, LineRow{0, 105, 1500, 0x00FFFFFF, 2}}) {
        platform::Line& line = about.line(u"Line1", r.index);
        EXPECT_DOUBLE_EQ(line.x1(), r.x1) << r.index;
        EXPECT_DOUBLE_EQ(line.y1(), r.y) << r.index;
        EXPECT_DOUBLE_EQ(line.x2(), 3500) << r.index;
        EXPECT_DOUBLE_EQ(line.y2(), r.y) << r.index;
        EXPECT_EQ(line.color(), r.color) << r.index;
        EXPECT_EQ(line.lineWidth(), r.width) << r.index;
    }
}

// Colour classes for reading the box's image back; anti-aliased glyph edges fall in none.
bool isPurple(QRgb c) {
    // The title's 0x00C000C0 gives red 192, green 0 and blue 192, which passes. Black fails on red
    // and yellow on green, so neither the background nor the shadow counts as purple.
    return qRed(c) > 150 && qGreen(c) < 60 && qBlue(c) > 150;
}
bool isYellow(QRgb c) {
    // The low blue keeps white out, which passes the red and green limits too.
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 80;
}
bool isCyan(QRgb c) {
    return qRed(c) < 80 && qGreen(c) > 200 && qBlue(c) > 200;
}

// Gives the smallest rectangle around the matching pixels, or an empty one if there are none. The
// area has to lie within the image. QRect's right and bottom are inclusive, hence the <= in the
// loops.
QRect boundsOf(const QImage& image, const QRect& area, bool (*is)(QRgb)) {
    QRect r;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (is(image.pixel(x, y)))
                r |= QRect(x, y, 1, 1);
    return r;
}

TEST(SevlitAboutBox, TheBoxOnScreen) {
    FixedDpi dpi;
    sevlit::AboutBox about;
    about.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&about));
    // RGB32 pixels read back opaque, as qRgb makes its colours, so the two can be compared with
    // ==.
    const QImage image = about.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString snapshots = qEnvironmentVariable("SEVLIT_SNAPSHOTS");
    if (!snapshots.isEmpty())
        image.save(QDir(snapshots).filePath(QStringLiteral("about-box.png")));
    // The coordinates below are fixed numbers that mean something only at this size, so a
    // different one ends the test.
    ASSERT_EQ(image.size(), QSize(360, 195));

    // Centred on the screen, as well as the frame (not known before the first show) allows.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The room allowed for the frame is half its extra width plus half its extra height. A frame
    // that adds 2 pixels across and 22 down gives 1 + 11 = 12, and the centre may then be 13
    // pixels off with the one for rounding.
    const int frame = (about.frameGeometry().width() - about.width()) / 2 +
                      (about.frameGeometry().height() - about.height()) / 2;
    EXPECT_LE(std::abs(about.frameGeometry().center().x() - screen.center().x()), frame + 1);
    EXPECT_LE(std::abs(about.frameGeometry().center().y() - screen.center().y()), frame + 1);

    // Black wherever nothing is drawn.
    for (QPoint p : {QPoint(5, 5), QPoint(350, 5), QPoint(5, 185), QPoint(350, 185),
                     QPoint(90, 120), QPoint(300, 100)})
        EXPECT_EQ(image.pixel(p), qRgb(0, 0, 0)) << p.x() << "," << p.y();

    // Image1: the Num picture stretched into its frame (teal 99 on light grey). Inside a run of
    // like pixels of the picture the stretched image shows that colour.
    const QImage picture = sevlit::toolboxPicture(sevlit::NumPicture);
    // Image1 takes up (18, 24, 54, 53) and its border is one pixel wide, which leaves this
    // rectangle for the picture.
    const QRect inside(19, 25, 52, 51);
    // Compares the sum of the three channel differences: 10, 10 and 3 make 23 and pass, 8, 8 and 8
    // make 24 and do not.
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                   std::abs(qBlue(a) - qBlue(b)) <
               24;
    };
    int compared = 0, teal = 0;
    // The outermost pixels are skipped because the 3 by 3 block around each pixel is read below
    // and must stay inside the picture.
    for (int sy = 1; sy < picture.height() - 1; ++sy)
        for (int sx = 1; sx < picture.width() - 1; ++sx) {
            const QRgb want = picture.pixel(sx, sy);
            bool uniform = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    uniform = uniform && picture.pixel(sx + dx, sy + dy) == want;
            if (!uniform)
                continue;
            // Maps the centre of the source pixel, not its corner, in whole numbers. With a
            // picture 32 pixels wide, sx 15 would give 19 + 31 * 52 / 64 = 44.
            const QPoint at(inside.left() + (2 * sx + 1) * inside.width() / (2 * picture.width()),
                            inside.top() + (2 * sy + 1) * inside.height() / (2 * picture.height()));
            EXPECT_TRUE(near(image.pixel(at), want)) << sx << "," << sy;
            ++compared;
        }
    // Light grey has equal red and green and adds nothing; a pixel whose green exceeds its red by
    // more than 40 adds one.
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            teal += qGreen(image.pixel(x, y)) - qRed(image.pixel(x, y)) > 40;
    // Without this, a picture with no even patches would pass the loop above with nothing
    // compared.
    EXPECT_GT(compared, 40);
    EXPECT_GT(teal, 150) << "the segments of 99";
    // Stretched crisp: every pixel is one of the picture's own colours, none a blend of two.
    std::set<QRgb> own;
    // Alpha is set to full on both sides of the comparison, so that colours are matched by red,
    // green and blue alone.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            own.insert(picture.pixel(x, y) | 0xFF000000);
    int blended = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            blended += !own.count(image.pixel(x, y) | 0xFF000000);
    EXPECT_EQ(blended, 0) << "pixels that are no colour of the picture";
    // The element covers x 18 to 71 and y 24 to 76, so these points lie two or three pixels beyond
    // its four sides.
    for (QPoint outside : {QPoint(16, 50), QPoint(74, 50), QPoint(45, 22), QPoint(45, 79)})
        EXPECT_EQ(image.pixel(outside), qRgb(0, 0, 0)) << "nothing beyond the element";

    // The title: purple in front, and a yellow copy of it 3 pixels (30 twips) right and down.
    const QRect titleArea(95, 15, 265, 70);
    const QRect purple = boundsOf(image, titleArea, isPurple);
    const QRect yellow = boundsOf(image, titleArea, isYellow);
    ASSERT_FALSE(purple.isEmpty());
    ASSERT_FALSE(yellow.isEmpty());
    EXPECT_GT(purple.width(), 100) << "a word in a big font";
    // Only the right and bottom edges are compared: there the shadow sticks out from under the
    // purple text, which may cover its left and top.
    EXPECT_EQ(yellow.right() - purple.right(), 3);
    EXPECT_EQ(yellow.bottom() - purple.bottom(), 3);
    int shadowed = 0, purplePixels = 0;
    for (int y = purple.top(); y <= purple.bottom(); ++y)
        for (int x = purple.left(); x <= purple.right(); ++x)
            if (isPurple(image.pixel(x, y))) {
                ++purplePixels;
                // A purple pixel at (120, 40) should have the shadow at (123, 43), or purple again
                // where another stroke of the title covers it. The limit of 8 in 10 leaves room
                // for smoothed edges.
                const QRgb below = image.pixel(x + 3, y + 3);
                shadowed += isYellow(below) || isPurple(below);
            }
    EXPECT_GT(shadowed, purplePixels * 8 / 10) << "the same glyphs, shifted";

    // The version in cyan below the title.
    const QRect version = boundsOf(image, QRect(100, 75, 150, 30), isCyan);
    EXPECT_FALSE(version.isEmpty());
    EXPECT_GE(version.left(), 105);
    EXPECT_GT(version.top(), yellow.bottom()) << "below the title";

    // The etched line: the grey line on top of the white one, one pixel higher, so that a grey
    // row lies on two white rows, from the left margin to 3500 twips.
    for (int x : {20, 180, 345}) {
        // 1485 twips are 148.5 pixels, so the row depends on rounding and is searched for from the
        // top. If no grey is found, -1 remains and fails the check for at least 147.
        int grey = -1;
        for (int y = 140; y < 160 && grey < 0; ++y)
            if (image.pixel(x, y) == qRgb(128, 128, 128))
                grey = y;
        ASSERT_GE(grey, 147) << x;
        EXPECT_EQ(image.pixel(x, grey - 1), qRgb(0, 0, 0)) << x;
        EXPECT_EQ(image.pixel(x, grey + 1), qRgb(255, 255, 255)) << x;
        EXPECT_EQ(image.pixel(x, grey + 2), qRgb(255, 255, 255)) << x << ": two pixels of white";
        EXPECT_EQ(image.pixel(x, grey + 3), qRgb(0, 0, 0)) << x;
    }
    // 90 twips are pixel 9, while the white line begins at 10.5. With no grey in this column
    // boundsOf gives an empty rectangle whose top is 0, and the black pixel found there fails the
    // check.
    EXPECT_EQ(image.pixel(9, boundsOf(image, QRect(9, 140, 1, 20),
                                      [](QRgb c) { return c == qRgb(128, 128, 128); })
                                 .top()),
              qRgb(128, 128, 128))
        << "the grey line begins further left (90 twips)";
    EXPECT_EQ(image.pixel(355, 150), qRgb(0, 0, 0)) << "the lines end at 3500 twips";
    about.close();
}

} // namespace
