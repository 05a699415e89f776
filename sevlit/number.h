#pragma once

/// \file
/// Num: a whole number shown right-aligned with leading zeros on a row of Ind digits (the control
/// array Ind1, index 0 leftmost), kept within Min and Max.
// The digits are records (figures::Digit), drawn and hit-tested by SurfaceControl, each with what
// an embedded Ind keeps: a widget per digit would weigh more than the whole of a QLCDNumber.

#include "digit.h"
#include "number_model.h"
#include "sevlit/export.h"

#include "platform/component/members.h"

#include <QColor>

#include <cstdint>
#include <memory>
#include <vector>

namespace sevlit {

class NumPrivate;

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
///   значение установлено в 0") and changes nothing; the host's site is told all the same. A
///   negative value is shown without a sign; one that needs more digits than the row has
///   makes a write by the host (the component face) throw platform::Error (Overflow), and is
///   refused by the Qt face with a message box as a value out of bounds is.
/// - NumColor: the colour of the digits' segments, black at first.
/// - BackColor: the colour of the digits and of the gaps between them, the button face at
///   first.
///
/// Every write notifies the host's site by the member's name ("Value"), also when it was refused
/// or changed nothing; the Qt signal of the property (valueChanged()) comes when the value is
/// another, as a Qt property's does.
class SEVLIT_WIDGETS_EXPORT Num : public platform::WithMembers<Num, SurfaceControl>,
                                  public NumIds,
                                  private ModelListener {
    Q_OBJECT
    // Max and Min before Value: a .ui file (Qt Designer writes properties in this order) sets
    // them in this order, and Value is checked against them.
    Q_PROPERTY(int Max READ max WRITE setMax NOTIFY maxChanged)
    Q_PROPERTY(int Min READ min WRITE setMin NOTIFY minChanged)
    Q_PROPERTY(int Value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QColor NumColor READ numColor WRITE setNumColor NOTIFY numColorChanged)
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor NOTIFY backColorChanged)
public:
    /// Max of a new control: three digits.
    static constexpr std::int32_t DefaultMax = defaults::NumMax;
    /// Between two digits of the row, in twips.
    static constexpr int DigitGap = figures::rowGap;

    /// \name The class
    ///@{

    /// Its member table (ids, names, types, defaults, saved keys) and its type information
    /// (Sevlit.Num, its interfaces, events and pages), as Sevlit.ocx serves them.
    static const platform::MemberTable<Num>& members();
    static const platform::ClassInfo& info();
    SEVLIT_WIDGETS_EXPORT const platform::ClassInfo& classInfo() const override { return info(); }
    ///@}

    /// A new control: digit 0 alone (no digit in use), until Max is written or its first Show
    /// (a host's, or its own when Qt shows it with no host) builds the row.
    explicit Num(QWidget* parent = nullptr);
    ~Num() override;

    /// QObject's, by property name (the component side's own, by member id, is the host's).
    using QObject::setProperty;

    /// \name Value
    ///@{

    /// The number shown (0 at first), any 32-bit value from Min to Max, both included. A write
    /// outside them is refused with a message box (Max is tried first: "Максимальное значение
    /// установлено в 20", then "Минимальное значение установлено в 0") and changes nothing; it
    /// is told to the host's site all the same. A negative value shows without a sign (its digits
    /// are 0 or below). One that needs more digits than the row has (or any, in a row of 11
    /// digits) is refused the same way ("Значение -4000000 не помещается на индикаторе"): this
    /// setter, the Qt property, never throws. A host's write by member id throws
    /// platform::Error (Overflow) for it instead, after storing it, as the component face does.
    std::int32_t value() const { return memberValue(IdValue).toInt32(); }
    Q_SLOT void setValue(int value);
    ///@}

    /// \name display
    ///@{

    /// QLCDNumber's slots, for Value: display(int) is setValue(). A double is written when it is
    /// a whole number of 32 bits, a text when it is one in decimal digits ("-12"; blanks
    /// around it are taken); any other (1.5, NaN, "12:30", "") is refused as Ind refuses a number
    /// beyond its range ("Значение 1.5 не является целым числом от -2147483648 до 2147483647"),
    /// and Value stays. The number then goes through setValue()'s own checks.
    Q_SLOT void display(int value) { setValue(value); }
    Q_SLOT void display(double value);
    Q_SLOT void display(const QString& text);
    ///@}

    /// \name Max and Min
    ///@{

    /// The bounds of Value (100 and 0 at first), any 32-bit values; nothing checks them against
    /// each other or against Value. A write of Max rebuilds the row: as many digits as the
    /// decimal text of Max has characters (1 to 11, a minus sign counts), and the control's
    /// width. After a write of either, the row shows a stored Value that lies within the bounds
    /// (and fits the row) without a message or a notification of its own; a Value outside them
    /// stays unshown, for the next Show to refuse.
    std::int32_t max() const { return memberValue(IdMax).toInt32(); }
    Q_SLOT void setMax(int value) { writeMember(IdMax, std::int32_t(value)); }
    std::int32_t min() const { return memberValue(IdMin).toInt32(); }
    Q_SLOT void setMin(int value) { writeMember(IdMin, std::int32_t(value)); }
    ///@}

