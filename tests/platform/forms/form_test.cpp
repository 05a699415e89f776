// Forms: built from a design, shown, hidden, unloaded, single instance by name, placed and sized
// in twips, moved by a press on the background.

#include "forms_fixture.h"
#include "support/fixtures.h"

#include "platform/component/error.h"
#include "platform/forms/controls.h"
#include "platform/forms/eventloop.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"
#include "support/input.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <cmath>

using namespace platform;
namespace input = testsupport;
using formstest::FormsTest;

namespace {

// A borderless form with a text box and a running timer, used by many tests for its round numbers:
// at 96 DPI a pixel is 15 twips, so 5775 by 3270 twips give 385 by 218 pixels. The text box leaves
// a strip of bare background, 8 pixels at its left and 32 above, which the mouse tests press on.
// Only the name varies; the title stays Form1.
FormDesign viewerLikeDesign(const QString& name) {
    return {.name = name,
            .title = QStringLiteral("Form1"),
            .border = BorderStyle::None,
            .backColor = 0x00000000,
            .clientWidth = 5775,
            .clientHeight = 3270,
            .showInTaskbar = false,
            .controls = {
                {.kind = ControlKind::TextBox,
                 .name = "Text1",
                 .left = 120,
                 .top = 480,
                 .width = 5535,
                 .height = 2055,
                 .backColor = 0x00000000,
                 .foreColor = 0x0000FF00,
                 .mousePointer = MousePointer::Arrow},
                {.kind = ControlKind::Timer, .name = "Timer1", .interval = 1000},
            }};
}

class Forms : public FormsTest {};

TEST_F(Forms, AreBuiltFromTheirDesign) {
    FormDesign d = viewerLikeDesign(QStringLiteral("Form1"));
    d.topmost = true;
    // The test does not delete the form: one that is still loaded at the end is closed and freed
    // by the fixture's TearDown.
    auto* f = new Form(d);
    EXPECT_EQ(f->formName(), QStringLiteral("Form1"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Form1"));
    EXPECT_EQ(f->size(), QSize(385, 218));
    EXPECT_TRUE(f->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(f->isTopmost());
    EXPECT_FALSE(f->showsInTaskbar());
    EXPECT_EQ(f->palette().color(QPalette::Window), QColor(0, 0, 0));
    EXPECT_TRUE(f->autoFillBackground());
    // Controls follow the same scale: 120, 480, 5535 and 2055 twips divided by 15 are 8, 32, 369
    // and 137 pixels.
    EXPECT_EQ(f->textBox(u"Text1").widget()->geometry(), QRect(8, 32, 369, 137));
    EXPECT_EQ(f->timer(u"Timer1").interval(), 1000);
    EXPECT_TRUE(f->timer(u"Timer1").isEnabled());
    // A form can be found by name from its construction on, before it is shown, and the case of
    // the name does not matter.
    EXPECT_EQ(findForm(u"form1"), f);
}

// The keyboard goes to the first control of the tab order that takes it, not to the first that
// Qt made: the check box is made with the window, the text box's editor only as it is shown.
TEST_F(Forms, TheKeyboardGoesToTheFirstControlOfTheTabOrderThatTakesIt) {
    auto* f = new Form({.name = "Probe",
                        .clientWidth = 6000,
                        .clientHeight = 4500,
                        .controls = {
                            {.kind = ControlKind::Label, .name = "Caption", .width = 900},
                            {.kind = ControlKind::TextBox,
                             .name = "Text1",
                             .top = 700,
                             .width = 3000,
                             .height = 1500},
                            {.kind = ControlKind::CheckBox,
                             .name = "Close",
                             .top = 2500,
                             .width = 900,
                             .height = 300},
                        }});
    f->showModeless();
    f->activateWindow();
    // Activation comes from the window system some time after the request, and Qt reports a focus
    // widget only for an active window, so the test has to wait here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // The label comes first in the design but takes no keyboard input, so it is passed over.
    EXPECT_EQ(QApplication::focusWidget(), f->textBox(u"Text1").editor());
    // The spaces matter: had the check box the focus, a space would toggle it instead of being
    // typed. They also show that the text is kept untrimmed.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" about "));
    EXPECT_EQ(f->textBox(u"Text1").text(), QStringLiteral(" about "));
    f->unload();
}

TEST_F(Forms, AFixedDialogHasATitleBarWithACloseBoxOnlyAndAFixedSize) {
    auto* f = new Form({.name = "frmAbout",
                        .title = "Гливер",
                        .border = BorderStyle::FixedDialog,
                        .clientWidth = 3600,
                        .clientHeight = 1950});
    const Qt::WindowFlags flags = f->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint));
    // Equal minimum and maximum sizes are what stops the user from resizing: 3600 / 15 = 240 and
    // 1950 / 15 = 130 pixels.
    EXPECT_EQ(f->minimumSize(), QSize(240, 130));
    EXPECT_EQ(f->maximumSize(), QSize(240, 130));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Гливер"));
}

TEST_F(Forms, SizesFollowTheScreensDpi) {
    // The override has to come before the form is built, as the design is turned into pixels then.
    // At 192 DPI a pixel is 7.5 twips, so 5775 twips become 770 pixels.
    setLogicalDpiOverride(192);
    auto* f = new Form(viewerLikeDesign(QStringLiteral("Form1")));
    EXPECT_EQ(f->size(), QSize(770, 436));
    // Twips do not depend on the resolution: the window has twice the pixels, yet reads back the
    // size its design gave.
    EXPECT_DOUBLE_EQ(f->widthTwips(), 5775);
    EXPECT_DOUBLE_EQ(f->heightTwips(), 3270);
    EXPECT_EQ(f->textBox(u"Text1").widget()->geometry(), QRect(16, 64, 738, 274));
}

TEST_F(Forms, AreCentredWhenFirstShownAndStayWhereTheyWereMoved) {
    auto* f = new Form(viewerLikeDesign(QStringLiteral("Form1")));
    f->showModeless();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // One pixel of tolerance covers the rounding, since an odd remainder cannot be halved exactly.
    EXPECT_NEAR(f->pos().x(), (screen.width() - 385) / 2, 1);
    EXPECT_NEAR(f->pos().y(), (screen.height() - 218) / 2, 1);
    f->setLeftTwips(150);
    f->setTopTwips(300);
    f->hide();
    f->showModeless();
    // Centring belongs to the first show alone. The second keeps the position set in between, 150
    // / 15 = 10 and 300 / 15 = 20 pixels.
    EXPECT_EQ(f->pos(), QPoint(10, 20));
}

TEST_F(Forms, AFormPlacedBeforeItsFirstShowIsNotCentred) {
    auto* f = new Form(viewerLikeDesign(QStringLiteral("Form1")));
    // Setting a position counts as placing the form, which turns off the centring that the first
    // show would do.
    f->setLeftTwips(300);
    f->setTopTwips(450);
    f->showModeless();
    EXPECT_EQ(f->pos(), QPoint(20, 30));
}

TEST_F(Forms, LoadRunsOnceBeforeTheFirstShow) {
    auto* f = new Form(viewerLikeDesign(QStringLiteral("Form1")));
    int loads = 0;
    bool visibleDuringLoad = true;
    // The handler records whether the window was up while it ran, and fills the text box to show
    // that controls can already be used at load.
    f->onLoad = [&] {
        ++loads;
        visibleDuringLoad = f->isVisible();
        f->textBox(u"Text1").setText(QStringLiteral("set at load"));
    };
    // Construction alone does not run the load handler; the first show does.
    EXPECT_EQ(loads, 0);
    f->showModeless();
    f->hide();
    f->showModeless();
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(visibleDuringLoad);
    EXPECT_EQ(f->textBox(u"Text1").text(), QStringLiteral("set at load"));
}

TEST_F(Forms, AreSingleInstancesByName) {
    int made = 0;
    // The factory is called only when no form of that name is loaded, so made counts the real
    // constructions.
    registerForm(QStringLiteral("About"), [&] {
        ++made;
        return new Form(viewerLikeDesign(QStringLiteral("About")));
    });
    Form* first = showForm(QStringLiteral("About"));
    first->textBox(u"Text1").setText(QStringLiteral("typed"));
    first->hide();
    // Hiding keeps the form loaded. A show under another spelling of the name therefore brings
    // back the same object, with the typed text still in it.
    Form* again = showForm(QStringLiteral("about"));
    EXPECT_EQ(again, first);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->textBox(u"Text1").text(), QStringLiteral("typed"));
    EXPECT_EQ(loadForm(QStringLiteral("ABOUT")), first);

    int unloads = 0;
    first->onUnload = [&] { ++unloads; };
    first->unload();
    EXPECT_EQ(unloads, 1);
    // The name is free as soon as the form is unloaded, while the object itself lives until the
    // deferred delete runs. That is why first may still be asked for its visibility below.
    EXPECT_FALSE(isFormLoaded(u"About"));
    EXPECT_FALSE(first->isVisible());
    QPointer<Form> gone(first);
    formstest::flushDeletes();
    EXPECT_TRUE(gone.isNull());

    // With the name free again the factory runs a second time, and the new form starts from the
    // design, without the text typed into the old one.
    Form* fresh = showForm(QStringLiteral("About"));
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(fresh->textBox(u"Text1").text().isEmpty());
    EXPECT_EQ(loadedForms().size(), 1u);
}

TEST_F(Forms, ASecondFormOfALoadedNameOrAnUnknownNameFails) {
    // This form stays loaded through the test and holds the name that the second one asks for.
    new Form(viewerLikeDesign(QStringLiteral("Form1")));
    try {
        // The constructor throws, so this local never becomes an object and nothing has to be
        // unloaded.
        Form second(viewerLikeDesign(QStringLiteral("FORM1")));
        FAIL() << "a second Form1 was made";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Code::BadDesign);
        // The message gives the name as the failing design spells it, not as the loaded form does.
        EXPECT_TRUE(e.message().contains(QStringLiteral("FORM1"))) << e.message().toStdString();
    }
    EXPECT_THROW(showForm(QStringLiteral("NoSuchForm")), Error);
}

