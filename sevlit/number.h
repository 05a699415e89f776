#pragma once

// Num: a whole number shown right-aligned with leading zeros on a row of embedded Ind digits
// (the control array Ind1, index 0 leftmost), kept within Min and Max.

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
    static constexpr int DigitGap = 60;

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

    // The digits in use (0 until the first write of Max), and the elements of Ind1: digit 0
    // always exists.
    int digitCount() const { return digitCount_; }
    int digitElements() const { return static_cast<int>(digits_.size()); }
    Ind* digit(int index) const { return digits_[index]; }
    // The place of a digit, in twips.
    Place digitPlace(int index) const;

    void onShow() override;
    void onResize() override;

private:
    Ind* createDigit();
    bool spread(std::int32_t value, bool draw);
    void showValueInBounds();
    void fitSize();
    void refuse(const QString& prompt);

    platform::ModuleObject counted_;
    std::vector<Ind*> digits_; // Ind1
    std::vector<int> lefts_;   // twips, one per element of Ind1
    std::int16_t digitCount_ = 0;
    Color backColor_ = ButtonFace;
    Color numColor_ = 0;
    std::int32_t min_ = 0;
    std::int32_t max_ = DefaultMax;
    std::int32_t value_ = 0;
};

} // namespace sevlit
