#pragma once

// Sec: a time of day hh:mm:ss on six embedded Ind digits with two colons between the pairs,
// moved one second forward or back once a second while it is switched on.

#include "digit.h"
#include "rules.h"

#include "platform/component/members.h"
#include "platform/forms/services.h"

#include <QString>

#include <array>
#include <cstdint>

namespace sevlit {

class Sec : public platform::WithMembers<Sec, SurfaceControl> {
    Q_OBJECT
    Q_PROPERTY(bool SecOn READ secOn WRITE setSecOn)
    Q_PROPERTY(uint SecColor READ secColor WRITE setSecColor)
    Q_PROPERTY(uint BackColor READ backColor WRITE setBackColor)
    Q_PROPERTY(QString StartTime READ startTime WRITE setStartTime)
    Q_PROPERTY(int TrafficRoute READ trafficRoute WRITE setTrafficRoute)
    Q_PROPERTY(QString Value READ value)
public:
    enum : std::int32_t {
        IdValue = 0x68030000,
        IdTrafficRoute = 0x68030001,
        IdStartTime = 0x68030002,
        IdBackColor = 0x68030003,
        IdSecColor = 0x68030004,
        IdSecOn = 0x68030005,
    };
    // The digits, Ind1 (units of seconds) to Ind6 (tens of hours), and the colon dots.
    static constexpr int DigitCount = 6;
    enum Dot : int { L1, L2, R1, R2, DotCount };
    static constexpr Color DefaultDotColor = 0x00800000;
    static constexpr int TickInterval = 1000; // ms

    static const platform::MemberTable<Sec>& members();
    static const platform::ClassInfo& info();

    explicit Sec(QWidget* parent = nullptr);
    ~Sec() override;

    const platform::ClassInfo& classInfo() const override { return info(); }

    bool secOn() const { return timer1_.isEnabled(); }
    // Switches Timer1; the counters stay as they stand.
    void setSecOn(bool on);
    Color secColor() const { return secColor_; }
    void setSecColor(Color color);
    Color backColor() const { return backColor_; }
    void setBackColor(Color color);
    QString startTime() const { return startTime_; }
    // Checks the text (a time of day, digits at the six places), refusing it with a message and
    // "00:00:00"; shows it on the digits at once. The counters take it at the next Show.
    void setStartTime(const QString& text);
    std::int32_t trafficRoute() const { return trafficRoute_; }
    // Any value; neither Forvard nor Back makes the tick leave the counters as they are.
    void setTrafficRoute(std::int32_t route);
    // The time the digits show, hh:mm:ss; kept as the field that WriteProperties saves.
    QString value() const;

    // Ind1 (index 0) to Ind6 (index 5), and their places in twips.
    Ind* digit(int index) const { return digits_[index]; }
    Place digitPlace(int index) const;
    // The six time counters, units of seconds first.
    std::array<std::int16_t, DigitCount> counters() const { return clock_.counters; }
    platform::Timer& timer1() { return timer1_; }

    void onShow() override;

private:
    void tick();
    void showCounters();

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

} // namespace sevlit
