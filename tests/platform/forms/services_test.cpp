// The services of the forms runtime: twips, colours, the message box, the beep, the date check,
// the random generator, letting events run, timers and the end of the program.

#include "forms_fixture.h"
#include "support/fixtures.h"

#include "platform/forms/color.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/services.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace platform;
namespace hooks = platform::testing;
using formstest::FormsTest;
using testsupport::EndCatcher;
using testsupport::MessageRecorder;

namespace {

// ---- Twips

struct TwipsCase {
    double dpi;
    double twips;
    int pixels;
};

// The override outlives the test that sets it, so it is taken off after each case, failed or not.
class TwipsConversion : public ::testing::TestWithParam<TwipsCase> {
protected:
    void TearDown() override { setLogicalDpiOverride(0); }
};

// The way back is checked from the pixel count, not from the case's twips, because rounding loses
// the remainder: at 96 DPI 7 twips become 0 pixels, and those give 0 twips.
TEST_P(TwipsConversion, RoundsToTheNearestPixelBothWays) {
    const TwipsCase c = GetParam();
    setLogicalDpiOverride(c.dpi);
    EXPECT_EQ(twipsToPixelsX(c.twips), c.pixels);
    EXPECT_EQ(twipsToPixelsY(c.twips), c.pixels);
    EXPECT_DOUBLE_EQ(pixelsToTwipsX(c.pixels), c.pixels * 1440.0 / c.dpi);
    EXPECT_DOUBLE_EQ(pixelsToTwipsY(c.pixels), c.pixels * 1440.0 / c.dpi);
}

// A pixel is 1440 / 96 = 15 twips at 96 DPI and 7.5 at 192. The pairs 7 and 8 sit on both sides of
// the half: 7 / 15 = 0.47 gives 0, 8 / 15 = 0.53 gives 1. At 192 DPI 7 / 7.5 = 0.93 gives 1 and 3
// / 7.5 = 0.4 gives 0.
INSTANTIATE_TEST_SUITE_P(At96And192Dpi, TwipsConversion,
                         ::testing::Values(TwipsCase{96, 1440, 96}, TwipsCase{96, 15, 1},
                                           TwipsCase{96, 7, 0}, TwipsCase{96, 8, 1},
                                           TwipsCase{96, 5775, 385}, TwipsCase{96, 3270, 218},
                                           TwipsCase{96, 3255, 217}, TwipsCase{96, 30, 2},
                                           TwipsCase{96, -15, -1}, TwipsCase{192, 1440, 192},
                                           TwipsCase{192, 5775, 770}, TwipsCase{192, 7, 1},
                                           TwipsCase{192, 3, 0}, TwipsCase{192, 30, 4}));

TEST(Twips, FollowTheScreenWithoutAnOverride) {
    setLogicalDpiOverride(0);
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_DOUBLE_EQ(logicalDpiX(), screen->logicalDotsPerInchX());
    EXPECT_DOUBLE_EQ(logicalDpiY(), screen->logicalDotsPerInchY());
}

// The override changes the twips a pixel stands for, not the pixels: a screen 800 pixels wide
// would be 12000 twips at 96 DPI and 6000 at 192.
TEST(Twips, ScreenSizeIsTheScreenInTwips) {
    const QSize px = QGuiApplication::primaryScreen()->geometry().size();
    for (double dpi : {96.0, 192.0}) {
        setLogicalDpiOverride(dpi);
        EXPECT_DOUBLE_EQ(screenWidthTwips(), px.width() * 1440.0 / dpi);
        EXPECT_DOUBLE_EQ(screenHeightTwips(), px.height() * 1440.0 / dpi);
    }
    // There is no fixture here to take the override off. A failed EXPECT does not leave the test,
    // so this line is still reached.
    setLogicalDpiOverride(0);
}

// ---- Colours

TEST(Colors, PlainValuesAreBlueGreenRed) {
    struct Case {
        Color value;
        QColor expected;
    };
    // Red is the lowest byte: 0x00123456 has red 0x56, green 0x34 and blue 0x12. Most of the cases
    // are lopsided, so swapped channels would show.
    const Case cases[] = {
        {0x00000000, QColor(0, 0, 0)},          {0x0000FF00, QColor(0, 255, 0)},
        {0x00C000C0, QColor(192, 0, 192)},      {0x0000FFFF, QColor(255, 255, 0)},
        {0x00123456, QColor(0x56, 0x34, 0x12)}, {0x00808080, QColor(128, 128, 128)}};
    for (const Case& c : cases) {
        EXPECT_EQ(toQColor(c.value), c.expected) << std::hex << c.value;
        EXPECT_EQ(fromQColor(c.expected), c.value) << std::hex << c.value;
    }
}

TEST(Colors, SystemColorsComeFromTheApplicationPalette) {
    const QPalette saved = QApplication::palette();
    // The palette belongs to the whole application, so it is kept here and put back for the tests
    // that follow.
    QPalette p = saved;
    // Each role gets a colour of its own, so a system index that reads the wrong role cannot pass
    // by chance.
    p.setColor(QPalette::Button, QColor(1, 2, 3));
    p.setColor(QPalette::Base, QColor(4, 5, 6));
    p.setColor(QPalette::Text, QColor(7, 8, 9));
    p.setColor(QPalette::ButtonText, QColor(10, 11, 12));
    p.setColor(QPalette::Highlight, QColor(13, 14, 15));
    QApplication::setPalette(p);
    // The high bit marks a system colour and the low part is its index: 0x8000000F is index 15.
    EXPECT_EQ(toQColor(0x8000000F), QColor(1, 2, 3));    // button face
    EXPECT_EQ(toQColor(0x80000005), QColor(4, 5, 6));    // window
    EXPECT_EQ(toQColor(0x80000008), QColor(7, 8, 9));    // window text
    EXPECT_EQ(toQColor(0x80000012), QColor(10, 11, 12)); // button text
    EXPECT_EQ(toQColor(0x8000000D), QColor(13, 14, 15)); // highlight
    QApplication::setPalette(saved);
    // The same value now gives the restored colour, so the palette is looked up at each call and
    // not remembered from the first.
    EXPECT_EQ(toQColor(0x8000000F), saved.color(QPalette::Active, QPalette::Button));
}

// 0x80000019 carries index 25, the same one that has no name below.
TEST(Colors, UnknownSystemIndexesAreBlack) {
    for (Color c : {Color(0x80000019), Color(0x8000001F), Color(0x80000100)})
        EXPECT_EQ(toQColor(c), QColor(0, 0, 0)) << std::hex << c;
    EXPECT_TRUE(systemColorName(25).isEmpty());
    EXPECT_FALSE(systemColorName(SysButtonFace).isEmpty());
}

// ---- Message box and beep

TEST(MessageBox, TheHookGetsPromptIconAndTitle) {
    // While the recorder stands the requests land in it, so the calls return without a box waiting
    // for an answer.
    MessageRecorder boxes;
    messageBox({QStringLiteral("Максимальное значение установлено в 20"),
                MessageIcon::None,
                {},
                QStringLiteral("Индикатор")});
    messageBox({QStringLiteral("Недопустимо"), MessageIcon::Warning,
                QStringLiteral("Недопустимое значение!"), QStringLiteral("Индикатор")});
    ASSERT_EQ(boxes.requests.size(), 2u);
    EXPECT_EQ(boxes.requests[0].prompt, QStringLiteral("Максимальное значение установлено в 20"));
    EXPECT_EQ(boxes.requests[0].icon, MessageIcon::None);
    // No title was given, so the application's title is shown; the second request has one of its
    // own, and that wins.
    EXPECT_EQ(boxes.requests[0].shownTitle(), QStringLiteral("Индикатор"));
    EXPECT_EQ(boxes.requests[1].icon, MessageIcon::Warning);
    EXPECT_EQ(boxes.requests[1].shownTitle(), QStringLiteral("Недопустимое значение!"));
}

TEST(MessageBox, IsShownModalWithOneOkButtonUntilAnswered) {
    // No hook: the real box comes up; a queued call answers it as a user would.
    struct Case {
        MessageIcon icon;
        QString title;
        QMessageBox::Icon expectedIcon;
        QString expectedTitle;
    };
    const Case cases[] = {
        {MessageIcon::Warning, {}, QMessageBox::Warning, QStringLiteral("Индикатор")},
        {MessageIcon::None, QStringLiteral("Своё"), QMessageBox::NoIcon, QStringLiteral("Своё")}};
    for (const Case& c : cases) {
        QString title, text;
        // The starting values are ones that no case expects, so a queued call that did not run
        // cannot pass for a right answer.
        int buttons = -1;
        QMessageBox::Icon icon = QMessageBox::Critical;
        bool modal = false;
        // This must be queued before messageBox, which blocks in an event loop of its own; the
        // call runs inside that loop. The locals it captures by reference are still alive then, as
        // the test is waiting in messageBox.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves only this lambda, not the test.
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = static_cast<int>(box->buttons().size());
            modal = box->isModal();
            // The click ends the box's loop and lets messageBox return, so everything to be
            // checked is read before it.
            box->button(QMessageBox::Ok)->click();
        });
        messageBox({QStringLiteral("Введите в формате '00:00:00'"), c.icon, c.title,
                    QStringLiteral("Индикатор")});
        EXPECT_EQ(title, c.expectedTitle);
        EXPECT_EQ(text, QStringLiteral("Введите в формате '00:00:00'"));
        EXPECT_EQ(icon, c.expectedIcon);
        EXPECT_EQ(buttons, 1);
        EXPECT_TRUE(modal);
    }
}