TEST_F(Forms, ADesignThatCannotBeBuiltNamesTheFormAndTheControl) {
    struct Case {
        std::vector<ControlDesign> controls;
        const char* control;
    };
    // What makes a control's name unusable: a duplicate that differs only in case, a plain control
    // beside an indexed one of the same name, a timer sharing its name with a visible control, and
    // no name at all.
    const Case cases[] = {
        {{{.kind = ControlKind::Label, .name = "Label1"},
          {.kind = ControlKind::TextBox, .name = "label1"}},
         "label1"},
        {{{.kind = ControlKind::Label, .name = "lblTitle", .index = 0},
          {.kind = ControlKind::Label, .name = "lblTitle"}},
         "lblTitle"},
        {{{.kind = ControlKind::Timer, .name = "Timer1"},
          {.kind = ControlKind::Label, .name = "Timer1"}},
         "Timer1"},
        {{{.kind = ControlKind::Label, .name = ""}}, ""},
    };
    for (const Case& c : cases) {
        try {
            Form f({.name = "Broken", .controls = c.controls});
            ADD_FAILURE() << "built with " << c.control;
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), Error::Code::BadDesign);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Broken: control ")))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.control)));
        }
        // A constructor that throws must leave no entry behind. Otherwise the name would stay
        // taken, and the next round would fail for that reason instead of its own.
        EXPECT_FALSE(isFormLoaded(u"Broken"));
    }
}

