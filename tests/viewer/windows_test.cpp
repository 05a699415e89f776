// The viewer's three windows, offscreen: start-up, commands, countdown, hold, the end, and the
// hand-over between the windows.
#include "platform/component/error.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing.h"
#include "platform/forms/timer.h"
#include "platform/forms/twips.h"
#include "platform/hosting/controlsite.h"
#include "support/accessibility.h"
#include "support/fixtures.h"
#include "support/input.h"
#include "support/test_support.h"
#include "viewer/about_window.h"
#include "viewer/catalogue.h"
#include "viewer/main_window.h"
#include "viewer/outside_controls.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using platform::Variant;
namespace pt = platform::testing;
namespace input = testsupport;

namespace {

// Member ids read through a control's site: the first from Num1, the second from CooLine1, where
// it is the line's whole text.
constexpr std::int32_t NumValue = 0x68030000;
constexpr std::int32_t TickerDisplay = 0x68030004;

// Controls and forms are registered once for the suite. A test then opens windows through the
// helpers, which find forms by name, while the two members at the bottom record message boxes and
// program ends, starting afresh in each test.
class Windows : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testsupport::registerSevlit();
        registerOutsideControls();
        registerViewerForms();
    }

    // Closes the windows even when a test stopped half way, then lets queued events run before the
    // next test opens its own.
    void TearDown() override {
        platform::closeAllForms();
        QApplication::processEvents();
    }

    // Loads Form1 if needed and shows it. After closeAllForms a test must call this again, because
    // an older reference is to a closed window.
    MainWindow& main() {
        return *static_cast<MainWindow*>(platform::showForm(QStringLiteral("Form1")));
    }
    // Gives null for a form that is not loaded, which the tests use as proof that a window is gone
    // and not merely hidden.
    static platform::Form* form(const char* name) {
        return platform::findForm(QString::fromLatin1(name));
    }
    static bool shown(platform::Form* f) { return f && f->isVisible(); }
    // Reads the ticker's stored text and not what it has typed so far, so the result does not
    // depend on its timer.
    static QString heading(platform::Form& f) {
        return platform::site(f, u"CooLine1").get(TickerDisplay).toString();
    }
    // The click goes to a point on the screen, so a window lying over the button would receive it;
    // a test with two overlapping windows has to move one aside first.
    static void clickButton(platform::Form& f, const char* name) {
        input::click(input::screenPoint(f.control(QString::fromLatin1(name)), 100, 100));
    }
    static bool visibleControl(platform::Form& f, const char* name) {
        return f.control(QString::fromLatin1(name)).visible();
    }

    testsupport::MessageRecorder boxes;
    testsupport::EndCatcher end;
};

TEST_F(Windows, StartUpShowsOneLawWithItsHeadingAndCountsFrom20) {
    // Loading comes before showing so that the handler below is in place when the heading is set.
    platform::Form* loaded = platform::loadForm(QStringLiteral("Form1"));
    // The heading is set before the text: when the ticker changes, the text box is still empty.
    QString textWhenHeadingSet = QStringLiteral("unset");
    platform::site(*loaded, u"CooLine1").onPropertyChanged = [&](const QString&) {
        textWhenHeadingSet = loaded->textBox(u"Text1").text();
    };
    MainWindow& w = main();
    // An empty string is the passing answer. "unset" would mean that no change of the heading was
    // seen, and a law's text that the box was filled first.
    EXPECT_EQ(textWhenHeadingSet, QString());
    const QString text = w.textBox(u"Text1").text();
    int law = 0;
    // The law shown is not known beforehand, so the catalogue is searched for a number whose text
    // and heading both match. The search stops at the first one, and 0 means that no law has both.
    for (int n = 1; n <= 300 && !law; ++n)
        if (catalogue::lawText(n) == text && catalogue::topicHeading(n) == heading(w))
            law = n;
    EXPECT_NE(law, 0) << "text and heading belong to one law: " << text.toStdString();
    EXPECT_TRUE(w.isTopmost());
    EXPECT_FALSE(w.showsInTaskbar());
    // At 96 dpi, where a pixel is 15 twips, this is 385 by 218 pixels.
    EXPECT_EQ(w.widthTwips(), 5775);
    EXPECT_EQ(w.heightTwips(), 3270);
    EXPECT_EQ(platform::site(w, u"Num1").get(NumValue), Variant(std::int32_t(20)));
    EXPECT_TRUE(visibleControl(w, "Num1"));
    EXPECT_FALSE(visibleControl(w, "axButton1"));
    EXPECT_TRUE(w.timer(u"Timer1").isEnabled());
    // The control sized itself to its two digits.
    EXPECT_EQ(w.control(u"Num1").widthTwips(), 480);
    EXPECT_TRUE(boxes.requests.empty());
}