TEST(MessageBox, ItsTextCanBeSelectedWithTheMouseAndTheKeyboard) {
    Qt::TextInteractionFlags flags;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Copied out while the box is open and checked after messageBox has returned.
        flags = box->textInteractionFlags();
        box->button(QMessageBox::Ok)->click();
    });
    messageBox({QStringLiteral("Недопустимо"), MessageIcon::Warning, {}, QStringLiteral("x")});
    EXPECT_TRUE(flags.testFlag(Qt::TextSelectableByMouse));
    EXPECT_TRUE(flags.testFlag(Qt::TextSelectableByKeyboard));
}

// A command stands whole on a line of its own, however long its path, with the keyboard in it
// and all of it selected: Ctrl+C copies it, Return answers the box. (On a screen too narrow for
// it, the field scrolls.)
TEST(MessageBox, ACommandStandsWholeOnItsOwnLineReadyToCopy) {
    const QString command =
        QStringLiteral("/opt/a/long/folder/bin/regsvr /opt/a/long/folder/lib/sevlit/Sevlit.ocx");
    const QString prompt = QStringLiteral("Что-то не так с библиотекой, которая лежит здесь:\n"
                                          "/opt/a/long/folder/lib/sevlit/Sevlit.ocx\n\n"
                                          "Исправьте это командой:");
    QString shownPrompt, shownCommand, selected, copied, title;
    Qt::TextInteractionFlags flags;
    bool readOnly = false, focused = false, whole = false, answered = false;
    int cursorAt = -1;
    // Reads all it needs while the box is up and leaves the checks for later. It is a lambda apart
    // from the queued one so that a failed ASSERT in it returns to the caller, which can still
    // close the box.
    const auto look = [&](QWidget* box) {
        title = box->windowTitle();
        auto* label = box->findChild<QLabel*>(QStringLiteral("prompt"));
        auto* field = box->findChild<QLineEdit*>(QStringLiteral("command"));
        ASSERT_TRUE(label && field);
        shownPrompt = label->text();
        flags = label->textInteractionFlags();
        shownCommand = field->text();
        readOnly = field->isReadOnly();
        // The focus widget is that of the active window, so the box has to be active before the
        // focus is asked for.
        EXPECT_TRUE(QTest::qWaitForWindowActive(box));
        focused = QApplication::focusWidget() == field;
        selected = field->selectedText();
        cursorAt = field->cursorPosition();
        // Strictly wider than the text as the field's own font draws it, which leaves some room
        // for the frame.
        whole = field->width() > field->fontMetrics().horizontalAdvance(command);
        // Emptied first, so that what is read back can only have come from the Ctrl+C below.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        copied = QGuiApplication::clipboard()->text();
        // Comes last, as it is meant to close the box.
        QTest::keyClick(field, Qt::Key_Return);
        answered = !box->isVisible();
    };
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        look(box);
        // When a check stopped early or Return did not answer, the box would still hold messageBox
        // in its loop and the test would hang.
        if (box->isVisible())
            box->close();
    });
    messageBox({.prompt = prompt,
                .icon = MessageIcon::Warning,
                .title = QStringLiteral("tilvo"),
                .appTitle = {},
                .command = command});
    EXPECT_EQ(title, QStringLiteral("tilvo"));
    // The label holds the prompt alone: the command goes to its own field and is not added to this
    // text.
    EXPECT_EQ(shownPrompt, prompt);
    EXPECT_TRUE(flags.testFlag(Qt::TextSelectableByMouse));
    EXPECT_TRUE(flags.testFlag(Qt::TextSelectableByKeyboard));
    EXPECT_EQ(shownCommand, command);
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(focused);
    EXPECT_EQ(selected, command);
    EXPECT_EQ(cursorAt, 0) << "where it scrolls, the command's start shows";
    EXPECT_TRUE(whole) << "the command is not cut on a screen as wide as this one";
    EXPECT_EQ(copied, command);
    EXPECT_TRUE(answered) << "Return answers the box";
}

