// The button as the viewer's windows use it: given its stored settings, drawn as the pixels of
// its window show, and clicked by mouse and keys only when it should be.
#include "hosted_control.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using platform::Color;
using platform::PropertyBag;
using platform::Variant;
using namespace outside;
using namespace viewertest;

namespace {

// Puts a button on a window of its own and compares what comes out with what went in: property
// values, the pixels of a grabbed window, and the events and changes its recording site collects.
// Settings enter through buttonBag, input through QTest's mouse and key events. The drawing and
// clicking tests walk tables of cases and build a new button for each row, so no press, focus or
// event count carries over. SCOPED_TRACE puts the row's name into a failure.
TEST(AxButton, StoredSettingsBecomeProperties) {
    Button b(QStringLiteral("axButtonControl.axButton"), closeTwips,
             buttonBag(QStringLiteral("Закрыть"), 0x00404040));
    struct Expected {
        const char16_t* name;
        Variant value;
    };
    // The bag holds the colours as plain integers under lower-case keys; they must come back as
    // colour variants under the declared names. Enabled is not in the bag at all, so true is its
    // default.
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

    // The round trip: save into an empty bag, build a second button from it and compare the two.
    // The loop takes its ids from the class description, so a new property joins the comparison
    // without a change here.
    PropertyBag saved;
    b.control->writeProperties(saved);
    EXPECT_FALSE(saved.contains(u"Enabled")) << "a default is stored";
    Button copy(QStringLiteral("axButtonControl.axButton"), closeTwips, saved);
    for (const auto& m : axButtonClassInfo().members)
        EXPECT_EQ(copy.control->get(m.id), b.control->get(m.id)) << m.name.toStdString();

    // The name is given in lower case and must be reported in its declared spelling. The list
    // starts empty and the site was attached before the settings were read, so finding exactly one
    // entry also shows that loading and saving reported no changes.
    b.control->setByName(u"caption", Variant(">>"));
    EXPECT_EQ(b.site.changes, QStringList{QStringLiteral("Caption")});
}

TEST(AxButton, DrawsCaptionInItsColoursOnItsFace) {
    struct Case {
        const char* what;
        Color back;
        Color fore;
        QRgb face;
        QRgb text;
    };
    // Colours have red in the lowest byte, unlike QRgb: 0x00400000 is blue 0x40 and 0x000000FF is
    // full red. The last row's back colour equals the mask colour in buttonBag, so the window's
    // own (0, 0, 0x80) is expected on the face.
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
        // Leaves out a rim of three pixels on each side. At 96 dpi the button is 2175 / 15 = 145
        // by 495 / 15 = 33 pixels, which leaves a face of 139 by 27.
        const QRect face = b.place().adjusted(3, 3, -3, -3);
        EXPECT_EQ(image.pixel(face.left() + 1, face.center().y()), c.face);
        EXPECT_EQ(image.pixel(face.center().x(), face.top() + 1), c.face);
        const Lit caption = litPixels(image, face, c.face);
        // With nothing lit the box would be empty and the measurements below meaningless, so this
        // one ends the test at once.
        ASSERT_GT(caption.count, 30);
        // Centred, and of the caption's size in the button's font.
        const QFontMetrics fm(b.control->font());
        EXPECT_NEAR(caption.box.center().x(), face.center().x(), 3);
        EXPECT_NEAR(caption.box.width(), fm.boundingRect(QStringLiteral("Закрыть")).width(), 3);
        // Lit pixels include the blended edges of smoothed letters, so pixels of the exact text
        // colour are counted apart and fewer of them are demanded.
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
    // Both checks look at the hue and leave the strength open, since the rim is drawn dimmed: (90,
    // 0, 0) passes as reddish and (90, 90, 90) as greyish.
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

    // There is no release, so the second grab shows the button held down.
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
    // The pressed face is no longer black, so its own glow has to serve as the background;
    // measured against black, the whole face would count as lit.
    const Lit captionDown = litPixels(down, face, glow);
    EXPECT_EQ(captionDown.box, captionUp.box.translated(1, 1));
    // Moving the caption may change a few blended pixels. The tolerance is a tenth in whole
    // numbers: 205 lit pixels allow a difference of 20.
    EXPECT_NEAR(captionDown.count, captionUp.count, captionUp.count / 10);

    // Quiet: the rim stays well below the full strength of its colours.
    EXPECT_LT(qRed(up.pixel(r.right(), r.center().y())), 160);
    EXPECT_LT(qRed(up.pixel(r.left(), r.center().y())), 160);
}

// Each row pairs some input with the number of Click events it must produce. The lambdas hold the
// two points by reference, which works because the table is used up before the test returns.
TEST(AxButton, ClickOncePerClickAndNeverWhenItShouldNot) {
    using Steps = std::function<void(AxButton*)>;
    const QPoint inside(20, 10);
    // The points are in the button's own coordinates, so a negative x lies left of its edge.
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
             // The move and the release go to the button although the pointer has left it, as Qt
             // delivers them to the widget on which the press began.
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
             // Hiding has to drop the press for good: after the button is shown again, the release
             // counts as one without a press.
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
             // This has to be asked while the key is down. A click raised on the press would also
             // give a final count of 1, and the loop below could not tell the difference.
             if (!b->site() || dynamic_cast<testsupport::RecordingSite*>(b->site())->count(
                                   platform::EventClick) != 0)
                 ADD_FAILURE() << "clicked before release";
             QTest::keyRelease(b, Qt::Key_Space);
         },
         1},
        {"Enter and Return",
         [&](AxButton* b) {
             // Qt reports the main key as Return and the one on the keypad as Enter; each must
             // click once, which makes two.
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
        EXPECT_EQ(b.site.count(platform::EventClick), c.clicks);
        // The total must equal the clicks, so a button that also raised a mouse event would fail
        // even with the right number of clicks.
        EXPECT_EQ(b.site.events.size(), static_cast<std::size_t>(c.clicks)) << "other events";
        EXPECT_FALSE(b.control->pressed()) << "left drawn pressed";
    }
}

} // namespace
