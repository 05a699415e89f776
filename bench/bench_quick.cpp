// Sec for Qt Quick beside the widget Sec and Qt's QLCDNumber, all three showing the same time at
// the same pixel size: one tick, and one tick with the frame that shows it (the Quick item
// through the scene graph's software renderer into an image, the widgets rendered into one).
#include "sevlit/stopwatch.h"

#include "platform/forms/testing.h"
#include "platform/forms/timer.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLCDNumber>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTime>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A running Sec of the QML module in a window of its size.
class QuickSec {
public:
    QuickSec() {
        engine_.addImportPath(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../qml")));
        QQmlComponent c(&engine_);
        c.setData("import Sevlit\nSec { startTime: '12:05:30'; secOn: true; secColor: 'lime'; "
                  "backColor: 'black' }",
                  QUrl());
        item_.reset(qobject_cast<QQuickItem*>(c.create()));
        if (!item_)
            qFatal("%s", qPrintable(c.errorString()));
        item_->setParentItem(window_.contentItem());
        window_.resize(QSize(qRound(item_->width()), qRound(item_->height())));
        window_.show();
        timer_ = item_->findChild<platform::Timer*>(QStringLiteral("Timer1"));
    }
    void tick() { timer_->fire(); }
    QImage frame() { return window_.grabWindow(); }
    QSize size() const { return window_.size(); }

private:
    QQmlEngine engine_;
    QQuickWindow window_;
    std::unique_ptr<QQuickItem> item_;
    platform::Timer* timer_ = nullptr;
};

std::unique_ptr<sevlit::Sec> makeSec() {
    auto sec = std::make_unique<sevlit::Sec>();
    sec->initProperties();
    sec->setSecColor(0x0000FF00);
    sec->setBackColor(0);
    sec->setStartTime(QStringLiteral("12:05:30"));
    sec->onResize();
    sec->onShow();
    sec->setSecOn(true);
    return sec;
}

void QuickSecTick(benchmark::State& state) {
    QuickSec sec;
    for (auto _ : state)
        sec.tick();
}

void QuickSecTickAndFrame(benchmark::State& state) {
    QuickSec sec;
    for (auto _ : state) {
        sec.tick();
        benchmark::DoNotOptimize(sec.frame());
    }
}

// A frame with nothing changed: what the scene graph's own round costs (polish, sync, render,
// the grab), the floor under a tick's frame.
void QuickSecFrame(benchmark::State& state) {
    QuickSec sec;
    for (auto _ : state)
        benchmark::DoNotOptimize(sec.frame());
}

void WidgetSecTickAndRender(benchmark::State& state) {
    auto sec = makeSec();
    QImage image(sec->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        sec->timer1().fire();
        sec->render(&image);
    }
}

void LcdTickAndRender(benchmark::State& state) {
    QuickSec quick; // for its size in pixels
    QLCDNumber lcd(8);
    lcd.setSegmentStyle(QLCDNumber::Flat);
    lcd.resize(quick.size());
    QImage image(lcd.size(), QImage::Format_ARGB32_Premultiplied);
    QTime t(12, 5, 30);
    for (auto _ : state) {
        t = t.addSecs(1);
        lcd.display(t.toString(QStringLiteral("hh:mm:ss")));
        lcd.render(&image);
    }
}

BENCHMARK(QuickSecTick);
BENCHMARK(QuickSecTickAndFrame);
BENCHMARK(QuickSecFrame);
BENCHMARK(WidgetSecTickAndRender);
BENCHMARK(LcdTickAndRender);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The frame drawn by the CPU, as the widgets' are.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    platform::testing::setBeepHandler([] {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
