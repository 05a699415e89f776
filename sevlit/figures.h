#pragma once

/// \file
/// The figures of the four controls as data: the places of their segments, marks, digits and
/// dots in twips, and which of them each digit or mark lights. Nothing here draws or needs a
/// widget: the widgets of this library draw from these tables, and so may any other face of the
/// controls (a QML item, say).

#include <QStringView>

#include <array>
#include <cstdint>
#include <span>

namespace sevlit {

/// A rectangle of a figure, in twips (1/1440 inch) from the control's top-left corner.
struct Place {
    int left = 0;   ///< from the control's left edge
    int top = 0;    ///< from the control's top edge
    int width = 0;  ///< twips
    int height = 0; ///< twips
    /// The right and the bottom edge.
    ///@{
    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
    ///@}
};

namespace figures {

/// One element of a figure: its two-letter name ("CT", "TT", "L1") and its place.
struct Element {
    const char* name; ///< two capital letters
    Place place;      ///< in twips
};

// ---- Ind: one digit of seven segments.

/// The seven segments, in this order: top, middle and bottom bars, left upper and lower bars,
/// right upper and lower bars (CT, CM, CB, LT, LB, RT, RB).
inline constexpr std::array<Element, 7> digitSegments = {{
    {"CT", {30, 0, 150, 30}},
    {"CM", {30, 180, 150, 30}},
    {"CB", {30, 360, 150, 30}},
    {"LT", {0, 30, 30, 150}},
    {"LB", {0, 210, 30, 150}},
    {"RT", {180, 30, 30, 150}},
    {"RB", {180, 210, 30, 150}},
}};

/// The cell of a digit, 210 x 390 twips: to the right edge of RT and the bottom edge of CB.
///@{
inline constexpr int digitWidth = digitSegments[5].place.right();
inline constexpr int digitHeight = digitSegments[2].place.bottom();
///@}

/// The segments that show the digits 0 to 9, one bit a segment (bit i: digitSegments[i]).
/// 6 and 9 have their tails; 7 lights three segments.
inline constexpr std::array<std::uint8_t, 10> digitPatterns = {
    0b1111101, // 0: CT CB LT LB RT RB
    0b1100000, // 1: RT RB
    0b0110111, // 2: CT CM CB LB RT
    0b1100111, // 3: CT CM CB RT RB
    0b1101010, // 4: CM LT RT RB
    0b1001111, // 5: CT CM CB LT RB
    0b1011111, // 6: CT CM CB LT LB RB
    0b1100001, // 7: CT RT RB
    0b1111111, // 8: all seven
    0b1101111, // 9: CT CM CB LT RT RB
};

/// Whether a segment (0 to 6, as digitSegments) is lit for a digit; false for a digit outside
/// 0 to 9, which a digit does not draw.
constexpr bool segmentLit(int digit, int segment) {
    return digit >= 0 && digit <= 9 && segment >= 0 && segment < 7 &&
           (digitPatterns[static_cast<std::size_t>(digit)] >> segment & 1) != 0;
}

/// The digit whose segments are just these (bit i: segment i lit), or -1 for a set that is no
/// digit's.
constexpr int digitOfPattern(unsigned pattern) {
    for (int d = 0; d < 10; ++d)
        if (digitPatterns[static_cast<std::size_t>(d)] == pattern)
            return d;
    return -1;
}

/// A digit of a row or a clock (Num's Ind1, Sec's Ind1 to Ind6) as a record of 12 bytes, the
/// same for every face: its colours, its Number and the segments that it lights (where its cell
/// stands is the control's table: rowDigitLefts, clockDigitLefts). A face draws the cell in its
/// back colour and each lit segment in its segments' colour, and finds the mouse on them.
class Digit {
public:
    /// The colour of a new digit's segments (blue) and of its cell (the button face), as colour
    /// values (0x00BBGGRR, or 0x80000000 + index for a system colour).
    ///@{
    static constexpr std::uint32_t NewSegmentColor = 0x00C00000;
    static constexpr std::uint32_t NewBackColor = 0x8000000F;
    ///@}

    /// A new digit: an 8, all seven segments lit, in the colours of a new digit, Number 0.
    constexpr Digit() = default;

    /// The digit's Number, as last written (0 in a new digit).
    constexpr std::int16_t number() const { return number_; }
    /// The colour values of its segments and of its cell.
    ///@{
    constexpr std::uint32_t indColorValue() const { return indColor_; }
    constexpr std::uint32_t backColorValue() const { return backColor_; }
    ///@}
    /// Whether a segment (0 to 6, as digitSegments) is lit: the figure that the digit shows.
    constexpr bool segmentVisible(int segment) const { return (lit_ >> segment & 1) != 0; }
    /// The segments lit, bit i for digitSegments[i].
    constexpr std::uint8_t pattern() const { return lit_; }
    /// The digit that the segments show, as a character ('8' for all seven), or '?' for a set
    /// that is no digit's.
    constexpr char16_t shownDigit() const;

