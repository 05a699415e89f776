#pragma once

/// \file
/// Sec: a time of day hh:mm:ss on six digits (Ind1 to Ind6) with two colons between the pairs,
/// moved one second forward or back once a second while it is switched on.

#include "digit.h"
#include "rules.h"
#include "sevlit/export.h"
#include "stopwatch_model.h"

#include "platform/component/members.h"
#include "platform/forms/timer.h"

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace sevlit {

class SecPrivate;

/// A stopwatch (Sevlit.Sec): a time of day hh:mm:ss on six digits, 1770 x 390 twips, that
/// counts one second forward or back once a second while it is switched on, wrapping through
/// midnight with a beep.
///
/// Its members (the Qt properties of the same names):
/// - SecOn: whether it counts; off at first. Switching leaves the time where it stands.
/// - SecColor: the colour of the digits' segments and of the colon dots, black at first.
/// - BackColor: the colour of the digits and the gaps, the button face at first.
/// - StartTime: the start time, "00:00:00" at first. A write shows it at once; the counting
///   takes it at the next Show. A text that is no time of day, or has no decimal digit at one
///   of the six places of hh:mm:ss, is refused with the message box "Введите в формате
///   '00:00:00'" and becomes "00:00:00".
/// - TrafficRoute: the direction, Forvard (0) or Back (1); any other value is kept, and the
///   counting then stands still.
/// - Value (read only): the time the digits show, hh:mm:ss.
///
/// Every write notifies the host's site by the member's name ("StartTime"); the Qt signal of the
/// property (startTimeChanged()) comes when the value is another. Value has no notification of the
/// host's; its signal valueChanged() comes whenever the time that the digits show changes.
class SEVLIT_WIDGETS_EXPORT Sec : public platform::WithMembers<Sec, SurfaceControl>,
                                  public SecIds,
                                  private ModelListener {
    Q_OBJECT
public:
    /// The direction of counting, the enumeration constTraffic of the type library.
    enum constTraffic : std::int32_t {
        Forvard = SecModel::Forvard, ///< one second forward a tick
        Back = SecModel::Back        ///< one second back a tick
    };
    Q_ENUM(constTraffic)

private:
    Q_PROPERTY(bool SecOn READ secOn WRITE setSecOn NOTIFY secOnChanged)
    Q_PROPERTY(QColor SecColor READ secColor WRITE setSecColor NOTIFY secColorChanged)
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor NOTIFY backColorChanged)
    Q_PROPERTY(QString StartTime READ startTime WRITE setStartTime NOTIFY startTimeChanged)
    Q_PROPERTY(constTraffic TrafficRoute READ trafficRoute WRITE setTrafficRoute NOTIFY
                   trafficRouteChanged)
    Q_PROPERTY(QString Value READ value NOTIFY valueChanged)

public:
    /// The digits, Ind1 (units of seconds) to Ind6 (tens of hours).
    static constexpr int DigitCount = SecModel::DigitCount;
    /// The colon dots, in the order of figures::clockDots.
    enum Dot : int { L1, L2, R1, R2, DotCount };
    /// The colour of the colon dots until SecColor is first written.
    static constexpr Color DefaultDotColor = defaults::DotColor;
    /// Between two ticks, in milliseconds.
    static constexpr int TickInterval = defaults::TickInterval;

    /// \name The class
    ///@{

    /// Its member table (ids, names, types, defaults, saved keys) and its type information
    /// (Sevlit.Sec, its interfaces, events and pages), as Sevlit.ocx serves them.
    static const platform::MemberTable<Sec>& members();
    static const platform::ClassInfo& info();
    SEVLIT_WIDGETS_EXPORT const platform::ClassInfo& classInfo() const override { return info(); }
    ///@}

    /// A new stopwatch: stopped, its six digits lit in blue, its dots in 0x00800000, until its
    /// first Show (a host's, or its own when Qt shows it with no host).
    explicit Sec(QWidget* parent = nullptr);
    ~Sec() override;

    /// QObject's, by property name (the component side's own, by member id, is the host's).
    using QObject::setProperty;

    /// \name SecOn
    ///@{

    /// Whether it counts (off at first): the on/off flag of Timer1. Switching leaves the time
    /// where it stands; switching on goes on from there.
    bool secOn() const;
    Q_SLOT void setSecOn(bool on);
    ///@}

    /// \name SecColor
    ///@{

    /// The colour of the digits' segments and of the colon dots (black at first). secColor()
    /// gives it as a QColor (a system colour as the palette gives it), secColorValue() as the
    /// colour value that hosts and the saved settings have.
    /// The one setter (to Qt's meta-object system a slot of a QColor) takes a QColor (whose
    /// alpha is not kept; an invalid one is ignored), a Qt colour name or a colour value.
    QColor secColor() const { return platform::toQColor(secColorValue()); }
    Color secColorValue() const { return memberValue(IdSecColor).toColor(); }
    void setSecColor(AnyColor color) { writeMember(IdSecColor, color.variant()); }
    ///@}

    /// \name BackColor
    ///@{

    /// The colour of the digits and the gaps (the button face at first), as SecColor is given
    /// and written.
    QColor backColor() const { return platform::toQColor(backColorValue()); }
    Color backColorValue() const { return memberValue(IdBackColor).toColor(); }
    void setBackColor(AnyColor color) { writeMember(IdBackColor, color.variant()); }
    ///@}

    /// \name StartTime
    ///@{

    /// The time to count from ("00:00:00" at first), written hh:mm:ss. A write shows it on the
    /// digits at once; the counting takes it at the next Show. A text that the platform's date
    /// check does not take as a time of day, or that has no decimal digit at one of the six
    /// places of hh:mm:ss, is refused with the message box "Введите в формате '00:00:00'" (once
    /// at most; with refusalsInCode() by refused() alone) and becomes "00:00:00". setStartTime()
    /// is a slot, and so is display(), as QLCDNumber's display(const QString&) (the same write).
    QString startTime() const { return memberValue(IdStartTime).toString(); }
    Q_SLOT void setStartTime(const QString& text) { writeMember(IdStartTime, text); }
    Q_SLOT void display(const QString& text) { setStartTime(text); }
    ///@}

    /// \name TrafficRoute
    ///@{

    /// The direction of counting: Forvard (0, at first) or Back (1). Any other 32-bit value is
    /// kept as it was written (the Qt face gives it as that number of the enumeration), and the
    /// counting then stands still while the digits are written on each tick. The slot
    /// setTrafficRoute() takes the number (a constTraffic converts to it), so that a signal of
    /// an int (a combo box's index, a spin box's value) connects to it.
    constTraffic trafficRoute() const {
        return static_cast<constTraffic>(memberValue(IdTrafficRoute).toInt32());
    }
    Q_SLOT void setTrafficRoute(int route) { writeMember(IdTrafficRoute, std::int32_t(route)); }
    ///@}

    /// \name Value
    ///@{

    /// The time that the digits show, hh:mm:ss, read only: value() composes it from the digits'
    /// numbers and keeps it (the field that the saved settings hold); shownText() reads it from
    /// their figures, as a person reads it ("12:34:56"), and keeps nothing.
    QString value() const;
    QString shownText() const override;
    /// A label, "Секундомер" unless the host names it.
    AccessibleFace accessibleFace() const override {
        return {QAccessible::StaticText, QStringLiteral("Секундомер")};
    }
    ///@}

    /// \name The face
    ///@{

    /// Ind1 (index 0) to Ind6 (index 5), records as Num's digits are (each with what an Ind
    /// keeps: its Number, its colours, the segments it lights), their places in twips and their
    /// cells in pixels; the six time counters, units of seconds first; Timer1, whose tick moves
    /// them.
    const Digit& digit(int index) const { return digitCell(index); }
    Place digitPlace(int index) const { return digitCellPlace(index); }
    QRect digitRect(int index) const { return digitCellRect(index); }
    std::array<std::int16_t, DigitCount> counters() const;
    platform::Timer& timer1();
    /// Writes a digit's Number as an Ind's write does: any value is kept, 0 to 9 set the
    /// figure and others leave it; what the counters hold stays. Announced to assistive
    /// technology as a change of what Sec shows.
    void setDigitNumber(int index, std::int16_t number);
    ///@}

    /// Show: writes SecColor, BackColor, StartTime and TrafficRoute with what they hold, then
    /// loads the counters from StartTime.
    void onShow() override;

signals:
    /// \name Change signals
    ///@{

    /// One for each write that changes the property, where the host's site is told of it, with
    /// the value that the property then holds. valueChanged() has no notification of the host's: it
    /// comes whenever the time that the digits show is another.
    void secOnChanged(bool on);
    void secColorChanged(const QColor& color);
    void backColorChanged(const QColor& color);
    void startTimeChanged(const QString& startTime);
    void trafficRouteChanged(sevlit::Sec::constTraffic route);
    void valueChanged(const QString& value);
    ///@}

protected:
    /// A member's value by member id, as the model holds it, and its write as the Qt
    /// property's setter makes it; the accessors above are these.
    ///@{
    platform::Variant memberValue(std::int32_t id) const;
    void writeMember(std::int32_t id, const platform::Variant& value);
    ///@}

private:
    friend struct FaceMembers<Sec, SecModel>;
    SecModel& model() const;
    void tick();
    // After a write of the model: valueChanged() if the digits' numbers changed meanwhile.
    void flushValue();

    // The model's face: a refusal is the runtime's message box, a write the site's
    // notification (Value's only its Qt signal, after the write), the changed digits one
    // repaint of the cells from the first to the last.
    bool refusedWrite(const Refusal& refusal) override;
    void written(std::int32_t id, bool changed) override;
    void redraw() override { update(); }
    void digitsWritten(std::int32_t id, std::uint32_t redrawn, bool changed) override;

    [[no_unique_address]] CountedObject counted_;
    // Its state (its model, Timer1, and SurfaceControl's, whose d points to it too) lives behind
    // this one pointer, so that it can change without changing the class's size or layout.
    std::unique_ptr<SecPrivate> d;

    // What the meta-object system (moc) takes for the colour setters: slots of a QColor, which
    // Designer's signal and slot editor offers to a signal of a QColor and which call the
    // setters above with it.
#ifdef Q_MOC_RUN
public:
    Q_SLOT void setSecColor(const QColor& color);
    Q_SLOT void setBackColor(const QColor& color);
#endif
};

/// \name constTraffic
///@{

/// The enumeration and its constants, as the type library names them.
using constTraffic = Sec::constTraffic;
inline constexpr constTraffic Forvard = Sec::Forvard;
inline constexpr constTraffic Back = Sec::Back;
///@}

} // namespace sevlit
