// The font values of the ticker line's and the button's stored settings.
#include "viewer/font_value.h"

#include "platform/component/error.h"

#include <gtest/gtest.h>

using namespace outside;

namespace {

// Parses comma-separated font texts, a name, a size, two whole numbers and optional style words,
// and compares the result with expected values. Accepted texts also go through formatFontValue and
// back; malformed ones must throw an error that quotes them.
TEST(FontValue, ReadsTheStoredText) {
    struct Case {
        const char* text;
        FontValue expected;
    };
    // Spaces around a field and the case of style words do not matter, and a third field of 0
    // reads as 400.
    const Case cases[] = {
        {"MS Sans Serif,8.25,400,204", {QStringLiteral("MS Sans Serif"), 8.25, 400, 204}},
        {"  Times New Roman , 12 , 700 , 204 , Italic ,UNDERLINE",
         {QStringLiteral("Times New Roman"), 12, 700, 204, true, true, false}},
        {"Arial,10,0,0,strikeout", {QStringLiteral("Arial"), 10, 400, 0, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FontValue f = parseFontValue(u"font", QString::fromUtf8(c.text));
        EXPECT_EQ(f, c.expected);
        EXPECT_EQ(parseFontValue(u"font", formatFontValue(f)), f);
    }
    // This text is already in the written form, so it must come back letter for letter.
    EXPECT_EQ(formatFontValue(parseFontValue(u"font", u"MS Sans Serif,8.25,400,204")),
              QStringLiteral("MS Sans Serif,8.25,400,204"));
}

TEST(FontValue, MalformedTextIsAnErrorNamingKeyAndValue) {
    // The numbers sit just past a limit, such as 1001 and 256. The last text ends in a comma and
    // so has an empty fifth field.
    const char* cases[] = {
        "",
        "Arial",
        "Arial,8,400",
        ",8,400,204",
        "Arial,big,400,204",
        "Arial,0,400,204",
        "Arial,-3,400,204",
        "Arial,nan,400,204",
        "Arial,8,1001,204",
        "Arial,8,bold,204",
        "Arial,8,400,256",
        "Arial,8,400,204,bold",
        "Arial,8,400,204,",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        try {
            parseFontValue(u"font", QString::fromUtf8(text));
            ADD_FAILURE() << "accepted";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.code(), platform::Error::Code::TypeMismatch);
            EXPECT_TRUE(e.message().startsWith(u"font:")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(u'"' + QString::fromUtf8(text) + u'"'))
                << e.message().toStdString();
        }
    }
}

} // namespace