    /// Writes the Number: any value is kept, 0 to 9 set the figure and any other leaves it.
    /// True when the figure changed.
    constexpr bool write(std::int16_t number);
    /// Sets the colours.
    constexpr void setColors(std::uint32_t segments, std::uint32_t back) {
        indColor_ = segments;
        backColor_ = back;
    }

private:
    std::uint32_t indColor_ = NewSegmentColor;
    std::uint32_t backColor_ = NewBackColor;
    std::int16_t number_ = 0;
    std::uint8_t lit_ = 0x7F;
};

constexpr char16_t Digit::shownDigit() const {
    const int d = digitOfPattern(lit_);
    return d < 0 ? u'?' : static_cast<char16_t>(u'0' + d);
}

constexpr bool Digit::write(std::int16_t number) {
    number_ = number;
    if (number < 0 || number > 9)
        return false; // the figure stays
    const std::uint8_t lit = digitPatterns[static_cast<std::size_t>(number)];
    if (lit_ == lit)
        return false;
    lit_ = lit;
    return true;
}

// ---- Num: a row of digits.

/// The gap between two digits of a row of Num.
inline constexpr int rowGap = 60;

/// The left of digit i of a row (0 leftmost): 0, 270, 540, ...
constexpr int rowDigitLeft(int index) {
    return index * (digitWidth + rowGap);
}

/// The lefts of the digits of the longest row, 11 digits.
inline constexpr std::array<int, 11> rowDigitLefts = {
    rowDigitLeft(0), rowDigitLeft(1), rowDigitLeft(2), rowDigitLeft(3),
    rowDigitLeft(4), rowDigitLeft(5), rowDigitLeft(6), rowDigitLeft(7),
    rowDigitLeft(8), rowDigitLeft(9), rowDigitLeft(10)};

/// The width of a row of count digits: (270 x count - 60) twips; a row of none is as wide as
/// one digit.
constexpr int rowWidth(int count) {
    return rowDigitLeft(count > 0 ? count - 1 : 0) + digitWidth;
}

// ---- The figures of the controls as a whole

/// What a control's figure is made of apart from its state, the same for every instance of its
/// class: the elements on its own surface (their places and names) and whether their mouse
/// input raises the control's events, and where its digit cells stand.
struct Layout {
    std::span<const Element> elements; ///< on the control's surface, the last on top
    bool elementsRaiseEvents = true;   ///< else their mouse input is swallowed
    std::span<const int> digitLefts;   ///< twips: the lefts of as many digits as it may have
};

// ---- Punct: one punctuation mark.

/// The four marks, in this order: upper dot, dash bar, lower dot, comma tail (TT, DM, TB, ZB).
/// The dots and the dash stand on the cell's middle line x = 105, the dash on y = 195; the tail
/// hangs under the right half of the lower dot.
inline constexpr std::array<Element, 4> punctMarks = {{
    {"TT", {75, 60, 60, 60}},
    {"DM", {15, 165, 180, 60}},
    {"TB", {75, 240, 60, 60}},
    {"ZB", {105, 300, 30, 60}},
}};

/// The cell of a mark: that of a digit, fixed.
///@{
inline constexpr int punctWidth = 210;
inline constexpr int punctHeight = 390;
///@}

/// A text that Punct shows, the marks that show it (as punctMarks) and its name as a person
/// says it.
struct Punctuation {
    char16_t text;           ///< the one character of Entries
    std::array<bool, 4> lit; ///< TT, DM, TB, ZB
    const char16_t* name;    ///< "двоеточие"
};

/// The five texts that Punct accepts.
inline constexpr std::array<Punctuation, 5> punctuations = {{
    {u'-', {false, true, false, false}, u"тире"},
    {u':', {true, false, true, false}, u"двоеточие"},
    {u';', {true, false, true, true}, u"точка с запятой"},
    {u'.', {false, false, true, false}, u"точка"},
    {u',', {false, false, true, true}, u"запятая"},
}};

/// The punctuation of a text: exactly one of the five characters, nothing around it; null for
/// any other text.
constexpr const Punctuation* punctuationOf(QStringView text) {
    if (text.size() != 1)
        return nullptr;
    for (const Punctuation& p : punctuations)
        if (text.at(0).unicode() == p.text)
            return &p;
    return nullptr;
}

// ---- Sec: hh:mm:ss on six digits.

/// The lefts of the six digits Ind1 (units of seconds) to Ind6 (tens of hours); each stands at
/// top 0. The digits of a pair stand 30 twips apart, the pairs 210, with the colon dots in that
/// gap.
inline constexpr std::array<int, 6> clockDigitLefts = {1560, 1320, 900, 660, 240, 0};

/// The colon dots, in this order: upper and lower dot of the left colon, then of the right one
/// (L1, L2, R1, R2).
inline constexpr std::array<Element, 4> clockDots = {{
    {"L1", {540, 120, 60, 60}},
    {"L2", {540, 240, 60, 60}},
    {"R1", {1200, 120, 60, 60}},
    {"R2", {1200, 240, 60, 60}},
}};

/// The size of the face, 1770 x 390 twips: to the right edge of Ind1.
///@{
inline constexpr int clockWidth = clockDigitLefts[0] + digitWidth;
inline constexpr int clockHeight = digitHeight;
///@}

/// The figures of Ind (its seven segments), Num (a row of up to 11 digits), Punct (its four
/// marks) and Sec (its colon dots, which raise nothing, and six digits).
///@{
inline constexpr Layout indLayout{digitSegments, true, {}};
inline constexpr Layout rowLayout{{}, true, rowDigitLefts};
inline constexpr Layout punctLayout{punctMarks, true, {}};
inline constexpr Layout clockLayout{clockDots, false, clockDigitLefts};
///@}

} // namespace figures

} // namespace sevlit
