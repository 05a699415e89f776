/*
 * Paints controls built from rectangles and digit cells, and turns Qt mouse input into the
 * controls' own events. Painting and hit-testing read the same figure and the same cached pixel
 * rectangles, one from the bottom up and the other from the top down, so the mouse meets what is
 * drawn. A press stores a numeric key for the part it hit, and later moves and releases look that
 * part up again by its key. Handlers, slots and message boxes may destroy the control, so code
 * that runs after them checks a watch or a guarded pointer before it touches the private state.
 */
#include "surface_p.h"

#include "about.h"
#include "accessible.h"
#include "kit.h"
#include "model.h"
#include "pictures.h"

#include "platform/component/error.h"
#include "platform/forms/accessible.h"
#include "platform/forms/color.h"
#include "platform/forms/handlers.h"
#include "platform/forms/messagebox.h"
#include "platform/forms/mouse.h"
#include "platform/forms/twips.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

namespace sevlit {

using platform::Variant;
using HeldText = SurfaceControlPrivate::HeldText;
using TypedText = SurfaceControlPrivate::TypedText;

// ---- Events

std::vector<platform::EventInfo> standardControlEvents() {
    return controlEvents(
        QStringLiteral(
            "Occurs when the user presses and then releases a mouse button over an object."),
        QStringLiteral("Occurs when the user presses and releases a mouse button and then presses "
                       "and releases it again over an object."),
        true);
}

platform::MemberInfo aboutMember() {
    return {QStringLiteral("About"),
            platform::MemberKind::Method,
            platform::VarType::Empty,
            platform::DispIdAboutBox,
            {},
            {}};
}

platform::ClassInfo controlClass(const QString& name, const char16_t* classId,
                                 const char16_t* interfaceId, const char16_t* eventsId,
                                 const char16_t* pageClassId, int toolboxResource) {
    platform::ClassInfo i;
    i.name = name;
    i.progId = QStringLiteral("Sevlit.") + name;
    i.kind = platform::ClassKind::Control;
    i.clsid = platform::Guid::fromString(classId);
    i.interfaceName = u'_' + name;
    i.iid = platform::Guid::fromString(interfaceId);
    i.eventInterfaceName = QStringLiteral("__") + name;
    i.eventIid = platform::Guid::fromString(eventsId);
    i.propertyPages = controlPages(pageClassId);
    i.toolboxResource = toolboxResource;
    i.toolboxResourcePath = toolboxPicturePath(toolboxResource);
    i.miscStatus = ControlMiscStatus;
    return i;
}

std::vector<platform::EventInfo> controlEvents(const QString& clickHelp,
                                               const QString& dblClickHelp, bool mouseHelp) {
    using platform::EventArgInfo;
    using platform::VarType;
    const std::vector<EventArgInfo> mouse = {{QStringLiteral("Button"), VarType::Int16, true},
                                             {QStringLiteral("Shift"), VarType::Int16, true},
                                             {QStringLiteral("X"), VarType::Single, true},
                                             {QStringLiteral("Y"), VarType::Single, true}};
    // Click and DblClick take their help from the caller in any case; mouseHelp governs the three
    // mouse events, which otherwise get an empty string.
    auto help = [mouseHelp](const char* text) {
        return mouseHelp ? QString::fromUtf8(text) : QString();
    };
    return {
        {QStringLiteral("Click"), platform::EventClick, {}, clickHelp},
        {QStringLiteral("DblClick"), platform::EventDblClick, {}, dblClickHelp},
        {QStringLiteral("MouseDown"), platform::EventMouseDown, mouse,
         help("Occurs when the user presses the mouse button while an object has the focus.")},
        {QStringLiteral("MouseMove"), platform::EventMouseMove, mouse,
         help("Occurs when the user moves the mouse.")},
        {QStringLiteral("MouseUp"), platform::EventMouseUp, mouse,
         help("Occurs when the user releases the mouse button while an object has the focus.")},
    };
}

// ---- SurfaceControl

class SurfaceControl::Raising {
public:
    // Raisings nest when a handler causes a further event, so this is a count and not a flag: the
    // control stays marked as raising until the outermost one ends.
    explicit Raising(SurfaceControl& control) : control_(control), watch_(control) {
        ++control.d->raising;
    }
    ~Raising() {
        // The counter lives in the control's private state, which goes with the control, so it is
        // touched only while the control still exists.
        if (watch_.alive())
            --control_.d->raising;
    }
    Raising(const Raising&) = delete;
    Raising& operator=(const Raising&) = delete;
    bool alive() const { return watch_.alive(); }

private:
    SurfaceControl& control_;
    Watch watch_;
};

SurfaceControl::SurfaceControl(SurfaceControlPrivate& dd, QWidget* parent)
    : QWidget(parent), d(&dd) {
    Q_ASSERT(d->shape.layout().elements.size() <= 32);
    // A .ui file of an older release holds the colours as whole numbers.
    platform::registerColorValueConversion();
    platform::installAccessibleFactory();
    // Qt does not erase the background of an opaque widget, so paintEvent() must cover the whole
    // rectangle itself; its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends moves only while a button is down, and the control would raise no
    // MouseMove for a mouse that merely passes over it.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    pinSize();
}

// The control's own destructor has destroyed d by now.
SurfaceControl::~SurfaceControl() = default;

bool SurfaceControl::announcesChanges() const {
    return d->announcesChanges;
}

void SurfaceControl::setAnnouncesChanges(bool on) {
    d->announcesChanges = on;
    if (on)
        someAnnounce_.store(true, std::memory_order_relaxed);
}

Color SurfaceControl::surfaceColor() const {
    return d->shape.surfaceColor();
}

QSize SurfaceControl::figureSize() const {
    return d->shape.size();
}

const Figure& SurfaceControl::figure() const {
    return d->shape;
}

Figure& SurfaceControl::figureToWrite() {
    return d->shape;
}

int SurfaceControl::elementCount() const {
    return d->shape.elementCount();
}

// The index is not checked: it must be from 0 to elementCount() - 1. Name and place come from the
// shared layout, colour and visibility from this control's figure.
SurfaceControl::Element SurfaceControl::element(int index) const {
    const figures::Element& e = d->shape.layout().elements[static_cast<std::size_t>(index)];
    return {QLatin1String(e.name), e.place, d->shape.elementColor(), d->shape.elementVisible(index),
            d->shape.layout().elementsRaiseEvents};
}

void SurfaceControl::setElementVisible(int index, bool visible) {
    if (d->shape.setElementVisible(index, visible))
        update();
}

int SurfaceControl::digitCellCount() const {
    return d->shape.digitCount();
}

const SurfaceControl::Digit& SurfaceControl::digitCell(int index) const {
    return d->shape.digit(index);
}

Place SurfaceControl::digitCellPlace(int index) const {
    return d->shape.digitPlace(index);
}

void SurfaceControl::addDigitCell(const Digit& digit) {
    d->shape.addDigit(digit);
}

void SurfaceControl::reserveDigitCells(int count) {
    d->shape.reserveDigits(count);
}

// Only the cell of this digit is repainted, and only when the figure reports a change; a write
// that leaves the figure alone costs no paint.
void SurfaceControl::writeDigitCell(int index, std::int16_t number) {
    if (d->shape.writeDigit(index, number))
        update(digitCellRect(index));
}

bool SurfaceControl::refusalsInCode() const {
    return d->refusalsInCode;
}

void SurfaceControl::setRefusalsInCode(bool inCode) {
    d->refusalsInCode = inCode;
}

bool SurfaceControl::isRaisingEvent() const {
    return d->raising > 0;
}

std::atomic<bool> SurfaceControl::someAnnounce_{false};
std::atomic<bool> SurfaceControl::someConnected_{false};

bool SurfaceControl::ownSignalsConnected() const {
    return d->signalsConnected;
}

const char* SurfaceControl::heldTextProperty() const {
    return d->typed && d->typed->held ? d->typed->held->property : nullptr;
}

// committedBefore is set only while commitTypedText() runs its write, so an ordinary write gets
// current back.
QString SurfaceControl::textBefore(const QString& current) const {
    return d->typed && d->typed->committedBefore ? *d->typed->committedBefore : current;
}

QAccessibleInterface* SurfaceControl::makeAccessible() {
    return makeControlAccessible(this);
}

void SurfaceControl::ShownChange::begin(SurfaceControl& control) {
    watch_.emplace(Watch{&control, control.shownText()});
}

// The guarded pointer is null if the write destroyed the control; there is then nothing left to
// read or announce.
void SurfaceControl::ShownChange::end() {
    if (watch_->control)
        announceShown(watch_->control, watch_->before, watch_->control->shownText());
}

void SurfaceControl::setSurfaceColor(Color color) {
    d->shape.setSurfaceColor(color);
    update();
}

thread_local SurfaceControl::WriteRefusals* SurfaceControl::writesUnderWay_ = nullptr;

// The guards of a thread form a linked stack through outer_, each new one on top. They must end in
// the reverse order of their making, as local variables do.
SurfaceControl::WriteRefusals::WriteRefusals(SurfaceControl& control)
    : control_(control), outer_(writesUnderWay_) {
    writesUnderWay_ = this;
}

SurfaceControl::WriteRefusals::~WriteRefusals() {
    // The guard leaves the stack before it emits, so a write made by a slot of refused() cannot
    // add to the list being walked here.
    writesUnderWay_ = outer_;
    // The watch exists only from the first refusal on; without one there is no message to send.
    if (!watch_ || !watch_->alive())
        return;
    for (const QString& message : std::as_const(messages_)) {
        emit control_.refused(message);
        if (!watch_->alive())
            return; // a slot destroyed the control
    }
}

// Finds the innermost guard of this control and passes over those of other controls. If a write of
// A sets off a write of B, which writes A again, the stack is A, B, A, and a refusal by A goes to
// the top guard, one by B to the middle one.
bool SurfaceControl::refuse(const Refusal& refusal) {
    WriteRefusals* write = writesUnderWay_;
    while (write && &write->control_ != this)
        write = write->outer_;
    // The watch starts before the box comes up, so that the guard's destructor also learns of a
    // control destroyed during the box and then emits nothing.
    if (write && !write->watch_)
        write->watch_.emplace(*this);
    if (!d->refusalsInCode) {
        // While the box is up, a timer of the host's may destroy the control or its window.
        const Watch watch(*this);
        platform::messageBox(
            {refusal.prompt,
             refusal.warning ? platform::MessageIcon::Warning : platform::MessageIcon::None,
             refusal.title, appTitle()});
        if (!watch.alive())
            return false;
    }
    if (write)
        write->messages_ << refusal.prompt;
    else
        emit refused(refusal.prompt);
    return true;
}

bool SurfaceControl::colorChanged(Color before, Color after) {
    return sevlit::colorChanged(before, after);
}

void SurfaceControl::setElementsColor(Color color) {
    d->shape.setElementColor(color);
    update();
}

// The edges are converted and the width is their difference, so two places that share an edge in
// twips share it in pixels, with no gap or overlap. At 96 dpi a place from 100 to 200 twips runs
// from 6.67 to 13.33, rounded to 7 and 13: 6 pixels wide. Rounding its width by itself would give
// 7 and reach into the neighbour.
QRect SurfaceControl::pixelRect(const Place& place) {
    const int x0 = platform::twipsToPixelsX(place.left);
    const int y0 = platform::twipsToPixelsY(place.top);
    const int x1 = platform::twipsToPixelsX(place.right());
    const int y1 = platform::twipsToPixelsY(place.bottom());
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

// The rectangles are computed once per layout and dpi and then shared. Use the returned reference
// at once: the first call for another layout inserts an entry, which may move the others. The
// cache has no lock, so the calls belong on one thread, as widget code does.
const std::vector<QRect>& SurfaceControl::elementPixels() const {
    // One entry per figure table (Ind's segments, Punct's marks, Sec's dots).
    struct Entry {
        const figures::Layout* figure = nullptr;
        double dpiX = 0;
        double dpiY = 0;
        std::vector<QRect> rects;
    };
    static std::vector<Entry> entries;
    static const std::vector<QRect> none;
    const figures::Layout* layout = &d->shape.layout();
    const std::span<const figures::Element> table = layout->elements;
    if (table.empty())
        return none;
    const double dpiX = platform::logicalDpiX();
    const double dpiY = platform::logicalDpiY();
    auto found = std::find_if(entries.begin(), entries.end(),
                              [layout](const Entry& e) { return e.figure == layout; });
    if (found == entries.end())
        found = entries.insert(entries.end(), Entry{layout, 0, 0, {}});
    // A new entry starts with a dpi of 0, which no screen has, so it is filled here on first use;
    // a later change of the screen's dpi refills it in place.
    if (found->dpiX != dpiX || found->dpiY != dpiY || found->rects.size() != table.size()) {
        found->rects.clear();
        for (const figures::Element& e : table)
            found->rects.push_back(pixelRect(e.place));
        found->dpiX = dpiX;
        found->dpiY = dpiY;
    }
    return found->rects;
}

// Hidden elements are passed over, so the point falls through to whatever lies beneath. The right
// and bottom bounds are left + width and top + height, because QRect::right() is one pixel less
// and positions may be fractional: with left 10 and width 5, x = 14.6 is inside and x = 15 is
// outside.
int SurfaceControl::elementAt(QPointF pixel) const {
    const std::vector<QRect>& pixels = elementPixels();
    // The last element of the table lies on top.
    for (int i = elementCount() - 1; i >= 0; --i) {
        const QRect& r = pixels[static_cast<std::size_t>(i)];
        if (d->shape.elementVisible(i) && pixel.x() >= r.left() &&
            pixel.x() < r.left() + r.width() && pixel.y() >= r.top() &&
            pixel.y() < r.top() + r.height())
            return d->shape.layout().elementsRaiseEvents ? i : Swallowed;
    }
    return NoElement;
}

namespace {

// The mouse keys of a digit cell: its cell, then its seven segments.
constexpr int keysPerDigit = 1 + static_cast<int>(figures::digitSegments.size());

// A digit's cell and segments in pixels at the screen's dpi, from the cell's top-left corner:
// the same for every digit of every control.
struct DigitPixels {
    double dpiX = 0;
    double dpiY = 0;
    QSize cell;
    std::array<QRect, figures::digitSegments.size()> segments;
};

// Computed again only when the dpi differs from the stored one, which starts at 0 so that the
// first call fills it. The segment rectangles are relative to the cell and must be moved to its
// corner before use.
const DigitPixels& digitPixels() {
    static DigitPixels p;
    const double dpiX = platform::logicalDpiX();
    const double dpiY = platform::logicalDpiY();
    if (dpiX != p.dpiX || dpiY != p.dpiY) {
        p.cell = QSize(platform::twipsToPixelsX(figures::digitWidth),
                       platform::twipsToPixelsY(figures::digitHeight));
        for (std::size_t s = 0; s < p.segments.size(); ++s)
            p.segments[s] = SurfaceControl::pixelRect(figures::digitSegments[s].place);
        p.dpiX = dpiX;
        p.dpiY = dpiY;
    }
    return p;
}

} // namespace

QRect SurfaceControl::digitCellRect(int index) const {
    // The digits stand on the control's top edge. Rounded as platform::twipsToPixelsX() does,
    // at the dpi that the cell's size was taken at: one look at the screen's dpi, not two (a
    // tick repaints a digit's cell).
    const DigitPixels& pixels = digitPixels();
    // A twip is 1/1440 inch: at 96 dpi a left edge of 700 twips is 46.67 pixels, rounded to 47.
    const double left = digitCellPlace(index).left * pixels.dpiX / 1440.0;
    return QRect(QPoint(static_cast<int>(std::lround(left)), 0), pixels.cell);
}

void SurfaceControl::setDigitCellColors(int index, Color segments, Color back) {
    d->shape.setDigitColors(index, segments, back);
    update(digitCellRect(index));
}

void SurfaceControl::keepDigitCells(int count) {
    if (!d->shape.keepDigits(count))
        return;
    forgetDigitSources(count);
    update();
}

// Keys run through the elements first, then eight to a digit. With no elements and from = 2 the
// first forgotten key is 16: a press on key 19, the third segment of digit 2, is swallowed, while
// key 9, in digit 1, stays. The surface's key is negative and so is never caught.
void SurfaceControl::forgetDigitSources(int from) {
    // As with a widget destroyed under the mouse: the rest of its press goes nowhere.
    const int fromKey = elementCount() + from * keysPerDigit;
    if (d->pressKey >= fromKey)
        d->pressKey = Swallowed;
    if (d->answering >= fromKey)
        d->answering = Swallowed;
}

// A point in a cell is settled there: it gives a lit segment's key or else the cell's own, and
// elements beneath are not asked. With 2 elements, digit 1 has key 2 + 1 * 8 = 10, and its segment
// 3 has key 10 + 1 + 3 = 14. Both carry the whole cell as frame, so a press on a segment released
// elsewhere in the same cell still clicks.
SurfaceControl::MouseSource SurfaceControl::mouseSourceAt(QPointF pixel) const {
    // The digit cells lie on top of the elements, the last one on top.
    const DigitPixels& pixels = digitPixels();
    for (int i = digitCellCount() - 1; i >= 0; --i) {
        const QRect cell = digitCellRect(i);
        const QPointF at = pixel - QPointF(cell.topLeft());
        if (at.x() < 0 || at.x() >= cell.width() || at.y() < 0 || at.y() >= cell.height())
            continue;
        const Digit& d = this->d->shape.digit(i);
        const int key = elementCount() + i * keysPerDigit;
        // As the elements are found: the last segment lies on top.
        for (int s = static_cast<int>(pixels.segments.size()) - 1; s >= 0; --s) {
            const QRect& r = pixels.segments[s];
            if (d.segmentVisible(s) && at.x() >= r.left() && at.x() < r.left() + r.width() &&
                at.y() >= r.top() && at.y() < r.top() + r.height())
                return {key + 1 + s, cell.topLeft() + r.topLeft(), cell};
        }
        return {key, cell.topLeft(), cell};
    }
    return sourceOf(elementAt(pixel));
}

// The inverse of the numbering in mouseSourceAt(): with 2 elements, key 14 gives 12 / 8 = digit 1
// and 12 % 8 = part 4, which is segment 3. The corner is worked out anew on each call, so it
// follows a digit that has moved since the press.
SurfaceControl::MouseSource SurfaceControl::sourceOf(int key) const {
    // The surface and a swallowed press measure from the control's own corner; the null frame
    // stands for the control's whole rectangle.
    if (key < 0)
        return {key, {}, {}};
    if (key < elementCount())
        return {key, elementPixels()[static_cast<std::size_t>(key)].topLeft(), {}};
    const int digit = (key - elementCount()) / keysPerDigit;
    const int part = (key - elementCount()) % keysPerDigit; // 0: the cell, then the segments
    // The row may have become shorter since the key was stored, and a digit that is gone has no
    // rectangle to measure from.
    if (digit >= digitCellCount())
        return {Swallowed, {}, {}};
    const QRect cell = digitCellRect(digit);
    const QPoint corner =
        part == 0 ? cell.topLeft() : cell.topLeft() + digitPixels().segments[part - 1].topLeft();
    return {key, corner, cell};
}

QSize SurfaceControl::sizeHint() const {
    return QSize(platform::twipsToPixelsX(d->shape.size().width()),
                 platform::twipsToPixelsY(d->shape.size().height()));
}

// The figure must take the new size first, since pinSize() reads it back through sizeHint().
void SurfaceControl::setFigureSize(QSize twips) {
    d->shape.setSize(twips);
    updateGeometry();
    pinSize();
}

void SurfaceControl::pinSize() {
    // Fixed, not merely resized: a host that knows nothing of Resize (Designer, a .ui form, a
    // layout, its own code) cannot stretch the figure either.
    const QSize size = sizeHint();
    // When limits and size are already right nothing is called, so the answer to a host's resize
    // settles at once. The second branch serves a widget whose limits are right but which has some
    // other size.
    if (minimumSize() != size || maximumSize() != size)
        setFixedSize(size);
    else if (this->size() != size)
        resize(size);
}

void SurfaceControl::raise(std::int32_t id, std::span<Variant> args) {
    const Watch watch(*this);
    raiseEvent(id, args);
    if (!watch.alive())
        return;
    if (id == platform::EventClick)
        emit clicked();
    else if (id == platform::EventDblClick)
        emit doubleClicked();
}

// The record is made at the first hold. An empty function ends the holding of further texts, but a
// text already held stays until commitTypedText().
void SurfaceControl::setTypedTextHold(TypedTextHold hold) {
    if (!d->typed)
        d->typed = std::make_unique<TypedText>();
    d->typed->hold = std::move(hold);
}

bool SurfaceControl::holdsTypedText(std::int32_t id, const char* property, const QString& text,
                                    const QString& current) {
    // While a commit is under way nothing is held; otherwise the commit's own write would be put
    // back on hold and its check would never come.
    if (!d->typed || d->typed->committing || !d->typed->hold || !d->typed->hold(property, text))
        return false;
    // Only the first write of a run records the text from before it. If StartTime is "12:00:00"
    // and the user types "1" and then "13", before stays "12:00:00". A held text of another member
    // is replaced.
    if (!d->typed->held || d->typed->held->id != id)
        d->typed->held = HeldText{id, property, current};
    return true;
}

void SurfaceControl::commitTypedText() {
    if (!d->typed || !d->typed->held)
        return;
    // The held record is taken out before the write, so a handler that calls commitTypedText()
    // again finds nothing to do.
    HeldText held = *std::exchange(d->typed->held, std::nullopt);
    // The write may destroy the control (a host's handler of its notification).
    const QPointer<SurfaceControl> self(this);
    d->typed->committing = true;
    d->typed->committedBefore = std::move(held.before);
    // The property reads back the text as typed, so writing it to itself sends it through the
    // setter's check. Both ways out must clear committing, or no later text would be held, and
    // both must first see that the control, and d with it, still exists.
    try {
        set(held.id, get(held.id));
    } catch (...) {
        if (self) {
            d->typed->committing = false;
            d->typed->committedBefore.reset();
        }
        throw;
    }
    if (self) {
        d->typed->committing = false;
        d->typed->committedBefore.reset();
    }
}

void SurfaceControl::about() {
    showAboutBox();
}

Variant SurfaceControl::invokeMethod(std::int32_t id, std::span<Variant> args) {
    if (id == platform::DispIdAboutBox) {
        if (!args.empty())
            throw platform::Error(
                platform::Error::Code::WrongArguments,
                QStringLiteral("About of %1 takes no arguments").arg(classInfo().name));
        about();
        return {};
    }
    return Control::invokeMethod(id, args);
}

// Surface, elements and digit cells are painted in that order, later ones over earlier ones;
// mouseSourceAt() searches in the reverse order. A change to one order needs the same change to
// the other.
void SurfaceControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), platform::toQColor(d->shape.surfaceColor()));
    if (d->shape.elementsShown() != 0) {
        const std::vector<QRect>& pixels = elementPixels();
        const QColor color = platform::toQColor(d->shape.elementColor());
        for (int i = 0; i < elementCount(); ++i)
            if (d->shape.elementVisible(i))
                painter.fillRect(pixels[static_cast<std::size_t>(i)], color);
    }
    const DigitPixels& digit = digitPixels();
    for (int i = 0; i < digitCellCount(); ++i) {
        const Digit& d = this->d->shape.digit(i);
        const QRect cell = digitCellRect(i);
        painter.fillRect(cell, platform::toQColor(d.backColorValue()));
        const QColor segment = platform::toQColor(d.indColorValue());
        for (std::size_t s = 0; s < digit.segments.size(); ++s)
            if (d.segmentVisible(static_cast<int>(s)))
                painter.fillRect(digit.segments[s].translated(cell.topLeft()), segment);
    }
}

