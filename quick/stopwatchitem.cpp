#include "stopwatchitem.h"

#include "platform/forms/beep.h"
#include "sevlit/figures.h"

namespace sevlitquick {

namespace figures = sevlit::figures;
namespace rules = sevlit::rules;

SecItem::SecItem(QQuickItem* parent)
    : FigureItem(parent, figures::clockLayout, sevlit::defaults::DotColor),
      startTime_(rules::zeroTime()), timer1_(this) {
    // The colon dots raise no mouse events (the layout says so).
    figure().reserveDigits(DigitCount);
    for (int i = 0; i < DigitCount; ++i)
        addDigitCell(sevlit::figures::Digit::NewSegmentColor);
    setFigureSize(QSize(figures::clockWidth, figures::clockHeight));

    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.setInterval(sevlit::defaults::TickInterval);
    timer1_.onTimer = [this] { tick(); };
}

SecItem::~SecItem() {
    timer1_.setEnabled(false);
}

void SecItem::setSecOn(bool on) {
    const bool change = on != timer1_.isEnabled();
    timer1_.setEnabled(on);
    if (change)
        emit secOnChanged();
}

void SecItem::setSecColor(const QColor& color) {
    writeSecColor(colorOf(color));
}

void SecItem::writeSecColor(Color color) {
    const bool change = color != secColor_;
    secColor_ = color;
    if (!isConstructing()) {
        for (int i = 0; i < DigitCount; ++i)
            setElementsColor(FirstDigit + i, color);
        setElementsColor(0, color); // the colon dots
    }
    if (change)
        emit secColorChanged();
}

void SecItem::setBackColor(const QColor& color) {
    writeBackColor(colorOf(color));
}

void SecItem::writeBackColor(Color color) {
    const bool change = color != backColor_;
    backColor_ = color;
    if (!isConstructing())
        setCellsBack(color);
    if (change)
        emit backColorChanged();
}

void SecItem::setStartTime(const QString& text) {
    if (isConstructing()) {
        // Checked by Show.
        if (text != startTime_) {
            startTime_ = text;
            emit startTimeChanged();
        }
        return;
    }
    writeStartTime(text);
}

void SecItem::writeStartTime(const QString& text) {
    const rules::StartTime check = rules::checkStartTime(text);
    const bool change = check.text != startTime_;
    startTime_ = check.text;
    writeDigits(rules::Clock::of(startTime_));
    if (change)
        emit startTimeChanged();
    // After "00:00:00" is in place, so that a handler of refused() reads it.
    if (check.refused)
        emit refused(rules::startTimePrompt());
}

void SecItem::setTrafficRoute(constTraffic route) {
    writeTrafficRoute(route);
}

void SecItem::setTrafficRoute(double route) {
    if (std::int32_t taken = 0; takeInt32(route, taken))
        writeTrafficRoute(taken);
}

void SecItem::writeTrafficRoute(std::int32_t route) {
    const bool change = route != trafficRoute_;
    trafficRoute_ = route;
    if (change)
        emit trafficRouteChanged();
}

void SecItem::writeDigits(const rules::Clock& numbers) {
    const bool change = numbers.counters != numbers_.counters;
    numbers_ = numbers;
    for (int i = 0; i < DigitCount; ++i)
        showDigit(FirstDigit + i, numbers.counters[i]);
    if (change) {
        emit valueChanged();
        announceValue();
    }
}

void SecItem::tick() {
    if (counters_.tick(trafficRoute_))
        platform::beep();
    writeDigits(counters_);
}

// hh:mm:ss as the figures show it.
QString SecItem::accessibleValue() const {
    auto d = [this](int i) { return shownDigit(FirstDigit + i); };
    const QChar text[] = {d(5), d(4), u':', d(3), d(2), u':', d(1), d(0)};
    return QString(text, 8);
}

void SecItem::show() {
    writeSecColor(secColor_);
    writeBackColor(backColor_);
    writeStartTime(startTime_);
    writeTrafficRoute(trafficRoute_);
    counters_ = rules::Clock::of(startTime_);
}

} // namespace sevlitquick
