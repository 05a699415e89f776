// Creating a control as a host does, through the registry: Sevlit.Num by programmatic id and
// by class id (the lookup, the loaded library's factory, the control made and destroyed), beside
// the same control made directly (`new sevlit::Num`, as a program that links the widget library
// does); the registries read alone, and an identifier read and written. The registries are two
// layers of 10,000 classes each, a user's over a system's, with Sevlit.ocx in the system's, so that
// every lookup goes through both.
#include "bench/registered_sevlit.h"
#include "platform/component/guid.h"
#include "platform/component/objects.h"
#include "platform/component/registry.h"
#include "sevlit/identity.h"
#include "sevlit/number.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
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

void CreateDirect(benchmark::State& state) {
    createEach(state, [](QWidget* host) { return std::make_unique<sevlit::Num>(host); });
}

void RegistryRead(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::Registry::load());
}

void LookupByProgId(benchmark::State& state) {
    const QString progId = QStringLiteral("Sevlit.Num");
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::classIdFromProgId(progId));
}

// A registry of count classes that nothing serves, as a machine with many libraries has.
bool writeFillerRegistry(const QString& file, int count, int seed) {
    platform::RegistryData data;
    for (int i = 0; i < count; ++i) {
        platform::ClassEntry e;
        e.clsid = platform::Guid::fromString(QStringLiteral("{%1-0000-4000-8000-%2}")
                                                 .arg(seed, 8, 16, QLatin1Char('0'))
                                                 .arg(i, 12, 16, QLatin1Char('0')));
        e.name = QStringLiteral("Filler%1").arg(i);
        e.server = QStringLiteral("/nowhere/filler%1-%2.so").arg(seed).arg(i);
        e.progId = QStringLiteral("Filler%1.Class%2").arg(seed).arg(i);
        e.control = true;
        data.classes.emplace(e.clsid, e);
    }
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(data.toText().toUtf8()) > 0;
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
BENCHMARK(CreateDirect);
BENCHMARK(RegistryRead);
BENCHMARK(LookupByProgId);
BENCHMARK(GuidParse);
BENCHMARK(GuidText);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Registries of the run's own: the user's and one system folder's, each with 10,000 classes,
    // the library of the build beside this program registered in the system's.
    const QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString system = dir.filePath(QStringLiteral("share"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(system));
    qunsetenv("COMPONENT_REGISTRY");
    const QString file = QStringLiteral("/component-registry/registry.txt");
    if (!writeFillerRegistry(home + file, 10000, 1) ||
        !writeFillerRegistry(system + file, 10000, 2)) {
        std::fputs("bench_create: cannot write the registries\n", stderr);
        return 1;
    }
    if (!bench::registerBuiltSevlit("bench_create", {QStringLiteral("--system")}))
        return 1;
    // The registries as a machine has them, not changed within the last seconds (a file just
    // changed is read again at each lookup, see Registry).
    QThread::sleep(2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