TEST(Beep, TheHookHearsIt) {
    int beeps = 0;
    hooks::setBeepHandler([&] { ++beeps; });
    beep();
    beep();
    // The handler refers to a local counter, so it has to be gone before the test returns.
    hooks::setBeepHandler(nullptr);
    EXPECT_EQ(beeps, 2);
}

// ---- Date check

struct DateCase {
    const char* text;
    bool accepted;
};

class DateCheck : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateCheck, FollowsTheDocumentedRules) {
    EXPECT_EQ(isDate(QString::fromUtf8(GetParam().text)), GetParam().accepted)
        << '"' << GetParam().text << '"';
}

// The hour may have one digit but minutes and seconds need two: "9:05" passes, "1:2" does not.
// With slashes either order will do if it makes a real date: 31/12/2023 is read day first,
// 12/31/2023 month first, and 13/13/2023 fits neither. Blanks around the text are ignored, but
// between date and time there must be exactly one space, with the date in front.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateCheck,
    ::testing::Values(
        // times
        DateCase{"00:00:00", true}, DateCase{"23:59:59", true}, DateCase{"12:00", true},
        DateCase{"1:02:03", true}, DateCase{"9:05", true}, DateCase{" 07:30:00 ", true},
        DateCase{"24:00:00", false}, DateCase{"12:60:00", false}, DateCase{"12:00:60", false},
        DateCase{"1:2", false}, DateCase{"123:00", false}, DateCase{"12:00:0", false},
        DateCase{"12.00.00", false}, DateCase{"-1:00", false},
        // dates
        DateCase{"2024-02-29", true}, DateCase{"2023-02-29", false}, DateCase{"29.02.2024", true},
        DateCase{"31.04.2023", false}, DateCase{"31/12/2023", true}, DateCase{"12/31/2023", true},
        DateCase{"13/13/2023", false}, DateCase{"2023-1-05", false},
        // a date and a time
        DateCase{"2023-12-31 23:59:59", true}, DateCase{"31.12.2023 7:05", true},
        DateCase{"2023-12-31  23:59", false}, DateCase{"2023-12-31T23:59", false},
        DateCase{"23:59 2023-12-31", false},
        // neither
        DateCase{"", false}, DateCase{"   ", false}, DateCase{"abc", false},
        DateCase{"00:00:0x", false}));

