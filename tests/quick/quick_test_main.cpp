// The Qt Quick tests of the QML module Sevlit (the tst_*.qml files beside this one), with what
// they need from C++: fixed twips to the pixel (10 a pixel), the beeps and message boxes
// counted, and the stopwatch's timer driven by the test.
#include "platform/forms/color.h"
#include "platform/forms/messagebox.h"
#include "platform/forms/testing.h"
#include "platform/forms/timer.h"
#include "platform/forms/twips.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqml.h>
#include <QtQuickTest/quicktest.h>

namespace {

class TestDriver : public QObject {
    Q_OBJECT
    Q_PROPERTY(int beeps READ beeps NOTIFY counted)
    Q_PROPERTY(int boxes READ boxes NOTIFY counted)
public:
    int beeps() const { return beeps_; }
    int boxes() const { return boxes_; }
    void beeped() {
        ++beeps_;
        emit counted();
    }
    void boxShown() {
        ++boxes_;
        emit counted();
    }

    // Runs a stopwatch's tick, as its one-second timer would (not while it is off).
    Q_INVOKABLE void tick(QObject* sec, int times = 1) {
        auto* timer = sec ? sec->findChild<platform::Timer*>(QStringLiteral("Timer1")) : nullptr;
        if (!timer) {
            qWarning("no Timer1 in %s", sec ? sec->metaObject()->className() : "nothing");
            return;
        }
        for (int i = 0; i < times; ++i)
            timer->fire();
    }
    Q_INVOKABLE bool timerRunning(QObject* sec) const {
        auto* timer = sec ? sec->findChild<platform::Timer*>(QStringLiteral("Timer1")) : nullptr;
        return timer && timer->isEnabled();
    }
    // The system's button face colour, the controls' default background, as the palette has it.
    Q_INVOKABLE QColor buttonFace() const { return platform::toQColor(0x8000000F); }
    Q_INVOKABLE void reset() {
        beeps_ = 0;
        boxes_ = 0;
        emit counted();
    }

signals:
    void counted();

private:
    int beeps_ = 0;
    int boxes_ = 0;
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() {
        platform::setLogicalDpiOverride(144);
        platform::testing::setBeepHandler([this] { driver_.beeped(); });
        platform::testing::setMessageBoxHandler(
            [this](const platform::MessageBoxRequest&) { driver_.boxShown(); });
    }
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QString::fromLocal8Bit(qgetenv("SEVLIT_QML_DIR")));
        qmlRegisterSingletonInstance("SevlitTest", 1, 0, "Driver", &driver_);
    }

private:
    TestDriver driver_;
};

} // namespace

QUICK_TEST_MAIN_WITH_SETUP(sevlit_quick, Setup)

#include "quick_test_main.moc"
