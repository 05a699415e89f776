#pragma once

/// \file
/// The pattern that every control of the library follows: a surface of its own colour with
/// fixed elements on it (SurfaceControl), and what every control's class table holds besides
/// its members.

#include "figure.h"
#include "model.h"
#include "sevlit/export.h"

#include "platform/component/control.h"
#include "platform/component/members.h"
#include "platform/component/typeinfo.h"

#include <QAccessible>
#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QPainter;

namespace sevlit {

/// A colour value as the controls keep it and as hosts, property bags and property pages pass
/// it: 0x00BBGGRR, or 0x80000000 + index for a system colour (0x8000000F is the button face).
/// The Qt face of a control gives it as a QColor (system colours through the application's
/// palette); its setters take either.
using platform::Color;

/// A colour as a control's colour setter takes it (setNumColor(), setBackColor(), ...): a QColor
/// (its alpha is not kept; an invalid one is no colour, and the setter ignores it), a Qt colour
/// name (Qt::green), or a colour value (0x00BBGGRR, a system colour 0x8000000F), as hosts, older
/// .ui files compiled by uic and the saved settings give it. One type for all three, so that
/// each setter has one signature, which the new connect syntax takes as it is
/// (connect(dialog, &QColorDialog::currentColorChanged, num, &sevlit::Num::setNumColor)). To
/// Qt's meta-object system (Designer's signal and slot editor, string connections,
/// QMetaObject::invokeMethod()) the setter is a slot of a QColor.
class AnyColor {
public:
    /// From a QColor, a Qt colour name, a colour value.
    ///@{
    AnyColor(const QColor& color) // NOLINT(google-explicit-constructor): a conversion
        : value_(color.isValid() ? platform::fromQColor(color) : 0), valid_(color.isValid()) {}
    AnyColor(Qt::GlobalColor color) : AnyColor(QColor(color)) {} // NOLINT: a conversion
    AnyColor(Color value) : value_(value), valid_(true) {}       // NOLINT: a conversion
    ///@}
    /// Whether it is a colour (an invalid QColor is none), and its colour value.
    ///@{
    bool isValid() const { return valid_; }
    Color value() const { return value_; }
    ///@}
    /// As a write by member id takes it: the colour value, or no value for no colour.
    platform::Variant variant() const {
        return valid_ ? platform::Variant::color(value_) : platform::Variant();
    }

private:
    Color value_;
    bool valid_;
};

/// The member table and the accesses by member id of control C on its model M (a friend of C).
template <class C, class M> struct FaceMembers;

/// A colour as the controls save it: a whole number with the colour's 32 bits.
inline platform::Variant savedColor(Color c) {
    return platform::Variant(static_cast<std::int32_t>(c));
}

/// The row of a colour member in control C's table, in one place for every control: read with
/// value, written with write (the setter, which draws and notifies as a write of the property
/// does), the Qt face told with changed (with the colour as a QColor), saved as savedColor()
/// with byDefault, and loaded with store (which keeps the colour in the control's model, to be
/// drawn at Show).
template <class C, Color (C::*value)() const, void (C::*write)(AnyColor),
          void (C::*changed)(const QColor&), auto store>
platform::Member<C> colorMember(const char16_t* name, std::int32_t id, const char* help,
                                Color byDefault) {
    return {.name = name,
            .id = id,
            .type = platform::VarType::Color,
            .help = help,
            .get = [](const C& c) { return platform::Variant::color((c.*value)()); },
            .set = [](C& c, const platform::Variant& v) { (c.*write)(v.toColor()); },
            .notify = [](C& c) { emit(c.*changed)(platform::toQColor((c.*value)())); },
            .byDefault = savedColor(byDefault),
            .load = [](C& c, const platform::Variant& v) { store(c, v.toColor()); }};
}

/// The five events of every control: Click and DblClick without arguments, MouseDown,
/// MouseMove and MouseUp with Button, Shift, X, Y by reference. mouseHelp: the usual help
/// strings of the three mouse events, or none.
SEVLIT_WIDGETS_EXPORT std::vector<platform::EventInfo>
controlEvents(const QString& clickHelp, const QString& dblClickHelp, bool mouseHelp);
/// The events with the usual help strings of all five, as Num and Sec declare them.
SEVLIT_WIDGETS_EXPORT std::vector<platform::EventInfo> standardControlEvents();

/// The About method (member id -552) that ends every control's member list.
SEVLIT_WIDGETS_EXPORT platform::MemberInfo aboutMember();

/// What every control's class table holds besides its members and events: its names ("Num"
/// gives Sevlit.Num, _Num and __Num), the identifiers of the class, its interface and its event
/// interface, its pages (its own, then StandardColor), its toolbox picture and status flags.
SEVLIT_WIDGETS_EXPORT platform::ClassInfo
controlClass(const QString& name, const char16_t* classId, const char16_t* interfaceId,
             const char16_t* eventsId, const char16_t* pageClassId, int toolboxResource);

/// One live object of the library (serverModule()) while it lives, for the library's unloading:
/// a member of each control, of no bytes of its own ([[no_unique_address]]).
struct SEVLIT_WIDGETS_EXPORT CountedObject {
    CountedObject();
    ~CountedObject();
    CountedObject(const CountedObject&) = delete;
    CountedObject& operator=(const CountedObject&) = delete;
};

class SurfaceControlPrivate;

/// A control of the library: a control surface of its own colour with fixed elements on it,
/// rectangles in twips painted by one routine, and, for the controls made of digits (Num, Sec),
/// digit cells (figures::Digit records, not widgets) on top, drawn and hit-tested by the same
/// routine.
///
/// What it does for every control:
/// - paints the surface in surfaceColor() and every visible element in its colour (system
///   colours through the application palette, so they follow it);
/// - forwards click, double click, mouse down, move and up from the surface and from each
///   element and digit cell as the control's events, X and Y in twips from the top-left corner
///   of what the mouse is over (a segment, a mark, a digit's cell, the surface; of the one that
///   took the press, while a button is held); a hidden element takes no mouse input, the
///   surface beneath it does; an element made without events swallows the input; Click and DblClick
///   come as the signals clicked() and doubleClicked() as well;
/// - keeps its size pinned to its figure on every path: onResize, and a fixed size (minimum
///   and maximum) that no host can stretch;
/// - answers About;
/// - answers assistive technology (QAccessible): each control as a label named by what it is
///   ("Число", unless the host names it) whose text is what it shows as a person reads it; a
///   change of what it shows is announced as a text change while announcesChanges() is on (the
///   digits of Num and Sec are records of their figure, no objects).
///
/// A control used as a plain Qt widget (made by a form that uic compiled, or by code of one's
/// own, with no host's site) is its own host: whenever Qt shows it, it runs its Show, at the
/// next turn of the event loop, as a host would; its properties have their defaults from the
/// start. A host's site (platform::ControlSite) calls Show itself.
class SEVLIT_WIDGETS_EXPORT SurfaceControl : public QWidget, public platform::Control {
    Q_OBJECT
    Q_PROPERTY(bool refusalsInCode READ refusalsInCode WRITE setRefusalsInCode)
    /// Whether each change of what the control shows is announced to assistive technology, as
    /// a live region is: off, a screen reader reads the control when the user asks for it and
    /// hears nothing at each change (a Sec, or a countdown, would speak every second); on, every
    /// change goes out as a text change. Off by default.
    Q_PROPERTY(bool announcesChanges READ announcesChanges WRITE setAnnouncesChanges)
public:
    ~SurfaceControl() override;