// The collapse of the main window, as its code does it: every size is read back from the window.
struct CollapseResult {
    int heightSteps = 0;
    int widthSteps = 0;
};

// The difference is narrowed to float and rounded to a whole number, a tie going to the even one,
// before an integer division that drops the remainder: 12000 - 1995 = 10005 gives 5002. The order
// counts, as halving first and rounding later could give another twip.
std::int32_t half(double screen, double size) {
    return static_cast<std::int32_t>(std::nearbyint(static_cast<float>(screen - size))) / 2;
}

// Shrinks the height in steps of 10 twips and then the width in steps of 20, centring after each
// step and counting the steps. The next size is worked out from the one read back, so any rounding
// in the getters would add up and change the counts.
CollapseResult collapse(Form& f) {
    CollapseResult r;
    const double heightLimit = f.heightTwips() / 2;
    // The limit was taken from the starting height, 3270 / 2 = 1635 rounds, and does not shrink
    // with the window. In practice the test at the end of the body stops the loop much earlier.
    for (int i = 1; i <= heightLimit; ++i) {
        // Lets the window take in the last resize and move, so that events from the window system
        // get their chance to disturb the stored twips.
        doEvents();
        f.setHeightTwips(f.heightTwips() - 10);
        f.setTopTwips(half(screenHeightTwips(), f.heightTwips()));
        ++r.heightSteps;
        if (!(f.heightTwips() > 500))
            break;
    }
    // The last height is set in one jump, after the loop and without centring again; the width
    // loop below moves only the left edge.
    f.setHeightTwips(30);
    const double widthLimit = f.widthTwips() / 2;
    for (int i = 1; i <= widthLimit; ++i) {
        doEvents();
        f.setWidthTwips(f.widthTwips() - 20);
        f.setLeftTwips(half(screenWidthTwips(), f.widthTwips()));
        ++r.widthSteps;
        if (!(f.widthTwips() > 2000))
            break;
    }
    return r;
}

