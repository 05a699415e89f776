/*
 * Converts a Variant between its types, compares two of them and describes one for messages.
 * Integer targets share toInteger, which takes the value and the target's range and either returns
 * a number within it or throws. Text goes through parseNumber, which keeps the exact integer part
 * and the rounding of the fraction beside a double, so that integer targets need not pass through
 * floating point. The words true and false are accepted where a number is expected. A value of the
 * wrong form raises TypeMismatch, and one of the right form that does not fit raises Overflow.
 */
#include "variant.h"

#include "error.h"

#include <QLocale>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

// Returns string literals, so the pointer stays valid and needs no release. These names also
// appear in the error messages and in the type library listing.
const char* varTypeName(VarType type) noexcept {
    switch (type) {
    case VarType::Empty:
        return "Empty";
    case VarType::Int16:
        return "Int16";
    case VarType::Int32:
        return "Int32";
    case VarType::Single:
        return "Single";
    case VarType::Double:
        return "Double";
    case VarType::Bool:
        return "Boolean";
    case VarType::String:
        return "String";
    case VarType::Color:
        return "Color";
    }
    return "?";
}

namespace {

// Users read these (a property page, the container's property list), in Russian as the rest of
// the interface; the types keep the names of the type information.
[[noreturn]] void mismatch(const Variant& v, VarType to) {
    // For values that cannot be read as the target at all, such as "abc" as a number. Values that
    // are numbers but too large go to overflow().
    throw Error(Error::Code::TypeMismatch,
                QStringLiteral("несовместимый тип: %1 не преобразуется в %2")
                    .arg(v.describe(), QLatin1String(varTypeName(to))));
}

[[noreturn]] void overflow(const Variant& v, VarType to) {
    throw Error(Error::Code::Overflow, QStringLiteral("переполнение: %1 вне диапазона %2")
                                           .arg(v.describe(), QLatin1String(varTypeName(to))));
}

// A number read from text.
struct TextNumber {
    bool ok = false;
    bool hex = false;
    bool negative = false;
    bool huge = false;        // integer part beyond 2^63
    std::uint64_t whole = 0;  // integer part (magnitude)
    int roundUp = 0;          // fraction: 0 below a half, 1 exactly a half, 2 above a half
    bool hasFraction = false; // any nonzero fraction digit
    double value = 0;         // the whole number as a double
};

// Reads an optional sign, digits and one decimal point, or a hexadecimal literal after 0x or &h.
// Whatever else is left over makes ok false, so "1e5", "12 kg" and a lone "-" are refused. A sign
// before a hexadecimal prefix is refused as well, because the decimal branch stops at the letter.
TextNumber parseNumber(QStringView text) {
    TextNumber n;
    text = text.trimmed();
    if (text.isEmpty())
        return n;
    if (text.size() > 2 && (text.startsWith(u"0x", Qt::CaseInsensitive) ||
                            text.startsWith(u"&h", Qt::CaseInsensitive))) {
        const QStringView digits = text.mid(2);
        if (digits.size() > 8)
            return n; // wider than 32 bits
        bool ok = false;
        n.whole = digits.toString().toULongLong(&ok, 16);
        // toULongLong ignores white space around the digits, so each character is checked again:
        // "0x 1F" is refused. Characters outside ASCII are passed as 0, because isxdigit is
        // defined only for the values of an unsigned char and EOF.
        for (QChar c : digits)
            if (!std::isxdigit(c.unicode() < 128 ? static_cast<int>(c.unicode()) : 0))
                ok = false;
        n.ok = ok;
        n.hex = true;
        n.value = static_cast<double>(n.whole);
        return n;
    }
    qsizetype i = 0;
    if (text[0] == u'+' || text[0] == u'-') {
        n.negative = text[0] == u'-';
        ++i;
    }
    qsizetype wholeDigits = 0, fracDigits = 0;
    // isDigit() is also true for the digits of other scripts, hence the ASCII test: the
    // subtraction of '0' would give nonsense for them.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i, ++wholeDigits) {
        const unsigned d = text[i].unicode() - '0';
        // Tests before multiplying, so whole cannot wrap. With whole at 1844674407370955161 a
        // further 5 still fits and gives 18446744073709551615; a further 6 makes the limit
        // 1844674407370955160 and sets huge.
        if (n.whole > (std::numeric_limits<std::uint64_t>::max() - d) / 10)
            n.huge = true;
        else
            n.whole = n.whole * 10 + d;
    }
    if (i < text.size() && text[i] == u'.') {
        ++i;
        bool first = true;
        bool laterNonZero = false;
        int firstDigit = 0;
        for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i, ++fracDigits) {
            const int d = text[i].unicode() - '0';
            if (first)
                firstDigit = d;
            else if (d != 0)
                laterNonZero = true;
            if (d != 0)
                n.hasFraction = true;
            first = false;
        }
        // The fraction is sorted by its digits, not by a double: ".5" and ".500" are exactly a
        // half (1), ".51" is above it (2), ".4999" is below (0).
        if (firstDigit > 5 || (firstDigit == 5 && laterNonZero))
            n.roundUp = 2;
        else if (firstDigit == 5)
            n.roundUp = 1;
    }
    // Text must be used up to its end and hold at least one digit, before or after the point.
    if (i != text.size() || (wholeDigits == 0 && fracDigits == 0))
        return n;
    bool ok = false;
    n.value = QLocale::c().toDouble(text.toString(), &ok);
    n.ok = ok || n.huge;
    // A whole part beyond 64 bits is still a fine double; integer targets refuse it by n.huge.
    if (!ok && n.huge)
        n.value = n.negative ? -HUGE_VAL : HUGE_VAL;
    return n;
}

