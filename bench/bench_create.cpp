// Creating a control as a host does, through the registry: Sevlit.Num by programmatic id and
// by class id (the registry read, the loaded library's factory, the control made and
// destroyed), the registry read alone, and an identifier read and written.
#include "platform/component/guid.h"
#include "platform/component/objects.h"
#include "platform/component/registry.h"
#include "sevlit/identity.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void createEach(benchmark::State& state, const auto& make) {
    QWidget host;
    for (auto _ : state) {
        auto object = make(&host);
        benchmark::DoNotOptimize(object.get());
        object.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void CreateByProgId(benchmark::State& state) {
    const QString progId = QStringLiteral("Sevlit.Num");
    createEach(state, [&](QWidget* host) { return platform::createObject(progId, host); });
}

void CreateByClassId(benchmark::State& state) {
    const auto clsid = platform::Guid::fromString(sevlit::ids::NumClass);
    createEach(state, [&](QWidget* host) { return platform::createObject(clsid, host); });
}

void RegistryRead(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::Registry::load());
}

void GuidParse(benchmark::State& state) {
    const QString text = QString::fromUtf16(sevlit::ids::NumClass);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::Guid::parse(text));
}

void GuidText(benchmark::State& state) {
    const auto id = platform::Guid::fromString(sevlit::ids::NumClass);
    for (auto _ : state)
        benchmark::DoNotOptimize(id.toString());
}

BENCHMARK(CreateByProgId);
BENCHMARK(CreateByClassId);
BENCHMARK(RegistryRead);
BENCHMARK(GuidParse);
BENCHMARK(GuidText);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A registry of the run's own, holding the library of the build beside this program.
    const QTemporaryDir dir;
    const QString registry = dir.filePath(QStringLiteral("registry.txt"));
    const QString build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    QProcess regsvr; // its errors to ours, its report nowhere: the output is the table's
    regsvr.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    regsvr.setStandardOutputFile(QProcess::nullDevice());
    regsvr.start(
        build + QStringLiteral("/bin/regsvr"),
        {QStringLiteral("--registry"), registry, build + QStringLiteral("/lib/Sevlit.ocx")});
    if (!regsvr.waitForFinished() || regsvr.exitStatus() != QProcess::NormalExit ||
        regsvr.exitCode() != 0) {
        std::fputs("bench_create: regsvr could not register Sevlit.ocx\n", stderr);
        return 1;
    }
    platform::Registry::setPath(registry);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
