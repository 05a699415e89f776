// The example window with the test server's lamp: every part of the forms runtime and of
// control hosting together, driven through the test hooks.

#include "../forms/forms_fixture.h"
#include "example_form.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include "platform/component/error.h"
#include "platform/forms/color.h"
#include "platform/forms/controls.h"
#include "platform/forms/timer.h"
#include "platform/hosting/controlsite.h"
#include "platform/hosting/propertysheet.h"
#include "support/input.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;
using formstest::FormsTest;
namespace input = testsupport;

namespace {

// Every test starts with the example window loaded, shown and active.
class Example : public FormsTest {
protected:
    // Registration must come before the form is built: the design names the test server's lamp,
    // and building without that class throws.
    void SetUp() override {
        FormsTest::SetUp();
        testsupport::registerTestServer();
        form = new example::ExampleForm;
        form->showModeless();
        form->activateWindow();
        // The typing test needs keyboard focus, which takes an active window. A failed ASSERT here
        // keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    example::ExampleForm* form = nullptr;
};

// The right and bottom edges of a QRect belong to it, hence <= in both loops. Only an exact colour
// counts, so blended pixels at the edge of a letter do not match; one fully coloured pixel is
// enough.
bool hasPixel(const QImage& image, QRect area, QColor color) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == color)
                return true;
    return false;
}

TEST_F(Example, IsDrawnWithTheColoursAndPlacesOfItsDesign) {
    const QImage shot = form->grab().toImage();
    // 6000 / 15 by 4200 / 15 pixels.
    EXPECT_EQ(shot.size(), QSize(400, 280));
    EXPECT_EQ(shot.pixelColor(4, 4), QColor(0, 0, 0)); // background
    // The design's 3960, 1680, 1800 and 735 twips, each divided by 15.
    EXPECT_EQ(platform::site(*form, u"Lamp1").widget()->geometry(), QRect(264, 112, 120, 49));
    // Four pixels in from the lamp's top left corner at (264, 112).
    EXPECT_EQ(shot.pixelColor(268, 116), QColor(255, 255, 0));   // the lamp's face
    EXPECT_EQ(shot.pixelColor(150, 100), QColor(255, 255, 255)); // the white line
    EXPECT_EQ(shot.pixelColor(150, 99), QColor(128, 128, 128));  // the grey one above it
    const QRect title = form->label(u"lblTitle", 1).widget()->geometry();
    EXPECT_TRUE(hasPixel(shot, title, QColor(192, 0, 192)));                  // the purple title
    // The second label lies 30 twips further right and down, which is 2 pixels.
    EXPECT_TRUE(hasPixel(shot, title.translated(2, 2), QColor(255, 255, 0))); // its yellow shadow
    const QRect picture = form->picture(u"Image1").widget()->geometry();
    EXPECT_EQ(picture, QRect(12, 16, 36, 35));
    // Four pixels are cut off on each side to leave out the border, so the yellow found must come
    // from the lamp picture.
    EXPECT_TRUE(hasPixel(shot, picture.adjusted(4, 4, -4, -4), QColor(255, 255, 0)));
    EXPECT_TRUE(hasPixel(shot, form->textBox(u"Text1").widget()->geometry(), QColor(0, 255, 0)));
}

TEST_F(Example, TheLampTheTimerAndTheCheckBoxDriveTheWindow) {
    // Clicks are counted twice, by the form's handler and by the lamp itself, and the two counts
    // must agree.
    input::click(input::screenPoint(platform::site(*form, u"Lamp1"), 300, 150));
    input::click(input::screenPoint(platform::site(*form, u"Lamp1"), 600, 300));
    EXPECT_EQ(form->textBox(u"Text1").text(), QStringLiteral("Лампа нажата: 2"));
    EXPECT_EQ(platform::site(*form, u"Lamp1").getByName(u"Clicks").toInt32(), 2);

    // fire() runs the handler at once, so the test need not wait for the interval of 1000.
    form->timer(u"Timer1").fire();
    form->timer(u"Timer1").fire();
    EXPECT_EQ(form->label(u"lblStatus").text(), QStringLiteral("Тиков: 2"));

    // The design starts with the box ticked and the window topmost, so the first click takes both
    // away and the second brings them back.
    EXPECT_TRUE(form->isTopmost());
    input::click(input::screenPoint(form->checkBox(u"chkTopmost"), 100, 150));
    EXPECT_FALSE(form->isTopmost());
    input::click(input::screenPoint(form->checkBox(u"chkTopmost"), 100, 150));
    EXPECT_TRUE(form->isTopmost());

    platform::site(*form, u"Lamp1").set(DispIdVisible, false);
    EXPECT_FALSE(platform::site(*form, u"Lamp1").widget()->isVisible());
}