TEST_F(Windows, EveryLawReachesTheTextBoxWholeAndFitsIt) {
    MainWindow& w = main();
    platform::TextBox& box = w.textBox(u"Text1");
    for (int n = 1; n <= 267; ++n) {
        box.setText(catalogue::lawText(n));
        ASSERT_EQ(box.text(), catalogue::lawText(n)) << n;
        // The box has no scroll bars: the whole text must stand in it.
        QApplication::processEvents();
        // A scroll bar maximum of 0 means there is nothing to scroll to, hence no line of the law
        // is hidden.
        EXPECT_EQ(box.editor()->verticalScrollBar()->maximum(), 0)
            << "law " << n << " (" << catalogue::lawText(n).size() << " characters) overflows";
    }
}

TEST_F(Windows, CommandWordsAreExactAndCaseSensitive) {
    // A word opens a window when it is the box's entire text, letter for letter: a space, a line
    // break, a capital or one letter more or less makes it ordinary text.
    const struct {
        const char* text;
        const char* opens; // nullptr: nothing
    } cases[] = {
        {"about", "About"},   {"expand", "expand"}, {"About", nullptr},  {" about", nullptr},
        {"about ", nullptr},  {"about\n", nullptr}, {"Expand", nullptr}, {"expand ", nullptr},
        {" about ", nullptr}, {"abou", nullptr},    {"aboutt", nullptr},
    };
    for (const auto& c : cases) {
        MainWindow& w = main();
        w.textBox(u"Text1").setText(QString::fromUtf8(c.text));
        if (c.opens) {
            EXPECT_TRUE(shown(form(c.opens))) << c.text;
            EXPECT_FALSE(w.isVisible()) << c.text;
            // The check neither clears the text box nor touches the countdown.
            EXPECT_EQ(w.textBox(u"Text1").text(), QString::fromUtf8(c.text));
            EXPECT_TRUE(w.timer(u"Timer1").isEnabled());
        } else {
            EXPECT_FALSE(form("About") || form("expand")) << c.text;
            EXPECT_TRUE(w.isVisible()) << c.text;
        }
        // The windows of this case go, so the next word meets a fresh main window and not the text
        // and state left by this one.
        platform::closeAllForms();
        QApplication::processEvents();
    }
}

TEST_F(Windows, TypingTheWordTriggersAtItsLastLetterAndPastingAtOnce) {
    MainWindow& w = main();
    QPlainTextEdit* edit = w.textBox(u"Text1").editor();
    // The law has to go first, since the typed letters must be the whole content of the box to
    // count as the word.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QStringLiteral("expan"));
    EXPECT_FALSE(form("expand"));
    QTest::keyClicks(edit, QStringLiteral("d"));
    EXPECT_TRUE(shown(form("expand")));
    form("expand")->unload();
    // Brings back the same window, which was hidden and not unloaded; that is why edit can still
    // be used below.
    platform::showForm(QStringLiteral("Form1"));
    // Pasting the word over the whole content.
    QApplication::clipboard()->setText(QStringLiteral("about"));
    // With everything selected the paste replaces "expand"; otherwise the box would hold both
    // words and no command.
    edit->selectAll();
    edit->paste();
    EXPECT_TRUE(shown(form("About")));
}