// ---- Random numbers

TEST(Random, AFixedSeedRepeatsItsSequenceWithin0To1) {
    randomize(12345);
    std::vector<double> first;
    for (int i = 0; i < 1000; ++i)
        first.push_back(rnd());
    // Seeding again with the same number restarts the sequence, so each later draw has to equal
    // the stored one exactly.
    randomize(12345);
    for (double v : first) {
        EXPECT_EQ(rnd(), v);
        EXPECT_GE(v, 0.0);
        // One itself is excluded. Callers count on that: floor(300 * rnd()) has to stay at 299 or
        // below to be a valid index in the next test.
        EXPECT_LT(v, 1.0);
    }
}

TEST(Random, IsUniformEnoughToDrawLawNumbers) {
    // 300 numbers drawn 60000 times as Int(300 * rnd) + 1: every number comes up, none far off.
    randomize(7);
    // Each number is expected 60000 / 300 = 200 times, with a standard deviation of about 14, so
    // the limits 120 and 280 lie more than five deviations away. The fixed seed makes the counts
    // the same on every run. The index is the number drawn less one.
    std::vector<int> counts(300, 0);
    for (int i = 0; i < 60000; ++i)
        ++counts[static_cast<std::size_t>(std::floor(300 * rnd()))];
    for (int c : counts) {
        EXPECT_GT(c, 120);
        EXPECT_LT(c, 280);
    }
}

