#pragma once

// The ticker line (CooLinePrj.CooLine) and the button (axButtonControl.axButton) that the
// viewer's windows place. They are served in-process: registerOutsideControls() makes both
// creatable by programmatic id and class id through platform::createObject.

#include "platform/component/control.h"
#include "platform/component/typeinfo.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <cstdint>

namespace platform {
class Timer;
}

// Registers both classes with this process's component model. Call once at start; calling it
// again changes nothing.
void registerOutsideControls();

namespace outside {

// ---- Fonts in stored settings
//
// One text: "family,size,weight,charset[,flag...]", for example "MS Sans Serif,8.25,400,204":
// family name (no comma), size in points (a decimal fraction allowed, more than 0 and at most
// 1000), weight from 0 to 1000 (0 means normal, 400; 700 is bold), character set from 0 to 255
// (204 is Cyrillic), then any of the flags italic, underline, strikeout. Blanks around each
// field are allowed, letter case of the flags is not significant.
struct FontValue {
    QString family;
    double pointSize = 8.25;
    int weight = 400;
    int charset = 204;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;

    friend bool operator==(const FontValue&, const FontValue&) = default;
};

// Throws platform::Error (TypeMismatch) naming key and text when the text is malformed.
FontValue parseFontValue(QStringView key, QStringView text);
// The canonical text of a font value; parseFontValue reads it back unchanged.
QString formatFontValue(const FontValue& font);
// A font for drawing: the family, or when it is not installed a metric-compatible substitute,
// then fallbacks that carry the character set's glyphs. Sized from the platform's logical DPI.
QFont toQFont(const FontValue& font);

// ---- The ticker line, CooLinePrj.CooLine
//
// Types its text out one character per Speed milliseconds, with the InsChr character as the
// cursor at the typing position. At the end the full text stays, without the cursor; with
// Replay set it then waits ReplayPauseTicks ticks and types the text again from the start.
// Speed 0 or less shows the whole text at once; InsChr 0 shows no cursor. The background is
// left to the window under it. While hidden it stops its timer and goes on when shown again.
enum CooLineMember : std::int32_t {
    CooLineForeColor = 0x68030000,
    CooLineFont = 0x68030001,
    CooLineSpeed = 0x68030002,
    CooLineInsChr = 0x68030003,
    CooLineDisplay = 0x68030004,
    CooLineReplay = 0x68030005,
};

const platform::ClassInfo& cooLineClassInfo();

class CooLine : public QWidget, public platform::Control {
public:
    static constexpr std::int16_t DefaultSpeed = 100; // milliseconds per typed character
    static constexpr std::int16_t DefaultInsChr = 95; // "_"
    static constexpr int ReplayPauseTicks = 20;

    explicit CooLine(QWidget* parent = nullptr);
    ~CooLine() override;

    const platform::ClassInfo& classInfo() const override { return cooLineClassInfo(); }
    QWidget* widget() override { return this; }

    void initProperties() override;
    void readProperties(const platform::PropertyBag& bag) override;
    void writeProperties(platform::PropertyBag& bag) const override;
    void onShow() override;
    void onResize() override;

    // What the line shows now: the typed part of the text and, while typing, the cursor.
    QString shownText() const;
    bool typing() const { return phase_ == Phase::Typing; }

protected:
    platform::Variant getProperty(std::int32_t id) override;
    void setProperty(std::int32_t id, const platform::Variant& value) override;

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // A press on the line is the line's own: it does not fall through to the window.
    void mousePressEvent(QMouseEvent* event) override;

private:
    enum class Phase { Typing, Done, Pausing };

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
    platform::Color foreColor_ = 0x0000FF00;

    Phase phase_ = Phase::Done;
    int typed_ = 0;
    int pauseLeft_ = 0;
};

// ---- The button, axButtonControl.axButton
//
// Draws its caption centred on a face of BackColor, left transparent where BackColor equals
// MaskColor, inside a two-pixel bevel: raised, ColorLightShadow and ColorHighlight on the top
// and left edges, ColorDarkShadow on the bottom and right; pressed, the other way round with the
// caption one pixel down and right on a faint glow of the caption's colour. The bevel is blended
// into the face so that it stays quiet on a dark panel. Click (event 1) comes once per press and
// release inside the button, or per Space (on release) or Enter while it has the focus; never while
// hidden or disabled.
enum AxButtonMember : std::int32_t {
    AxButtonCaption = 0x68030000,
    AxButtonBackColor = 0x68030001,
    AxButtonForeColor = 0x68030002,
    AxButtonFont = 0x68030003,
    AxButtonMaskColor = 0x68030004,
    AxButtonColorDarkShadow = 0x68030005,
    AxButtonColorLightShadow = 0x68030006,
    AxButtonColorHighlight = 0x68030007,
    AxButtonEnabled = 0x68030008,
};

const platform::ClassInfo& axButtonClassInfo();

class AxButton : public QWidget, public platform::Control {
public:
    explicit AxButton(QWidget* parent = nullptr);
    ~AxButton() override;

    const platform::ClassInfo& classInfo() const override { return axButtonClassInfo(); }
    QWidget* widget() override { return this; }

    void initProperties() override;
    void readProperties(const platform::PropertyBag& bag) override;
    void writeProperties(platform::PropertyBag& bag) const override;
    void onShow() override;
    void onResize() override;

    bool pressed() const { return pressed_; }

protected:
    platform::Variant getProperty(std::int32_t id) override;
    void setProperty(std::int32_t id, const platform::Variant& value) override;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool takesClicks() const;
    void setPressed(bool on);
    void click();

    QString caption_;
    platform::Color backColor_ = 0x8000000F;
    platform::Color foreColor_ = 0x80000012;
    FontValue font_;
    platform::Color maskColor_ = 0x00FF00FF;
    platform::Color colorDarkShadow_ = 0x80000015;
    platform::Color colorLightShadow_ = 0x80000016;
    platform::Color colorHighlight_ = 0x80000014;

    bool pressed_ = false;   // drawn pressed
    bool mouseDown_ = false; // the left button went down inside and is still held
    bool spaceDown_ = false; // Space went down while focused and is still held
};

} // namespace outside
