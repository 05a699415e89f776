// Num beside Qt's QLCDNumber showing as many digits: writing a value, rendering the widget into
// an image, both together, and the heap that one instance takes; and the heap of one Sec beside a
// QLCDNumber of eight digits showing the same time.
//
// Rows: 2 digits (the viewer's countdown), 10 digits (the widest row whose values all fit) and
// 11 digits (a Max of -10^9 or below, under which every write of Value ends in the overflow
// error, so "Write" there measures the refusal).
#include "sevlit/number.h"
#include "sevlit/stopwatch.h"

#include "platform/component/error.h"

#include <QApplication>
#include <QImage>
#include <QLCDNumber>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

struct Row {
    std::int32_t min;
    std::int32_t max;
    std::int32_t first; // values written: first, first - 1, ... within the row
    int span;
};

Row rowOf(int digits) {
    switch (digits) {
    case 2:
        return {0, 99, 99, 100};
    case 10:
        return {0, std::numeric_limits<std::int32_t>::max(), 2147483647, 1000000};
    default: // 11
        return {std::numeric_limits<std::int32_t>::min(), -1000000000, -1000000000, 1000000};
    }
}

std::unique_ptr<sevlit::Num> makeNum(int digits) {
    auto num = std::make_unique<sevlit::Num>();
    const Row r = rowOf(digits);
    num->initProperties();
    num->setMin(r.min);
    num->setMax(r.max);
    num->setNumColor(0x0000FF00);
    num->setBackColor(0);
    return num;
}

std::unique_ptr<QLCDNumber> makeLcd(int digits, QSize size) {
    auto lcd = std::make_unique<QLCDNumber>(digits);
    lcd->setSegmentStyle(QLCDNumber::Flat);
    lcd->resize(size);
    return lcd;
}

// Writes the next value of the row; the 11-digit row refuses every one: a host's write by id,
// whose overflow error is thrown (the Qt face's setValue() would bring up its message box).
void writeNum(sevlit::Num& num, int digits, std::int32_t value) {
    if (digits < 11) {
        num.setValue(value);
        return;
    }
    try {
        num.set(sevlit::Num::IdValue, platform::Variant(value));
    } catch (const platform::Error&) {
    }
}

std::int32_t nextValue(const Row& r, std::int64_t i) {
    return static_cast<std::int32_t>(r.first - i % r.span);
}