TEST_F(Forms, TakeSizesAsSetSoThatACollapseSeesItsOwnArithmetic) {
    // A pixel is 15, 12 or 7.5 twips at these resolutions. A step of 10 is less than a pixel at
    // the first two, so a size read back from whole pixels would drift.
    for (double dpi : {96.0, 120.0, 192.0}) {
        setLogicalDpiOverride(dpi);
        auto* f = new Form(viewerLikeDesign(QStringLiteral("Form1")));
        f->showModeless();
        const CollapseResult r = collapse(*f);
        // 3270 - 277 * 10 = 500, the first height that is not above 500.
        EXPECT_EQ(r.heightSteps, 277) << dpi;
        // 5775 - 188 * 20 = 2015 still goes on, and one more step gives 1995, which ends the loop.
        EXPECT_EQ(r.widthSteps, 189) << dpi;
        EXPECT_DOUBLE_EQ(f->widthTwips(), 1995) << dpi;
        EXPECT_DOUBLE_EQ(f->heightTwips(), 30) << dpi;
        // The window itself has the rounded pixels, centred.
        EXPECT_EQ(f->size(), QSize(twipsToPixelsX(1995), twipsToPixelsY(30))) << dpi;
        EXPECT_EQ(f->pos().x(), twipsToPixelsX(half(screenWidthTwips(), 1995))) << dpi;
        // The next round builds a form of the same name, which is refused while this one is
        // loaded.
        f->unload();
        formstest::flushDeletes();
    }
}

TEST_F(Forms, ReadTheWindowsPixelsOnceTheyChangedOtherwise) {
    auto* f = new Form(viewerLikeDesign(QStringLiteral("Form1")));
    // 3001 twips are no whole number of pixels: the window gets 200, which would read back as
    // 3000. The getter returns the value that was set for as long as the pixels still match it.
    f->setWidthTwips(3001);
    EXPECT_DOUBLE_EQ(f->widthTwips(), 3001);
    // A width that did not come through the setter makes the stored twips stale, so the getter
    // converts the real pixels: 100 * 15 = 1500.
    f->setFixedWidth(100); // as the window system, or code beside the form's own, would
    EXPECT_DOUBLE_EQ(f->widthTwips(), 1500);
    // The same rule holds for the position: 33 * 15 = 495 and 44 * 15 = 660.
    f->move(33, 44);
    EXPECT_DOUBLE_EQ(f->leftTwips(), 495);
    EXPECT_DOUBLE_EQ(f->topTwips(), 660);
}

// ---- Mouse on the background

class Background : public FormsTest {
protected:
    // The base class goes first, because it sets the resolution and closes leftover forms; a Form1
    // still loaded would make the constructor throw.
    void SetUp() override {
        FormsTest::SetUp();
        form = new Form(viewerLikeDesign(QStringLiteral("Form1")));
        // Keeps a copy of the arguments of each press. With moveOnPress set it also starts the
        // move from inside the handler, while the button is still down.
        form->onMouseDown = [this](MouseArgs& a) {
            downs.push_back(a);
            if (moveOnPress)
                form->beginMove();
        };
        form->onClick = [this] { ++clicks; };
        form->showModeless();
        form->activateWindow();
    }
    // Not owned here: the base class's TearDown closes the form and frees it.
    Form* form = nullptr;
    std::vector<MouseArgs> downs;
    int clicks = 0;
    bool moveOnPress = false;
};

