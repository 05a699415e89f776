// The date check against a reader of its own grammar, written apart from it: times h:mm,
// h:mm:ss, hh:mm, hh:mm:ss; dates yyyy-mm-dd, dd.mm.yyyy, dd/mm/yyyy, mm/dd/yyyy on real calendar
// days; a date, one blank and a time; blanks around. Every time of the day made from the input
// is accepted, in each of its forms.
#include "fuzz_support.h"

#include "platform/component/dates.h"

#include <QList>

#include <cstdint>

using namespace fuzzsupport;

namespace {

// Only ASCII digits count; QChar::isDigit would also take those of other scripts. An empty text is
// refused, which rules out a missing part such as the one in "12:".
bool allDigits(QStringView s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return !s.isEmpty();
}

// Callers check allDigits first and pass at most four digits, so the sum cannot overflow.
int number(QStringView s) {
    int n = 0;
    for (QChar c : s)
        n = n * 10 + (c.unicode() - u'0');
    return n;
}

bool time(QStringView t) {
    const auto parts = t.split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    // Only the hour may have a single digit: "9:05" passes, "9:5" does not.
    for (qsizetype i = 0; i < parts.size(); ++i)
        if (!allDigits(parts[i]) || parts[i].size() > 2 || (i > 0 && parts[i].size() != 2))
            return false;
    return number(parts[0]) <= 23 && number(parts[1]) <= 59 &&
           (parts.size() == 2 || number(parts[2]) <= 59);
}

bool calendarDay(int year, int month, int day) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return false;
    // 2000 and 2024 are leap years, 1900 is not.
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return day <= lengths[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Three digit groups of the given sizes, between the given separator.
bool groups(QStringView t, QChar sep, int a, int b, int c, int out[3]) {
    // The length check keeps the indexing in range. Sizes 4, 2, 2 need 10 characters, with
    // separators at 4 and 7.
    if (t.size() != a + b + c + 2 || t[a] != sep || t[a + b + 1] != sep)
        return false;
    const QStringView g[] = {t.mid(0, a), t.mid(a + 1, b), t.mid(a + b + 2, c)};
    for (int i = 0; i < 3; ++i) {
        if (!allDigits(g[i]))
            return false;
        out[i] = number(g[i]);
    }
    return true;
}

bool date(QStringView t) {
    int g[3];
    if (groups(t, u'-', 4, 2, 2, g))
        return calendarDay(g[0], g[1], g[2]);
    if (groups(t, u'.', 2, 2, 4, g))
        return calendarDay(g[2], g[1], g[0]);
    // With slashes either order will do: "12/31/2024" has no month 31 when read day first, but is
    // a day when read month first.
    if (groups(t, u'/', 2, 2, 4, g))
        return calendarDay(g[2], g[1], g[0]) || calendarDay(g[2], g[0], g[1]);
    return false;
}

bool expected(const QString& text) {
    const QString t = text.trimmed();
    if (time(t) || date(t))
        return true;
    // The split is at the first blank, so a second one would begin the time part and fail its
    // digit check.
    const qsizetype blank = t.indexOf(u' ');
    return blank > 0 && date(QStringView(t).left(blank)) && time(QStringView(t).mid(blank + 1));
}

QString two(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = textOf(data, size);
    const bool accepted = platform::isDate(text);
    expect(accepted == expected(text),
           accepted ? "isDate accepts a text outside its grammar"
                    : "isDate refuses a text of its grammar",
           quoted(text));

    // The first three bytes also make a valid time, whatever the text was: 25, 61, 200 give
    // 1:01:20.
    if (size >= 3) {
        const int h = data[0] % 24, m = data[1] % 60, s = data[2] % 60;
        const QString blanks[] = {QString(), QStringLiteral(" "), QStringLiteral("\t "),
                                  QStringLiteral("  ")};
        // The fourth byte picks both margins: 6 puts a tab and a blank before (6 % 4 = 2) and one
        // blank after (6 / 4 = 1). Without it there are none.
        const QString& before = blanks[size > 3 ? data[3] % 4 : 0];
        const QString& after = blanks[size > 3 ? (data[3] / 4) % 4 : 0];
        const QString forms[] = {
            two(h) + u':' + two(m) + u':' + two(s),
            QString::number(h) + u':' + two(m) + u':' + two(s),
            two(h) + u':' + two(m),
            QString::number(h) + u':' + two(m),
        };
        for (const QString& f : forms)
            expect(platform::isDate(before + f + after), "isDate refuses a time of the day",
                   quoted(before + f + after));
    }
    return 0;
}
