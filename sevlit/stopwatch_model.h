#pragma once

/// \file
/// Sec's model: its state, defaults and rules, apart from any face.

#include "figure.h"
#include "model.h"
#include "rules.h"
#include "sevlit/export.h"

#include <QString>

#include <array>
#include <cstdint>

namespace sevlit {

/// The member ids of the dispatch interface _Sec.
struct SecIds {
    enum : std::int32_t {
        IdValue = 0x68030000,        ///< Value
        IdTrafficRoute = 0x68030001, ///< TrafficRoute
        IdStartTime = 0x68030002,    ///< StartTime
        IdBackColor = 0x68030003,    ///< BackColor
        IdSecColor = 0x68030004,     ///< SecColor
        IdSecOn = 0x68030005         ///< SecOn
    };
};

/// Sec's state and rules, on the figure of its face: SecColor and BackColor, StartTime (checked,
/// refused as "00:00:00", shown on the digits at once and counted from at Show), TrafficRoute,
/// the six time counters and their tick (a beep at midnight), what the digits show, the save
/// order and the writes of Show. The widget Sec and the Qt Quick Sec are its faces; SecOn is
/// the on/off flag of each face's timer, which calls tick().
///
/// The six digit records are held here, inline, and lent to the figure: a Sec has no block of
/// its own for them.
class SEVLIT_WIDGETS_EXPORT SecModel : public SecIds {
public:
    /// Its members, with the save order and the writes of Show.
    static const ModelTable<SecModel>& members();
    /// The order of the saved settings.
    static constexpr std::int32_t saveOrder[] = {IdSecOn,        IdSecColor, IdBackColor,
                                                 IdTrafficRoute, IdValue,    IdStartTime};
    /// The writes of Show, in their order (then the counters take StartTime: startCounting()).
    static constexpr std::int32_t showWrites[] = {IdSecColor, IdBackColor, IdStartTime,
                                                  IdTrafficRoute};
    /// The digits, Ind1 (units of seconds) to Ind6 (tens of hours).
    static constexpr int DigitCount = 6;
    /// The directions of counting (constTraffic).
    enum : std::int32_t {
        Forvard = rules::Forvard, ///< one second forward a tick
        Back = rules::Back        ///< one second back a tick
    };

    /// The model of a new Sec on its face's figure (of figures::clockLayout, its dots in
    /// defaults::DotColor): six digits, each an 8 in blue on the button face, stopped at
    /// "00:00:00".
    SecModel(Figure& figure, ModelListener& face);
    SecModel(const SecModel&) = delete;
    SecModel& operator=(const SecModel&) = delete;

    /// StartTime and TrafficRoute, as last written or stored.
    ///@{
    const QString& startTime() const { return startTime_; }
    std::int32_t trafficRoute() const { return trafficRoute_; }
    ///@}
    /// The six time counters, units of seconds first.
    const std::array<std::int16_t, DigitCount>& counters() const { return clock_.counters; }
    /// The Number of each digit, hh:mm:ss, each place its decimal text (Value).
    QString value() const;
    /// What the digits show as a person reads it ("12:34:56"), from their figures.
    QString shownText() const;

    /// StartTime: checked (rules::checkStartTime()); a refused text is told to the face and
    /// becomes rules::zeroTime(). Shown on the digits at once (told as a write of Value), then
    /// told to the face, its change measured against before (a face's text from before a held
    /// write); the counters take it at the next startCounting(). False when the face went away
    /// while the refusal was up: nothing was written then.
    bool writeStartTime(const QString& text, const QString& before);
    /// TrafficRoute: any 32-bit value is kept; only Forvard and Back count.
    void writeTrafficRoute(std::int32_t route);
    /// After the writes of Show: the counters start from StartTime.
    void startCounting() { clock_ = rules::Clock::of(startTime_); }
    /// One tick of the timer: the counters one second on in the direction of TrafficRoute (a
    /// beep on the wrap at midnight), then shown on the digits.
    void tick();
    /// A digit's Number as an Ind's write does (any value kept, 0 to 9 set the figure); the
    /// counters stay. Told as a write of Value when the digits' numbers changed.
    void writeDigit(int index, std::int16_t number);

private:
    friend struct ModelRows<SecModel>;
    // Writes the six numbers on the digits; Value is told (changed when a Number is another).
    void showNumbers(const std::array<std::int16_t, DigitCount>& numbers);

    Figure& figure_;
    ModelListener& face_;
    QString startTime_;
    rules::Clock clock_;
    std::int32_t trafficRoute_ = Forvard;
    platform::Color backColor_ = ButtonFace;
    platform::Color secColor_ = defaults::SecColor;
    std::array<figures::Digit, DigitCount> digits_{};
};

} // namespace sevlit