TEST_F(Windows, TheCountdownRunsTo00WithoutAMessageThenCollapsesAndEnds) {
    MainWindow& w = main();
    platform::Timer& t = w.timer(u"Timer1");
    // Ticks are fired by hand: 19 of them lead from 20 down to 1, and the 20th reaches 0 and ends
    // the program.
    for (int expected = 19; expected >= 1; --expected) {
        t.fire();
        ASSERT_EQ(platform::site(w, u"Num1").get(NumValue).toInt32(), expected);
        ASSERT_EQ(end.ends, 0);
    }
    t.fire();
    EXPECT_EQ(end.ends, 1);
    EXPECT_TRUE(boxes.requests.empty()) << boxes.prompts().join(u'|').toStdString();
    EXPECT_EQ(platform::site(w, u"Num1").get(NumValue).toInt32(), 0);
    // The last frame: a 1995 x 30 twip line, centred on the screen.
    EXPECT_EQ(w.widthTwips(), 1995);
    EXPECT_EQ(w.heightTwips(), 30);
    // On a screen 28800 twips wide this is about 13402; one twip either way is allowed for
    // rounding.
    EXPECT_NEAR(w.leftTwips(), (platform::screenWidthTwips() - 1995) / 2, 1);
    // A tick after 0 does nothing: no -1 written, no message, no second end.
    t.fire();
    EXPECT_TRUE(boxes.requests.empty());
    EXPECT_EQ(end.ends, 1);
}

TEST_F(Windows, AClickInTheTextBoxHoldsForGoodAndCloseEnds) {
    MainWindow& w = main();
    // One tick first, so that the value 19 below shows where the countdown stopped.
    w.timer(u"Timer1").fire();
    input::click(input::screenPoint(w.control(u"Text1"), 300, 300));
    EXPECT_FALSE(w.timer(u"Timer1").isEnabled());
    EXPECT_FALSE(visibleControl(w, "Num1"));
    EXPECT_TRUE(visibleControl(w, "axButton1"));
    EXPECT_EQ(platform::site(w, u"Num1").get(NumValue).toInt32(), 19);
    // A second click changes nothing.
    input::click(input::screenPoint(w.control(u"Text1"), 500, 500));
    EXPECT_FALSE(w.timer(u"Timer1").isEnabled());
    EXPECT_TRUE(visibleControl(w, "axButton1"));
    EXPECT_EQ(end.ends, 0);
    clickButton(w, "axButton1");
    EXPECT_EQ(end.ends, 1);
    // The small height shows that the button runs the same collapse as the end of the countdown.
    EXPECT_EQ(w.heightTwips(), 30);
}

TEST_F(Windows, AClickOnTheBackgroundHoldsToo) {
    MainWindow& w = main();
    input::click(input::screenPoint(&w, 60, 3000)); // left of the Close button, below the text box
    EXPECT_FALSE(w.timer(u"Timer1").isEnabled());
    EXPECT_TRUE(visibleControl(w, "axButton1"));
}