    /// What the control shows, as a person reads it: "7" for a digit, "20" for a Num that
    /// shows 20 (and "7" for 007), "12:34:56" for a Sec, "двоеточие" for a Punct. Read from the
    /// figure itself, so that it is what is on the screen.
    virtual QString shownText() const = 0;

    /// What the control is to assistive technology, which every control says of itself: its
    /// role, and its name unless the host gives it one: what it is ("Число"), as a person would
    /// call it. What it shows is its text, shownText().
    struct AccessibleFace {
        QAccessible::Role role = QAccessible::StaticText; ///< what it is
        QString name;                                     ///< its name, unless the host's
    };
    /// What the control is to assistive technology: each control says it of itself.
    virtual AccessibleFace accessibleFace() const = 0;

    /// What Qt asks the control for, for assistive technology: an object of accessibleFace()'s
    /// role whose text is shownText().
    QAccessibleInterface* makeAccessible() override;

    /// Whether a change of what the control shows is announced (the property announcesChanges).
    ///@{
    bool announcesChanges() const;
    Q_SLOT void setAnnouncesChanges(bool on);
    ///@}

    /// The control is its own widget.
    SEVLIT_WIDGETS_EXPORT QWidget* widget() override { return this; }
    /// The host's resize: the control keeps the size of its figure.
    SEVLIT_WIDGETS_EXPORT void onResize() override { pinSize(); }