// The position is made relative to the source's corner before it is converted: a mouse at pixel
// (47, 20) over a part whose corner is (40, 0) reports a distance of 7 by 20 pixels. After a false
// result the caller must not touch the control.
bool SurfaceControl::raiseMouse(std::int32_t id, const QMouseEvent* event,
                                const MouseSource& source) {
    const QPointF at = event->position() - QPointF(source.origin);
    platform::MouseArgs args = platform::mouseArgs(event, at);
    const Raising raising(*this);
    raiseMouseEvent(id, args);
    return raising.alive();
}

void SurfaceControl::raiseSimple(std::int32_t id) {
    const Raising raising(*this);
    raise(id);
}

void SurfaceControl::connectNotify(const QMetaMethod& signal) {
    // Never taken back: a disconnection is not always told, and a signal too many is harmless.
    d->signalsConnected = true;
    someConnected_.store(true, std::memory_order_relaxed);
    QWidget::connectNotify(signal);
}

// Only a first show inside Qt is answered: a spontaneous one comes from the window system, as when
// a minimised window returns, and with a site the host calls Show. The pending flag turns several
// shows before the next turn of the event loop into one.
void SurfaceControl::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // As a host's ShowWatch does: once Qt has done showing, never from inside its walk over the
    // widgets (a Show may bring up a message box).
    if (event->spontaneous() || site() || d->ownShowPending)
        return;
    d->ownShowPending = true;
    QMetaObject::invokeMethod(this, &SurfaceControl::runOwnShow, Qt::QueuedConnection);
}

