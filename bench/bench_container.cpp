// The test container filling its surface: count controls inserted one after another, as a
// developer's double-clicks in the toolbox insert them (a name of its class, the first free
// place, the selection).
#include "bench/registered_sevlit.h"
#include "container/workbench.h"

#include "platform/component/registry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

void Insert(benchmark::State& state) {
    const auto count = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<testcontainer::Workbench>();
        state.ResumeTiming();
        for (int i = 0; i < count; ++i)
            benchmark::DoNotOptimize(&bench->insert(QStringLiteral("Sevlit.Ind")));
        // The teardown is not what is measured.
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
    state.counters["per insertion"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(Insert)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A registry of the run's own, holding the library of the build beside this program.
    const QTemporaryDir dir;
    const QString registry = dir.filePath(QStringLiteral("registry.txt"));
    if (!bench::registerBuiltSevlit("bench_container", {QStringLiteral("--registry"), registry}))
        return 1;
    platform::Registry::setPath(registry);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