    /// The colour of the control surface, a colour value; set without a notification.
    ///@{
    Color surfaceColor() const;
    void setSurfaceColor(Color color);
    ///@}

    /// Whether a write of a colour changed what the Qt face gives (a QColor, a system colour as
    /// the palette gives it): a system colour replaced by the same colour as a fixed one is no
    /// change there, so its change signal stays away.
    static bool colorChanged(Color before, Color after);

    /// The size that the control keeps, in twips.
    QSize figureSize() const;
    /// The figure as it stands, as every face of the controls draws it.
    const Figure& figure() const;

    /// A rectangle that the control draws (a segment, a mark, a colon dot).
    struct Element {
        QLatin1String name;       ///< two capital letters ("CT")
        Place place;              ///< in twips
        Color color = 0;          ///< its fill
        bool visible = true;      ///< drawn, and taking mouse input
        bool raisesEvents = true; ///< its mouse input raises the control's events
    };
    /// The elements, in the order of the control's figure table (which every instance of the
    /// class shares: only their colour and which of them are shown are the instance's).
    ///@{
    int elementCount() const;
    Element element(int index) const;
    ///@}
    /// The element index that takes mouse input at a point in pixels, or NoElement for the
    /// surface, or Swallowed when a visible element without events is there.
    ///@{
    enum : int { NoElement = -1, Swallowed = -2 };
    int elementAt(QPointF pixel) const;
    ///@}
    /// An element's rectangle in pixels, at the screen's dpi: the same for every control.
    static QRect pixelRect(const Place& place);

    /// \name Digit cells
    /// Num's and Sec's digits: records drawn on top of the elements, each its cell in its back
    /// colour and its lit segments in their colour. The mouse over a lit segment is measured from
    /// the segment's corner, over the rest of the cell from the cell's; a release clicks only over
    /// the cell that took the press.
    ///@{
    using Digit = figures::Digit;
    int digitCellCount() const;
    const Digit& digitCell(int index) const;
    /// A digit's cell in twips, and in pixels, where it is drawn and takes the mouse.
    ///@{
    Place digitCellPlace(int index) const;
    QRect digitCellRect(int index) const;
    ///@}
    ///@}

    /// The figure's size in pixels, which the control keeps.
    ///@{
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    ///@}

    /// \name Refusals
    ///@{

    /// A write that the control refuses (a Num value out of bounds, an Entries that is no mark, a
    /// StartTime that is no time, an Ind number beyond 16 bits) is answered with the control's
    /// message box, modal, as every host and design tool expects; the value falls back as its
    /// property says (Num keeps its value, Punct takes "-", Sec "00:00:00"). Then, once the
    /// write is done and its fallback in place, refused() carries the box's text.
    /// With refusalsInCode() (off at first) a program takes the refusals itself: no box comes,
    /// the value falls back just the same, and refused() is all there is of it; a host's site
    /// is told of the write as with the box. The Qt Quick types have no box: their refused()
    /// comes in the same way.
    bool refusalsInCode() const;
    Q_SLOT void setRefusalsInCode(bool inCode);
    ///@}

    /// True while the control is raising an event to its site (a composite may not delete it
    /// then).
    bool isRaisingEvent() const;

    /// Whether anything has ever been connected to one of the control's signals: until then
    /// its change signals are not emitted at all, since nothing could receive them (a Num's
    /// write sets each digit, whose signals nobody hears).
    // Inline, and the control's own flag asked only once some control has had a connection:
    // every write asks it.
    bool qtSignalsConnected() const {
        return someConnected_.load(std::memory_order_relaxed) && ownSignalsConnected();
    }

