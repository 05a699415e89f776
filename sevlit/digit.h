#pragma once

/// \file
/// Ind: one decimal digit as a seven-segment figure of 210 x 390 twips.

#include "digit_model.h"
#include "sevlit/export.h"
#include "surface.h"

#include "platform/component/members.h"
#include "platform/component/server.h"

#include <QColor>

#include <cstdint>
#include <memory>

namespace sevlit {

class IndPrivate;

/// One decimal digit as a seven-segment figure (Sevlit.Ind), 210 x 390 twips, which it keeps
/// whatever size it is given. Num and Sec are made of these.
///
/// Its members (the Qt properties of the same names):
/// - Number: the digit shown, 0 to 9. Any 16-bit value is stored and read back; one outside
///   0 to 9 leaves the figure as it is. Through the Qt face a value beyond 16 bits is refused
///   with a message box ("Значение 100000 не является целым числом от -32768 до 32767") and
///   nothing changes; a host's write of it is an overflow error.
/// - IndColor: the colour of all seven segments, 0x00C00000 (blue) at first.
/// - BackColor: the colour of the surface, the button face at first.
///
/// Every write draws at once and then notifies the host's site by the member's name ("Number"),
/// also when the value is the same as before; the Qt signal of the property (numberChanged())
/// comes when the value is another, as a Qt property's does.
class SEVLIT_WIDGETS_EXPORT Ind : public platform::WithMembers<Ind, SurfaceControl>,
                                  public IndIds,
                                  private ModelListener {
    Q_OBJECT
    Q_PROPERTY(int Number READ number WRITE setNumber NOTIFY numberChanged)
    Q_PROPERTY(QColor IndColor READ indColor WRITE setIndColor NOTIFY indColorChanged)
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor NOTIFY backColorChanged)
public:
    /// The segments, in the order of figures::digitSegments.
    enum Segment : int { CT, CM, CB, LT, LB, RT, RB, SegmentCount };

    /// The colour of a new digit's segments: blue, 0x00C00000.
    static constexpr Color DefaultIndColor = defaults::IndColor;

    /// \name The class
    ///@{

    /// Its member table (ids, names, types, defaults, saved keys) and its type information
    /// (Sevlit.Ind, its interfaces, events and pages), as Sevlit.ocx serves them.
    static const platform::MemberTable<Ind>& members();
    static const platform::ClassInfo& info();
    SEVLIT_WIDGETS_EXPORT const platform::ClassInfo& classInfo() const override { return info(); }
    ///@}

    /// Which segments show digit 0 to 9; none for any other number.
    static bool segmentLit(int digit, Segment segment);

    /// A new digit: all seven segments lit in 0x00C00000 on the button face, until its first
    /// Show (a host's, or its own when Qt shows it with no host).
    explicit Ind(QWidget* parent = nullptr);
    /// Frees its private state.
    ~Ind() override;

    /// QObject's, by property name (the component side's own, by member id, is the host's).
    using QObject::setProperty;

    /// \name Number
    ///@{

    /// The digit, 0 to 9 (0 at first). number() is the last value written, whatever it was:
    /// any 16-bit value is stored, and one outside 0 to 9 leaves the figure as it is. A value
    /// beyond 16 bits is refused (the message box, or refused() alone with refusalsInCode()):
    /// nothing changes, and the host's site is told of the write all the same. setNumber() is a
    /// slot, and so is display(), as QLCDNumber's display(int) (the same write).
    std::int16_t number() const { return memberValue(IdNumber).toInt16(); }
    Q_SLOT void setNumber(int value) { writeMember(IdNumber, std::int32_t(value)); }
    Q_SLOT void display(int value) { setNumber(value); }
    ///@}

    /// \name IndColor
    ///@{

    /// The colour of all seven segments, the hidden ones too (0x00C00000 at first).
    /// indColor() gives it as a QColor (a system colour as the palette gives it),
    /// indColorValue() as the colour value that hosts and the saved settings have.
    /// The one setter (to Qt's meta-object system a slot of a QColor) takes a QColor (whose
    /// alpha is not kept; an invalid one is ignored), a Qt colour name or a colour value.
    QColor indColor() const { return platform::toQColor(indColorValue()); }
    Color indColorValue() const { return memberValue(IdIndColor).toColor(); }
    void setIndColor(AnyColor color) { writeMember(IdIndColor, color.variant()); }
    ///@}

    /// \name BackColor
    ///@{

    /// The colour of the surface (the button face at first), as IndColor is given and written.
    QColor backColor() const { return platform::toQColor(backColorValue()); }
    Color backColorValue() const { return memberValue(IdBackColor).toColor(); }
    void setBackColor(AnyColor color) { writeMember(IdBackColor, color.variant()); }
    ///@}

    /// \name What it shows
    ///@{

    /// Whether a segment is lit; the digit that the segments show (8 on a new digit, then the
    /// last value from 0 to 9 written); and that digit as text, as a screen reader reads it.
    bool segmentVisible(Segment segment) const { return element(segment).visible; }
    int shownDigit() const;
    QString shownText() const override;
    /// A label, "Индикатор" unless the host names it.
    AccessibleFace accessibleFace() const override {
        return {QAccessible::StaticText, QStringLiteral("Индикатор")};
    }
    ///@}

    /// Show: writes IndColor, then Number, with what they hold (drawn and notified again).
    void onShow() override;

signals:
    /// \name Change signals
    ///@{

    /// One for each write that changes the property, where the host's site is told of it (after
    /// the figure is drawn), with the value that the property then holds; none for a write of
    /// the value it holds, so that properties bound both ways settle.
    void numberChanged(int number);
    void indColorChanged(const QColor& color);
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
    friend struct FaceMembers<Ind, IndModel>;
    IndModel& model() const;
    // The model's face: a refusal is the runtime's message box, a write the site's
    // notification, a redraw a repaint.
    bool refusedWrite(const Refusal& refusal) override;
    void written(std::int32_t id, bool changed) override { propertyChanged(id, changed); }
    void redraw() override { update(); }

    [[no_unique_address]] CountedObject counted_;
    // Its state (its model, and SurfaceControl's, whose d points to it too) lives behind this
    // one pointer, so that it can change without changing the class's size or layout.
    std::unique_ptr<IndPrivate> d;

    // What the meta-object system (moc) takes for the colour setters: slots of a QColor, which
    // Designer's signal and slot editor offers to a signal of a QColor and which call the
    // setters above with it.
#ifdef Q_MOC_RUN
public:
    Q_SLOT void setIndColor(const QColor& color);
    Q_SLOT void setBackColor(const QColor& color);
#endif
};

} // namespace sevlit
