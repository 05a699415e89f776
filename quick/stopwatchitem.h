#pragma once

// Sec for Qt Quick: a time of day hh:mm:ss on six digits with two colons between the pairs,
// moved one second forward or back once a second while it is switched on.

#include "figureitem.h"

#include "sevlit/rules.h"

#include "platform/forms/timer.h"

namespace sevlitquick {

class SecItem : public sevlitquick::FigureItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(Sec)
    // Switches the one-second timer; the counters stay as they stand.
    Q_PROPERTY(bool secOn READ secOn WRITE setSecOn NOTIFY secOnChanged)
    Q_PROPERTY(QColor secColor READ secColor WRITE setSecColor NOTIFY secColorChanged)
    Q_PROPERTY(QColor backColor READ backColor WRITE setBackColor NOTIFY backColorChanged)
    // hh:mm:ss, shown on the digits at once; the counters take it at Show (when the element is
    // complete, and when it is shown again). A text that is no time of day, or lacks a digit at
    // one of the six places, is refused (refused()) and "00:00:00" is written in its place.
    Q_PROPERTY(QString startTime READ startTime WRITE setStartTime NOTIFY startTimeChanged)
    // Sec.Forvard or Sec.Back; any other 32-bit value leaves the counters as they are at each
    // tick. A number's whole part is taken, and one whose whole part does not fit 32 bits (NaN,
    // the infinities, 2^31) is refused (refused()) and not stored.
    Q_PROPERTY(
        double trafficRoute READ trafficRoute WRITE setTrafficRoute NOTIFY trafficRouteChanged)
    // The time the digits show, hh:mm:ss.
    Q_PROPERTY(QString value READ value NOTIFY valueChanged)
public:
    enum constTraffic : std::int32_t {
        Forvard = sevlit::rules::Forvard,
        Back = sevlit::rules::Back
    };
    Q_ENUM(constTraffic)

    explicit SecItem(QQuickItem* parent = nullptr);
    ~SecItem() override;

    bool secOn() const { return timer1_.isEnabled(); }
    void setSecOn(bool on);
    QColor secColor() const { return qColor(secColor_); }
    void setSecColor(const QColor& color);
    QColor backColor() const { return qColor(backColor_); }
    void setBackColor(const QColor& color);
    QString startTime() const { return startTime_; }
    void setStartTime(const QString& text);
    constTraffic trafficRoute() const { return static_cast<constTraffic>(trafficRoute_); }
    void setTrafficRoute(constTraffic route);
    void setTrafficRoute(double route);
    QString value() const { return numbers_.text(); }

    QString accessibleName() const override { return QStringLiteral("Секундомер"); }
    QString accessibleValue() const override;

signals:
    void secOnChanged();
    void secColorChanged();
    void backColorChanged();
    void startTimeChanged();
    void trafficRouteChanged();
    void valueChanged();

protected:
    void show() override;

private:
    static constexpr int FirstDigit = 1; // the cell of Ind1; cell 0 is the surface
    static constexpr int DigitCount = 6;

    void writeSecColor(Color color);
    void writeBackColor(Color color);
    void writeStartTime(const QString& text);
    void writeTrafficRoute(std::int32_t route);
    void writeDigits(const sevlit::rules::Clock& numbers);
    void tick();

    // Ind1 to Ind6: the number each digit was written last, and the time counters.
    sevlit::rules::Clock numbers_;
    sevlit::rules::Clock counters_;
    QString startTime_;
    std::int32_t trafficRoute_ = sevlit::rules::Forvard;
    Color backColor_ = ButtonFace;
    Color secColor_ = sevlit::defaults::SecColor;
    platform::Timer timer1_;
};

} // namespace sevlitquick