// What a screen reader finds at log-on, walking down from the window: the heading, the law, the
// countdown (read when asked, silent at each second), and, once the window is held, the Close
// button, which it can press.
TEST_F(Windows, AScreenReaderReadsTheHeadingAndTheLawAndFindsTheCloseButton) {
    // Made before the window is opened, or the heading's change at start-up would pass unheard.
    testsupport::AccessibilityListener listener;
    MainWindow& w = main();
    const auto tree = testsupport::accessibleTree(QAccessible::queryAccessibleInterface(&w));
    // Takes the first element of the role in tree order, and of the name too when one is given;
    // null when there is none.
    auto find = [&](QAccessible::Role role, const QString& name = {}) -> QAccessibleInterface* {
        for (QAccessibleInterface* i : tree)
            if (i->role() == role && (name.isEmpty() || i->text(QAccessible::Name) == name))
                return i;
        return nullptr;
    };
    QAccessibleInterface* heading = find(QAccessible::Heading);
    ASSERT_NE(heading, nullptr) << "the ticker line";
    // The local variable hides the fixture's method of the same name, hence the class name in
    // front.
    EXPECT_EQ(heading->text(QAccessible::Name), Windows::heading(w)) << "its whole text at once";
    EXPECT_TRUE(heading->text(QAccessible::Name).startsWith(QStringLiteral("Закон")));
    EXPECT_FALSE(listener.of(heading->object(), QAccessible::NameChanged).empty())
        << "the new heading announced";

    QAccessibleInterface* law = find(QAccessible::EditableText, QStringLiteral("Закон"));
    ASSERT_NE(law, nullptr) << "the text box";
    EXPECT_EQ(law->text(QAccessible::Value), w.textBox(u"Text1").text());
    EXPECT_FALSE(law->text(QAccessible::Value).isEmpty());

    QAccessibleInterface* count = find(QAccessible::StaticText, QStringLiteral("Число"));
    ASSERT_NE(count, nullptr) << "Num1";
    EXPECT_EQ(count->text(QAccessible::Value), QStringLiteral("20"));
    // Drops what was heard at start-up, so that the two checks for silence see this one tick.
    listener.events.clear();
    w.timer(u"Timer1").fire();
    // Read as it runs, and quiet at each second: the countdown announces no change.
    ASSERT_NE(count->textInterface(), nullptr);
    EXPECT_EQ(count->textInterface()->text(0, -1), QStringLiteral("19"));
    EXPECT_TRUE(listener.texts(count->object()).isEmpty());
    EXPECT_TRUE(listener.values(count->object()).empty());

    QAccessibleInterface* close = find(QAccessible::Button, QStringLiteral("Закрыть"));
    ASSERT_NE(close, nullptr) << "axButton1";
    // The button is in the tree before it can be seen, marked invisible; the same element loses
    // that mark when the window is held.
    EXPECT_TRUE(close->state().invisible) << "until the window is held";
    w.hold();
    EXPECT_FALSE(close->state().invisible);
    ASSERT_TRUE(close->actionInterface());
    EXPECT_TRUE(close->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(end.ends, 1) << "pressed, the button closes the window as a click does";
}

// The window manager's close (Alt+F4, a close from a task list), as the window system delivers it.
void windowManagerClose(platform::Form& f) {
    QCloseEvent close;
    // Sent to the native window and handled before the call returns, so the event can live on the
    // stack. The form must have been shown before, so that it has a window handle.
    QCoreApplication::sendEvent(f.windowHandle(), &close);
    QApplication::processEvents();
}

TEST_F(Windows, TheWindowManagersCloseOnTheMainWindowIsClose) {
    // Closing has to work both while the countdown runs and after a hold has stopped it.
    for (const bool held : {false, true}) {
        MainWindow& w = main();
        w.timer(u"Timer1").fire();
        if (held)
            w.hold();
        windowManagerClose(w);
        EXPECT_EQ(end.ends, 1) << "held " << held;
        EXPECT_EQ(w.heightTwips(), 30) << "the collapse ran first";
        EXPECT_TRUE(boxes.requests.empty()) << boxes.prompts().join(u'|').toStdString();
        platform::closeAllForms();
        QApplication::processEvents();
        // The second round opens a new main window in the same test, so both the platform's end
        // state and the catcher's count go back to their start; otherwise the count would reach 2.
        pt::resetEnd();
        end.ends = 0;
    }
}

TEST_F(Windows, TheWindowManagersCloseOnTheOtherWindowsBringsTheMainWindowBack) {
    MainWindow& w = main();
    w.hold();
    for (const char* command : {"about", "expand"}) {
        w.textBox(u"Text1").setText(QString::fromLatin1(command));
        // The form names need not match the commands in case: "about" opens About, "expand" opens
        // expand.
        platform::Form* other = form(command[0] == 'a' ? "About" : "expand");
        ASSERT_TRUE(shown(other)) << command;
        if (command[0] == 'a')
            clickButton(*other, "axButton1"); // from a page too
        windowManagerClose(*other);
        QApplication::processEvents();
        EXPECT_FALSE(form(command[0] == 'a' ? "About" : "expand")) << command;
        EXPECT_TRUE(w.isVisible()) << command;
        EXPECT_EQ(w.textBox(u"Text1").text(), QString::fromLatin1(command))
            << "the main window comes back as it was";
        EXPECT_EQ(end.ends, 0);
    }
}

TEST_F(Windows, ADraggedWindowIsCentredAgainByTheCollapse) {
    MainWindow& w = main();
    w.setLeftTwips(300);
    w.setTopTwips(450);
    w.collapseAndEnd();
    EXPECT_EQ(end.ends, 1);
    EXPECT_NEAR(w.leftTwips(), (platform::screenWidthTwips() - 1995) / 2, 1);
    // The top is worked out for a height of 500 twips and not for the final 30: on a screen 16200
    // twips high it comes to 7850.
    EXPECT_NEAR(w.topTwips(), (platform::screenHeightTwips() - 500) / 2, 1);
}

TEST_F(Windows, AnErrorInsideTheCollapseStillEndsTheProgram) {
    MainWindow& w = main();
    // A screen measured absurdly large makes the re-centring overflow at the first step.
    platform::setLogicalDpiOverride(1e-6);
    // At this setting one pixel is 1440 / 0.000001 = 1440000000 twips, so a screen of two pixels
    // is already past the 32-bit limit of 2147483647.
    w.collapseAndEnd();
    // Taken back before the checks, as the override is not tied to this window and would carry
    // over into later tests.
    platform::setLogicalDpiOverride(0);
    EXPECT_EQ(end.ends, 1);
}

TEST_F(Windows, HiddenForAnotherWindowTheCountdownGoesOnAndItsEndClosesEverything) {
    MainWindow& w = main();
    w.textBox(u"Text1").setText(QStringLiteral("expand"));
    ASSERT_TRUE(shown(form("expand")));
    clickButton(*form("expand"), "axButton3");
    form("expand")->textBox(u"Text1").setText(QStringLiteral(" about "));
    ASSERT_TRUE(shown(form("About")));
    // The timer belongs to the main window, which has been hidden since the first command. Its 20
    // ticks still count down to the end, and the other two windows are closed along with it.
    for (int i = 0; i < 20; ++i)
        w.timer(u"Timer1").fire();
    EXPECT_EQ(end.ends, 1);
    EXPECT_TRUE(platform::loadedForms().empty());
}

TEST_F(Windows, AboutWindowMenuAndPages) {
    MainWindow& w = main();
    w.textBox(u"Text1").setText(QStringLiteral("about"));
    platform::Form& a = *form("About");
    // Lists the visible controls in a fixed order as one string, so a single comparison proves
    // both what is shown and what is hidden.
    auto visibleSet = [&] {
        QStringList out;
        for (const char* n :
             {"axButton1", "axButton2", "axButton3", "axButton4", "axButton5", "CooLine1", "Text1"})
            if (visibleControl(a, n))
                out << QString::fromLatin1(n);
        return out.join(u' ');
    };
    EXPECT_EQ(visibleSet(), QStringLiteral("axButton1 axButton2 axButton3"));
    EXPECT_EQ(a.widthTwips(), 3630);
    EXPECT_EQ(a.heightTwips(), 2535);
    EXPECT_FALSE(a.isTopmost());

    clickButton(a, "axButton1");
    // Each page brings its own way back to the menu: axButton5 on this page, axButton4 on the
    // author's.
    EXPECT_EQ(visibleSet(), QStringLiteral("axButton5 CooLine1 Text1"));
    EXPECT_EQ(heading(a), QStringLiteral("Информация о программе."));
    EXPECT_EQ(a.textBox(u"Text1").text(), AboutWindow::programText());
    EXPECT_TRUE(a.textBox(u"Text1").locked());
    // Typing changes nothing in the read-only text box.
    QTest::keyClicks(a.textBox(u"Text1").editor(), QStringLiteral("xyz"));
    EXPECT_EQ(a.textBox(u"Text1").text(), AboutWindow::programText());

    clickButton(a, "axButton5");
    EXPECT_EQ(visibleSet(), QStringLiteral("axButton1 axButton2 axButton3"));
    clickButton(a, "axButton3");
    EXPECT_EQ(visibleSet(), QStringLiteral("axButton4 CooLine1 Text1"));
    EXPECT_EQ(heading(a), QStringLiteral("Информация об авторе."));
    EXPECT_EQ(a.textBox(u"Text1").text(), AboutWindow::authorText());

    // The command again while a page is shown keeps the page.
    platform::showForm(QStringLiteral("Form1"));
    // The box still holds the command, so another text goes in first to make the next line a
    // change.
    w.textBox(u"Text1").setText(QStringLiteral("x"));
    w.textBox(u"Text1").setText(QStringLiteral("about"));
    EXPECT_EQ(form("About"), &a);
    EXPECT_EQ(visibleSet(), QStringLiteral("axButton4 CooLine1 Text1"));

    // axButton4 leads from the page to the menu, where axButton2 closes the window; the reference
    // to it must not be used after that.
    clickButton(a, "axButton4");
    clickButton(a, "axButton2");
    QApplication::processEvents();
    EXPECT_FALSE(form("About"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.textBox(u"Text1").text(), QStringLiteral("about"))
        << "the main window comes back unchanged";
    // Opening again starts in the menu.
    w.textBox(u"Text1").setText(QStringLiteral("x"));
    w.textBox(u"Text1").setText(QStringLiteral("about"));
    // Looked up again, because the earlier window was unloaded.
    platform::Form& again = *form("About");
    EXPECT_FALSE(visibleControl(again, "Text1"));
    EXPECT_TRUE(visibleControl(again, "axButton1"));
}

TEST_F(Windows, OverTheAboutPageThePointerIsTheRedExclamationMark) {
    const QImage mark(QStringLiteral(":/viewer/pointer.png"));
    ASSERT_FALSE(mark.isNull()) << "the pointer is not among the compiled resources";
    EXPECT_EQ(mark.size(), QSize(32, 32));
    MainWindow& w = main();
    w.textBox(u"Text1").setText(QStringLiteral("about"));
    platform::Form& a = *form("About");
    clickButton(a, "axButton1");
    // The cursor is read from the viewport, the inner widget that lies under the pointer, and not
    // from the editor around it.
    const QCursor pointer = a.textBox(u"Text1").editor()->viewport()->cursor();
    ASSERT_EQ(pointer.shape(), Qt::BitmapCursor);
    // Both pictures are brought to one pixel format, so a difference in storage cannot fail the
    // comparison.
    EXPECT_EQ(pointer.pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
              mark.convertToFormat(QImage::Format_ARGB32));
}

TEST_F(Windows, ExtendedWindowDrawsLawsAndReopensEmpty) {
    MainWindow& w = main();
    w.textBox(u"Text1").setText(QStringLiteral("expand"));
    platform::Form& e = *form("expand");
    EXPECT_EQ(e.textBox(u"Text1").text(), QString());
    EXPECT_EQ(heading(e), QStringLiteral("Законы Тилво"));
    EXPECT_FALSE(e.isTopmost());
    EXPECT_FALSE(e.showsInTaskbar());
    clickButton(e, "axButton3");
    const QString first = e.textBox(u"Text1").text();
    int law = 0;
    for (int n = 1; n <= 300 && !law; ++n)
        if (catalogue::lawText(n) == first && catalogue::topicHeading(n) == heading(e))
            law = n;
    EXPECT_NE(law, 0);
    // Near misses of the command mean nothing here.
    for (const char* miss : {"about", " About ", " about", "about ", "expand"}) {
        e.textBox(u"Text1").setText(QString::fromLatin1(miss));
        EXPECT_FALSE(form("About")) << miss;
    }
    e.textBox(u"Text1").setText(QStringLiteral(" about "));
    platform::Form* about = form("About");
    ASSERT_TRUE(shown(about));
    EXPECT_TRUE(shown(&e)) << "the extended window stays open";
    EXPECT_FALSE(w.isVisible());
    // The command a second time only shows the one about window again.
    e.textBox(u"Text1").setText(QStringLiteral("x"));
    e.textBox(u"Text1").setText(QStringLiteral(" about "));
    // The same object, so repeating the command did not make a second window.
    EXPECT_EQ(form("About"), about);
    // Closing the extended window while the about window is open: the about window stays.
    about->setLeftTwips(0); // out of the way of the extended window's Close button
    about->setTopTwips(0);
    clickButton(e, "axButton1");
    QApplication::processEvents();
    EXPECT_FALSE(form("expand"));
    EXPECT_TRUE(shown(form("About")));
    // The main window returns when the extended one closes, although the about window is still
    // open.
    EXPECT_TRUE(w.isVisible());
    // Reopened, the extended window is empty again.
    w.textBox(u"Text1").setText(QStringLiteral("x"));
    w.textBox(u"Text1").setText(QStringLiteral("expand"));
    EXPECT_EQ(form("expand")->textBox(u"Text1").text(), QString());
    EXPECT_EQ(heading(*form("expand")), QStringLiteral("Законы Тилво"));
}

// Each window opens with the keyboard in the first control of its tab order that takes it: the
// main and the extended window in their text box, the about window on "Об авторе.".
TEST_F(Windows, EachWindowOpensWithTheKeyboardInTheFirstControlOfItsTabOrder) {
    // QApplication::focusWidget gives null while no window of the program has the focus, so the
    // form is activated and waited for before asking.
    const auto focusOn = [](platform::Form& f) {
        f.activateWindow();
        // A fatal ASSERT cannot stand in a lambda that returns a value, so a failed wait is
        // reported and the focus is read all the same.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f)) << f.formName().toStdString();
        return QApplication::focusWidget();
    };
    MainWindow& w = main();
    EXPECT_EQ(focusOn(w), w.textBox(u"Text1").editor());
    w.textBox(u"Text1").setText(QStringLiteral("expand"));
    platform::Form& e = *form("expand");
    EXPECT_EQ(focusOn(e), e.textBox(u"Text1").editor());
    e.textBox(u"Text1").setText(QStringLiteral(" about "));
    platform::Form& about = *form("About");
    EXPECT_EQ(focusOn(about), about.control(u"axButton3").widget());
}

TEST_F(Windows, AMissingLibraryGivesAClearErrorNamingTheClassAndTheForm) {
    testsupport::useFreshRegistry(); // nothing registered
    try {
        platform::loadForm(QStringLiteral("Form1"));
        ADD_FAILURE() << "the form was made without Sevlit";
    } catch (const platform::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Form1"))) << e.message().toStdString();
        // The message has to carry the start of the missing class's id as well as the form's name.
        EXPECT_TRUE(e.message().contains(QStringLiteral("4B2BA7FA"))) << e.message().toStdString();
    }
    testsupport::registerSevlit();
}

} // namespace