TEST(Random, ReseedingFromTheClockGivesNewSequences) {
    // A set drops duplicates, so a size of 20 at the end means that no two first draws were equal.
    std::set<double> firsts;
    for (int i = 0; i < 20; ++i) {
        // The calls follow each other at once, so the seeds have to differ even when hardly any
        // time has passed between them.
        randomize();
        firsts.insert(rnd());
    }
    EXPECT_EQ(firsts.size(), 20u);
}

// ---- Timers

TEST(Timer, FiresOnlyWhenEnabledWithAnInterval) {
    struct Case {
        int interval;
        bool enabled;
        int ticks;
    };
    // An interval of 0 leaves the timer enabled as far as isEnabled tells, yet it does not tick.
    for (const Case c : {Case{1000, true, 1}, Case{1000, false, 0}, Case{0, true, 0}}) {
        Timer t;
        int ticks = 0;
        t.onTimer = [&] { ++ticks; };
        t.setInterval(c.interval);
        t.setEnabled(c.enabled);
        EXPECT_EQ(t.interval(), c.interval);
        EXPECT_EQ(t.isEnabled(), c.enabled);
        // Asks for a tick directly, so the 1000 ms need not pass; the interval and the enabled
        // state still decide whether the handler runs.
        t.fire();
        EXPECT_EQ(ticks, c.ticks) << c.interval << ' ' << c.enabled;
    }
}

TEST(Timer, TicksByItselfFromTheEventLoop) {
    Timer t;
    int ticks = 0;
    // The handler turns off its own timer, which must work from inside a tick. At 5 ms three ticks
    // take about 15 ms; the 10 seconds below are only a limit for a slow machine.
    t.onTimer = [&] {
        if (++ticks == 3)
            t.setEnabled(false);
    };
    t.setInterval(5);
    t.setEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks == 3; }, 10000));
    EXPECT_FALSE(t.isEnabled());
}

// ---- Letting events run

class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::black);
    }
};

