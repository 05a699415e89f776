// A control's life in its host's hands: a handler that destroys the control it was called for,
// a window (or control) destroyed while the control's refusal box is up, and the refusal boxes
// of several controls' Show coming one after the other.
#include "sevlit/digit.h"
#include "sevlit/number.h"
#include "sevlit/punct.h"
#include "sevlit/rules.h"
#include "sevlit/stopwatch.h"

#include "platform/forms/container.h"
#include "platform/forms/controls.h"
#include "platform/forms/design.h"
#include "platform/forms/form.h"
#include "platform/hosting/controlsite.h"
#include "support/fixtures.h"
#include "support/input.h"
#include "support/test_support.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using platform::ControlKind;
using platform::ControlSite;
using platform::Variant;
using namespace testsupport;

namespace {

enum class Trigger { MouseDown, MouseUp, Click, DblClick, Change };

const char* triggerName(Trigger t) {
    switch (t) {
    case Trigger::MouseDown:
        return "MouseDown";
    case Trigger::MouseUp:
        return "MouseUp";
    case Trigger::Click:
        return "Click";
    case Trigger::DblClick:
        return "DblClick";
    case Trigger::Change:
        return "a change";
    }
    return "";
}

// A control of the library, what its host writes to make it notify a change (for Num, Sec and
// Punct a value that the control refuses), and the point in twips where a click lands on it
// (for Sec, on one of its digits).
struct ControlRow {
    const char* progId;
    const char16_t* property;
    const char16_t* changedName;
    Variant written;
    double x, y;
};

const ControlRow controlRows[] = {
    {"Sevlit.Ind", u"Number", u"Number", Variant(std::int16_t(5)), 100, 100},
    {"Sevlit.Num", u"Value", u"Value", Variant(std::int32_t(500)), 100, 100},
    {"Sevlit.Punct", u"Entries", u"Entries", Variant(QStringLiteral("x")), 100, 100},
    {"Sevlit.Sec", u"StartTime", u"StartTime", Variant(QStringLiteral("99:99:99")), 1400, 100},
};

class Lifetime : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::registerSevlit(); }

    void SetUp() override {
        surface_.resize(600, 200);
        surface_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface_));
    }

    ControlSite& host(const char* progId) {
        controls_.add({.kind = ControlKind::Hosted,
                       .name = QStringLiteral("C1"),
                       .left = 120,
                       .top = 120,
                       .classId = QLatin1String(progId)});
        return platform::site(controls_, u"C1");
    }

    // What the host does to reach the trigger: a click, or the write.
    static void act(Trigger t, QWidget* widget, const ControlRow& row,
                    const std::function<void()>& write) {
        if (t == Trigger::Change) {
            write();
            return;
        }
        if (t != Trigger::DblClick) {
            click(screenPoint(widget, row.x, row.y));
            return;
        }
        // The element under the point (for Sec, one of its digits) is double-clicked, then the
        // button comes up.
        const QPoint at = screenPoint(widget, row.x, row.y);
        const QPointer<QWidget> target = QApplication::widgetAt(at);
        ASSERT_NE(target, nullptr);
        QTest::mouseDClick(target, Qt::LeftButton, {}, target->mapFromGlobal(at));
        if (target)
            QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFromGlobal(at));
    }

    MessageRecorder messages_;
    FixedDpi dpi_;
    QWidget surface_;
    platform::ControlContainer controls_{&surface_, QStringLiteral("Host")};
};

