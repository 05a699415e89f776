// tilvo's about and extended windows opened from the main window and closed by their close
// buttons 10,000 times each: memory stays flat, no message comes up, the program never ends,
// and once every window is gone the control library can be unloaded.
#include "soak_support.h"

#include "platform/component/objects.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"
#include "support/fixtures.h"
#include "support/input.h"
#include "support/test_support.h"
#include "viewer/main_window.h"
#include "viewer/outside_controls.h"

#include <gtest/gtest.h>

namespace input = testsupport;

namespace {

constexpr int Cycles = 10000;
constexpr int WarmUp = 200;

// The offscreen platform warns at every window brought forward; 20,000 of them say nothing.
QtMessageHandler previousHandler = nullptr;
void quietRaise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message == QLatin1String("This plugin does not support raise()"))
        return;
    previousHandler(type, context, message);
}

struct Round {
    const char* word;        // typed into the main window's Text1
    const char* form;        // the window it opens
    const char* closeButton; // that window's close button
};

// The word typed, the window shown in place of the main one, its close button clicked: the
// main window is back and the other one unloaded.
void openAndClose(platform::Form& main, const Round& r) {
    platform::TextBox& text = main.textBox(u"Text1");
    text.setText(QString());
    text.setText(QString::fromLatin1(r.word));
    platform::Form* shown = platform::findForm(QString::fromLatin1(r.form));
    ASSERT_TRUE(shown && shown->isVisible()) << r.word;
    ASSERT_FALSE(main.isVisible()) << r.word;
    input::click(input::screenPoint(shown->control(QString::fromLatin1(r.closeButton)), 100, 100));
    ASSERT_FALSE(platform::isFormLoaded(QString::fromLatin1(r.form))) << r.form;
    ASSERT_TRUE(main.isVisible()) << r.form;
}

TEST(WindowsSoak, AboutAndExtendedWindowsOpenedAndClosed10000TimesEachLeaveMemoryFlat) {
    testsupport::registerSevlit();
    registerOutsideControls();
    registerViewerForms();
    testsupport::MessageRecorder messages;
    testsupport::EndCatcher end;

    previousHandler = qInstallMessageHandler(quietRaise);
    platform::Form& main = *platform::showForm(QStringLiteral("Form1"));
    // The countdown would end the program within 20 ticks of the event loop's clock.
    main.timer(u"Timer1").setEnabled(false);

    const Round rounds[] = {{"about", "About", "axButton2"}, {"expand", "expand", "axButton1"}};
    for (const Round& r : rounds) {
        for (int i = 0; i < WarmUp; ++i) {
            openAndClose(main, r);
            if (HasFatalFailure())
                return;
            soak::runDeferredDeletes();
        }
        const long before = soak::residentKb();
        for (int i = 0; i < Cycles; ++i) {
            openAndClose(main, r);
            if (HasFatalFailure())
                return;
            soak::runDeferredDeletes();
        }
        const long after = soak::residentKb();
        soak::report((QStringLiteral("windows soak: \"%1\" window opened and closed %2 times: ") +
                      soak::residentMeasure() +
                      QStringLiteral(" %3 kB after the warm-up, %4 kB at the end (%5%6 kB)"))
                         .arg(QString::fromLatin1(r.form))
                         .arg(Cycles)
                         .arg(before)
                         .arg(after)
                         .arg(after >= before ? QStringLiteral("+") : QString())
                         .arg(after - before));
        EXPECT_LE(after - before, soak::SlackKb) << r.form;
    }
    EXPECT_TRUE(messages.requests.empty()) << messages.prompts().join(u'|').toStdString();
    EXPECT_EQ(end.ends, 0);

    platform::closeAllForms();
    soak::runDeferredDeletes();
    EXPECT_TRUE(platform::loadedForms().empty());
    // Num1 was the library's last object.
    EXPECT_EQ(platform::freeUnusedLibraries(), 1);
    EXPECT_EQ(platform::loadedLibraryCount(), 0);
    qInstallMessageHandler(previousHandler);
}

} // namespace
