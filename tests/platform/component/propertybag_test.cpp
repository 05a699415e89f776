/*
 * Checks a string-keyed store of typed values, from single lookups up to its text form and its
 * file. Entries go in through set, which takes no default, or through write, which compares the
 * value with one. They come out through value, or through read, which converts to the type of the
 * default it is given. The later tests carry a whole bag through toText and fromText, then through
 * save and load. Failures arrive as Error, and the tests look at its code and at the parts of its
 * message that lead to the culprit. Each test builds its own bag, so their order does not matter.
 */
#include "platform/component/error.h"
#include "platform/component/propertybag.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::Error;
using platform::PropertyBag;
using platform::Variant;

namespace {

TEST(PropertyBag, KeysIgnoreLetterCase) {
    PropertyBag bag;
    bag.set(QStringLiteral("backcolor"), Variant(std::int32_t(0)));
    bag.set(QStringLiteral("MAX"), Variant(std::int32_t(20)));
    // The default differs from the stored value on purpose: a lookup that missed would give
    // -2147483633 here, not 0.
    EXPECT_EQ(bag.read(u"BackColor", Variant(std::int32_t(-2147483633))), Variant(std::int32_t(0)));
    EXPECT_EQ(bag.read(u"Max", Variant(std::int32_t(100))), Variant(std::int32_t(20)));
    bag.set(QStringLiteral("Max"), Variant(std::int32_t(30))); // same key, other case
    // Three calls of set leave two keys, because "Max" replaces the value under "MAX". A store
    // that minded case would count 3 and still read 20.
    EXPECT_EQ(bag.keys().size(), 2);
    EXPECT_EQ(bag.read(u"max", Variant(std::int32_t(100))).toInt32(), 30);
}

TEST(PropertyBag, AbsentKeysGiveTheDefaultAndDefaultsAreLeftOut) {
    PropertyBag bag;
    EXPECT_EQ(bag.read(u"Number", Variant(std::int16_t(0))), Variant(std::int16_t(0)));
    // A value equal to its default is not stored at all, so after this write and the next one the
    // bag is still empty.
    bag.write(QStringLiteral("Number"), Variant(std::int16_t(0)), Variant(std::int16_t(0)));
    bag.write(QStringLiteral("IndColor"), Variant(std::int32_t(0x00C00000)),
              Variant(std::int32_t(0x00C00000)));
    EXPECT_TRUE(bag.isEmpty());
    bag.write(QStringLiteral("Number"), Variant(std::int16_t(7)), Variant(std::int16_t(0)));
    EXPECT_EQ(bag.read(u"number", Variant(std::int16_t(0))), Variant(std::int16_t(7)));
    // Writing the default again takes the old value out.
    bag.write(QStringLiteral("Number"), Variant(std::int16_t(0)), Variant(std::int16_t(0)));
    EXPECT_FALSE(bag.contains(u"Number"));
}

TEST(PropertyBag, ReadConvertsToTheDefaultsTypeAndErrorsReachTheCaller) {
    PropertyBag bag;
    // 70000 is above 32767, the largest Int16. The Int16 default below picks the target type, so
    // the read must fail rather than wrap round to 4464.
    bag.set(QStringLiteral("Number"), Variant(std::int32_t(70000)));
    // The third argument tells where the value came from; it has to reappear at the front of the
    // error message.
    bag.set(QStringLiteral("Max"), Variant("twenty"), QStringLiteral("form.txt:12"));
    bag.set(QStringLiteral("Entries"), Variant(std::int32_t(5)));
    try {
        bag.read(u"Number", Variant(std::int16_t(0)));
        // FAIL leaves the test at once, so a read that does not throw also skips the checks
        // further down.
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Code::Overflow);
        EXPECT_TRUE(e.message().contains(QStringLiteral("Number")));
    }
    try {
        bag.read(u"Max", Variant(std::int32_t(100)));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Code::TypeMismatch);
        // Where the value came from, first.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("form.txt:12: property \"Max\": ")))
            << e.message().toStdString();
    }
    // Conversion works towards text too: the stored Int32 5 comes back as "5", since the default
    // is text. The "-" would appear only if the key were absent.
    EXPECT_EQ(bag.read(u"Entries", Variant("-")), Variant("5"));
}