// The host destroys the control (through its site) in the handler of one of its events or of a
// change notification: the host lives on, and nothing more comes from the control.
TEST_F(Lifetime, HostDestroysTheControlInItsOwnHandler) {
    for (const ControlRow& row : controlRows)
        for (Trigger t : {Trigger::MouseDown, Trigger::MouseUp, Trigger::Click, Trigger::DblClick,
                          Trigger::Change}) {
            SCOPED_TRACE(std::string(row.progId) + " deleted in " + triggerName(t));
            QPointer<ControlSite> site = &host(row.progId);
            QPointer<QWidget> widget = site->widget();
            int calls = 0;
            auto destroy = [&] {
                ++calls;
                delete site.data();
            };
            site->onEvent = [&, t](std::int32_t id, std::span<Variant>) {
                if ((t == Trigger::MouseDown && id == platform::EventMouseDown) ||
                    (t == Trigger::MouseUp && id == platform::EventMouseUp) ||
                    (t == Trigger::Click && id == platform::EventClick) ||
                    (t == Trigger::DblClick && id == platform::EventDblClick))
                    destroy();
            };
            site->onPropertyChanged = [&, t](const QString& name) {
                if (t == Trigger::Change && name == QString::fromUtf16(row.changedName))
                    destroy();
            };
            act(t, widget, row, [&] { site->setByName(row.property, row.written); });
            QTest::qWait(20);
            EXPECT_EQ(calls, 1);
            EXPECT_TRUE(site.isNull());
            EXPECT_TRUE(widget.isNull());
            EXPECT_EQ(controls_.find(u"C1"), nullptr);
            // The host goes on: the next control takes the same name and place.
            ControlSite& next = host(row.progId);
            EXPECT_TRUE(next.widget()->isVisible());
            delete &next;
        }
}

// A handler that hides the control it was called for, or writes to it a value that it refuses
// (its box comes up inside the handler): the host lives on, and the control is as it was left.
TEST_F(Lifetime, HostHidesOrWritesTheControlInItsOwnHandler) {
    for (const ControlRow& row : controlRows)
        for (Trigger t : {Trigger::MouseDown, Trigger::MouseUp, Trigger::Click, Trigger::DblClick})
            for (const bool hide : {true, false}) {
                SCOPED_TRACE(std::string(row.progId) + (hide ? " hidden in " : " written in ") +
                             triggerName(t));
                QPointer<ControlSite> site = &host(row.progId);
                QPointer<QWidget> widget = site->widget();
                int calls = 0;
                const std::int32_t wanted = t == Trigger::MouseDown ? platform::EventMouseDown
                                            : t == Trigger::MouseUp ? platform::EventMouseUp
                                            : t == Trigger::Click   ? platform::EventClick
                                                                    : platform::EventDblClick;
                site->onEvent = [&](std::int32_t id, std::span<Variant>) {
                    if (id != wanted || calls++ > 0)
                        return;
                    if (hide)
                        site->setByName(u"Visible", Variant(false));
                    else
                        site->setByName(row.property, row.written);
                };
                messages_.requests.clear();
                act(t, widget, row, {});
                QTest::qWait(20);
                EXPECT_EQ(calls, 1);
                ASSERT_FALSE(site.isNull());
                EXPECT_EQ(widget->isVisible(), !hide);
                // Ind takes what it is given; the others refuse it, once, with their box.
                const bool refuses = QLatin1String(row.progId) != QLatin1String("Sevlit.Ind");
                EXPECT_EQ(messages_.requests.size(), !hide && refuses ? 1u : 0u);
                delete site.data();
            }
}