void SurfaceControl::runOwnShow() {
    // The pending flag stays set during this wait, so a further show event does not queue a second
    // Show.
    if (platform::messageBoxUp()) {
        // Another handler's box is up: the Show comes after it.
        platform::afterMessageBoxes(this, [this] { runOwnShow(); });
        return;
    }
    // Cleared before Show runs, so that a control hidden and shown again by its own Show handler
    // gets another one. The control may have been hidden or given a site since the call was
    // queued, hence the new test below.
    d->ownShowPending = false;
    if (isVisible() && !site())
        platform::detail::notify(std::function<void()>([this] { onShow(); }));
}

void SurfaceControl::mousePressEvent(QMouseEvent* event) {
    // The first button down picks the element that gets the mouse until every button is up.
    if (!d->pressed) {
        // Keys are stored in 16 bits: with 32 elements and eight keys to a digit, 4092 digit cells
        // still fit.
        d->pressKey = static_cast<std::int16_t>(mouseSourceAt(event->position()).key);
        d->pressed = true;
        d->afterDoubleClick = false;
    }
    if (d->pressKey != Swallowed)
        raiseMouse(platform::EventMouseDown, event, sourceOf(d->pressKey));
}

// While a button is held, the moves belong to the part that was pressed, wherever the mouse is, so
// X and Y may be negative or beyond that part.
void SurfaceControl::mouseMoveEvent(QMouseEvent* event) {
    const MouseSource source =
        d->pressed ? sourceOf(d->pressKey) : mouseSourceAt(event->position());
    if (source.key != Swallowed)
        raiseMouse(platform::EventMouseMove, event, source);
}