TEST_F(Background, APressOnTheBackgroundIsReportedWithItsArguments) {
    struct Case {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        std::int16_t expectedButton;
        std::int16_t expectedShift;
    };
    // The expected numbers are bit values: 1, 2 and 4 for the left, right and middle button, 1 for
    // Shift, and 6 for Ctrl and Alt held together.
    const Case cases[] = {{Qt::LeftButton, Qt::NoModifier, 1, 0},
                          {Qt::RightButton, Qt::ShiftModifier, 2, 1},
                          {Qt::MiddleButton, Qt::ControlModifier | Qt::AltModifier, 4, 6}};
    for (const Case& c : cases) {
        downs.clear();
        // The point is in twips from the form's corner: 60 and 45 are 4 and 3 pixels, on the strip
        // beside the text box. Taken as pixels they would land inside the text box.
        input::click(input::screenPoint(form, 60, 45), c.button, c.modifiers);
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0].button, c.expectedButton);
        EXPECT_EQ(downs[0].shift, c.expectedShift);
        EXPECT_FLOAT_EQ(downs[0].x, 60);
        EXPECT_FLOAT_EQ(downs[0].y, 45);
    }
    // Presses are cleared in each round but clicks are not, so three rounds add up to three: the
    // right and middle buttons click as well as the left.
    EXPECT_EQ(clicks, 3);
}

TEST_F(Background, APressOnAControlIsNotOneOnTheBackground) {
    int textClicks = 0;
    form->textBox(u"Text1").onClick = [&] { ++textClicks; };
    // The point is measured from the text box's own corner, 300 twips or 20 pixels in.
    input::click(input::screenPoint(form->textBox(u"Text1"), 300, 300));
    EXPECT_TRUE(downs.empty());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(textClicks, 1);
}

TEST_F(Background, ADragMovesTheWindowAndIsNoClick) {
    moveOnPress = true;
    const QPoint start = form->pos();
    const QPoint p = input::screenPoint(form, 60, 45);
    input::mousePress(p);
    // Two moves show that the window follows the distance from the press. Adding up both offsets
    // would give 60 by 35 instead of 40 by 25.
    input::mouseMove(p + QPoint(20, 10));
    input::mouseMove(p + QPoint(40, 25));
    input::mouseRelease(p + QPoint(40, 25));
    EXPECT_EQ(form->pos(), start + QPoint(40, 25));
    // The drag began with one reported press, but the release after it does not count as a click.
    EXPECT_EQ(downs.size(), 1u);
    EXPECT_EQ(clicks, 0);
    // A press and release without moving stays a click, and moves nothing.
    input::click(input::screenPoint(form, 60, 45));
    // The handler still calls beginMove here, so it is the movement and not the call that
    // suppresses the click.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(form->pos(), start + QPoint(40, 25));
}

TEST_F(Background, ADragThatStartsOnAControlMovesNothing) {
    moveOnPress = true;
    const QPoint start = form->pos();
    const QPoint p = input::screenPoint(form->textBox(u"Text1"), 300, 300);
    // The control keeps the press, so the form's handler does not run and beginMove is not
    // reached, although moveOnPress is set.
    input::mousePress(p);
    input::mouseMove(p + QPoint(40, 25));
    input::mouseRelease(p + QPoint(40, 25));
    EXPECT_EQ(form->pos(), start);
    EXPECT_TRUE(downs.empty());
}

TEST_F(Background, WithoutBeginMoveAPressMovesNothing) {
    const QPoint start = form->pos();
    const QPoint p = input::screenPoint(form, 60, 45);
    input::mousePress(p);
    input::mouseMove(p + QPoint(40, 25));
    input::mouseRelease(p + QPoint(40, 25));
    // Dragging is not built into the background: the handler ran, but without its call to
    // beginMove the window stays.
    EXPECT_EQ(form->pos(), start);
}

// ---- Modal, close box, window states

