// A property write through Dispatch by member id and by name, on a class whose members come from
// a member table as a control's do, beside a direct C++ call and Qt's by-name
// QObject::setProperty on an equivalent Qt property.
#include "platform/component/dispatch.h"
#include "platform/component/members.h"

#include <QCoreApplication>
#include <QObject>
#include <QVariant>
#include <benchmark/benchmark.h>

namespace {

using platform::Variant;

class Gauge;

constexpr std::int32_t IdValue = 0x68030000;

// Five members before Value, so that the look-ups by id and by name pass over others first.
const platform::MemberTable<Gauge>& members();

const platform::ClassInfo& info() {
    static const platform::ClassInfo c = [] {
        platform::ClassInfo i;
        i.name = QStringLiteral("Gauge");
        i.members = members().info();
        return i;
    }();
    return c;
}

// Its members come from a member table, as a control's do.
class Gauge : public QObject, public platform::Dispatch {
    Q_OBJECT
    Q_PROPERTY(int Value READ value WRITE setValue)
public:
    const platform::ClassInfo& classInfo() const override { return info(); }
    int value() const { return value_; }
    // The direct call does what the dispatched write does: store and notify, with the name
    // from the table as a control's setter notifies.
    void setValue(int v) {
        value_ = v;
        changed(members_.name(IdValue));
    }
    __attribute__((noinline)) void changed(const QString& name) { benchmark::DoNotOptimize(name); }
    int other(int n) const { return others_[n]; }
    void setOther(int n, int v) { others_[n] = v; }

protected:
    Variant getProperty(std::int32_t id) override { return members_.get(*this, id); }
    void setProperty(std::int32_t id, const Variant& v) override { members_.set(*this, id, v); }

private:
    // As platform::WithMembers holds it.
    const platform::MemberTable<Gauge>& members_ = members();
    int value_ = 0;
    int others_[5] = {};
};

template <int n> platform::Member<Gauge> otherMember(const char16_t* name) {
    return {.name = name,
            .id = 0x68030010 + n,
            .type = platform::VarType::Int32,
            .get = [](const Gauge& g) { return Variant(std::int32_t(g.other(n))); },
            .set = [](Gauge& g, const Variant& v) { g.setOther(n, v.toInt32()); }};
}

const platform::MemberTable<Gauge>& members() {
    static const platform::MemberTable<Gauge> table(
        {otherMember<0>(u"Other0"),
         otherMember<1>(u"Other1"),
         otherMember<2>(u"Other2"),
         otherMember<3>(u"Other3"),
         otherMember<4>(u"Other4"),
         {.name = u"Value",
          .id = IdValue,
          .type = platform::VarType::Int32,
          .get = [](const Gauge& g) { return Variant(std::int32_t(g.value())); },
          .set = [](Gauge& g, const Variant& v) { g.setValue(v.toInt32()); }}},
        {});
    return table;
}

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