// Rounds half to even; the result may lie outside any integer range.
double roundHalfEven(double d) {
    const double r = std::nearbyint(d); // the default rounding mode is to nearest, ties to even
    return r;
}

// Integer value of a text number, rounded half to even, as a long double-free 64-bit pair:
// returns false when it does not fit in int64.
bool textToInteger(const TextNumber& n, std::int64_t& out) {
    // Refusing this value too leaves room for the ++v below, which therefore cannot overflow.
    if (n.huge || n.whole >= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return false;
    std::int64_t v = static_cast<std::int64_t>(n.whole);
    // Above a half goes up, and exactly a half goes up only from an odd number: "2.51" gives 3,
    // "2.5" gives 2, "3.5" gives 4. The sign is put on afterwards, so "-2.5" gives -2.
    if (n.roundUp == 2 || (n.roundUp == 1 && (v % 2) != 0))
        ++v;
    out = n.negative ? -v : v;
    return true;
}

// Leaves out untouched when the text is neither word, so the caller must look at the result first.
bool parseBool(QStringView text, bool& out) {
    const QStringView t = text.trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0) {
        out = true;
        return true;
    }
    if (t.compare(u"false", Qt::CaseInsensitive) == 0) {
        out = false;
        return true;
    }
    return false;
}

// The shortest plain decimal text that reads back as the same value: no exponent, since the
// text-to-number rule takes none ("1200", not "1.2e+03").
template <class T> QString shortestDecimal(T value) {
    // These come out as words, which parseNumber does not take back.
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    // Large enough for fixed notation at both ends of double: the largest values have 309 digits
    // before the point, and the smallest need somewhat over 320 places after it.
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return QString::fromLatin1(buffer, r.ptr - buffer);
}

} // namespace