// The same on the Qt face: a slot that deletes the control it was called for.
TEST_F(Lifetime, SlotDeletesTheControl) {
    struct QtRow {
        std::function<sevlit::SurfaceControl*(QWidget*)> make;
        // Connects the change signal to the deletion and writes a new value.
        std::function<void(sevlit::SurfaceControl*, std::function<void()>)> change;
        double x, y;
    };
    const QtRow rows[] = {
        {[](QWidget* p) { return new sevlit::Ind(p); },
         [](sevlit::SurfaceControl* c, std::function<void()> f) {
             auto* ind = static_cast<sevlit::Ind*>(c);
             QObject::connect(ind, &sevlit::Ind::numberChanged, f);
             ind->setNumber(std::int16_t(5));
         },
         100, 100},
        {[](QWidget* p) { return new sevlit::Num(p); },
         [](sevlit::SurfaceControl* c, std::function<void()> f) {
             auto* num = static_cast<sevlit::Num*>(c);
             QObject::connect(num, &sevlit::Num::valueChanged, f);
             num->setValue(7);
         },
         100, 100},
        {[](QWidget* p) { return new sevlit::Punct(p); },
         [](sevlit::SurfaceControl* c, std::function<void()> f) {
             auto* punct = static_cast<sevlit::Punct*>(c);
             QObject::connect(punct, &sevlit::Punct::entriesChanged, f);
             punct->setEntries(QStringLiteral(":"));
         },
         100, 100},
        {[](QWidget* p) { return new sevlit::Sec(p); },
         [](sevlit::SurfaceControl* c, std::function<void()> f) {
             auto* sec = static_cast<sevlit::Sec*>(c);
             QObject::connect(sec, &sevlit::Sec::startTimeChanged, f);
             sec->setStartTime(QStringLiteral("01:02:03"));
         },
         1400, 100},
    };
    for (const QtRow& row : rows)
        for (bool byClick : {true, false}) {
            SCOPED_TRACE(std::string(byClick ? "clicked" : "changed") + ", control " +
                         std::to_string(&row - rows));
            QPointer<sevlit::SurfaceControl> control = row.make(&surface_);
            control->move(10, 10);
            control->show();
            QTest::qWait(5); // its own Show
            int calls = 0;
            auto destroy = [&] {
                ++calls;
                delete control.data();
            };
            if (byClick) {
                QObject::connect(control.data(), &sevlit::SurfaceControl::clicked, destroy);
                click(screenPoint(control.data(), row.x, row.y));
            } else {
                row.change(control.data(), destroy);
            }
            QTest::qWait(20);
            EXPECT_EQ(calls, 1);
            EXPECT_TRUE(control.isNull());
            delete control.data();
        }
}

// A timer of the host's destroys the control, or the window that holds it, while the control's
// refusal box is up (the box belongs to the active window): the box goes with its window or stays
// until it is answered, and the write returns without touching what is gone.
TEST(RefusalBox, ControlOrWindowDestroyedWhileItIsUp) {
    struct Row {
        const char* name;
        std::function<sevlit::SurfaceControl*(QWidget*)> make;
        std::function<void(sevlit::SurfaceControl*)> refusedWrite;
    };
    const Row rows[] = {
        {"Num", [](QWidget* p) { return new sevlit::Num(p); },
         [](sevlit::SurfaceControl* c) { static_cast<sevlit::Num*>(c)->setValue(500); }},
        {"Punct", [](QWidget* p) { return new sevlit::Punct(p); },
         [](sevlit::SurfaceControl* c) {
             static_cast<sevlit::Punct*>(c)->setEntries(QStringLiteral("x"));
         }},
        {"Sec", [](QWidget* p) { return new sevlit::Sec(p); },
         [](sevlit::SurfaceControl* c) {
             static_cast<sevlit::Sec*>(c)->setStartTime(QStringLiteral("99:99:99"));
         }},
        {"Ind", [](QWidget* p) { return new sevlit::Ind(p); },
         [](sevlit::SurfaceControl* c) { static_cast<sevlit::Ind*>(c)->setNumber(100000); }},
        // A host writing by member id, as the component face is written to.
        {"Num by id", [](QWidget* p) { return new sevlit::Num(p); },
         [](sevlit::SurfaceControl* c) {
             auto* d = static_cast<sevlit::Num*>(c);
             d->set(d->idOfName(u"Value"), Variant(std::int32_t(500)));
         }},
        {"Punct by id", [](QWidget* p) { return new sevlit::Punct(p); },
         [](sevlit::SurfaceControl* c) {
             auto* d = static_cast<sevlit::Punct*>(c);
             d->set(d->idOfName(u"Entries"), Variant(QStringLiteral("x")));
         }},
        {"Sec by id", [](QWidget* p) { return new sevlit::Sec(p); },
         [](sevlit::SurfaceControl* c) {
             auto* d = static_cast<sevlit::Sec*>(c);
             d->set(d->idOfName(u"StartTime"), Variant(QStringLiteral("99:99:99")));
         }},
    };
    for (const Row& row : rows)
        for (bool wholeWindow : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (wholeWindow ? ", its window" : ", the control"));
            QPointer<QWidget> window = new QWidget;
            window->resize(400, 100);
            window->show();
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            QPointer<sevlit::SurfaceControl> control = row.make(window);
            control->show();
            QTest::qWait(5); // its own Show
            QPointer<QWidget> box;
            bool boxOfTheWindow = false;
            QTimer host;
            host.setSingleShot(true);
            host.setInterval(50);
            QObject::connect(&host, &QTimer::timeout, [&] {
                box = QApplication::activeModalWidget();
                boxOfTheWindow = box && box->parentWidget() == window;
                if (wholeWindow)
                    delete window.data();
                else
                    delete control.data();
                if (box) // still up: answered a little later
                    QTimer::singleShot(20, box, [&box] { box->close(); });
            });
            host.start();
            row.refusedWrite(control);
            EXPECT_TRUE(boxOfTheWindow) << "the box came up, belonging to the window";
            EXPECT_TRUE(control.isNull());
            EXPECT_TRUE(box.isNull());
            EXPECT_EQ(window.isNull(), wholeWindow);
            QTest::qWait(10);
            delete window.data();
        }
}