TEST_F(Example, MovesByItsBackgroundAndEndsOnACommand) {
    const QPoint start = form->pos();
    // 60 twips is 4 pixels, above and left of Image1 at (12, 16), so the press lands on bare
    // background.
    const QPoint p = input::screenPoint(form, 60, 60);
    input::mousePress(p);
    input::mouseMove(p + QPoint(30, 20));
    input::mouseRelease(p + QPoint(30, 20));
    EXPECT_EQ(form->pos(), start + QPoint(30, 20));

    // Must exist before the typing, because the last letter makes the text box's handler call
    // endProgram().
    testsupport::EndCatcher end;
    form->textBox(u"Text1").editor()->setFocus();
    // Typing then replaces the starting text; added to it, the letters would never make the text
    // equal to "end".
    form->textBox(u"Text1").editor()->selectAll();
    QTest::keyClicks(form->textBox(u"Text1").editor(), QStringLiteral("end"));
    // "e" and "en" do not match, so the program ends exactly once, on "d".
    EXPECT_EQ(end.ends, 1);
    EXPECT_FALSE(isFormLoaded(u"Example"));
}

TEST_F(Example, TheLampsColourIsEditedOnTheStandardColourPage) {
    // Built here and not through editLamp(), so that the test can reach the page and the OK
    // button.
    PropertySheet sheet({&platform::site(*form, u"Lamp1")}, form, {standardColorPageId()});
    ASSERT_EQ(sheet.pageCount(), 1);
    QWidget* page = sheet.page(0).widget();
    auto* properties = page->findChild<QListWidget*>(QStringLiteral("lstProperties"));
    // The page lists only the lamp's colour property, not its Caption or Level.
    ASSERT_EQ(properties->count(), 1);
    EXPECT_EQ(properties->item(0)->text(), QStringLiteral("Color"));
    // Switches the list to the system colours, where the name looked up below is found.
    page->findChild<QComboBox*>(QStringLiteral("cboColorSet"))->setCurrentIndex(1);
    auto* colors = page->findChild<QListWidget*>(QStringLiteral("lstColors"));
    const auto face = colors->findItems(systemColorName(SysButtonFace), Qt::MatchExactly);
    ASSERT_EQ(face.size(), 1);
    // The item must be scrolled into view first, as the click goes to its rectangle within the
    // viewport.
    colors->scrollToItem(face[0]);
    QTest::mouseClick(colors->viewport(), Qt::LeftButton, {},
                      colors->visualItemRect(face[0]).center());
    // exec() does not return until the dialog closes, so the click on OK is queued beforehand and
    // runs inside the dialog's event loop.
    QTimer::singleShot(0, [&] { sheet.okButton()->click(); });
    EXPECT_EQ(sheet.exec(), QDialog::Accepted);
    // The lamp stores a reference to the system colour, marked by the high bit with 0x0F as its
    // index, and not the RGB value it has at present.
    EXPECT_EQ(platform::site(*form, u"Lamp1").getByName(u"Color").toColor(), 0x8000000Fu);
}

TEST_F(Example, NamingAClassThatIsNotRegisteredFailsWithAClearMessage) {
    // The form from SetUp has the same name, Example, and would make the last check fail if it
    // stayed loaded.
    form->unload();
    try {
        // The throw comes from the base constructor, so this object never comes into being and its
        // handlers are never attached.
        example::ExampleForm other(QStringLiteral("Nobody.Lamp"));
        FAIL() << "built without its lamp";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Code::NotRegistered);
        EXPECT_TRUE(
            e.message().startsWith(QStringLiteral("Example: control Lamp1: class Nobody.Lamp")))
            << e.message().toStdString();
    }
    EXPECT_FALSE(isFormLoaded(u"Example"));
}

} // namespace