// Integer conversions share one routine: the value as int64 within [lo, hi], or an error.
static std::int64_t toInteger(const Variant& v, std::int64_t lo, std::int64_t hi, VarType to,
                              const std::int64_t& rawInt, double rawDouble,
                              const QString& rawText) {
    // Each case ends in a value or a throw. The call to mismatch after the switch is reached only
    // by a type value outside the enumeration.
    switch (v.type()) {
    case VarType::Empty:
        return 0;
    case VarType::Int16:
    case VarType::Int32:
    case VarType::Bool:
        if (rawInt < lo || rawInt > hi)
            overflow(v, to);
        return rawInt;
    case VarType::Color: {
        // A colour is a 32-bit pattern; as a signed number it is that pattern read as Int32.
        const std::int64_t asInt32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(rawInt));
        // The pattern 0x8000000F stays 2147483663 for a Color target and becomes -2147483633 for
        // the others. Read this way 0xFFFFFFFF is -1, which fits even an Int16.
        const std::int64_t value = (to == VarType::Color) ? rawInt : asInt32;
        if (value < lo || value > hi)
            overflow(v, to);
        return value;
    }
    case VarType::Single:
    case VarType::Double: {
        // NaN needs its own test: it compares false with both limits and would reach the cast,
        // which is undefined for it. Infinities are caught by the range test.
        if (std::isnan(rawDouble))
            overflow(v, to);
        const double r = roundHalfEven(rawDouble);
        // Compared after rounding, so 32767.4 still fits an Int16 and 32767.5 does not. The limits
        // in use have at most 32 bits, which a double holds exactly.
        if (r < static_cast<double>(lo) || r > static_cast<double>(hi))
            overflow(v, to);
        return static_cast<std::int64_t>(r);
    }
    case VarType::String: {
        const TextNumber n = parseNumber(rawText);
        if (!n.ok) {
            bool b = false;
            // The word true counts as -1, and false as 0.
            if (parseBool(rawText, b))
                return b ? -1 : 0;
            mismatch(v, to);
        }
        std::int64_t value = 0;
        // Only an Int32 target reads the literal as signed. For Int16, "0xFFFF" stays 65535 and
        // overflows; for Color, "0xFFFFFFFF" stays 4294967295 and fits.
        if (n.hex) {
            value = static_cast<std::int64_t>(n.whole);
            // A hexadecimal literal is a bit pattern: 0x8000000F is a negative Int32.
            if (to == VarType::Int32)
                value = static_cast<std::int32_t>(static_cast<std::uint32_t>(n.whole));
        } else if (!textToInteger(n, value)) {
            overflow(v, to);
        }
        if (value < lo || value > hi)
            overflow(v, to);
        return value;
    }
    }
    mismatch(v, to);
}

std::int16_t Variant::convertToInt16() const {
    // The range check in toInteger has already run when the cast is made, so it loses nothing.
    return static_cast<std::int16_t>(toInteger(*this, -32768, 32767, VarType::Int16, i_, d_, s_));
}

std::int32_t Variant::convertToInt32() const {
    return static_cast<std::int32_t>(toInteger(*this, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max(),
                                               VarType::Int32, i_, d_, s_));
}

Color Variant::convertToColor() const {
    // The range joins that of Int32 and that of an unsigned 32-bit number, so a colour may arrive
    // in either reading. The mask brings both to one pattern: -1 and 4294967295 give 0xFFFFFFFF.
    const std::int64_t v =
        toInteger(*this, std::numeric_limits<std::int32_t>::min(),
                  std::numeric_limits<std::uint32_t>::max(), VarType::Color, i_, d_, s_);
    return static_cast<Color>(static_cast<std::uint64_t>(v) & 0xFFFFFFFFu);
}

double Variant::toDouble() const {
    switch (type_) {
    case VarType::Empty:
        return 0;
    case VarType::Int16:
    case VarType::Int32:
    case VarType::Bool:
    case VarType::Color:
        return static_cast<double>(i_);
    case VarType::Single:
    case VarType::Double:
        return d_;
    // A hexadecimal literal is taken as unsigned here: "0xFFFFFFFF" gives 4294967295, though the
    // same text as an Int32 gives -1.
    case VarType::String: {
        const TextNumber n = parseNumber(s_);
        if (!n.ok) {
            bool b = false;
            if (parseBool(s_, b))
                return b ? -1 : 0;
            mismatch(*this, VarType::Double);
        }
        if (std::isinf(n.value))
            overflow(*this, VarType::Double);
        return n.value;
    }
    }
    mismatch(*this, VarType::Double);
}

