/*
 * Turns a law number into its topic heading and its text, using tables compiled into the program.
 * Both lookups clamp the number first, so any int gives a result. Numbers beyond the last text
 * share the text of NamesakeLaw but keep a heading of their own.
 */
#include "catalogue.h"

#include "platform/forms/random.h"

#include <cmath>
#include <iterator>

namespace catalogue {

namespace {

// last has to rise from entry to entry, because topicHeading() takes the first range that reaches
// the number.
struct Range {
    int last;
    const char16_t* heading;
};

// Each range runs from the end of the one before it to last, both ends included.
constexpr Range ranges[] = {
    {13, u"Законы Тилво. Тема: бытовая тилвология."},
    {27, u"Законы Тилво. Тема: законы квартирного обмена."},
    {45, u"Законы Тилво. Тема: законы Дорвина"},
    {76, u"Законы Тилво. Тема: иерархология и наука заседать"},
    {95, u"Законы Тилво. Тема: иерархология"},
    {106, u"Законы Тилво. Тема: искусство научных исследований"},
    {116, u"Законы Тилво. Тема: искусство проектирования "},
    {130, u"Законы Тилво. Тема: искусство обращения с машинами"},
    {145, u"Законы Тилво. Тема: тилвология "},
    {154, u"Законы Тилво. Тема: половая тилвология"},
    {168, u"Законы Тилво. Тема: прикладная тилвология"},
    {174, u"Законы Тилво. Тема: принцип Зорема"},
    {199, u"Законы Тилво. Тема: развитая тилвология"},
    {217, u"Законы Тилво. Тема: ситуативная тилвология "},
    {235, u"Законы Тилво. Тема: теория ошибок"},
    {247, u"Законы Тилво. Тема: умение работать и конторская тилвология "},
    {267, u"Законы Тилво. Тема: кошачьи законы физики"},
    {300, u"Закон Тилво. "},
};

constexpr const char16_t* texts[] = {
#include "laws_001_130.inc"
#include "laws_131_267.inc"
};
// lawText() trusts TextCount as its bound, so a missing or extra text stops the build.
static_assert(std::size(texts) == TextCount);

// 0 becomes 1 and 500 becomes 300.
int clamp(int n) {
    return n < FirstLaw ? FirstLaw : (n > LastLaw ? LastLaw : n);
}

} // namespace

int drawLawNumber() {
    const double r = platform::rnd();
    // 0.5 gives 1 + 150 = 151; a value just under 1 gives 300.
    return 1 + static_cast<int>(std::floor(300.0 * r));
}

QString topicHeading(int lawNumber) {
    const int n = clamp(lawNumber);
    // 28 passes the ranges ending at 13 and 27 and stops at the one ending at 45.
    for (const Range& r : ranges)
        if (n <= r.last)
            return QString::fromUtf16(r.heading);
    return QString::fromUtf16(ranges[std::size(ranges) - 1].heading);
}

QString lawText(int lawNumber) {
    const int n = clamp(lawNumber);
    const int index = n > TextCount ? NamesakeLaw : n;
    // Laws count from 1 and the array from 0: 268 becomes 131 and reads texts[130].
    return QString::fromUtf16(texts[index - 1]);
}

} // namespace catalogue
