#pragma once

// A timer: interval in milliseconds, enabled or not, one handler. It does not tick once the
// program has ended (eventloop.h), and endProgram() disables it.

#include "platform/export.h"

#include <QObject>

#include <functional>

namespace platform {

class PLATFORM_EXPORT Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);
    ~Timer() override;

    void setInterval(int ms);
    int interval() const { return interval_; }
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }

    std::function<void()> onTimer;

    // Runs one tick now, exactly as an elapsed interval would (tests drive timers by it): so a
    // timer that is disabled or has interval 0 does not tick, by itself or by fire().
    void fire();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void restart();
    int interval_ = 0;
    bool enabled_ = false;
    int timerId_ = 0;
};

} // namespace platform
