#pragma once

/// \file
/// Num: a whole number shown right-aligned with leading zeros on a row of embedded Ind digits
/// (the control array Ind1, index 0 leftmost), kept within Min and Max.

#include "digit.h"

#include "platform/component/members.h"

#include <QColor>

#include <cstdint>
#include <vector>

namespace sevlit {

/// A whole number on a row of seven-segment digits (Sevlit.Num), right-aligned with leading
/// zeros: with Max 20 the value 9 shows as 09. The row has as many digits as the decimal text
/// of Max has characters, 60 twips apart; the control is as wide as the row, 390 twips high.
///
/// Its members (the Qt properties of the same names):
/// - Max: the largest value accepted, 100 at first. A write rebuilds the row (1 to 11 digits;
///   a minus sign counts) and fits the control to it.
/// - Min: the smallest value accepted, 0 at first.
/// - Value: the number shown, 0 at first. A write outside Min to Max (Max is tried first) is
///   refused with a message box ("Максимальное значение установлено в 20", "Минимальное
///   значение установлено в 0") and changes nothing; the change is notified all the same. A
///   negative value is shown without a sign; one that needs more digits than the row has
///   throws platform::Error (Overflow).
/// - NumColor: the colour of the digits' segments, black at first.
/// - BackColor: the colour of the digits and of the gaps between them, the button face at
///   first.
///
/// Every write notifies the change: the host's site by the member's name ("Value"), and the Qt
/// signal of the property (valueChanged()), also when it was refused.
class Num : public platform::WithMembers<Num, SurfaceControl> {
    Q_OBJECT
    // Max and Min before Value: a .ui file (Qt Designer writes properties in this order) sets
    // them in this order, and Value is checked against them.
    Q_PROPERTY(int Max READ max WRITE setMax NOTIFY maxChanged)
    Q_PROPERTY(int Min READ min WRITE setMin NOTIFY minChanged)
    Q_PROPERTY(int Value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QColor NumColor READ numColor WRITE setNumColor NOTIFY numColorChanged)
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor NOTIFY backColorChanged)
public:
    /// The member ids of the dispatch interface _Num.
    enum : std::int32_t {
        IdValue = 0x68030000,
        IdMax = 0x68030001,
        IdMin = 0x68030002,
        IdNumColor = 0x68030003,
        IdBackColor = 0x68030004,
    };
    static constexpr std::int32_t DefaultMax = 100;
    /// Between two digits of the row, in twips.
    static constexpr int DigitGap = figures::rowGap;

    static const platform::MemberTable<Num>& members();
    static const platform::ClassInfo& info();

    explicit Num(QWidget* parent = nullptr);
    ~Num() override;

    const platform::ClassInfo& classInfo() const override { return info(); }
    /// QObject's, by property name (the component side's own, by member id, is the host's).
    using QObject::setProperty;

    std::int32_t value() const { return value_; }
    /// Refuses a value outside Min to Max with a message; notifies "Value" either way. Throws
    /// platform::Error (Overflow) when a digit's share or a place value does not fit.
    void setValue(std::int32_t value);
    std::int32_t max() const { return max_; }
    /// Rebuilds the row: as many digits as the decimal text of the value has characters.
    /// After a write of Max or Min the row shows a stored Value that lies within the bounds (and
    /// fits the row), as a write of Value would, without a message or a notification of its
    /// own; a Value outside them stays unshown, for the next Show to refuse.
    void setMax(std::int32_t value);
    std::int32_t min() const { return min_; }
    /// Nothing is checked: a Value now below Min stays.
    void setMin(std::int32_t value);

    /// The segments' colour; a system colour as the palette gives it.
    QColor numColor() const;
    /// The segments' colour value, as hosts and the saved settings have it.
    Color numColorValue() const { return numColor_; }
    /// Colours the segments of every digit. An invalid QColor is refused; the alpha of a QColor
    /// is not kept.
    void setNumColor(Color color);
    void setNumColor(const QColor& color);
    void setNumColor(Qt::GlobalColor color) { setNumColor(QColor(color)); }

    /// The colour of the digits and the gaps; a system colour as the palette gives it.
    QColor backColor() const;
    Color backColorValue() const { return backColor_; }
    /// An invalid QColor is refused.
    void setBackColor(Color color);
    void setBackColor(const QColor& color);
    void setBackColor(Qt::GlobalColor color) { setBackColor(QColor(color)); }

    /// The digits in use (0 until the first write of Max), and the elements of Ind1: digit 0
    /// always exists.
    int digitCount() const { return digitCount_; }
    int digitElements() const { return static_cast<int>(digits_.size()); }
    Ind* digit(int index) const { return digits_[index]; }
    /// The place of a digit, in twips.
    Place digitPlace(int index) const;
    /// The number that the digits show, as a person reads it: their figures without the leading
    /// zeros ("7" for 007).
    QString shownNumber() const;

    void onShow() override;
    void onResize() override;

signals:
    void valueChanged(int value);
    void maxChanged(int max);
    void minChanged(int min);
    void numColorChanged(const QColor& color);
    void backColorChanged(const QColor& color);

private:
    Ind* createDigit();
    void spread(std::int32_t value);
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
