#pragma once

// Sec for Qt Quick: a time of day hh:mm:ss on six digits with two colons between the pairs,
// moved one second forward or back once a second while it is switched on.

#include "figureitem.h"

#include "sevlit/stopwatch_model.h"

#include "platform/forms/timer.h"

namespace sevlitquick {

class SecItem : public sevlitquick::FigureItem, public sevlit::SecIds {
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
        Forvard = sevlit::SecModel::Forvard,
        Back = sevlit::SecModel::Back
    };
    Q_ENUM(constTraffic)

    explicit SecItem(QQuickItem* parent = nullptr);
    ~SecItem() override;

    bool secOn() const { return timer1_.isEnabled(); }
    void setSecOn(bool on);
    QColor secColor() const { return color(model_, IdSecColor); }
    void setSecColor(const QColor& color) { write(model_, IdSecColor, color); }
    QColor backColor() const { return color(model_, IdBackColor); }
    void setBackColor(const QColor& color) { write(model_, IdBackColor, color); }
    QString startTime() const { return model_.startTime(); }
    void setStartTime(const QString& text) { write(model_, IdStartTime, platform::Variant(text)); }
    constTraffic trafficRoute() const { return static_cast<constTraffic>(model_.trafficRoute()); }
    void setTrafficRoute(constTraffic route) { setTrafficRoute(double(route)); }
    void setTrafficRoute(double route) { write(model_, IdTrafficRoute, route); }
    QString value() const { return model_.value(); }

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
    sevlit::SecModel model_{figure(), *this};
    platform::Timer timer1_;
};

} // namespace sevlitquick
