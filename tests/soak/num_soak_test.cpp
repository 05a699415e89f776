// A Num driven through a million seeded random writes of Max, Min and Value through its dispatch
// interface, as a host writes them: every refusal answered and counted, and after each write the
// control is what its rules say.
#include "soak_support.h"

#include "support/fixtures.h"

#include "platform/component/control.h"
#include "platform/component/error.h"
#include "sevlit/number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

using platform::Variant;
using sevlit::Num;

namespace {

constexpr int Writes = 1000000;
constexpr int WarmUp = 20000;
constexpr std::uint64_t Seed = 0x5EE7'2024'0229ull;

constexpr std::int64_t powers[] = {1,       10,       100,       1000,       10000,      100000,
                                   1000000, 10000000, 100000000, 1000000000, 10000000000};

class CountingSite : public platform::Site {
public:
    QString lastChange;
    int changes = 0;
    void propertyChanged(const QString& name) override {
        lastChange = name;
        ++changes;
    }
    void event(std::int32_t, std::span<Variant>) override {}
};

// Values of every length of decimal text, a quarter of them negative.
std::int32_t anyValue(std::mt19937_64& rng) {
    const int digits = static_cast<int>(rng() % 11);
    const std::int64_t magnitude = static_cast<std::int64_t>(rng() % powers[digits]);
    std::int64_t v = rng() % 4 == 0 ? -magnitude : magnitude;
    v = std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(v);
}

// Whether spreading v over count digits overflows: the place value 10^10 is beyond 32 bits, and
// the leading digit takes all of v above its place value, which must fit in 16 bits.
bool spreadOverflows(std::int32_t v, int count) {
    if (count > 10)
        return true;
    const std::int64_t lead = v / powers[count - 1];
    return lead < std::numeric_limits<std::int16_t>::min() ||
           lead > std::numeric_limits<std::int16_t>::max();
}

struct Figures {
    int maxWrites = 0, minWrites = 0, valueWrites = 0;
    int accepted = 0, refusedAboveMax = 0, refusedBelowMin = 0, overflows = 0;
    int digitsChecked = 0;
};

TEST(NumSoak, AMillionRandomWritesOfMaxMinAndValueKeepTheRules) {
    // Only the count and the last prompt: keeping every one would grow memory by itself.
    testsupport::MessageRecorder messages(testsupport::MessageRecorder::KeepLast);
    CountingSite site;
    Num num;
    num.setSite(&site);
    num.initProperties();
    num.onShow();

    std::mt19937_64 rng(Seed);
    Figures f;
    std::int32_t min = num.min(), max = num.max(), value = num.value();
    long before = 0;
    for (int i = 0; i < WarmUp + Writes; ++i) {
        if (i == WarmUp) {
            soak::runDeferredDeletes();
            before = soak::residentKb();
            f = Figures();
            messages.count = 0;
        }
        const int what = static_cast<int>(rng() % 3);
        const int answeredBefore = messages.count;
        if (what == 0) {
            ++f.maxWrites;
            max = anyValue(rng);
            num.set(Num::IdMax, Variant(max));
            const int count = static_cast<int>(QString::number(max).size());
            ASSERT_EQ(num.max(), max) << i;
            ASSERT_EQ(num.digitCount(), count) << "Max " << max;
            ASSERT_EQ(num.figureSize().width(), count * 210 + (count - 1) * Num::DigitGap) << max;
            ASSERT_EQ(site.lastChange, QStringLiteral("Max"));
        } else if (what == 1) {
            ++f.minWrites;
            min = anyValue(rng);
            num.set(Num::IdMin, Variant(min));
            ASSERT_EQ(num.min(), min) << i;
            ASSERT_EQ(site.lastChange, QStringLiteral("Min"));
        } else {
            ++f.valueWrites;
            // Half of the writes inside the bounds, when there are any, so that many are taken.
            std::int32_t v = anyValue(rng);
            if (min <= max && rng() % 2 == 0)
                v = static_cast<std::int32_t>(
                    min + static_cast<std::int64_t>(
                              rng() % (static_cast<std::uint64_t>(std::int64_t(max) - min) + 1)));
            const int changesBefore = site.changes;
            bool overflowed = false;
            try {
                num.set(Num::IdValue, Variant(v));
            } catch (const platform::Error& e) {
                ASSERT_EQ(e.code(), platform::Error::Code::Overflow) << e.what();
                overflowed = true;
                ++f.overflows;
            }
            if (v > max || v < min) {
                ASSERT_FALSE(overflowed) << v;
                ASSERT_EQ(messages.count, answeredBefore + 1) << "refused " << v;
                const QString expected =
                    v > max ? QStringLiteral("Максимальное значение установлено в %1").arg(max)
                            : QStringLiteral("Минимальное значение установлено в %1").arg(min);
                ASSERT_EQ(messages.last.prompt, expected);
                ASSERT_EQ(num.value(), value) << "a refused write changed Value";
                ++(v > max ? f.refusedAboveMax : f.refusedBelowMin);
            } else {
                ASSERT_EQ(messages.count, answeredBefore) << "taken " << v;
                value = v;
                ASSERT_EQ(num.value(), v);
                ASSERT_TRUE(num.value() >= num.min() && num.value() <= num.max());
                ASSERT_EQ(overflowed, spreadOverflows(v, num.digitCount()))
                    << "Value " << v << " on " << num.digitCount() << " digits";
                ++f.accepted;
                // A number that fits shows its decimal digits, with leading zeros.
                const QString text = QString::number(v);
                if (!overflowed && v >= 0 && text.size() <= num.digitCount()) {
                    const QString shown = text.rightJustified(num.digitCount(), u'0');
                    for (int d = 0; d < num.digitCount(); ++d)
                        ASSERT_EQ(num.digit(d).number(), shown[d].unicode() - u'0')
                            << "Value " << v << " digit " << d;
                    ++f.digitsChecked;
                }
            }
            // Taken or not, the host hears of Value (unless the write broke off).
            if (!overflowed) {
                ASSERT_EQ(site.changes, changesBefore + 1);
                ASSERT_EQ(site.lastChange, QStringLiteral("Value"));
            }
        }
        if (i % 10000 == 0)
            soak::runDeferredDeletes();
    }
    soak::runDeferredDeletes();
    const long after = soak::residentKb();

    const int refused = f.refusedAboveMax + f.refusedBelowMin;
    EXPECT_EQ(messages.count, refused);
    // The seeded run reaches every outcome.
    EXPECT_GT(f.accepted, 0);
    EXPECT_GT(f.refusedAboveMax, 0);
    EXPECT_GT(f.refusedBelowMin, 0);
    EXPECT_GT(f.overflows, 0);
    EXPECT_GT(f.digitsChecked, 0);
    soak::report(QStringLiteral("num soak: %1 writes (Max %2, Min %3, Value %4): %5 values taken "
                                "(%6 of them stopped by an overflow, %7 checked digit by digit), "
                                "%8 refused above Max and %9 below Min, %10 message boxes "
                                "answered")
                     .arg(Writes)
                     .arg(f.maxWrites)
                     .arg(f.minWrites)
                     .arg(f.valueWrites)
                     .arg(f.accepted)
                     .arg(f.overflows)
                     .arg(f.digitsChecked)
                     .arg(f.refusedAboveMax)
                     .arg(f.refusedBelowMin)
                     .arg(messages.count));
    soak::report((QStringLiteral("num soak: ") + soak::residentMeasure() +
                  QStringLiteral(" %1 kB after the warm-up, %2 kB at the end (%3%4 kB)"))
                     .arg(before)
                     .arg(after)
                     .arg(after >= before ? QStringLiteral("+") : QString())
                     .arg(after - before));
    EXPECT_LE(after - before, soak::SlackKb);
}

} // namespace
