// The test container filling its surface: count controls inserted one after another, as a
// developer's double-clicks in the toolbox insert them (a name of its class, the first free
// place, the selection).
#include "container/workbench.h"

#include "platform/component/registry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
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
    const QString build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    QProcess regsvr;
    regsvr.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    regsvr.setStandardOutputFile(QProcess::nullDevice());
    regsvr.start(
        build + QStringLiteral("/bin/regsvr"),
        {QStringLiteral("--registry"), registry, build + QStringLiteral("/lib/Sevlit.ocx")});
    if (!regsvr.waitForFinished() || regsvr.exitStatus() != QProcess::NormalExit ||
        regsvr.exitCode() != 0) {
        std::fputs("bench_container: regsvr could not register Sevlit.ocx\n", stderr);
        return 1;
    }
    platform::Registry::setPath(registry);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
