#pragma once

// The controls of a window design: text box, label, check box, picture and line, and the base
// that they share with hosted component controls (platform/hosting/controlsite.h).
//
// Each control is an object of its own that drives one Qt widget on its surface; the widget is
// there for painting and input, the control is what a window's code talks to:
//
//     auto& text = form.textBox("Text1");
//     text.onChange = [&] { if (text.text() == "about") showForm("About"); };
//     text.onClick = [&] { hold(); };
//     form.label("lblTitle", 1).bringToFront();
//     form.control("Num1").setVisible(false);
//
// Handlers are plain functions; none runs after the program has ended. An element that
// ControlContainer::loadElement makes gets copies of the handlers of the element it is made from.

#include "color.h"
#include "design.h"
#include "platform/export.h"

#include "platform/component/control.h"

#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

#include <functional>

class QEvent;
class QMouseEvent;

namespace platform {

class ControlContainer;

class PLATFORM_EXPORT FormControl : public QObject {
    Q_OBJECT
public:
    ~FormControl() override;

    ControlKind kind() const { return kind_; }
    const QString& name() const { return name_; }
    int index() const { return index_; } // -1 when not an element of a control array
    // "Text1", "lblTitle(1)".
    QString displayName() const;
    ControlContainer& container() const { return container_; }

    // The widget on the surface (the control's own widget for a hosted control).
    virtual QWidget* widget() const = 0;
    // The widget if it is made already, without making it (see TextBox).
    virtual QWidget* madeWidget() const { return widget(); }

    // The control's own visibility, whether or not its window is shown.
    bool visible() const { return visible_; }
    virtual void setVisible(bool on);
    bool enabled() const;
    void setEnabled(bool on);

    // Place and size in twips relative to the surface, kept as set (see geometry.h).
    double leftTwips() const;
    double topTwips() const;
    double widthTwips() const;
    double heightTwips() const;
    void setLeftTwips(double left);
    void setTopTwips(double top);
    void setWidthTwips(double width);
    void setHeightTwips(double height);
    void moveTwips(double left, double top);

    int tabIndex() const { return tabIndex_; }
    void bringToFront();
    void sendToBack();

    // Mouse input on the control. X and Y in twips from the control's top-left corner; Button
    // 1 left, 2 right, 4 middle; Shift 1 Shift, 2 Ctrl, 4 Alt. Click is a press and release of
    // the left button on the control; a check box's Click is the change of its value.
    std::function<void()> onClick;
    std::function<void()> onDblClick;
    std::function<void(MouseArgs&)> onMouseDown;
    std::function<void(MouseArgs&)> onMouseMove;
    std::function<void(MouseArgs&)> onMouseUp;

    // The control's present settings as a design, for a new element of its array.
    virtual ControlDesign snapshot() const;
    virtual void copyHandlersTo(FormControl& other) const;
    // Drops every handler (before the window that set them goes away).
    virtual void clearHandlers();

protected:
    FormControl(ControlContainer& container, const ControlDesign& design);

    // Places the widget from the design and applies the common settings; called by the
    // constructors of the kinds once their widget exists.
    void setUpWidget(const ControlDesign& design);
    // The host changed the size.
    virtual void sizeChanged() {}
    // Mouse input arriving at source (the widget or a part of it) becomes the handlers above.
    // consume: the control takes the input, so that it never reaches the surface beneath.
    void watchMouse(QWidget* source, bool consume);
    bool eventFilter(QObject* watched, QEvent* event) override;

    friend class ControlContainer;
    void setTabIndex(int index) { tabIndex_ = index; }

private:
    bool handleMouse(QWidget* source, QMouseEvent* event);

    ControlContainer& container_;
    ControlKind kind_;
    QString name_;
    int index_;
    int tabIndex_ = 0;
    bool visible_ = true;
    QPointer<QWidget> mouseSource_;
    bool consumeMouse_ = false;
    bool pressed_ = false;
};

// The base of the controls that show text in a look of their own (text box, label, check box):
// their back colour, fore colour and font are kept and set here; each kind shows them on its
// widget.
class PLATFORM_EXPORT ControlWithLook : public FormControl {
    Q_OBJECT
public:
    Color backColor() const { return look_.back; }
    void setBackColor(Color color);
    Color foreColor() const { return look_.fore; }
    void setForeColor(Color color);
    FontSpec font() const { return look_.font; }
    void setFont(const FontSpec& font);

    ControlDesign snapshot() const override;

protected:
    // The design's colours and font; a colour that the design leaves out is the kind's own.
    ControlWithLook(ControlContainer& container, const ControlDesign& design, Color back,
                    Color fore);