float Variant::toSingle() const {
    const double d = toDouble();
    // Only finite values can overflow: 1e39 is refused, while an infinity or NaN in the source
    // passes through as a float infinity or NaN.
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX)
        overflow(*this, VarType::Single);
    return static_cast<float>(d);
}

bool Variant::toBool() const {
    switch (type_) {
    case VarType::Empty:
        return false;
    case VarType::Int16:
    case VarType::Int32:
    case VarType::Bool:
    case VarType::Color:
        return i_ != 0;
    case VarType::Single:
    case VarType::Double:
        return d_ != 0;
    case VarType::String: {
        bool b = false;
        // The words are tried first, then any number: "0.0" is false and "-3" is true. A number
        // too large for a double is not an overflow here, since its infinity is not zero.
        if (parseBool(s_, b))
            return b;
        const TextNumber n = parseNumber(s_);
        if (!n.ok)
            mismatch(*this, VarType::Bool);
        return n.value != 0;
    }
    }
    mismatch(*this, VarType::Bool);
}

QString Variant::convertToString() const {
    switch (type_) {
    case VarType::Empty:
        return QString();
    case VarType::Int16:
    case VarType::Int32:
        return QString::number(i_);
    case VarType::Bool:
        return i_ ? QStringLiteral("True") : QStringLiteral("False");
    // toUpper() applies to the digits alone, so the prefix stays "0x": 255 gives "0x000000FF", a
    // form that parseNumber reads back.
    case VarType::Color:
        return QStringLiteral("0x") + QString::number(static_cast<std::uint32_t>(i_), 16)
                                          .rightJustified(8, u'0')
                                          .toUpper();
    case VarType::Single:
        // The cast to float makes the digits the shortest for a Single. The float nearest to 0.1
        // prints as "0.1"; as a double it would show the digits of its rounding error.
        return shortestDecimal(static_cast<float>(d_));
    case VarType::Double:
        return shortestDecimal(d_);
    case VarType::String:
        return s_;
    }
    return QString();
}

// Throws what the single conversions throw. Converting to the type it already has gives a plain
// copy without parsing or rounding, and Empty as the target drops the value.
Variant Variant::convertedTo(VarType type) const {
    if (type == type_)
        return *this;
    switch (type) {
    case VarType::Empty:
        return Variant();
    case VarType::Int16:
        return Variant(toInt16());
    case VarType::Int32:
        return Variant(toInt32());
    case VarType::Single:
        return Variant(toSingle());
    case VarType::Double:
        return Variant(toDouble());
    case VarType::Bool:
        return Variant(toBool());
    case VarType::String:
        return Variant(toString());
    case VarType::Color:
        return Variant::color(toColor());
    }
    return *this;
}

// Nothing is converted for the comparison: an Int16 1 and an Int32 1 differ. Floating values
// follow the language's rule, so a NaN is not equal to itself.
bool operator==(const Variant& a, const Variant& b) {
    if (a.type_ != b.type_)
        return false;
    switch (a.type_) {
    case VarType::Empty:
        return true;
    case VarType::Single:
    case VarType::Double:
        return a.d_ == b.d_;
    case VarType::String:
        return a.s_ == b.s_;
    // The integer types, Bool and Color keep their value in i_.
    default:
        return a.i_ == b.i_;
    }
}

QString Variant::describe() const {
    if (type_ == VarType::Empty)
        return QStringLiteral("Empty");
    if (type_ == VarType::String) {
        // Text of up to 60 characters is shown whole; longer text is cut to 57 and three dots,
        // which makes 60 again and keeps error messages short.
        QString shown = s_.size() > 60 ? s_.left(57) + QStringLiteral("...") : s_;
        return QStringLiteral("String \"%1\"").arg(shown);
    }
    return QStringLiteral("%1 %2").arg(QLatin1String(varTypeName(type_)), toString());
}

} // namespace platform