    /// The About method: the library's about box, modal, returning when it is closed.
    Q_INVOKABLE void about();

    /// \name Typed text
    /// An editor that writes a text property at every keystroke of its user (Qt Designer's
    /// property editor does) would have each keystroke checked. Its host holds the check of such
    /// a text until the user is done, as with any Qt widget's text: the hold that the host sets
    /// (setTypedTextHold()) is asked at every write of a text that the control checks (Punct's
    /// Entries, Sec's StartTime), with the Qt property's name and the text. When it answers true,
    /// the control keeps the text as written, unchecked, as a loaded setting is kept until Show: it
    /// reads back as written, and nothing is drawn or notified. commitTypedText() then writes that
    /// text through the property's own write, once: the check, its message and the notification
    /// come then. At run time nobody sets a hold, and every write is checked at once
    /// (nor does the control keep anything for it then).
    ///@{
    using TypedTextHold = std::function<bool(const char* property, const QString& text)>;
    void setTypedTextHold(TypedTextHold hold);
    /// The Qt property whose text is held, or nullptr.
    const char* heldTextProperty() const;
    void commitTypedText();
    ///@}

signals:
    /// A click on the control (the left or right button pressed and released over it), as the
    /// event Click goes to the host; after it.
    void clicked();
    /// A double click on the control, as the event DblClick goes to the host; after it.
    void doubleClicked();
    /// A write that the control refused, with the text of its message box (the box's own, or
    /// the one it would have shown with refusalsInCode()); after the write, with its fallback
    /// in place, so that a slot reads what the control now holds.
    void refused(const QString& message);

protected:
    /// A control whose state is dd (of a private class derived from SurfaceControlPrivate,
    /// with its figure: a layout of the library's, at most 32 elements, its elements all in one
    /// colour and shown at first, no digit cells yet). The control owns dd and destroys it
    /// with itself; SurfaceControl keeps a pointer to it (d).
    SurfaceControl(SurfaceControlPrivate& dd, QWidget* parent);

    /// \name Digit cells
    ///@{
    /// Adds a digit cell on top of the others; makes room for count of them.
    ///@{
    void addDigitCell(const Digit& digit);
    void reserveDigitCells(int count);
    ///@}
    /// Keeps the first count digit cells and drops the rest: the rest of a press that one of
    /// them took goes nowhere, and a release that one of them is answering makes no Click (a
    /// handler rebuilt the row under the mouse).
    void keepDigitCells(int count);
    /// Writes a digit's Number (Digit::write()); a changed figure is drawn at the next paint.
    void writeDigitCell(int index, std::int16_t number);
    /// Colours a digit's segments and cell.
    void setDigitCellColors(int index, Color segments, Color back);
    ///@}

    /// Around a write that may change what the control shows: at its end, assistive technology
    /// hears of the change, if there is one, one listens and the control announces its changes.
    class ShownChange {
    public:
        /// Takes what the control shows now.
        // Inline, and nothing made while nobody listens: every digit's write goes through it.
        // The control's own flag is asked only once some control has been set to announce.
        explicit ShownChange(SurfaceControl& control) {
            if (someAnnounce_.load(std::memory_order_relaxed) && control.announcesChanges() &&
                QAccessible::isActive())
                begin(control);
        }
        /// Announces what it shows then, if that is another.
        ~ShownChange() {
            if (watch_)
                end();
        }
        ShownChange(const ShownChange&) = delete;
        ShownChange& operator=(const ShownChange&) = delete;

    private:
        void begin(SurfaceControl& control);
        void end();

        struct Watch {
            QPointer<SurfaceControl> control; // gone with the control
            QString before;
        };
        std::optional<Watch> watch_;
    };

    /// The digit cells from this one on were made anew (a model rebuilt them): the rest of a
    /// press that one of them took goes nowhere, and a release that one of them is answering
    /// makes no Click.
    void forgetDigitSources(int from);
    /// Shows or hides an element, and colours all of them; drawn at the next paint.
    ///@{
    void setElementVisible(int index, bool visible);
    void setElementsColor(Color color);
    ///@}