// The same through a window of the forms runtime: a timer unloads the window while the box of
// its Num's Show is up.
TEST(RefusalBox, WindowUnloadedWhileTheBoxOfItsControlsShowIsUp) {
    testsupport::registerSevlit();
    QPointer<platform::Form> form = new platform::Form(
        {.name = QStringLiteral("Host"),
         .clientWidth = 3000,
         .clientHeight = 1500,
         .controls = {{.kind = ControlKind::Hosted,
                       .name = QStringLiteral("Num1"),
                       .left = 120,
                       .top = 120,
                       .classId = QStringLiteral("Sevlit.Num"),
                       .settings = platform::settingsBag(
                           {{QStringLiteral("Max"), 20}, {QStringLiteral("Value"), 50}})}}});
    QPointer<QWidget> box;
    bool boxUp = false;
    QTimer host;
    host.setInterval(20);
    QObject::connect(&host, &QTimer::timeout, [&] {
        box = QApplication::activeModalWidget();
        if (!box || !form)
            return;
        host.stop();
        boxUp = true;
        form->unload();
        // A box of no window stays: it is answered.
        QTimer::singleShot(200, box, [&box] { box->close(); });
    });
    host.start();
    form->showModeless();
    for (int i = 0; i < 100 && (form || box); ++i)
        QTest::qWait(20);
    EXPECT_TRUE(boxUp);
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(box.isNull());
}

// Controls whose Show each brings up a refusal box: the boxes come one at a time, each after
// the one before has been answered, in the order of the host's controls; no Show runs inside
// another's box.
TEST(RefusalBox, ShowsOfSeveralControlsOneBoxAtATime) {
    testsupport::registerSevlit();
    FixedDpi dpi;
    MessageRecorder messages;
    int up = 0;
    int most = 0;
    messages.whileShown = [&](const platform::MessageBoxRequest&) {
        most = std::max(most, ++up);
        QTest::qWait(30); // the box's own event loop, while the user reads it
        --up;
    };
    QWidget surface;
    surface.resize(800, 200);
    platform::ControlContainer controls(&surface, QStringLiteral("Host"));
    auto design = [](const char* name, const char* progId, double left,
                     std::initializer_list<std::pair<QString, Variant>> settings) {
        return platform::ControlDesign{.kind = ControlKind::Hosted,
                                       .name = QLatin1String(name),
                                       .left = left,
                                       .top = 120,
                                       .classId = QLatin1String(progId),
                                       .settings = platform::settingsBag(settings)};
    };
    controls.build(
        {design("Num1", "Sevlit.Num", 120,
                {{QStringLiteral("Max"), 20}, {QStringLiteral("Value"), 50}}),
         design("Punct1", "Sevlit.Punct", 1200, {{QStringLiteral("Entries"), QStringLiteral("x")}}),
         design("Sec1", "Sevlit.Sec", 2400,
                {{QStringLiteral("StartTime"), QStringLiteral("99:99:99")}})});
    surface.show();
    for (int i = 0; i < 100 && messages.count < 3; ++i)
        QTest::qWait(20);
    QTest::qWait(100);
    EXPECT_EQ(most, 1) << "a box came up inside another one";
    EXPECT_EQ(messages.prompts(),
              (QStringList{sevlit::rules::valueRefusal(50, 0, 20), sevlit::rules::entriesPrompt(),
                           sevlit::rules::startTimePrompt()}));
}

} // namespace
