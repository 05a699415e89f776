#pragma once

// The ticker line, CooLinePrj.CooLine.
//
// Types its text out one character per Speed milliseconds, with the InsChr character as the
// cursor at the typing position. At the end the full text stays, without the cursor; with
// Replay set it then waits ReplayPauseTicks ticks and types the text again from the start.
// Speed 0 or less shows the whole text at once; InsChr 0 shows no cursor. The background is
// left to the window under it. While hidden it stops its timer and goes on when shown again. To
// assistive technology it is a heading, named by its whole text, whatever is typed out so far.

#include "font_value.h"

#include "platform/component/control.h"
#include "platform/component/members.h"
#include "platform/component/typeinfo.h"

#include <QString>
#include <QWidget>

#include <cstdint>

namespace platform {
class Timer;
}

namespace outside {

enum CooLineMember : std::int32_t {
    CooLineForeColor = 0x68030000,
    CooLineFont = 0x68030001,
    CooLineSpeed = 0x68030002,
    CooLineInsChr = 0x68030003,
    CooLineDisplay = 0x68030004,
    CooLineReplay = 0x68030005,
};

const platform::ClassInfo& cooLineClassInfo();

class CooLine : public QWidget, public platform::WithMembers<CooLine, platform::Control> {
public:
    static constexpr std::int16_t DefaultSpeed = 100; // milliseconds per typed character
    static constexpr std::int16_t DefaultInsChr = 95; // "_"
    static constexpr platform::Color DefaultForeColor = 0x0000FF00;
    static constexpr int ReplayPauseTicks = 20;

    static const platform::MemberTable<CooLine>& members();

    explicit CooLine(QWidget* parent = nullptr);
    ~CooLine() override;

    const platform::ClassInfo& classInfo() const override { return cooLineClassInfo(); }
    QWidget* widget() override { return this; }

    void onShow() override;
    void onResize() override;

    // What the line shows now: the typed part of the text and, while typing, the cursor.
    QString shownText() const;
    bool typing() const { return phase_ == Phase::Typing; }
    // The whole text, which it types out.
    const QString& display() const { return display_; }

    QAccessibleInterface* makeAccessible() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // A press on the line is the line's own: it does not fall through to the window.
    void mousePressEvent(QMouseEvent* event) override;

private:
    enum class Phase { Typing, Done, Pausing };

    // After a write of a property: drawn again, and the site told.
    void changed(std::int32_t id);
    void restartTyping();
    void tick();
    void updateTimer();
    QChar cursorChar() const;

    platform::Timer* timer_; // a child: hosts and tests find it as the line's timer
    QString display_;
    std::int16_t speed_ = DefaultSpeed;
    std::int16_t insChr_ = DefaultInsChr;
    bool replay_ = false;
    FontValue font_;
    platform::Color foreColor_ = DefaultForeColor;

    Phase phase_ = Phase::Done;
    int typed_ = 0;
    int pauseLeft_ = 0;
};

} // namespace outside