TEST(PropertyBag, TextRoundTripKeepsEveryTypeAndCharacter) {
    PropertyBag bag;
    bag.set(QStringLiteral("Count"), Variant(std::int32_t(-12)));
    bag.set(QStringLiteral("Ratio"), Variant(2.25));
    bag.set(QStringLiteral("On"), Variant(true));
    bag.set(QStringLiteral("Colour"), Variant::color(0x8000000F));
    // Quotes, the backslash, the newline, the tab and the control character all have to survive
    // the text form. The blank after \x01 matters: without it the "e" of "end" would be read as
    // another hexadecimal digit.
    bag.set(QStringLiteral("Text"), Variant(QStringLiteral("Законы \"Тилво\"\\ a\nb\tc \x01 end")));
    bag.set(QStringLiteral("Empty"), Variant(QString()));
    const QString text = bag.toText();
    const PropertyBag back = PropertyBag::fromText(text);
    EXPECT_EQ(back.value(u"Count"), Variant(std::int32_t(-12)));
    EXPECT_EQ(back.value(u"Ratio"), Variant(2.25));
    EXPECT_EQ(back.value(u"On"), Variant(true));
    // A colour is written as hexadecimal and reads back as the same 32-bit pattern.
    EXPECT_EQ(back.value(u"Colour").toColor(), 0x8000000Fu);
    EXPECT_EQ(back.value(u"Text"), bag.value(u"Text"));
    EXPECT_EQ(back.value(u"Empty"), Variant(QString()));
    EXPECT_EQ(back.keys(), bag.keys());
    // One line an entry: the text must stay on its line.
    EXPECT_EQ(text.count(u'\n'), 6);
}

TEST(PropertyBag, HandWrittenFileWithCommentsAndBlanks) {
    // Covers indented keys, uneven blanks around the equals sign and one line ending in \r\n,
    // whose \r must not become part of the number 65280.
    const PropertyBag bag =
        PropertyBag::fromText(QStringLiteral("# a comment\n\n  backcolor =  0 \n"
                                             "numcolor=65280\r\nmax = 20\n"));
    EXPECT_EQ(bag.read(u"BackColor", Variant(std::int32_t(1))).toInt32(), 0);
    EXPECT_EQ(bag.read(u"NumColor", Variant(std::int32_t(0))).toInt32(), 65280);
    EXPECT_EQ(bag.read(u"Max", Variant(std::int32_t(100))).toInt32(), 20);
}

TEST(PropertyBag, MalformedTextNamesTheLine) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"a = 1\nnonsense\n", "bag.txt:2"},
        {"a = \"unclosed\n", "bag.txt:1"},
        {"a = 1\n\nb = text without quotes\n", "bag.txt:3"},
        {"a = \"x\" trailing\n", "bag.txt:1"},
        {"a = 1\nA = 2\n", "twice"},
        {"a b = 1\n", "bad key"},
        {"a =\n", "no value"},
        {"a = \"\\q\"\n", "escape"},
    };
    for (const auto& c : cases) {
        try {
            PropertyBag::fromText(QString::fromUtf8(c.text), QStringLiteral("bag.txt"));
            // Unlike FAIL, this records the failure and lets the remaining rows run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), Error::Code::BadFile);
            EXPECT_TRUE(e.message().contains(QLatin1String(c.expected)))
                << c.text << " -> " << e.message().toStdString();
        }
    }
}

TEST(PropertyBag, SaveAndLoadAFile) {
    QTemporaryDir dir;
    PropertyBag bag;
    bag.set(QStringLiteral("StartTime"), Variant("23:59:58"));
    bag.set(QStringLiteral("SecOn"), Variant(true));
    const QString path = dir.filePath(QStringLiteral("sec.bag"));
    bag.save(path);
    EXPECT_EQ(PropertyBag::load(path), bag);
    try {
        // For a bag a missing file is an error that names the file, not an empty bag.
        PropertyBag::load(dir.filePath(QStringLiteral("missing.bag")));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Code::BadFile);
        EXPECT_TRUE(e.message().contains(QStringLiteral("missing.bag")));
    }
}

} // namespace