void SurfaceControl::mouseReleaseEvent(QMouseEvent* event) {
    // The source is looked up before pressed is cleared below; afterwards the release would go to
    // whatever lies under the mouse.
    const MouseSource source =
        d->pressed ? sourceOf(d->pressKey) : mouseSourceAt(event->position());
    const bool afterDoubleClick = d->afterDoubleClick;
    // In a release event buttons() no longer contains the released button, so NoButton means that
    // the last one is up. With two buttons down, the first release keeps the press alive.
    if (event->buttons() == Qt::NoButton) {
        d->pressed = false;
        d->afterDoubleClick = false;
    }
    if (source.key == Swallowed)
        return;
    // The release that ends a double click makes no second Click; one outside the part that
    // took the press makes none either.
    const bool clickButton =
        event->button() == Qt::LeftButton || event->button() == Qt::RightButton;
    const QRect frame = source.frame.isNull() ? rect() : source.frame;
    const bool click =
        clickButton && !afterDoubleClick && frame.contains(event->position().toPoint());
    // Set before MouseUp goes out, because its handler may rebuild the digits:
    // forgetDigitSources() then turns this key into Swallowed, and the test below drops the Click.
    d->answering = static_cast<std::int16_t>(source.key);
    // MouseUp's handler may have destroyed the control.
    if (!raiseMouse(platform::EventMouseUp, event, source))
        return;
    if (click && d->answering != Swallowed)
        raiseSimple(platform::EventClick);
}

// Qt sends this in place of the second press, so that press raises no MouseDown. A handler sees
// MouseDown, MouseUp, Click, DblClick, MouseUp: afterDoubleClick keeps the last release from
// making another Click. The key is stored as for a press, so that the release finds its part.
void SurfaceControl::mouseDoubleClickEvent(QMouseEvent* event) {
    d->pressKey = static_cast<std::int16_t>(mouseSourceAt(event->position()).key);
    d->pressed = true;
    d->afterDoubleClick = true;
    if (d->pressKey != Swallowed)
        raiseSimple(platform::EventDblClick);
}

} // namespace sevlit
