// The arrangement file of the test container: what it writes reads back the same, a file
// written by hand is read as a person means it, and a malformed one is refused at its line.
#include "container/arrangement.h"

#include "platform/component/error.h"
#include "platform/forms/design.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::Error;
using platform::Variant;
using testcontainer::ArrangedControl;

namespace {

// Checks class, name, place and settings in order, but not the line field, so expected lists can
// leave it at 0 while parsed ones carry real line numbers. The fatal size check ends this helper
// before got[i] could run past the end of a shorter list.
void expectSame(const std::vector<ArrangedControl>& got, const std::vector<ArrangedControl>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].name.toStdString());
        EXPECT_EQ(got[i].classId, want[i].classId);
        EXPECT_EQ(got[i].name, want[i].name);
        EXPECT_EQ(got[i].place, want[i].place);
        // Compared as a plain condition, so a mismatch prints the parsed bag in its text form.
        EXPECT_TRUE(got[i].settings == want[i].settings) << got[i].settings.toText().toStdString();
    }
}

TEST(Arrangement, WhatIsWrittenReadsBackTheSame) {
    // The values are picked to strain the text form: a class given by name and by braced id,
    // fractional places, an empty bag, negative integers (0x8000000F becomes -2147483633 as a
    // signed 32-bit value), and a string holding quotes, a backslash, a line break and non-Latin
    // letters.
    const std::vector<ArrangedControl> controls = {
        {"Sevlit.Num", "Num1", QRectF(240, 240, 750, 390),
         platform::settingsBag({{"BackColor", 0},
                                {"NumColor", static_cast<std::int32_t>(0x8000000F)},
                                {"Max", 500},
                                {"Value", -42}}),
         0},
        {"{734C6436-AA05-4F65-9452-EC416ADA5487}", "Sec_2", QRectF(1234.5, 0, 1770, 390.25),
         platform::settingsBag({{"SecOn", true},
                                {"StartTime", "12:34:56"},
                                {"Note", "a \"quoted\" \\ line\nand a second, ещё"},
                                {"Ratio", 2.5}}),
         0},
        {"Sevlit.Ind", "Ind1", QRectF(0, 0, 210, 390), {}, 0},
    };
    const QString text = testcontainer::formatArrangement(controls);
    const auto back = testcontainer::parseArrangement(text, QStringLiteral("a.txt"));
    expectSame(back, controls);
    // Each section is found again at its header.
    const QStringList lines = text.split(u'\n');
    // Lines count from 1, hence the - 1. QStringList::value gives an empty string for an index
    // outside the list, so a wrong line fails the comparison instead of reading out of bounds.
    for (const ArrangedControl& c : back)
        EXPECT_EQ(lines.value(c.line - 1), QStringLiteral("[control]")) << c.line;
    // The parsed controls carry real line numbers where the originals had 0, so equal text also
    // shows that the line field is not written out.
    EXPECT_EQ(testcontainer::formatArrangement(back), text);
}

TEST(Arrangement, AHandWrittenFileIsReadAsMeant) {
    // CRLF and LF ends are mixed in one text, and case and spacing vary in the header, the keys
    // and the numbers of a place.
    const QString text = QStringLiteral("# two controls\r\n"
                                        "\r\n"
                                        "  [CONTROL]  \r\n"
                                        "Class = \"Sevlit.Punct\"\r\n"
                                        "NAME=\"Punct1\"\r\n"
                                        "place = 10,20 , 30,40\r\n"
                                        "# its bag\r\n"
                                        "Entries = \";\"\r\n"
                                        "[control]\n"
                                        "class = \"Sevlit.Ind\"\n"
                                        "name = \"Ind1\"\n"
                                        "place = 0x10, 0, 210, 390\n");
    const auto got = testcontainer::parseArrangement(text, QStringLiteral("hand.txt"));
    // Entries is not one of class, name and place, so it lands in the settings bag. The
    // hexadecimal 0x10 in the second place reads as 16.
    expectSame(got, {{"Sevlit.Punct", "Punct1", QRectF(10, 20, 30, 40),
                      platform::settingsBag({{"Entries", ";"}}), 0},
                     {"Sevlit.Ind", "Ind1", QRectF(16, 0, 210, 390), {}, 0}});
    EXPECT_EQ(got[0].line, 3);
    EXPECT_EQ(got[1].line, 9);
    // A text with no sections is a valid, empty arrangement, not an error.
    EXPECT_TRUE(testcontainer::parseArrangement(QStringLiteral("# nothing\n"), "e.txt").empty());
}

