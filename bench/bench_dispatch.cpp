// A property write through Dispatch by member id and by name, beside a direct C++ call and Qt's
// by-name QObject::setProperty on an equivalent Qt property.
#include "platform/component/dispatch.h"

#include <QCoreApplication>
#include <QObject>
#include <QVariant>
#include <benchmark/benchmark.h>

namespace {

using platform::Variant;

const platform::ClassInfo& info() {
    static const platform::ClassInfo c = [] {
        platform::ClassInfo i;
        i.name = QStringLiteral("Gauge");
        for (int n = 0; n < 5; ++n)
            i.members.push_back({QStringLiteral("Other%1").arg(n),
                                 platform::MemberKind::Property,
                                 platform::VarType::Int32,
                                 0x68030010 + n,
                                 {},
                                 {}});
        i.members.push_back({QStringLiteral("Value"),
                             platform::MemberKind::Property,
                             platform::VarType::Int32,
                             0x68030000,
                             {},
                             {}});
        return i;
    }();
    return c;
}

class Gauge : public QObject, public platform::Dispatch {
    Q_OBJECT
    Q_PROPERTY(int Value READ value WRITE setValue)
public:
    const platform::ClassInfo& classInfo() const override { return info(); }
    int value() const { return value_; }
    // The direct call does what the dispatched write does: store and notify.
    void setValue(int v) {
        value_ = v;
        changed(QStringLiteral("Value"));
    }
    __attribute__((noinline)) void changed(const QString& name) { benchmark::DoNotOptimize(name); }

protected:
    Variant getProperty(std::int32_t) override { return Variant(std::int32_t(value_)); }
    void setProperty(std::int32_t, const Variant& v) override { setValue(v.toInt32()); }

private:
    int value_ = 0;
};

void DirectCall(benchmark::State& state) {
    Gauge g;
    int v = 0;
    for (auto _ : state) {
        g.setValue(++v);
        benchmark::DoNotOptimize(g);
    }
}

void DispatchById(benchmark::State& state) {
    Gauge g;
    platform::Dispatch& d = g;
    std::int32_t v = 0;
    for (auto _ : state) {
        d.set(0x68030000, Variant(++v));
        benchmark::DoNotOptimize(g);
    }
}

void DispatchByName(benchmark::State& state) {
    Gauge g;
    platform::Dispatch& d = g;
    std::int32_t v = 0;
    for (auto _ : state) {
        d.setByName(u"value", Variant(++v));
        benchmark::DoNotOptimize(g);
    }
}

void QtSetProperty(benchmark::State& state) {
    Gauge g;
    int v = 0;
    for (auto _ : state) {
        static_cast<QObject&>(g).setProperty("Value", QVariant(++v));
        benchmark::DoNotOptimize(g);
    }
}

BENCHMARK(DirectCall);
BENCHMARK(DispatchById);
BENCHMARK(DispatchByName);
BENCHMARK(QtSetProperty);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

#include "bench_dispatch.moc"
