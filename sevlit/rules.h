#pragma once

/// \file
/// The rules of the controls apart from any widget: Num's bounds, its row's length and the
/// numbers its digits show, Sec's start time and its counting. The widgets of this library keep
/// to them, and so may any other face of the controls (a QML item, say).

#include "platform/component/error.h"
#include "sevlit/export.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <limits>

namespace sevlit::rules {

/// The directions of Sec's counting, as the type library's enumeration constTraffic numbers
/// them (Sec::constTraffic, the Qt enumeration, takes its values from here).
enum constTraffic : std::int32_t { Forvard = 0, Back = 1 };

/// The caption of the library's message boxes: "Индикатор".
SEVLIT_WIDGETS_EXPORT QString appTitle();

// ---- Num

/// The plain decimal text of a number: a minus sign for a negative one, then the digits without
/// leading zeros, blanks or separators; 0 is "0".
SEVLIT_WIDGETS_EXPORT QString decimalText(std::int32_t value);

/// Why the faces that take numbers from Qt code refuse one beyond a property's type (which the
/// component face answers with an overflow error): "Значение 100000 не является целым числом от
/// -32768 до 32767", the number as the caller wrote it.
SEVLIT_WIDGETS_EXPORT QString rangeRefusal(const QString& number, std::int64_t min,
                                           std::int64_t max);

/// The digits of a row for a maximum: as many as its decimal text has characters (1 to 11; the
/// minus sign counts).
SEVLIT_WIDGETS_EXPORT int rowLength(std::int32_t max);

/// Why a value is refused under these bounds, as the message box says it ("Максимальное
/// значение установлено в 20"), or an empty text for a value from min to max (both included).
/// max is tried first, so with min above max every value is refused.
SEVLIT_WIDGETS_EXPORT QString valueRefusal(std::int32_t value, std::int32_t min, std::int32_t max);

/// Why the faces that take values from Qt code (the widgets' Qt properties, QML) refuse a value,
/// or an empty text for one they take: valueRefusal(), or else, for a value that a row of count
/// digits cannot show (spreadValue() would overflow), "Значение -4000000 не помещается на
/// индикаторе". Such a value is refused as one out of bounds is, and nothing is stored: an
/// exception may not cross Qt's code.
SEVLIT_WIDGETS_EXPORT QString qtValueRefusal(std::int32_t value, std::int32_t min, std::int32_t max,
                                             int count);

/// The numbers that a row of count digits shows for a value, right-aligned: digit i (0 leftmost)
/// shows the quotient of what the digits before it leave by its place value 10^(count - 1 - i).
/// Calls write(i, number) digit by digit from the left. For a value from 0 to a maximum of the
/// row's length these are its decimal digits with leading zeros; a negative value gives
/// quotients of 0 or below, which a digit does not draw.
///
/// Throws platform::Error (Overflow) at the first digit whose quotient is beyond 16 bits or
/// whose place value is beyond 32 bits (only a negative value that needs more digits than the
/// row has, or a row of 11); the digits before it have been written then.
template <class Write> void spreadValue(std::int32_t value, int count, Write&& write);

/// Whether spreadValue() would write every digit of the row without an overflow.
SEVLIT_WIDGETS_EXPORT bool valueFitsRow(std::int32_t value, int count);

// ---- Sec

/// The text that the counters start from when a start time is refused, and a new Sec's.
SEVLIT_WIDGETS_EXPORT QString zeroTime();

/// The prompt of a refused start time: "Введите в формате '00:00:00'".
SEVLIT_WIDGETS_EXPORT QString startTimePrompt();

/// The index in a start time (from 0) of the character that each digit Ind1 to Ind6 shows:
/// hh:mm:ss, units of seconds first. The separators and anything after the eighth character are
/// not read.
inline constexpr std::array<int, 6> startTimePlaces = {7, 6, 4, 3, 1, 0};

/// Whether a text has decimal digits at all six places (so that it can go to the digits as it
/// is written).
SEVLIT_WIDGETS_EXPORT bool hasClockDigits(QStringView text);

/// The value of the decimal digit at an index, 0 where there is none.
SEVLIT_WIDGETS_EXPORT std::int16_t clockDigit(QStringView text, int index);

/// What a write of a start time leaves.
struct StartTime {
    QString text;         ///< the start time then held
    bool refused = false; ///< the write brings up the message box (once)
};
/// The start time that a write of text leaves: a text that the platform's date check takes and
/// that has its six digits stays as written; anything else is refused and becomes zeroTime().
SEVLIT_WIDGETS_EXPORT StartTime checkStartTime(const QString& text);

/// The six time counters of a stopwatch: units of seconds, tens of seconds, units of minutes,
/// tens of minutes, units of hours, tens of hours (what Ind1 to Ind6 show).
struct SEVLIT_WIDGETS_EXPORT Clock {
    std::array<std::int16_t, 6> counters{}; ///< units of seconds first

    /// The counters of a start time's six places.
    static Clock of(QStringView startTime);

    /// One second on. Each place goes on to the next only when it wraps; 23:59:59 goes to
    /// 00:00:00. Counters out of their ranges (from a date text) wrap at their limit or beyond,
    /// so that they come back into range at their next carry. True on the wrap at midnight (the
    /// tick that beeps).
    bool forward();
    /// One second back; 00:00:00 goes to 23:59:59. True on that wrap (the tick that beeps).
    bool back();
    /// "hh:mm:ss" of the counters, each place as its plain decimal text.
    QString text() const;
    /// The tick of a stopwatch counting in a direction: forward() for Forvard, back() for Back,
    /// no change for any other value. True on the wrap at midnight.
    bool tick(std::int32_t route);
};

// ---- Punct

/// The prompt of the message that refuses a text that is none of the five marks.
SEVLIT_WIDGETS_EXPORT QString entriesPrompt();
/// The title of that message.
SEVLIT_WIDGETS_EXPORT QString entriesTitle();
/// The dash, which is written in place of a refused text.
SEVLIT_WIDGETS_EXPORT QString dashText();

// ---- Templates

template <class Write> void spreadValue(std::int32_t value, int count, Write&& write) {
    // The powers of ten as floating point gives them, exactly; 10^10 is beyond 32 bits.
    static constexpr std::int64_t powers[] = {
        1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000, 10000000000};
    std::int32_t rest = value;
    for (int i = 0; i < count; ++i) {
        const std::int64_t place = powers[count - 1 - i];
        if (place > std::numeric_limits<std::int32_t>::max())
            throw platform::Error(platform::Error::Code::Overflow,
                                  QStringLiteral("Value of Num: %1 does not fit %2 digits: the "
                                                 "place value %3 of digit %4 is beyond 32 bits")
                                      .arg(value)
                                      .arg(count)
                                      .arg(place)
                                      .arg(i));
        const auto p = static_cast<std::int32_t>(place);
        const std::int32_t q = rest / p;
        if (q < std::numeric_limits<std::int16_t>::min() ||
            q > std::numeric_limits<std::int16_t>::max())
            throw platform::Error(platform::Error::Code::Overflow,
                                  QStringLiteral("Value of Num: %1 does not fit %2 digits: digit "
                                                 "%3 would be %4, beyond 16 bits")
                                      .arg(value)
                                      .arg(count)
                                      .arg(i)
                                      .arg(q));
        const auto shown = static_cast<std::int16_t>(q);
        write(i, shown);
        // Exact: |rest - shown * p| < p.
        rest = static_cast<std::int32_t>(rest - static_cast<std::int64_t>(shown) * p);
    }
}

} // namespace sevlit::rules
