#pragma once

/// \file
/// Sec: a time of day hh:mm:ss on six embedded Ind digits with two colons between the pairs,
/// moved one second forward or back once a second while it is switched on.

#include "digit.h"
#include "rules.h"

#include "platform/component/members.h"
#include "platform/forms/services.h"

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>

namespace sevlit {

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
/// Every write notifies the change: the host's site by the member's name ("StartTime"), and
/// the Qt signal of the property (startTimeChanged()). Value has no notification of the host's;
/// its signal valueChanged() comes whenever the time that the digits show changes.
class Sec : public platform::WithMembers<Sec, SurfaceControl> {
    Q_OBJECT
public:
    /// The direction of counting, the enumeration constTraffic of the type library.
    enum constTraffic : std::int32_t { Forvard = rules::Forvard, Back = rules::Back };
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
    /// The member ids of the dispatch interface _Sec.
    enum : std::int32_t {
        IdValue = 0x68030000,
        IdTrafficRoute = 0x68030001,
        IdStartTime = 0x68030002,
        IdBackColor = 0x68030003,
        IdSecColor = 0x68030004,
        IdSecOn = 0x68030005,
    };
    /// The digits, Ind1 (units of seconds) to Ind6 (tens of hours), and the colon dots.
    static constexpr int DigitCount = 6;
    enum Dot : int { L1, L2, R1, R2, DotCount };
    /// The colour of the colon dots until SecColor is first written.
    static constexpr Color DefaultDotColor = 0x00800000;
    static constexpr int TickInterval = 1000; // ms

    static const platform::MemberTable<Sec>& members();
    static const platform::ClassInfo& info();

    explicit Sec(QWidget* parent = nullptr);
    ~Sec() override;

    const platform::ClassInfo& classInfo() const override { return info(); }
    /// QObject's, by property name (the component side's own, by member id, is the host's).
    using QObject::setProperty;

    bool secOn() const { return timer1_.isEnabled(); }
    /// Switches Timer1; the counters stay as they stand.
    void setSecOn(bool on);

    /// The colour of the segments and the dots; a system colour as the palette gives it.
    QColor secColor() const;
    /// That colour's value, as hosts and the saved settings have it.
    Color secColorValue() const { return secColor_; }
    /// An invalid QColor is refused; the alpha of a QColor is not kept.
    void setSecColor(Color color);
    void setSecColor(const QColor& color);
    void setSecColor(Qt::GlobalColor color) { setSecColor(QColor(color)); }

    /// The colour of the digits and the gaps; a system colour as the palette gives it.
    QColor backColor() const;
    Color backColorValue() const { return backColor_; }
    /// An invalid QColor is refused.
    void setBackColor(Color color);
    void setBackColor(const QColor& color);
    void setBackColor(Qt::GlobalColor color) { setBackColor(QColor(color)); }

    QString startTime() const { return startTime_; }
    /// Checks the text (a time of day, digits at the six places), refusing it with a message and
    /// "00:00:00"; shows it on the digits at once. The counters take it at the next Show.
    void setStartTime(const QString& text);

    /// The direction; a value other than Forvard and Back as it was written.
    constTraffic trafficRoute() const { return static_cast<constTraffic>(trafficRoute_); }
    /// Any value; neither Forvard nor Back makes the tick leave the counters as they are.
    void setTrafficRoute(std::int32_t route);
    void setTrafficRoute(constTraffic route) { setTrafficRoute(static_cast<std::int32_t>(route)); }

    /// The time the digits show, hh:mm:ss; kept as the field that WriteProperties saves.
    QString value() const;
    /// The time that the digits' figures show, as a person reads it ("12:34:56"); unlike
    /// value(), it keeps nothing.
    QString shownTime() const;

    /// Ind1 (index 0) to Ind6 (index 5), and their places in twips.
    Ind* digit(int index) const { return digits_[index]; }
    Place digitPlace(int index) const;
    /// The six time counters, units of seconds first.
    std::array<std::int16_t, DigitCount> counters() const { return clock_.counters; }
    platform::Timer& timer1() { return timer1_; }

    void onShow() override;

signals:
    void secOnChanged(bool on);
    void secColorChanged(const QColor& color);
    void backColorChanged(const QColor& color);
    void startTimeChanged(const QString& startTime);
    void trafficRouteChanged(sevlit::Sec::constTraffic route);
    void valueChanged(const QString& value);

private:
    void tick();
    void showCounters();
    // The text of the digits' Number, hh:mm:ss.
    QString composedValue() const;
    // After the digits were written: valueChanged() when the time they show is another.
    void valueWritten(const QString& before);

    platform::ModuleObject counted_;
    std::array<Ind*, DigitCount> digits_{};
    rules::Clock clock_;
    QString startTime_;
    // What value() gave last, or what ReadProperties read.
    mutable QString value_;
    std::int32_t trafficRoute_ = Forvard;
    Color backColor_ = ButtonFace;
    Color secColor_ = 0;
    platform::Timer timer1_;
};

/// The enumeration constTraffic and its constants, as the type library names them.
using constTraffic = Sec::constTraffic;
inline constexpr constTraffic Forvard = Sec::Forvard;
inline constexpr constTraffic Back = Sec::Back;

} // namespace sevlit