TEST(Arrangement, AMalformedFileIsRefusedAtItsLine) {
    const QString head = QStringLiteral("[control]\nclass = \"Sevlit.Num\"\nname = \"Num1\"\n"
                                        "place = 0, 0, 750, 390\n");
    struct Row {
        QString text;
        int line;
        const char* says;
    };
    const Row rows[] = {
        {"class = \"Sevlit.Num\"\n", 1, "expected [control]"},
        {"# c\n[controls]\n", 2, "unknown section"},
        {"[control]\nname = \"Num1\"\n", 2, "expected class"},
        {"[control]\nclass = \"Sevlit.Num\"\nplace = 0, 0, 1, 1\n", 3, "expected name"},
        {"[control]\nclass = \"Sevlit.Num\"\nname = \"Num1\"\n\n[control]\n", 1,
         "ends before its class, name and place"},
        {"\n[control]\nclass = \"Sevlit.Num\"\n", 2, "ends before its class, name and place"},
        {"[control]\nclass = \"\"\n", 2, "class must be"},
        {"[control]\nclass = Sevlit.Num\n", 2, ""},
        {"[control]\nclass = \"Sevlit.Num\"\nname = \"1st\"\n", 3, "name must be"},
        {"[control]\nclass = \"Sevlit.Num\"\nname = 12\n", 3, "name must be"},
        {head + "[control]\nclass = \"Sevlit.Ind\"\nname = \"NUM1\"\n", 7,
         "used already at line 1"},
        {"[control]\nclass = \"Sevlit.Num\"\nname = \"Num1\"\nplace = 0, 0, 750\n", 4,
         "place must be"},
        {"[control]\nclass = \"Sevlit.Num\"\nname = \"Num1\"\nplace = 0, 0, \"wide\", 1\n", 4,
         "place must be"},
        {"[control]\nclass = \"Sevlit.Num\"\nname = \"Num1\"\nplace = 0, 0, -5, 390\n", 4,
         "place must be"},
        {head + "Max = 12abc\n", 5, ""},
        {head + "Max = 1\nmax = 2\n", 6, "given twice"},
        {head + "Max 12\n", 5, "expected key = value"},
        {head + "Caption = \"open\n", 5, ""},
        {head + "Two words = 1\n", 5, "bad key"},
        {"[control]\nclass = \"Sevlit.Num\"\nname = \"Num1\"\nplace = 32212254000, 0, 750, 390\n",
         4, "place out of range"},
        {"[control]\nclass = \"Sevlit.Num\"\nname = \"Num1\"\nplace = 0, -16777216, 750, 390\n", 4,
         "place out of range"},
        {"[control]\nclass = \"Sevlit.Num\"\nname = \"Num1\"\nplace = 0, 0, 99999999999999999999, "
         "390\n",
         4, "place out of range"},
        {head + "Caption = \"\\uD800\"\n", 5, "lone surrogate"},
        {"[control]\nclass = \"Sevlit.N\\uDC00um\"\n", 2, "lone surrogate"},
        {"[control]\rclass = \"Sevlit.Num\"\rname = \"Num1\"\rplace = 0, 0, 750\r", 4,
         "place must be"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text.toStdString());
        try {
            testcontainer::parseArrangement(r.text, QStringLiteral("bad.txt"));
            // Not fatal, so the remaining rows still run after one is wrongly accepted.
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), Error::Code::BadFile);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("bad.txt:%1: ").arg(r.line)))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(r.says)))
                << e.message().toStdString();
        }
    }
}

