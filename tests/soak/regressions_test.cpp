// Inputs that the fuzz targets (fuzz/) found, each with what it must give.
#include "platform/component/dates.h"
#include "platform/component/error.h"
#include "platform/component/propertybag.h"
#include "platform/component/registry.h"
#include "platform/component/variant.h"

#include <gtest/gtest.h>

#include <ostream>

using platform::Error;
using platform::PropertyBag;
using platform::Variant;
using platform::VarType;

namespace platform {
inline void PrintTo(const Variant& v, std::ostream* os) {
    *os << v.describe().toStdString();
}
} // namespace platform

namespace {

// variant.cpp, textToInteger: a whole part of 2^63 - 1 rounded up overflowed int64 (undefined
// behaviour, seen by the sanitizer build) before the range check.
TEST(VariantRegressions, TextAtTheEdgeOfTheInt64RangeIsAnOverflow) {
    const char* texts[] = {"9223372036854775807.9",  "9223372036854775807.5",
                           "-9223372036854775807.9", "9223372036854775807",
                           "9223372036854775808",    "-9223372036854775808.5"};
    for (const char* text : texts)
        for (VarType type : {VarType::Int16, VarType::Int32, VarType::Color}) {
            try {
                const Variant v = Variant(text).convertedTo(type);
                ADD_FAILURE() << text << " gave " << v.describe().toStdString();
            } catch (const Error& e) {
                EXPECT_EQ(e.code(), Error::Code::Overflow) << text;
            }
        }
}

// variant.cpp, Variant::convertToString: large and small floating values were written with an
// exponent ("1e+20"), which text-to-number refuses as a type mismatch.
TEST(VariantRegressions, FloatingValuesWriteTextThatConvertsBack) {
    const Variant values[] = {Variant(1e20),         Variant(1e-7),        Variant(-2.5e300),
                              Variant(4294967296.5), Variant(16777217.0f), Variant(2147483648.0f),
                              Variant(1e-10f),       Variant(3.4e38f)};
    for (const Variant& v : values) {
        const QString text = v.toString();
        try {
            EXPECT_EQ(Variant(text).convertedTo(v.type()), v) << text.toStdString();
        } catch (const Error& e) {
            ADD_FAILURE() << v.describe().toStdString() << " -> " << text.toStdString() << ": "
                          << e.message().toStdString();
        }
    }
}

// variant.cpp, parseNumber: a whole part of 2^64 or more was taken as infinite, so that text well
// inside the range of Double ("18446744073709551616") was an overflow for it.
TEST(VariantRegressions, LongWholeNumbersConvertToDouble) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"18446744073709551616", 18446744073709551616.0},
                 {"-100000000000000000000.5", -100000000000000000000.5},
                 {"1000000000000000000000000000000", 1e30}};
    for (const auto& c : cases) {
        try {
            EXPECT_EQ(Variant(c.text).toDouble(), c.value) << c.text;
        } catch (const Error& e) {
            ADD_FAILURE() << c.text << ": " << e.message().toStdString();
        }
    }
}

// propertybag.cpp, parseBagValue: a whole number beyond the int64 range was cast to int64
// (undefined behaviour) before its range was checked.
TEST(PropertyBagRegressions, WholeNumbersBeyondInt64ReadAsDouble) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"Wide = 9999999999999999999", 9999999999999999999.0},
        {"Wide = -9999999999999999999", -9999999999999999999.0},
        {"Wide = 9223372036854775808", 9223372036854775808.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PropertyBag::fromText(QString::fromLatin1(c.text)).value(u"Wide"),
                  Variant(c.value))
            << c.text;
}

// propertybag.cpp, formatBagValue: a Double is written as Variant text, so a whole one comes
// back as Int32 ("5.0" -> 5) and a large one does not read at all ("1e+20").
TEST(PropertyBagRegressions, DoublesWriteTextThatReadsBackAsTheSameDouble) {
    const char* texts[] = {"A = 5.0", "A = -0.0", "A = 100000000000000000000", "A = 0.0000001",
                           "A = 2147483648"};
    for (const char* text : texts) {
        const PropertyBag bag = PropertyBag::fromText(QString::fromLatin1(text));
        ASSERT_EQ(bag.value(u"A").type(), VarType::Double) << text;
        try {
            const PropertyBag again = PropertyBag::fromText(bag.toText());
            EXPECT_EQ(again.value(u"A"), bag.value(u"A"))
                << text << " was written as " << bag.toText().toStdString();
        } catch (const Error& e) {
            ADD_FAILURE() << text << " was written as " << bag.toText().toStdString() << ": "
                          << e.message().toStdString();
        }
    }
}

// registry.cpp, RegistryData::toText: typelib, typelibversion, toolbox and miscstatus are read
// for every class but written only for a control, and a toolbox of resource 0 not at all.
TEST(RegistryRegressions, ClassEntriesKeepEveryFieldThroughTheirText) {
    const char* texts[] = {
        "[class {6E435CD0-78A3-4043-A59F-26413E6E09B4}]\n"
        "name = \"NumPage\"\nserver = \"/opt/Sevlit.ocx\"\n"
        "typelib = \"{59C538B5-A635-4FA6-9B50-5312BC8BD7FC}\"\ntypelibversion = \"1.0\"\n",
        "[class {6E435CD0-78A3-4043-A59F-26413E6E09B4}]\n"
        "name = \"NumPage\"\nserver = \"/opt/Sevlit.ocx\"\nmiscstatus = 0x00020191\n",
        "[class {4B2BA7FA-A8FB-48AD-A30B-5EBB5732FC48}]\n"
        "name = \"Num\"\nserver = \"/opt/Sevlit.ocx\"\ncontrol = True\n"
        "toolbox = \"/opt/Sevlit.ocx,0\"\n",
    };
    for (const char* text : texts) {
        const auto data = platform::RegistryData::fromText(QString::fromUtf8(text), "r.txt");
        const QString written = data.toText();
        EXPECT_TRUE(platform::RegistryData::fromText(written, "w.txt") == data)
            << text << "\nwas written as\n"
            << written.toStdString();
    }
}

// platform/component/dates.cpp, isDate: the patterns end in $, which also matches before a final
// line break, so a date part followed by a line break passes.
TEST(DateCheckRegressions, ALineBreakInsideTheTextIsRefused) {
    const char* texts[] = {
        "2020-01-01\n 12:00",
        "01.01.2020\n 12:00:00",
        "12/31/2020\n 1:05",
    };
    for (const char* text : texts)
        EXPECT_FALSE(platform::isDate(QString::fromLatin1(text))) << text;
    // The same without the break are dates with a time.
    EXPECT_TRUE(platform::isDate(QStringLiteral("2020-01-01 12:00")));
    EXPECT_TRUE(platform::isDate(QStringLiteral("12/31/2020 1:05")));
}

} // namespace
