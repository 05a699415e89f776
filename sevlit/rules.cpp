/*
 * Holds the message texts, the value checks and the stopwatch arithmetic that the controls rely
 * on. The checks return their result, as a text or a flag, and show nothing themselves. A start
 * time is checked first, then split by Clock::of() into six decimal counters, which tick() moves
 * by one second either way.
 */
#include "rules.h"

#include "platform/component/dates.h"

namespace sevlit::rules {

QString appTitle() {
    return QStringLiteral("Индикатор");
}

QString decimalText(std::int32_t value) {
    return QString::number(value);
}

QString rangeRefusal(const QString& number, std::int64_t min, std::int64_t max) {
    return QStringLiteral("Значение %1 не является целым числом от %2 до %3")
        .arg(number)
        .arg(min)
        .arg(max);
}

// Counts the characters of Max: 150 gives 3.
int rowLength(std::int32_t max) {
    return static_cast<int>(decimalText(max).size());
}

// An empty text means that the value is accepted. Both bounds are themselves allowed: with Max 99,
// 99 passes and 100 is refused.
QString valueRefusal(std::int32_t value, std::int32_t min, std::int32_t max) {
    if (value > max)
        return QStringLiteral("Максимальное значение установлено в ") + decimalText(max);
    if (value < min)
        return QStringLiteral("Минимальное значение установлено в ") + decimalText(min);
    return {};
}

// The bounds come first, so a value outside them gets the bound's message whether or not it fits
// the row.
QString qtValueRefusal(std::int32_t value, std::int32_t min, std::int32_t max, int count) {
    if (QString refusal = valueRefusal(value, min, max); !refusal.isEmpty())
        return refusal;
    // Within the bounds, a value of 0 or more has no more digits than Max: it fits.
    if (value < 0 && !valueFitsRow(value, count))
        return QStringLiteral("Значение ") + decimalText(value) +
               QStringLiteral(" не помещается на индикаторе");
    return {};
}

// A trial run: spreadValue does the real split into a callback that drops the digits, and its
// platform::Error is the answer no. Other exceptions pass through.
bool valueFitsRow(std::int32_t value, int count) {
    try {
        spreadValue(value, count, [](int, std::int16_t) {});
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

// Functions, not static texts: the type library (and with it the classes' tables, which hold
// these as defaults) is built while the library is loaded, before the statics of a file may be.
QString zeroTime() {
    return QStringLiteral("00:00:00");
}

QString startTimePrompt() {
    return QStringLiteral("Введите в формате '00:00:00'");
}

namespace {

// The length is tested first, so a short text gives false instead of a read past its end. Only
// ASCII digits count.
bool decimalDigitAt(QStringView text, int index) {
    return index < text.size() && text.at(index) >= u'0' && text.at(index) <= u'9';
}

} // namespace

bool hasClockDigits(QStringView text) {
    for (int place : startTimePlaces)
        if (!decimalDigitAt(text, place))
            return false;
    return true;
}

// A missing or other character counts as 0, so Clock::of() fills its counters from a text of any
// length.
std::int16_t clockDigit(QStringView text, int index) {
    return decimalDigitAt(text, index) ? static_cast<std::int16_t>(text.at(index).unicode() - u'0')
                                       : std::int16_t(0);
}

// Both tests are needed: being a date does not by itself put digits at the places that Clock::of()
// reads. The flag is true when the text was replaced.
StartTime checkStartTime(const QString& text) {
    // "00:00:00" has its digits, so the message comes up once at most.
    if (platform::isDate(text) && hasClockDigits(text))
        return {text, false};
    return {zeroTime(), true};
}

Clock Clock::of(QStringView startTime) {
    Clock c;
    for (std::size_t i = 0; i < c.counters.size(); ++i)
        c.counters[i] = clockDigit(startTime, startTimePlaces[i]);
    return c;
}

namespace {

// Indexes into counters, lowest place first; startTimePlaces must list its text positions in this
// same order.
enum Counter : std::size_t {
    SecondsUnits,
    SecondsTens,
    MinutesUnits,
    MinutesTens,
    HoursUnits,
    HoursTens
};

} // namespace

// Each place that overflows is zeroed and carries into the next: 00:09:59 becomes 00:10:00. True
// means that the clock passed midnight.
bool Clock::forward() {
    auto& c = counters;
    if (++c[SecondsUnits] < 10)
        return false;
    c[SecondsUnits] = 0;
    if (++c[SecondsTens] < 6)
        return false;
    c[SecondsTens] = 0;
    if (++c[MinutesUnits] < 10)
        return false;
    c[MinutesUnits] = 0;
    if (++c[MinutesTens] < 6)
        return false;
    c[MinutesTens] = 0;
    ++c[HoursUnits];
    // The hours are tested as one number before the units carry. From 23:59:59 the units reach 4,
    // and 2 * 10 + 4 = 24 wraps to 00:00:00. From 19:59:59 they reach 10, which makes 20, so the
    // carry below gives 20:00:00.
    if (c[HoursTens] * 10 + c[HoursUnits] >= 24) {
        c[HoursUnits] = 0;
        c[HoursTens] = 0;
        return true;
    }
    if (c[HoursUnits] >= 10) {
        c[HoursUnits] = 0;
        ++c[HoursTens];
    }
    return false;
}

// The mirror of forward(): a place that falls below 0 takes its highest digit and borrows from the
// next, so 10:00:00 becomes 09:59:59.
bool Clock::back() {
    auto& c = counters;
    if (--c[SecondsUnits] >= 0)
        return false;
    c[SecondsUnits] = 9;
    if (--c[SecondsTens] >= 0)
        return false;
    c[SecondsTens] = 5;
    if (--c[MinutesUnits] >= 0)
        return false;
    c[MinutesUnits] = 9;
    if (--c[MinutesTens] >= 0)
        return false;
    c[MinutesTens] = 5;
    if (--c[HoursUnits] >= 0)
        return false;
    c[HoursUnits] = 9;
    // Below 00:00:00 the hours become 23, so the 9 just put in the units is replaced by 3.
    if (--c[HoursTens] < 0) {
        c[HoursUnits] = 3;
        c[HoursTens] = 2;
        return true;
    }
    return false;
}

QString Clock::text() const {
    auto n = [this](std::size_t i) { return QString::number(counters[i]); };
    return n(HoursTens) + n(HoursUnits) + u':' + n(MinutesTens) + n(MinutesUnits) + u':' +
           n(SecondsTens) + n(SecondsUnits);
}

// Any other route leaves the counters alone and returns false, the same answer as a step that does
// not pass midnight.
bool Clock::tick(std::int32_t route) {
    if (route == Forvard)
        return forward();
    if (route == Back)
        return back();
    return false;
}

QString entriesPrompt() {
    return QStringLiteral(
        "Разрешается только введение 'тире, двоеточие, точка с запятой, точка, запятая'");
}

QString entriesTitle() {
    return QStringLiteral("Недопустимое значение!");
}

// Must stay one of figures::punctuations: PunctModel::writeEntries() falls back to it and would
// otherwise refuse its own replacement again and again.
QString dashText() {
    return QStringLiteral("-");
}

} // namespace sevlit::rules