// Read from the file as it is: CR, LF or CRLF, with or without a byte-order mark; bytes that are
// not UTF-8 are refused at their line, never read as something else.
TEST(Arrangement, OddFilesAreReadAsTheyAreOrRefusedAtTheirLine) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("odd.txt"));
    const QByteArray num = "[control]\nclass = \"Sevlit.Num\"\nname = \"Num1\"\n"
                           "place = 240, 240, 750, 390\nMax = 500\n";
    const QByteArray ind = "[control]\nclass = \"Sevlit.Ind\"\nname = \"Ind1\"\n"
                           "place = 0, 0, 210, 390\n";
    // The leading comment makes this case strict: if a lone CR did not end a line, the whole file
    // would be one comment and no control would be found.
    QByteArray crOnly = "# written on an old machine\n" + num + ind;
    crOnly.replace('\n', '\r');
    // The rows that use replace on num first copy it, since QByteArray::replace changes its object
    // in place. In the last row two bad bytes follow each other, and the message must name the
    // first, 0xc0.
    const struct {
        const char* what;
        QByteArray bytes;
        int line; // 0: read as the two controls
        const char* says;
    } rows[] = {
        {"CR line ends", crOnly, 0, ""},
        {"a byte-order mark", "\xEF\xBB\xBF" + num + ind, 0, ""},
        {"CRLF", QByteArray(num + ind).replace("\n", "\r\n"), 0, ""},
        {"invalid UTF-8", num + "Caption = \"caf\xE9\"\n" + ind, 6, "not UTF-8 text (byte 0xe9)"},
        {"invalid UTF-8 after CR line ends", QByteArray(num).replace('\n', '\r') + "\xC0\xAF", 6,
         "not UTF-8 text (byte 0xc0)"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        QFile f(path);
        // Opened without QIODevice::Text, so the line ends reach the disk exactly as the row gives
        // them, on Windows too. Every row reuses the same path, and truncating drops the previous
        // row's bytes.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(r.bytes);
        // Closing flushes the bytes before loadArrangement opens the file by its path.
        f.close();
        try {
            const auto got = testcontainer::loadArrangement(path);
            // Reached only when loading succeeded, so a row that expects a refusal fails here; the
            // handler below makes the opposite check.
            EXPECT_EQ(r.line, 0) << "accepted";
            // Fatal, because the lines after it index both controls.
            ASSERT_EQ(got.size(), 2u);
            EXPECT_EQ(got[0].name, QStringLiteral("Num1"));
            EXPECT_EQ(got[0].settings.value(u"Max"), Variant(500));
            EXPECT_EQ(got[1].name, QStringLiteral("Ind1"));
        } catch (const Error& e) {
            EXPECT_NE(r.line, 0) << e.message().toStdString();
            // A file loaded from disk is named in the message by its path as given, in the place
            // the source name takes for parsed text.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("%1:%2: ").arg(path).arg(r.line)))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(r.says))) << e.message().toStdString();
        }
    }
}

TEST(Arrangement, SavesAndLoadsFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("arrangement.txt"));
    const std::vector<ArrangedControl> controls = {{"Sevlit.Num", "Num1",
                                                    QRectF(240, 240, 750, 390),
                                                    platform::settingsBag({{"Max", 500}}), 0}};
    testcontainer::saveArrangement(path, controls);
    expectSame(testcontainer::loadArrangement(path), controls);

    // A file that cannot be opened raises the same error code as a malformed one; the message must
    // name the file.
    try {
        testcontainer::loadArrangement(dir.filePath(QStringLiteral("none.txt")));
        ADD_FAILURE() << "a missing file was read";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Code::BadFile);
        EXPECT_TRUE(e.message().contains(QStringLiteral("none.txt")));
    }
    // Saving does not create missing parent folders, and the failure is thrown as BadFile, not
    // passed over silently.
    try {
        testcontainer::saveArrangement(dir.filePath(QStringLiteral("no/such/dir/a.txt")), controls);
        ADD_FAILURE() << "wrote into a folder that is not there";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Code::BadFile);
    }
}

} // namespace