    /// \name NumColor
    ///@{

    /// The colour of the digits' segments (black at first). numColor() gives it as a QColor (a
    /// system colour as the palette gives it), numColorValue() as the colour value that hosts
    /// and the saved settings have.
    /// The one setter (to Qt's meta-object system a slot of a QColor) takes a QColor (whose
    /// alpha is not kept; an invalid one is ignored), a Qt colour name or a colour value.
    QColor numColor() const { return platform::toQColor(numColorValue()); }
    Color numColorValue() const { return memberValue(IdNumColor).toColor(); }
    void setNumColor(AnyColor color) { writeMember(IdNumColor, color.variant()); }
    ///@}

    /// \name BackColor
    ///@{

    /// The colour of the digits and of the gaps between them (the button face at first), as
    /// NumColor is given and written.
    QColor backColor() const { return platform::toQColor(backColorValue()); }
    Color backColorValue() const { return memberValue(IdBackColor).toColor(); }
    void setBackColor(AnyColor color) { writeMember(IdBackColor, color.variant()); }
    ///@}

    /// \name The row
    ///@{

    /// The digits in use (0 until the first write of Max); the elements of the control array
    /// Ind1, digit 0 leftmost, which always exists; a digit.
    int digitCount() const;
    int digitElements() const { return digitCellCount(); }
    const Digit& digit(int index) const { return digitCell(index); }
    /// Writes a digit's Number as an Ind's write does: any value is kept, 0 to 9 set the figure
    /// and others leave it. A write of Value goes through it. Announced to assistive technology
    /// as a change of what Num shows.
    void setDigitNumber(int index, std::int16_t number);
    /// The place of a digit in twips, and its cell in pixels (where it is drawn and takes the
    /// mouse).
    Place digitPlace(int index) const { return digitCellPlace(index); }
    QRect digitRect(int index) const { return digitCellRect(index); }
    ///@}

    /// The number that the digits show, as a person reads it: their figures without the leading
    /// zeros ("7" for 007); no sign, since the row shows none.
    QString shownText() const override;
    /// A label, "Число" unless the host names it.
    AccessibleFace accessibleFace() const override {
        return {QAccessible::StaticText, QStringLiteral("Число")};
    }

    /// Show: writes Max, Min, NumColor, BackColor and Value with what they hold, in that order:
    /// the row is built, coloured and drawn, and a stored Value out of bounds is refused now.
    /// Its own Show (Qt shows it with no host) writes Value through setValue(), which refuses a
    /// value that does not fit the row rather than throw into Qt's event loop.
    void onShow() override;
    /// The host's resize: the control keeps the size of its row.
    void onResize() override;

signals:
    /// \name Change signals
    ///@{

    /// One for each write that changes the property, where the host's site is told of it, with
    /// the value that the property then holds; none for a refused write or one of the value it
    /// holds, so that properties bound both ways settle.
    void valueChanged(int value);
    void maxChanged(int max);
    void minChanged(int min);
    void numColorChanged(const QColor& color);
    void backColorChanged(const QColor& color);
    ///@}

protected:
    /// A member's value by member id, as the model holds it, and its write as the Qt
    /// property's setter makes it; the accessors above are these.
    ///@{
    platform::Variant memberValue(std::int32_t id) const;
    void writeMember(std::int32_t id, const platform::Variant& value);
    ///@}

private:
    friend struct FaceMembers<Num, NumModel>;
    NumModel& model() const;
    // The host's write of Value: an overflow throws.
    void writeValue(std::int32_t value);
    // display()'s refusal of what is no 32-bit whole number.
    void refuseDisplay(const QString& shown);
    void fitSize();

    // The model's face: a refusal is the runtime's message box, a write the site's
    // notification, a changed digit the repaint of its cell, a rebuilt row a new size.
    bool refusedWrite(const Refusal& refusal) override;
    void written(std::int32_t id, bool changed) override { propertyChanged(id, changed); }
    void redraw() override { update(); }
    void redrawDigit(int index) override { update(digitRect(index)); }
    void digitsRebuilt(int from) override;

    [[no_unique_address]] CountedObject counted_;
    // Its state (its model, and SurfaceControl's, whose d points to it too) lives behind this
    // one pointer, so that it can change without changing the class's size or layout.
    std::unique_ptr<NumPrivate> d;

    // What the meta-object system (moc) takes for the colour setters: slots of a QColor, which
    // Designer's signal and slot editor offers to a signal of a QColor and which call the
    // setters above with it.
#ifdef Q_MOC_RUN
public:
    Q_SLOT void setNumColor(const QColor& color);
    Q_SLOT void setBackColor(const QColor& color);
#endif
};

} // namespace sevlit