TEST(DoEvents, RunsPostedCallsAndPaintsAResizedWindow) {
    bool ran = false;
    // A queued call waits for the event loop even on the same thread, so it can have run only if
    // doEvents handled it.
    QMetaObject::invokeMethod(
        qApp, [&] { ran = true; }, Qt::QueuedConnection);
    doEvents();
    EXPECT_TRUE(ran);

    PaintCounter w;
    w.resize(200, 100);
    w.show();
    // Lets the painting due to the first showing happen now, so that it is not counted as the
    // effect of the resize.
    doEvents();
    const int before = w.paints;
    w.resize(190, 100);
    doEvents();
    EXPECT_GT(w.paints, before);
}

// ---- The end of the program

class EndOfProgram : public FormsTest {};

TEST_F(EndOfProgram, ClosesEveryWindowStopsTimersAndRunsNoFurtherHandler) {
    // Takes the end in place of the application's quitting, so the test can go on and look at what
    // is left.
    EndCatcher end;
    MessageRecorder boxes;
    FormDesign d;
    d.name = QStringLiteral("EndA");
    d.clientWidth = 1500;
    d.clientHeight = 1500;
    d.controls = {{.kind = ControlKind::TextBox, .name = "Text1", .width = 900, .height = 600},
                  {.kind = ControlKind::Timer, .name = "Timer1", .interval = 1000}};
    auto* a = new Form(d);
    // The design is used again under a new name after the first form was built from it; the forms
    // are looked up by these names below.
    d.name = QStringLiteral("EndB");
    auto* b = new Form(d);
    // These turn null when the forms are deleted, which a plain pointer could not tell.
    QPointer<Form> pa(a), pb(b);
    a->showModeless();
    b->showModeless();
    QWidget other; // a window that is no form closes too
    other.show();
    int ticks = 0, changes = 0, unloads = 0;
    Timer& timer = a->timer(u"Timer1");
    timer.onTimer = [&] { ++ticks; };
    a->textBox(u"Text1").onChange = [&] { ++changes; };
    a->onUnload = [&] { ++unloads; };

    endProgram();

    EXPECT_EQ(end.ends, 1);
    EXPECT_TRUE(programEnded());
    EXPECT_FALSE(isFormLoaded(u"EndA"));
    EXPECT_FALSE(isFormLoaded(u"EndB"));
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    EXPECT_FALSE(other.isVisible());
    EXPECT_FALSE(timer.isEnabled());
    // The forms are closed but not yet deleted, so their controls can still be used. Each of these
    // calls would normally reach a handler or the recorder, and the counts below show that none
    // did.
    timer.fire();
    a->textBox(u"Text1").setText(QStringLiteral("after the end"));
    messageBox({QStringLiteral("after the end"), MessageIcon::None, {}, {}});
    doEvents();
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(unloads, 0); // the end is no unload
    EXPECT_TRUE(boxes.requests.empty());

    endProgram(); // a second end changes nothing
    EXPECT_EQ(end.ends, 1);
    // The deletion was put off until here; before this the test still works with both forms
    // through the plain pointers.
    formstest::flushDeletes();
    EXPECT_TRUE(pa.isNull());
    EXPECT_TRUE(pb.isNull());
}

// No EndCatcher stands here, so endProgram takes the real way out and has to make exec return.
TEST_F(EndOfProgram, WithoutAHookTheApplicationQuitsWithStatusZero) {
    FormDesign d;
    d.name = QStringLiteral("EndC");
    d.clientWidth = 1500;
    d.clientHeight = 1500;
    (new Form(d))->showModeless();
    // The end comes from a handler inside the event loop, as it does in a program.
    QTimer::singleShot(0, [] { endProgram(); });
    const int status = QCoreApplication::exec();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(programEnded());
    EXPECT_FALSE(isFormLoaded(u"EndC"));
    hooks::resetEnd();
}

} // namespace
