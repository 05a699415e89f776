/*
 * Runs a handler at a set interval on top of QObject's own timer events, and keeps a list of the
 * living timers so that all can be disabled at once. Changes of interval or state go through
 * restart(), ticks through fire().
 */
#include "timer.h"

#include "eventloop.h"
#include "live_timers.h"

#include <QTimerEvent>

#include <set>

namespace platform {

namespace {
std::set<Timer*>& liveTimers() {
    static std::set<Timer*> timers;
    return timers;
}
} // namespace

void detail::disableAllTimers() {
    for (Timer* t : liveTimers())
        t->setEnabled(false);
}

Timer::Timer(QObject* parent) : QObject(parent) {
    liveTimers().insert(this);
}

Timer::~Timer() {
    liveTimers().erase(this);
}

void Timer::setInterval(int ms) {
    interval_ = ms < 0 ? 0 : ms;
    restart();
}

void Timer::setEnabled(bool on) {
    if (on == enabled_)
        return;
    enabled_ = on;
    restart();
}

void Timer::fire() {
    if (!enabled_ || interval_ <= 0 || programEnded() || !onTimer)
        return;
    onTimer();
}

void Timer::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timerId_) {
        QObject::timerEvent(event);
        return;
    }
    fire();
}

void Timer::restart() {
    // The old id is killed first, so one object never has two Qt timers running; 0 means none.
    if (timerId_) {
        killTimer(timerId_);
        timerId_ = 0;
    }
    if (enabled_ && interval_ > 0 && !programEnded())
        timerId_ = startTimer(interval_, Qt::PreciseTimer);
}

} // namespace platform