QImage targetFor(QWidget& w) {
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

void NumWrite(benchmark::State& state) {
    const int digits = static_cast<int>(state.range(0));
    auto num = makeNum(digits);
    const Row r = rowOf(digits);
    std::int64_t i = 0;
    for (auto _ : state) {
        writeNum(*num, digits, nextValue(r, i++));
        benchmark::DoNotOptimize(num.get());
    }
}

void LcdWrite(benchmark::State& state) {
    const int digits = static_cast<int>(state.range(0));
    auto lcd = makeLcd(digits, makeNum(digits)->size());
    const Row r = rowOf(digits);
    std::int64_t i = 0;
    for (auto _ : state) {
        lcd->display(static_cast<int>(nextValue(r, i++)));
        benchmark::DoNotOptimize(lcd.get());
    }
}

void NumRender(benchmark::State& state) {
    const int digits = static_cast<int>(state.range(0));
    auto num = makeNum(digits);
    writeNum(*num, digits, rowOf(digits).first);
    QImage image = targetFor(*num);
    for (auto _ : state) {
        num->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void LcdRender(benchmark::State& state) {
    const int digits = static_cast<int>(state.range(0));
    auto lcd = makeLcd(digits, makeNum(digits)->size());
    lcd->display(static_cast<int>(rowOf(digits).first));
    QImage image = targetFor(*lcd);
    for (auto _ : state) {
        lcd->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void NumWriteAndRender(benchmark::State& state) {
    const int digits = static_cast<int>(state.range(0));
    auto num = makeNum(digits);
    const Row r = rowOf(digits);
    QImage image = targetFor(*num);
    std::int64_t i = 0;
    for (auto _ : state) {
        writeNum(*num, digits, nextValue(r, i++));
        num->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void LcdWriteAndRender(benchmark::State& state) {
    const int digits = static_cast<int>(state.range(0));
    auto lcd = makeLcd(digits, makeNum(digits)->size());
    const Row r = rowOf(digits);
    QImage image = targetFor(*lcd);
    std::int64_t i = 0;
    for (auto _ : state) {
        lcd->display(static_cast<int>(nextValue(r, i++)));
        lcd->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Heap in use by one instance that has been given a value and rendered once: the growth of the
// heap over a batch of instances alive together, divided by their number (a batch, so that the
// few freed blocks that the allocator keeps cached per size weigh little).
template <class Make, class Use> void heapOfOne(benchmark::State& state, Make make, Use use) {
    constexpr int batch = 64;
    const int digits = static_cast<int>(state.range(0));
    QImage image(QSize(400, 40), QImage::Format_ARGB32_Premultiplied);
    {
        auto warm = make(digits); // first-use caches of Qt are not the instance's
        use(*warm, digits);
        warm->render(&image);
    }
    double bytes = 0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        using Widget = typename decltype(make(digits))::element_type;
        std::vector<std::unique_ptr<Widget>> alive;
        alive.reserve(batch);
        const std::size_t before = mallinfo2().uordblks;
        for (int i = 0; i < batch; ++i) {
            alive.push_back(make(digits));
            use(*alive.back(), digits);
            alive.back()->render(&image);
        }
        bytes += (static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before)) / batch;
        ++runs;
    }
    state.counters["heap_bytes"] = bytes / static_cast<double>(runs);
}

void NumMemory(benchmark::State& state) {
    heapOfOne(state, makeNum,
              [](sevlit::Num& n, int digits) { writeNum(n, digits, rowOf(digits).first); });
}

void LcdMemory(benchmark::State& state) {
    heapOfOne(
        state, [](int digits) { return makeLcd(digits, makeNum(digits)->size()); },
        [](QLCDNumber& l, int digits) { l.display(static_cast<int>(rowOf(digits).first)); });
}

// Sec at 12:34:56, stopped, as a host shows it; beside it QLCDNumber's eight digits (the colons
// are digits of its own) showing the same text at Sec's size. The argument is QLCDNumber's
// digit count.
std::unique_ptr<sevlit::Sec> makeSec(int) {
    auto sec = std::make_unique<sevlit::Sec>();
    sec->initProperties();
    sec->setSecColor(0x0000FF00);
    sec->setBackColor(0);
    sec->setStartTime(QStringLiteral("12:34:56"));
    sec->onResize();
    sec->onShow();
    return sec;
}

void SecMemory(benchmark::State& state) {
    heapOfOne(state, makeSec, [](sevlit::Sec&, int) {});
}

void LcdSecMemory(benchmark::State& state) {
    heapOfOne(
        state, [](int digits) { return makeLcd(digits, makeSec(digits)->size()); },
        [](QLCDNumber& l, int) { l.display(QStringLiteral("12:34:56")); });
}

void digitRows(benchmark::internal::Benchmark* b) {
    b->Arg(2)->Arg(10)->Arg(11);
}

BENCHMARK(NumWrite)->Apply(digitRows);
BENCHMARK(LcdWrite)->Apply(digitRows);
BENCHMARK(NumRender)->Apply(digitRows);
BENCHMARK(LcdRender)->Apply(digitRows);
BENCHMARK(NumWriteAndRender)->Apply(digitRows);
BENCHMARK(LcdWriteAndRender)->Apply(digitRows);
BENCHMARK(NumMemory)->Apply(digitRows)->Iterations(20);
BENCHMARK(LcdMemory)->Apply(digitRows)->Iterations(20);
BENCHMARK(SecMemory)->Arg(8)->Iterations(20);
BENCHMARK(LcdSecMemory)->Arg(8)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