    struct Look {
        Color back = 0;
        Color fore = 0;
        FontSpec font;
    };
    const Look& look() const { return look_; }
    enum class LookPart { Colors, Font };
    // Shows the part of the look that changed on the widget.
    virtual void applyLook(LookPart changed) = 0;

private:
    Look look_;
};

// A text box of several lines, wrapped at words.
//
// Its editor is a QPlainTextEdit, which loads the font database as it is made. On a window
// that is not shown yet (ControlContainer::defersEditors) the box keeps its content and
// settings until the window asks for it to be mapped, and makes its editor then, so that the
// window reaches the screen first; anything that needs the editor before that makes it at once.
class PLATFORM_EXPORT TextBox : public ControlWithLook {
    Q_OBJECT
public:
    TextBox(ControlContainer& container, const ControlDesign& design);
    ~TextBox() override;

    QWidget* widget() const override;
    QWidget* madeWidget() const override { return edit_; }
    QPlainTextEdit* editor() const;
    // Makes the editor, if it is not made yet.
    void makeEditor();

    QString text() const;
    // Replaces the whole content (a change, so onChange runs, unless the text is the same).
    void setText(const QString& text);
    bool locked() const { return locked_; }
    void setLocked(bool locked);
    ScrollBars scrollBars() const { return scrollBars_; }
    void setScrollBars(ScrollBars bars);
    MousePointer mousePointer() const { return pointer_; }
    // Throws platform::Error (BadDesign) when a custom pointer's picture cannot be read.
    void setMousePointer(MousePointer pointer, const QString& icon = {});

    // Every change of the content: typed, pasted, cut, or set by code. Runs once per change,
    // with the new content in place.
    std::function<void()> onChange;

    ControlDesign snapshot() const override;
    void copyHandlersTo(FormControl& other) const override;
    void clearHandlers() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildEditor();
    void applyLook(LookPart changed) override;
    void applyColors();
    void applyPointer();

    QPointer<QPlainTextEdit> edit_;
    QPointer<QWidget> viewport_;
    // Until the editor is made: its content, the design's place and state, and a hidden widget
    // that holds its place in the stacking order.
    QString pendingText_;
    ControlDesign pendingDesign_;
    QPointer<QWidget> placeholder_;
    bool locked_ = false;
    ScrollBars scrollBars_ = ScrollBars::None;
    MousePointer pointer_ = MousePointer::Default;
    QString mouseIcon_;
    QCursor customPointer_;
    bool settingText_ = false;
    int inEditorSignal_ = 0; // the editor's change signal is being answered
};

// A caption.
class PLATFORM_EXPORT Label : public ControlWithLook {
    Q_OBJECT
public:
    Label(ControlContainer& container, const ControlDesign& design);
    ~Label() override;

    QWidget* widget() const override;

    QString text() const;
    void setText(const QString& text);
    bool autoSize() const { return autoSize_; }
    bool transparent() const { return transparent_; }

    ControlDesign snapshot() const override;

private:
    void applyLook(LookPart changed) override;
    void fit();

    QPointer<QLabel> label_;
    bool autoSize_ = false;
    bool transparent_ = false;
};

// A check box with a caption.
class PLATFORM_EXPORT CheckBox : public ControlWithLook {
    Q_OBJECT
public:
    CheckBox(ControlContainer& container, const ControlDesign& design);
    ~CheckBox() override;

    QWidget* widget() const override;

    // 0 unchecked, 1 checked, 2 greyed.
    int value() const;
    // A change of the value runs onClick, as a click by the user does.
    void setValue(int value);
    QString text() const;
    void setText(const QString& text);

    ControlDesign snapshot() const override;

private:
    void applyLook(LookPart changed) override;

    QPointer<QCheckBox> box_;
};

// A picture, drawn at its own size or stretched to the control.
class PLATFORM_EXPORT Picture : public FormControl {
    Q_OBJECT
public:
    Picture(ControlContainer& container, const ControlDesign& design);
    ~Picture() override;

    QWidget* widget() const override;

    QString picturePath() const { return path_; }
    void setPicture(const QString& path);
    // A picture drawn by code.
    void setPixmap(const QPixmap& pixmap);
    bool stretch() const { return stretch_; }
    void setStretch(bool on);
    bool border() const { return border_; }
    void setBorder(bool on);

    ControlDesign snapshot() const override;

private:
    QPointer<QLabel> label_;
    QString path_;
    bool stretch_ = false;
    bool border_ = false;
};

// A straight line. It takes no mouse input: a press on it lands on what lies beneath.
class PLATFORM_EXPORT Line : public FormControl {
    Q_OBJECT
public:
    Line(ControlContainer& container, const ControlDesign& design);
    ~Line() override;

    QWidget* widget() const override;

    double x1() const { return x1_; }
    double y1() const { return y1_; }
    double x2() const { return x2_; }
    double y2() const { return y2_; }
    Color color() const { return color_; }
    void setColor(Color color);
    int lineWidth() const { return width_; } // pixels
    void setLineWidth(int pixels);

    ControlDesign snapshot() const override;

private:
    void place();

    QPointer<QWidget> canvas_;
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    Color color_ = syscolors::WindowText;
    int width_ = 1;
};

} // namespace platform
