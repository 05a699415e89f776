/*
 * Decides whether a text reads as a time, a date, or a date and a time, using anchored patterns
 * followed by range checks. isDate tries the trimmed text whole first, and splits it at its first
 * blank only when that fails.
 */
#include "dates.h"

#include <QDate>
#include <QRegularExpression>

namespace platform {

namespace {
bool validTime(QStringView text) {
    // \z matches only at the very end, where $ would also match before a final newline and let
    // "2024-01-01\n 10:00" pass once split.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\z"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    const int h = m.capturedView(1).toInt();
    const int min = m.capturedView(2).toInt();
    const int s = m.hasCaptured(3) ? m.capturedView(3).toInt() : 0;
    return h <= 23 && min <= 59 && s <= 59;
}

bool validDate(QStringView text) {
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})\\z"));
    static const QRegularExpression dotted(QStringLiteral("^(\\d{2})\\.(\\d{2})\\.(\\d{4})\\z"));
    static const QRegularExpression slashed(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})\\z"));
    auto ok = [](QStringView y, QStringView m, QStringView d) {
        // The patterns only count digits; QDate refuses days such as 30 February, and the year
        // 0000.
        return QDate::isValid(y.toInt(), m.toInt(), d.toInt());
    };
    if (const auto m = iso.match(text); m.hasMatch())
        return ok(m.capturedView(1), m.capturedView(2), m.capturedView(3));
    if (const auto m = dotted.match(text); m.hasMatch())
        return ok(m.capturedView(3), m.capturedView(2), m.capturedView(1));
    // For 02/13/2024 the day-first reading gives month 13 and fails, so month first decides: 13
    // February.
    if (const auto m = slashed.match(text); m.hasMatch()) // day first, or month first
        return ok(m.capturedView(3), m.capturedView(2), m.capturedView(1)) ||
               ok(m.capturedView(3), m.capturedView(1), m.capturedView(2));
    return false;
}
} // namespace

bool isDate(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (validTime(t) || validDate(t))
        return true;
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return false;
    // Just one blank is skipped: a second one would start the time and make validTime refuse it.
    return validDate(QStringView(t).left(blank)) && validTime(QStringView(t).mid(blank + 1));
}

} // namespace platform
