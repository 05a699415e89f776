// Sec beside Qt's QLCDNumber showing the same time: one tick (the counters move and the six
// digits are written), rendering the widget into an image, and both together.
#include "sevlit/stopwatch.h"

#include <QApplication>
#include <QImage>
#include <QLCDNumber>
#include <QTime>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Nothing here puts the widget in a shown window, so onResize and onShow are called by hand, after
// the properties are set and before the stopwatch is started.
std::unique_ptr<sevlit::Sec> makeSec() {
    auto sec = std::make_unique<sevlit::Sec>();
    sec->initProperties();
    sec->setSecColor(0x0000FF00);
    sec->setBackColor(0);
    sec->setStartTime(QStringLiteral("12:05:30"));
    sec->onResize();
    sec->onShow();
    sec->setSecOn(true); // a tick only counts while the stopwatch runs
    return sec;
}

// Eight digits because the colons take a place each: "12:05:30" is eight characters.
std::unique_ptr<QLCDNumber> makeLcd(QSize size) {
    auto lcd = std::make_unique<QLCDNumber>(8);
    lcd->setSegmentStyle(QLCDNumber::Flat);
    lcd->resize(size);
    lcd->display(QStringLiteral("12:05:30"));
    return lcd;
}

// The image takes the widget's size at the time of the call, so the widget must have its final
// size first. The fill matters because a new QImage holds uninitialised pixels.
QImage targetFor(QWidget& w) {
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

void SecTick(benchmark::State& state) {
    auto sec = makeSec();
    platform::Timer& timer = sec->timer1();
    // Firing the timer directly runs a tick at once, without an event loop or a wait for the
    // interval.
    for (auto _ : state)
        timer.fire();
}

void LcdTick(benchmark::State& state) {
    auto lcd = makeLcd(QSize(118, 26));
    QTime t(12, 5, 30);
    for (auto _ : state) {
        // addSecs wraps at midnight, so any number of iterations gives a valid time: from
        // 12:05:30, tick 42,870 shows 00:00:00. Making the text is part of the measured cost.
        t = t.addSecs(1);
        lcd->display(t.toString(QStringLiteral("hh:mm:ss")));
    }
}

void SecRender(benchmark::State& state) {
    auto sec = makeSec();
    QImage image = targetFor(*sec);
    for (auto _ : state)
        sec->render(&image);
}

void LcdRender(benchmark::State& state) {
    auto sec = makeSec(); // the same size in pixels
    auto lcd = makeLcd(sec->size());
    QImage image = targetFor(*lcd);
    // The time stays at 12:05:30, so each pass paints the same digits.
    for (auto _ : state)
        lcd->render(&image);
}

void SecTickAndRender(benchmark::State& state) {
    auto sec = makeSec();
    QImage image = targetFor(*sec);
    for (auto _ : state) {
        sec->timer1().fire();
        sec->render(&image);
    }
}

void LcdTickAndRender(benchmark::State& state) {
    auto sec = makeSec();
    auto lcd = makeLcd(sec->size());
    QImage image = targetFor(*lcd);
    QTime t(12, 5, 30);
    for (auto _ : state) {
        t = t.addSecs(1);
        lcd->display(t.toString(QStringLiteral("hh:mm:ss")));
        lcd->render(&image);
    }
}

BENCHMARK(SecTick);
BENCHMARK(LcdTick);
BENCHMARK(SecRender);
BENCHMARK(LcdRender);
BENCHMARK(SecTickAndRender);
BENCHMARK(LcdTickAndRender);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Widgets need the application object, so it is made before the benchmarks run.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