TEST_F(Forms, ShowModalReturnsWhenTheFormIsHiddenOrUnloaded) {
    // Both ways out of the modal loop are tried: a hidden form stays loaded, an unloaded one does
    // not.
    for (bool unloadIt : {false, true}) {
        auto* f = new Form({.name = "Dialog",
                            .border = BorderStyle::FixedDialog,
                            .clientWidth = 3000,
                            .clientHeight = 2000});
        QPointer<Form> guard(f);
        bool modalWhileShown = false;
        // Queued before showModal, which does not return while the form is up; the call runs
        // inside the modal loop and is what ends it.
        QTimer::singleShot(0, [&] {
            modalWhileShown =
                f->isVisible() && f->isModal() && QApplication::activeModalWidget() == f;
            if (unloadIt)
                f->unload();
            else
                f->hide();
        });
        f->showModal();
        EXPECT_TRUE(modalWhileShown);
        // Even when unloaded inside the loop the object must outlive showModal, since the lines
        // below still use it. The deletion happens at flushDeletes.
        ASSERT_FALSE(guard.isNull());
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(isFormLoaded(u"Dialog"), !unloadIt);
        if (!unloadIt) {
            // Hiding takes the modal state off again, so the form could later be shown modeless.
            EXPECT_FALSE(f->isModal());
            // Frees the name for the next round, which builds another Dialog.
            f->unload();
        }
        formstest::flushDeletes();
    }
}

TEST_F(Forms, TheCloseBoxUnloadsTheForm) {
    auto* f = new Form({.name = "frmAbout",
                        .border = BorderStyle::FixedDialog,
                        .clientWidth = 3600,
                        .clientHeight = 1950});
    int unloads = 0;
    f->onUnload = [&] { ++unloads; };
    f->showModeless();
    // With no onCloseRequest handler set, closing goes straight on to unload, and the unload
    // handler runs once.
    f->close();
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(isFormLoaded(u"frmAbout"));
}

TEST_F(Forms, AFormThatHandlesTheCloseRequestDecidesItself) {
    auto* f = new Form(viewerLikeDesign(QStringLiteral("Form1")));
    int requests = 0;
    int unloads = 0;
    // Once this handler is set, a close request only calls it. The form stays loaded and visible
    // until the code unloads it.
    f->onCloseRequest = [&] { ++requests; };
    f->onUnload = [&] { ++unloads; };
    f->showModeless();
    // The window manager's close, as the window system delivers it.
    QCloseEvent close;
    // The event goes to the native window, which exists only after the form was shown, so that it
    // passes through Qt's own close handling as a real one does.
    QCoreApplication::sendEvent(f->windowHandle(), &close);
    QApplication::processEvents();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(unloads, 0);
    EXPECT_TRUE(isFormLoaded(u"Form1"));
    EXPECT_TRUE(f->isVisible());
    f->unload();
    formstest::flushDeletes();
}

TEST_F(Forms, TopmostCanChangeWhileShownWithoutHidingTheWindow) {
    auto* f = new Form(viewerLikeDesign(QStringLiteral("Form1")));
    f->setTopmost(true);
    EXPECT_TRUE(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    f->showModeless();
    // In Qt, changing the flags of a shown widget with setWindowFlags hides it, so the change must
    // reach the window in another way or be followed by a new show.
    f->setTopmost(false);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->isTopmost());
    EXPECT_FALSE(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The widget and its native window each hold a set of flags; both are checked, since the
    // window system acts on the native one.
    EXPECT_FALSE(f->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    f->setTopmost(true);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(Forms, AnErrorEscapingAHandlerIsShownAndTheWindowGoesOn) {
    testsupport::MessageRecorder boxes;
    auto* f = new Form(viewerLikeDesign(QStringLiteral("Form1")));
    // The exception must not travel out through setText: it is caught around the handler and its
    // message goes to a message box with the warning icon.
    f->textBox(u"Text1").onChange = [] {
        throw Error(Error::Code::Overflow, QStringLiteral("overflow: Int32 -1 is refused"));
    };
    f->textBox(u"Text1").setText(QStringLiteral("x"));
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].prompt, QStringLiteral("overflow: Int32 -1 is refused"));
    EXPECT_EQ(boxes.requests[0].icon, MessageIcon::Warning);
    // The text was changed before the handler ran, and the error does not undo it.
    EXPECT_EQ(f->textBox(u"Text1").text(), QStringLiteral("x"));
}

} // namespace