    /// A write's refusal: the message box (modal), or with refusalsInCode() none; either way the
    /// message goes to refused() at the end of the write that the innermost WriteRefusals of
    /// this control stands around (at once, with none). False when a handler destroyed the
    /// control while the box was up: the write touches nothing more.
    bool refuse(const Refusal& refusal);

    /// Around a write that may be refused: its refusals come as refused() at the end, once the
    /// fallback is in place and the write notified. Nothing is made unless there is a refusal.
    class WriteRefusals {
    public:
        /// Begins the write of a control.
        explicit WriteRefusals(SurfaceControl& control);
        /// Ends it: refused() with each refusal of the write, unless the control has gone.
        ~WriteRefusals();
        WriteRefusals(const WriteRefusals&) = delete;
        WriteRefusals& operator=(const WriteRefusals&) = delete;

    private:
        friend class SurfaceControl;
        SurfaceControl& control_;
        WriteRefusals* outer_;
        std::optional<Watch> watch_; // from the first refusal on
        QStringList messages_;
    };

    /// The figure, for the control's model to write what it shows (drawn after update()).
    Figure& figureToWrite();

    /// Changes the figure's size and pins the control to it; pins it to the size it has.
    ///@{
    void setFigureSize(QSize twips);
    void pinSize();
    ///@}

    /// For the write of a checked text (member id, Qt property): true when the host holds it
    /// (setTypedTextHold()); the setter then stores the text as written and returns.
    /// current is what the property holds before the write.
    bool holdsTypedText(std::int32_t id, const char* property, const QString& text,
                        const QString& current);
    /// What a checked text held before the write now on its way: while a held text is
    /// committed, the text from before the user began to type it, else current. A change
    /// signal then compares the committed text with that.
    QString textBefore(const QString& current) const;

    /// The method About (-552), which takes no arguments.
    platform::Variant invokeMethod(std::int32_t id, std::span<platform::Variant> args) override;

    /// Drawing, the control's own Show when Qt shows it with no host, and the mouse input that
    /// becomes the control's events.
    ///@{
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void connectNotify(const QMetaMethod& signal) override;
    ///@}

private:
    // What takes the mouse at a point: key, an element's index (NoElement for the surface,
    // Swallowed), or a digit cell's (keys from elementCount() up: the cell, then its seven
    // segments); origin, the pixel that X and Y are measured from; frame, where a release
    // clicks: a digit's cell, or none for the control's whole rectangle at the release.
    struct MouseSource {
        int key = NoElement;
        QPoint origin;
        QRect frame;
    };
    MouseSource mouseSourceAt(QPointF pixel) const;
    // The source of a key, where it stands now.
    MouseSource sourceOf(int key) const;

    // Counts the control as raising an event while it lives, and watches it: a handler may
    // destroy the control.
    class Raising;

    // False when the handler destroyed the control.
    bool raiseMouse(std::int32_t id, const QMouseEvent* event, const MouseSource& source);
    // Raises an event to the site; Click and DblClick come as the Qt signals too (unless the
    // site's handler destroyed the control).
    void raise(std::int32_t id, std::span<platform::Variant> args = {});
    void raiseSimple(std::int32_t id);
    // Shown by Qt with no host: its own Show.
    void runOwnShow();
    // The elements' rectangles in pixels at the screen's dpi, shared by every control of the
    // same table.
    const std::vector<QRect>& elementPixels() const;

    // The writes under way on this thread, innermost first: a refusal goes to its control's.
    static thread_local WriteRefusals* writesUnderWay_;
    // Whether any control of the process has ever been set to announce its changes, or has had
    // a signal connected (never taken back, as each control's own flag is not).
    static std::atomic<bool> someAnnounce_;
    static std::atomic<bool> someConnected_;
    bool ownSignalsConnected() const;

protected:
    /// The control's state (surface_p.h, not installed): the control's private, of a class
    /// derived from SurfaceControlPrivate, which the control holds as its own d and destroys.
    SurfaceControlPrivate* const d;
};

} // namespace sevlit
