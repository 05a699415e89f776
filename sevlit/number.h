#pragma once

// Num: a whole number shown right-aligned with leading zeros on a row of Ind digits (the control
// array Ind1, index 0 leftmost), kept within Min and Max. The digits are Num's own records, drawn
// and hit-tested by Num, each with what an embedded Ind keeps: a widget per digit would weigh
// more than the whole of a QLCDNumber.

#include "digit.h"

#include "platform/component/members.h"

#include <cstdint>
#include <vector>

namespace sevlit {

class Num : public platform::WithMembers<Num, SurfaceControl> {
    Q_OBJECT
    // Max and Min before Value: a .ui file (Qt Designer writes properties in this order) sets
    // them in this order, and Value is checked against them.
    Q_PROPERTY(int Max READ max WRITE setMax)
    Q_PROPERTY(int Min READ min WRITE setMin)
    Q_PROPERTY(int Value READ value WRITE setValue)
    Q_PROPERTY(uint NumColor READ numColor WRITE setNumColor)
    Q_PROPERTY(uint BackColor READ backColor WRITE setBackColor)
public:
    enum : std::int32_t {
        IdValue = 0x68030000,
        IdMax = 0x68030001,
        IdMin = 0x68030002,
        IdNumColor = 0x68030003,
        IdBackColor = 0x68030004,
    };
    static constexpr std::int32_t DefaultMax = 100;
    // Between two digits of the row.
    static constexpr int DigitGap = figures::rowGap;

    static const platform::MemberTable<Num>& members();
    static const platform::ClassInfo& info();

    explicit Num(QWidget* parent = nullptr);
    ~Num() override;

    const platform::ClassInfo& classInfo() const override { return info(); }

    std::int32_t value() const { return value_; }
    // Refuses a value outside Min to Max with a message; notifies "Value" either way. Throws
    // platform::Error (Overflow) when a digit's share or a place value does not fit.
    void setValue(std::int32_t value);
    std::int32_t max() const { return max_; }
    // Rebuilds the row: as many digits as the decimal text of the value has characters.
    // After a write of Max or Min the row shows a stored Value that lies within the bounds (and
    // fits the row), as a write of Value would, without a message or a notification of its own;
    // a Value outside them stays unshown, for the next Show to refuse.
    void setMax(std::int32_t value);
    std::int32_t min() const { return min_; }
    void setMin(std::int32_t value);
    Color numColor() const { return numColor_; }
    void setNumColor(Color color);
    Color backColor() const { return backColor_; }
    void setBackColor(Color color);

    // One element of Ind1, as an embedded Ind keeps itself: its Number (any value; only 0 to 9
    // change the figure), its colours, the segments it shows, and its left in the row. Its
    // surface and each shown segment raise Num's mouse events, measured from their own corner.
    class Digit {
    public:
        std::int16_t number() const { return number_; }
        Color indColor() const { return indColor_; }
        Color backColor() const { return backColor_; }
        bool segmentVisible(Ind::Segment segment) const { return (lit_ >> segment & 1) != 0; }

    private:
        friend class Num;
        int left_ = 0; // twips
        Color indColor_ = Ind::DefaultIndColor;
        Color backColor_ = ButtonFace;
        std::int16_t number_ = 0;
        std::uint8_t lit_ = 0x7F; // bit i: figures::digitSegments[i]; all seven at creation
    };

    // The digits in use (0 until the first write of Max), and the elements of Ind1: digit 0
    // always exists.
    int digitCount() const { return digitCount_; }
    int digitElements() const { return static_cast<int>(digits_.size()); }
    const Digit& digit(int index) const { return digits_[index]; }
    // Writes a digit's Number as an Ind's write does: any value is kept, 0 to 9 set the figure
    // and others leave it. A write of Value goes through it.
    void setDigitNumber(int index, std::int16_t number);
    // The place of a digit, in twips, and its cell in pixels (where it is drawn and takes the
    // mouse).
    Place digitPlace(int index) const;
    QRect digitRect(int index) const;

    void onShow() override;
    void onResize() override;

protected:
    MouseSource mouseSourceAt(QPointF pixel) const override;
    void paintParts(QPainter& painter) override;

private:
    void setDigitColors(int index, Color indColor, Color backColor);
    void spread(std::int32_t value);
    void showValueInBounds();
    void fitSize();
    void refuse(const QString& prompt);

    platform::ModuleObject counted_;
    std::vector<Digit> digits_; // Ind1
    std::int16_t digitCount_ = 0;
    Color backColor_ = ButtonFace;
    Color numColor_ = 0;
    std::int32_t min_ = 0;
    std::int32_t max_ = DefaultMax;
    std::int32_t value_ = 0;
};

} // namespace sevlit
