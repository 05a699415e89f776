// Letting events run, and the end of the program.

#include "forms_fixture.h"
#include "support/fixtures.h"

#include "platform/forms/controls.h"
#include "platform/forms/eventloop.h"
#include "platform/forms/form.h"
#include "platform/forms/messagebox.h"
#include "platform/forms/testing.h"
#include "platform/forms/timer.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;
namespace hooks = platform::testing;
using formstest::FormsTest;
using testsupport::EndCatcher;
using testsupport::MessageRecorder;

namespace {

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
    // The queued connection posts the lambda to the event queue even though caller and receiver
    // share a thread, so ran stays false until doEvents takes the call out.
    QMetaObject::invokeMethod(
        qApp, [&] { ran = true; }, Qt::QueuedConnection);
    doEvents();
    EXPECT_TRUE(ran);

    PaintCounter w;
    w.resize(200, 100);
    w.show();
    doEvents();
    // How many paint events a show or a resize brings is up to the window system, so the count is
    // kept after the first showing and the check asks only that it rises.
    const int before = w.paints;
    w.resize(190, 100);
    doEvents();
    EXPECT_GT(w.paints, before);
}

// ---- The end of the program

class EndOfProgram : public FormsTest {};

TEST_F(EndOfProgram, ClosesEveryWindowStopsTimersAndRunsNoFurtherHandler) {
    EndCatcher end;
    MessageRecorder boxes;
    FormDesign d;
    d.name = QStringLiteral("EndA");
    d.clientWidth = 1500;
    d.clientHeight = 1500;
    d.controls = {{.kind = ControlKind::TextBox, .name = "Text1", .width = 900, .height = 600},
                  {.kind = ControlKind::Timer, .name = "Timer1", .interval = 1000}};
    auto* a = new Form(d);
    d.name = QStringLiteral("EndB");
    auto* b = new Form(d);
    // The two pointers turn null when the forms are destroyed, not when they are unloaded, which
    // lets the last checks tell the two apart.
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
    // Each of these calls would reach a handler in a running program. The form and its controls
    // can still be used here because their deletion waits for flushDeletes.
    timer.fire();
    a->textBox(u"Text1").setText(QStringLiteral("after the end"));
    // After the end the request is dropped before it gets to the recorder.
    messageBox({QStringLiteral("after the end"), MessageIcon::None, {}, {}});
    doEvents();
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(unloads, 0); // the end is no unload
    EXPECT_TRUE(boxes.requests.empty());

    endProgram(); // a second end changes nothing
    EXPECT_EQ(end.ends, 1);
    formstest::flushDeletes();
    EXPECT_TRUE(pa.isNull());
    EXPECT_TRUE(pb.isNull());
}

TEST_F(EndOfProgram, WithoutAHookTheApplicationQuitsWithStatusZero) {
    FormDesign d;
    d.name = QStringLiteral("EndC");
    d.clientWidth = 1500;
    d.clientHeight = 1500;
    (new Form(d))->showModeless();
    // The end comes from a handler inside the event loop, as it does in a program.
    QTimer::singleShot(0, [] { endProgram(); });
    // The call blocks until something quits the application, so the end had to be queued
    // beforehand.
    const int status = QCoreApplication::exec();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(programEnded());
    EXPECT_FALSE(isFormLoaded(u"EndC"));
    // The ended state is global and outlives the test. Left set, it would keep handlers and
    // message boxes silent in whatever test runs next in the process.
    hooks::resetEnd();
}

} // namespace
