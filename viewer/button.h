#pragma once

// The button, axButtonControl.axButton.
//
// Draws its caption centred on a face of BackColor, left transparent where BackColor equals
// MaskColor, inside a two-pixel bevel: raised, ColorLightShadow and ColorHighlight on the top
// and left edges, ColorDarkShadow on the bottom and right; pressed, the other way round with the
// caption one pixel down and right on a faint glow of the caption's colour. The bevel is blended
// into the face so that it stays quiet on a dark panel. Click (event 1) comes once per press and
// release inside the button, or per Space (on release) or Enter while it has the focus; never while
// hidden or disabled. To assistive technology it is a button named by its caption, which it
// presses as a click.

#include "font_value.h"

#include "platform/component/control.h"
#include "platform/component/members.h"
#include "platform/component/typeinfo.h"
#include "platform/forms/color.h"

#include <QString>
#include <QWidget>

#include <cstdint>

namespace outside {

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

class AxButton : public QWidget, public platform::WithMembers<AxButton, platform::Control> {
public:
    // The colours that a new button has.
    static constexpr platform::Color DefaultBackColor = platform::syscolors::ButtonFace;
    static constexpr platform::Color DefaultForeColor = platform::syscolors::ButtonText;
    static constexpr platform::Color DefaultMaskColor = 0x00FF00FF;
    static constexpr platform::Color DefaultDarkShadow = platform::syscolors::DarkShadow3D;
    static constexpr platform::Color DefaultLightShadow = platform::syscolors::Light3D;
    static constexpr platform::Color DefaultHighlight = platform::syscolors::ButtonHighlight;

    static const platform::MemberTable<AxButton>& members();

    explicit AxButton(QWidget* parent = nullptr);
    ~AxButton() override;

    const platform::ClassInfo& classInfo() const override { return axButtonClassInfo(); }
    QWidget* widget() override { return this; }

    void onShow() override;
    void onResize() override;

    bool pressed() const { return pressed_; }
    const QString& caption() const { return caption_; }
    // Assistive technology's press: a click, when the button takes one.
    void press();

    QAccessibleInterface* makeAccessible() override;

protected:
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
    template <platform::Color AxButton::*field, std::int32_t id>
    static platform::Member<AxButton> colorMember(const char16_t* name, const char* help,
                                                  platform::Color byDefault);
    // After a write of a property: drawn again, and the site told.
    void changed(std::int32_t id);
    bool takesClicks() const;
    void setPressed(bool on);
    void click();

    QString caption_;
    platform::Color backColor_ = DefaultBackColor;
    platform::Color foreColor_ = DefaultForeColor;
    FontValue font_;
    platform::Color maskColor_ = DefaultMaskColor;
    platform::Color colorDarkShadow_ = DefaultDarkShadow;
    platform::Color colorLightShadow_ = DefaultLightShadow;
    platform::Color colorHighlight_ = DefaultHighlight;

    bool pressed_ = false;   // drawn pressed
    bool mouseDown_ = false; // the left button went down inside and is still held
    bool spaceDown_ = false; // Space went down while focused and is still held
};

} // namespace outside
