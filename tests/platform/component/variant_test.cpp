/*
 * Pins down how a typed value converts between text, integers, floating-point numbers, booleans
 * and colours. Most of it is one table: each row goes through the same parameterized test, which
 * either compares the result of convertedTo or catches the Error and compares its code. The tests
 * after the table cover what single rows cannot show: numbers that go to text and back, equality,
 * and the wording of errors. They share no state. The comparisons in the table rest on equality
 * being strict about types.
 */
#include "platform/component/error.h"
#include "platform/component/variant.h"

#include <gtest/gtest.h>

#include <optional>

using platform::Error;
using platform::Variant;
using platform::VarType;

namespace {

// One row: a value, the type it goes to, and what must come out (nullopt: the error code).
struct Conversion {
    // A row that should succeed gives three fields; a row that should fail gives std::nullopt and
    // then the code.
    Variant from;
    VarType to;
    std::optional<Variant> expected;
    // Looked at only when no value is expected, so rows that succeed leave it at this default.
    Error::Code error = Error::Code::Failed;
};

// Makes a filled optional, so that a row reads as a result that is expected, in contrast to
// std::nullopt.
std::optional<Variant> ok(Variant v) {
    return v;
}

class VariantConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(VariantConversion, FollowsTheRules) {
    const Conversion& c = GetParam();
    // Asks whether a value is expected, not whether that value is true: a row expecting false, 0
    // or the empty text takes this branch as well.
    if (c.expected) {
        const Variant got = c.from.convertedTo(c.to);
        // Equality includes the type, so the right number in the wrong type fails here.
        EXPECT_EQ(got, *c.expected)
            << c.from.describe().toStdString() << " -> " << platform::varTypeName(c.to) << " gave "
            << got.describe().toStdString();
    } else {
        try {
            c.from.convertedTo(c.to);
            // Reached only if the conversion did not throw. It marks this row as failed, and the
            // other rows run as tests of their own.
            ADD_FAILURE() << c.from.describe().toStdString() << " converted without an error";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), c.error) << e.message().toStdString();
            // The table does not fix the wording, but every failing row must at least have some.
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}

// Mismatch stands for a value that has no reading in the target type, Over for a number that is
// readable but out of range.
const auto Mismatch = Error::Code::TypeMismatch;
const auto Over = Error::Code::Overflow;

// Halves go to the even neighbour: "2.5" gives 2, "3.5" gives 4, while "2.50001" gives 3. The
// range is checked after rounding, so "32767.5" becomes 32768 and overflows an Int16. Hexadecimal
// text and colours are bit patterns: 0x8000000F is 2147483663, and less 4294967296 that is the
// Int32 -2147483633. More than 32 bits of hexadecimal is a mismatch, whereas the number
// 4294967296.0 overflows a colour. Exponents, as in "1e3", are not accepted as text for an Int32,
// and decimals are written without them.
INSTANTIATE_TEST_SUITE_P(
    Table, VariantConversion,
    ::testing::Values(
        // text to integers: blanks, signs, fractions rounded half to even
        Conversion{Variant("12"), VarType::Int16, ok(Variant(std::int16_t(12)))},
        Conversion{Variant("  -7 "), VarType::Int32, ok(Variant(std::int32_t(-7)))},
        Conversion{Variant("+5"), VarType::Int32, ok(Variant(std::int32_t(5)))},
        Conversion{Variant("2.5"), VarType::Int16, ok(Variant(std::int16_t(2)))},
        Conversion{Variant("3.5"), VarType::Int16, ok(Variant(std::int16_t(4)))},
        Conversion{Variant("-2.5"), VarType::Int32, ok(Variant(std::int32_t(-2)))},
        Conversion{Variant("2.50001"), VarType::Int32, ok(Variant(std::int32_t(3)))},
        Conversion{Variant("0.4999"), VarType::Int32, ok(Variant(std::int32_t(0)))},
        Conversion{Variant("32767"), VarType::Int16, ok(Variant(std::int16_t(32767)))},
        Conversion{Variant("-32768"), VarType::Int16, ok(Variant(std::int16_t(-32768)))},
        Conversion{Variant("32768"), VarType::Int16, std::nullopt, Over},
        Conversion{Variant("32767.5"), VarType::Int16, std::nullopt, Over},
        Conversion{Variant("2147483647"), VarType::Int32, ok(Variant(std::int32_t(2147483647)))},
        Conversion{Variant("2147483648"), VarType::Int32, std::nullopt, Over},
        Conversion{Variant("99999999999999999999999"), VarType::Int32, std::nullopt, Over},
        Conversion{Variant(""), VarType::Int32, std::nullopt, Mismatch},
        Conversion{Variant("   "), VarType::Int16, std::nullopt, Mismatch},
        Conversion{Variant("abc"), VarType::Int16, std::nullopt, Mismatch},
        Conversion{Variant("12abc"), VarType::Int32, std::nullopt, Mismatch},
        Conversion{Variant("1 2"), VarType::Int32, std::nullopt, Mismatch},
        Conversion{Variant("1e3"), VarType::Int32, std::nullopt, Mismatch},
        Conversion{Variant("--1"), VarType::Int32, std::nullopt, Mismatch},
        Conversion{Variant("."), VarType::Int32, std::nullopt, Mismatch},
        Conversion{Variant("1,5"), VarType::Int32, std::nullopt, Mismatch},
        Conversion{Variant("\u0661"), VarType::Int32, std::nullopt, Mismatch}, // Arabic-Indic one
        // hexadecimal is a 32-bit pattern
        Conversion{Variant("0x8000000F"), VarType::Int32, ok(Variant(std::int32_t(-2147483633)))},
        Conversion{Variant("&HFF"), VarType::Int16, ok(Variant(std::int16_t(255)))},
        Conversion{Variant("0x8000000F"), VarType::Color, ok(Variant::color(0x8000000F))},
        Conversion{Variant("0x1FFFFFFFF"), VarType::Color, std::nullopt, Mismatch},
        Conversion{Variant("0xZZ"), VarType::Int32, std::nullopt, Mismatch},
        // numbers to numbers
        Conversion{Variant(std::int32_t(40000)), VarType::Int16, std::nullopt, Over},
        Conversion{Variant(std::int32_t(-5)), VarType::Int16, ok(Variant(std::int16_t(-5)))},
        Conversion{Variant(2.5), VarType::Int32, ok(Variant(std::int32_t(2)))},
        Conversion{Variant(-0.5f), VarType::Int16, ok(Variant(std::int16_t(0)))},
        Conversion{Variant(1e10), VarType::Int32, std::nullopt, Over},
        Conversion{Variant(1e40), VarType::Single, std::nullopt, Over},
        Conversion{Variant("1.5"), VarType::Single, ok(Variant(1.5f))},
        // booleans: -1 and 0
        Conversion{Variant(true), VarType::Int16, ok(Variant(std::int16_t(-1)))},
        Conversion{Variant(false), VarType::Int32, ok(Variant(std::int32_t(0)))},
        Conversion{Variant(std::int32_t(7)), VarType::Bool, ok(Variant(true))},
        Conversion{Variant("TRUE"), VarType::Bool, ok(Variant(true))},
        Conversion{Variant(" false "), VarType::Bool, ok(Variant(false))},
        Conversion{Variant("0"), VarType::Bool, ok(Variant(false))},
        Conversion{Variant("yes"), VarType::Bool, std::nullopt, Mismatch},
        Conversion{Variant(true), VarType::String, ok(Variant("True"))},
        // colours are bit patterns
        Conversion{Variant::color(0x8000000F), VarType::Int32,
                   ok(Variant(std::int32_t(-2147483633)))},
        Conversion{Variant(std::int32_t(-2147483633)), VarType::Color,
                   ok(Variant::color(0x8000000F))},
        Conversion{Variant(std::int32_t(65280)), VarType::Color, ok(Variant::color(0x0000FF00))},
        Conversion{Variant(4294967295.0), VarType::Color, ok(Variant::color(0xFFFFFFFF))},
        Conversion{Variant(4294967296.0), VarType::Color, std::nullopt, Over},
        Conversion{Variant::color(0x00C00000), VarType::String, ok(Variant("0x00C00000"))},
        Conversion{Variant::color(0x8000000F), VarType::Int16, std::nullopt, Over},
        // numbers to text: plain decimal text
        Conversion{Variant(std::int32_t(-42)), VarType::String, ok(Variant("-42"))},
        Conversion{Variant(0.1f), VarType::String, ok(Variant("0.1"))},
        Conversion{Variant(1200.0f), VarType::String, ok(Variant("1200"))},
        Conversion{Variant(1e20), VarType::String, ok(Variant("100000000000000000000"))},
        Conversion{Variant(-0.000125), VarType::String, ok(Variant("-0.000125"))},
        // Empty is 0, false or the empty text
        Conversion{Variant(), VarType::Int32, ok(Variant(std::int32_t(0)))},
        Conversion{Variant(), VarType::String, ok(Variant(""))},
        Conversion{Variant(), VarType::Bool, ok(Variant(false))}));

TEST(Variant, NumbersGoToTextAndBackUnchanged) {
    // Compared exactly, with no tolerance: the text must carry enough digits to give the same
    // double again. 1e-7 and 3e30 have long plain decimal forms, which makes them the harder
    // cases.
    for (double d : {0.0, 1200.0, -2.5, 0.1, 1e-7, 123456789.125, 3e30})
        EXPECT_EQ(Variant(Variant(d).toString()).toDouble(), d) << d;
    // Singles get a loop of their own because they need fewer digits: 0.1f is written as "0.1",
    // not as the longer decimal value of its bits. 3.4e38f lies just below the largest single and
    // must not overflow on the way back.
    for (float f : {1200.0f, 0.1f, -7.75f, 3.4e38f, 1e-30f})
        EXPECT_EQ(Variant(Variant(f).toString()).toSingle(), f) << f;
}

TEST(Variant, EqualityNeedsTheSameType) {
    EXPECT_EQ(Variant(std::int32_t(5)), Variant(std::int32_t(5)));
    // The same number in Int32 and Int16 is not equal, and neither is the text "5" to the number
    // 5. Comparing never converts, so callers who want that convert first.
    EXPECT_FALSE(Variant(std::int32_t(5)) == Variant(std::int16_t(5)));
    EXPECT_FALSE(Variant("5") == Variant(std::int32_t(5)));
}

TEST(Variant, ErrorMessagesNameTheValueAndTheType) {
    try {
        Variant("letters").toInt32();
        // Without this line a conversion that wrongly succeeded would pass the test unnoticed.
        FAIL() << "no error";
    } catch (const Error& e) {
        // The message has to quote the offending text and name the type asked for, as the error
        // code alone tells neither.
        EXPECT_TRUE(e.message().contains(QStringLiteral("letters")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("Int32")));
    }
}

} // namespace
