/*
 * Draws a figure of coloured rectangles as a Qt Quick item and gives it mouse signals, change
 * signals and an accessible object. A change to the figure marks one cell or the whole item dirty
 * and asks for a polish. updatePolish then turns the dirty cells into drawn_, and updatePaintNode
 * copies those into scene graph nodes. layout() fixes the order of the pieces, cell 0 first and
 * then the digit cells; painting, hit testing and firstPiece all rely on that order. From
 * classBegin to componentComplete refusals wait and nothing is announced; componentComplete sends
 * the waiting refusals and then calls show().
 */
#include "figureitem.h"

#include "sevlit/accessible.h"
#include "sevlit/rules.h"

#include "platform/forms/color.h"
#include "platform/forms/mouse.h"
#include "platform/forms/twips.h"

#include <QAccessibleObject>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>
#include <QQuickWindow>
#include <QSGRectangleNode>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QtQml/qqml.h>

#include <QJSValue>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace sevlitquick {

namespace {

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int rounded(double v) {
    return static_cast<int>(std::lround(v));
}

// ---- Accessibility: each element as one object of the window's tree, with no children.

// Qt Quick's own tree of accessible objects lists an item only once its attached Accessible
// object exists (as a QML document's "Accessible.name: ..." makes it); that object also holds
// a name or description that the document gives.
QObject* accessibleAttached(QQuickItem* item, bool create) {
    // The type is looked up by name once and kept. If Qt does not know the name at the first call,
    // the null stays and this function returns null from then on.
    static const QMetaObject* attachedType =
        QMetaType::fromName("QQuickAccessibleAttached*").metaObject();
    if (!attachedType || !item)
        return nullptr;
    // With create false this gives null for an item that has no attached object, so merely asking
    // does not put the item into the accessible tree.
    return qmlAttachedPropertiesObject(item, qmlAttachedPropertiesFunction(item, attachedType),
                                       create);
}

// The null signal and null slot stand for any, so every connection from the item to the attached
// object goes. The object has to exist first, which is why it is created here.
void joinAccessibleTree(QQuickItem* item) {
    // It would announce a property named value on its own; the element announces what it shows.
    if (QObject* attached = accessibleAttached(item, true))
        QObject::disconnect(item, nullptr, attached, nullptr);
}

// What the document set on the attached Accessible object, if anything.
QString documentText(QQuickItem* item, const char* property) {
    // An item without the attached object and one whose property is unset both give an empty
    // string, and the callers fall back to the element's own text for either.
    const QObject* attached = accessibleAttached(item, false);
    return attached ? attached->property(property).toString() : QString();
}

// A label whose text is what the element shows, with no value to set and no action.
class FigureAccessible : public QAccessibleObject, public sevlit::ShownTextInterface {
public:
    explicit FigureAccessible(FigureItem* item) : QAccessibleObject(item) {}

    // The caller gets a void pointer and casts it straight back to QAccessibleTextInterface. With
    // two base classes that base can lie at another address than this, so the cast to exactly that
    // type must come before the pointer loses its type.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleObject::interface_cast(t);
    }

    // The nearest ancestor in the tree, as Qt Quick's own items find theirs.
    QAccessibleInterface* parent() const override {
        QQuickWindow* w = item()->window();
        QQuickItem* content = w ? w->contentItem() : nullptr;
        QQuickItem* p = item()->parentItem();
        // Plain layout items without an attached Accessible object are stepped over. For an
        // element in a bare Row inside a Rectangle that has Accessible.name, the parent is the
        // Rectangle.
        while (p && p != content && !accessibleAttached(p, false))
            p = p->parentItem();
        // Running out of ancestors, or reaching the content item, makes the window itself the
        // parent. Without a window only an ancestor from the walk can be given, or null.
        if (w && (!p || p == content))
            return QAccessible::queryAccessibleInterface(w);
        return p ? QAccessible::queryAccessibleInterface(p) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        // A name or description from the document wins over the element's own; an empty one counts
        // as not given.
        switch (t) {
        case QAccessible::Name: {
            const QString named = documentText(item(), "name");
            return named.isEmpty() ? item()->accessibleName() : named;
        }
        case QAccessible::Description: {
            const QString described = documentText(item(), "description");
            return described.isEmpty() ? item()->accessibleDescription() : described;
        }
        case QAccessible::Value:
            return item()->accessibleValue();
        default:
            return {};
        }
    }
    using sevlit::ShownTextInterface::text;
    QAccessible::Role role() const override { return item()->accessibleRole(); }
    QAccessible::State state() const override {
        QAccessible::State st;
        st.readOnly = true;
        // An item's isVisible() also takes its ancestors into account, so an element in a hidden
        // parent is reported as invisible too.
        const QQuickWindow* w = item()->window();
        if (!w || !w->isVisible() || !item()->isVisible())
            st.invisible = true;
        return st;
    }
    QRect rect() const override {
        const FigureItem* i = item();
        const QQuickWindow* w = i->window();
        if (!w)
            return {};
        // For a scaled or rotated item this is the upright rectangle around it in the scene, not
        // its own outline.
        const QRectF scene = i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
        return QRect(w->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }

protected:
    QString shown() const override { return item()->accessibleValue(); }

private:
    // The cast rests on the constructor, which takes nothing but a FigureItem.
    FigureItem* item() const { return static_cast<FigureItem*>(object()); }
};

// Returning null for other objects leaves them to the other accessibility factories.
QAccessibleInterface* figureAccessible(const QString&, QObject* object) {
    if (auto* item = qobject_cast<FigureItem*>(object))
        return new FigureAccessible(item);
    return nullptr;
}

} // namespace

// Builds a table from member id to notify signal, indexed by the distance from the smallest id:
// ids 3 and 5 give firstId 3 and slots 0 and 2. The span of ids has to fit both byId and the bits
// of shows.
ChangeSignals ChangeSignals::find(const QMetaObject& type, const std::vector<Member>& members) {
    ChangeSignals s;
    // Starts at the top so that the first member lowers it. With no members it stays there, and
    // emitChanged(1) then gets slot 2147483650, past the table, and returns.
    s.firstId = INT32_MAX;
    for (const Member& m : members)
        s.firstId = std::min(s.firstId, m.id);
    for (const Member& m : members) {
        // QML property names start with a small letter, so a member IndColor is looked up as
        // indColor. The name must not be empty, since its first character is written.
        QString name = QString::fromUtf16(m.name);
        name[0] = name[0].toLower();
        const auto k = static_cast<std::size_t>(m.id - s.firstId);
        // Set before the property is looked up, so a member without a property or signal of its
        // own can still have its change announced.
        if (m.shows)
            s.shows |= 1u << k;
        const int index = type.indexOfProperty(name.toLatin1().constData());
        if (index < 0 || !type.property(index).hasNotifySignal())
            continue; // the face's own (Sec's secOn)
        // methodIndex() counts from the root of the class hierarchy, while QMetaObject::activate
        // wants the index within the declaring class. If that class's methods start at 60, index
        // 62 becomes 2. The declaring class is stored as well, because it may be a base of the
        // type.
        const QMetaMethod signal = type.property(index).notifySignal();
        const QMetaObject* in = signal.enclosingMetaObject();
        s.byId[k] = {in, signal.methodIndex() - in->methodOffset()};
    }
    return s;
}

FigureItem::FigureItem(QQuickItem* parent, const sevlit::figures::Layout& layout,
                       Color elementColor, const ChangeSignals& changeSignals)
    : QQuickItem(parent), figure_(layout, {}, elementColor), changeSignals_(changeSignals) {
    // A static initialiser runs once, so the factory is installed when the first element is built
    // and serves all later ones.
    static const bool factory = [] {
        QAccessible::installFactory(figureAccessible);
        return true;
    }();
    (void)factory;
    // Without this flag Qt Quick does not call updatePaintNode.
    setFlag(ItemHasContents);
    // A QQuickItem accepts no mouse button by default. The middle button gives pressed and
    // released here, but mouseReleaseEvent makes no click of it.
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
}

FigureItem::~FigureItem() = default;

QString FigureItem::accessibleDescription() const {
    // The class as the other faces name it: Sevlit.Ind, Sevlit.Num, ...
    QString name = QString::fromLatin1(metaObject()->className());
    // For sevlitquick::IndItem this leaves IndItem, then Ind. If there is no colon, lastIndexOf
    // gives -1 and mid(0) keeps the whole name.
    name = name.mid(name.lastIndexOf(u':') + 1);
    if (name.endsWith(QLatin1String("Item")))
        name.chop(4);
    return QStringLiteral("Sevlit.") + name;
}

QColor FigureItem::qColor(Color c) {
    return platform::toQColor(c);
}

Color FigureItem::colorOf(const QColor& c) {
    return platform::fromQColor(c);
}

// Cuts toward zero, so 9.7 becomes 9 and -0.5 becomes 0. The range is tested while the value is
// still a double, since casting one that does not fit is undefined: with 16-bit limits 32767.9 is
// stored as 32767 and 32768 is refused. On refusal out keeps its old value.
bool FigureItem::takeWhole(double number, std::int32_t min, std::int32_t max, std::int32_t& out) {
    const double whole = std::trunc(number);
    if (std::isfinite(whole) && whole >= min && whole <= max) {
        out = static_cast<std::int32_t>(whole);
        return true;
    }
    refuseNumber(number, min, max);
    return false;
}

void FigureItem::emitChanged(std::int32_t id) {
    // The subtraction is unsigned, so an id below firstId wraps to a huge number and the single
    // test against the table size catches ids on both sides.
    const auto k =
        static_cast<std::uint32_t>(id) - static_cast<std::uint32_t>(changeSignals_.firstId);
    if (k >= changeSignals_.byId.size())
        return;
    const ChangeSignals::Signal& s = changeSignals_.byId[k];
    // A member without a notify signal has a null entry here and skips to the announcement. The
    // signal goes out even while QML makes the element; only the announcement is held back.
    if (s.declaredIn)
        QMetaObject::activate(this, s.declaredIn, s.local, nullptr);
    if ((changeSignals_.shows >> k & 1) && !constructing_)
        announceValue();
}

void FigureItem::refuseNumber(double number, std::int64_t min, std::int64_t max) {
    // The number as the script would print it: NaN, Infinity, 1e+300, 2147483648.
    const QString message = sevlit::rules::rangeRefusal(QJSValue(number).toString(), min, max);
    // While QML makes the element, its handlers may not be connected yet: they hear it once
    // the element is complete, with the refusals of Show.
    if (constructing_)
        pendingRefusals_ << message;
    else
        emit refused(message);
}

// Only stores the message. flushRefusals sends it, so no signal handler runs from inside this
// call.
bool FigureItem::refusedWrite(const sevlit::Refusal& refusal) {
    modelRefusals_ << refusal.prompt;
    return true;
}

void FigureItem::flushRefusals() {
    // The list is emptied before anything is emitted, so a handler that causes another refusal
    // adds to a fresh list and not to the one being walked.
    const QStringList refusals = std::exchange(modelRefusals_, {});
    for (const QString& message : refusals) {
        if (constructing_)
            pendingRefusals_ << message;
        else
            emit refused(message);
    }
}

// ---- The figure

void FigureItem::addDigitCell(Color color) {
    // Digit cells are numbered from 1 and held at index cell - 1, because cell 0 is the control's
    // own surface with its elements. Adding one changes the number of pieces, hence the new
    // layout.
    sevlit::figures::Digit d;
    d.setColors(color, ButtonFace);
    figure_.addDigit(d);
    relaidOut();
}

// Cell 0 shows its digit with the figure's own elements as segments; a higher cell passes the
// number to its digit object. A repaint is asked for only when something has changed.
void FigureItem::showDigit(int cell, std::int16_t number) {
    if (cell > 0) {
        if (figure_.writeDigit(cell - 1, number))
            changed(cell);
        return;
    }
    // A number outside 0 to 9 leaves the segments as they were: after a 7, writing 10 still shows
    // the 7.
    if (number < 0 || number > 9)
        return;
    bool any = false;
    // The call stands left of the || so that it runs for all segments. The other way round, the
    // first change would short-circuit the rest and leave a mix of two digits.
    for (int s = 0; s < static_cast<int>(sevlit::figures::digitSegments.size()); ++s)
        any = figure_.setElementVisible(s, sevlit::figures::segmentLit(number, s)) || any;
    if (any)
        changed(0);
}

// Reads the digit back from the lit segments rather than from a stored number. A pattern that is
// no digit gives a question mark.
QChar FigureItem::shownDigit(int cell) const {
    if (cell > 0)
        return QChar(figure_.digit(cell - 1).shownDigit());
    const int digit = sevlit::figures::digitOfPattern(figure_.elementsShown());
    return digit < 0 ? QChar(u'?') : QChar(u'0' + digit);
}

// The argument is the first cell to go, so 3 keeps cells 1 and 2. It must be at least 1, as cell 0
// is not a digit cell.
void FigureItem::removeCellsFrom(int first) {
    figure_.keepDigits(first - 1);
    relaidOut();
}

void FigureItem::setElementsColor(int cell, Color color) {
    // A digit takes both its colours in one call, so the one that is not changing is read and
    // passed back.
    if (cell == 0)
        figure_.setElementColor(color);
    else
        figure_.setDigitColors(cell - 1, color, figure_.digit(cell - 1).backColorValue());
    changed(cell);
}

void FigureItem::setCellsBack(Color color) {
    figure_.setSurfaceColor(color);
    for (int i = 0; i < figure_.digitCount(); ++i)
        figure_.setDigitColors(i, figure_.digit(i).indColorValue(), color);
    changed();
}

// The implicit size is the base that layout() scales from. A twip is 1/1440 inch, so at 96 dpi a
// digit of 210 x 390 twips comes to 14 x 26 pixels.
void FigureItem::setFigureSize(QSize twips) {
    figure_.setSize(twips);
    // As the widgets size themselves: the figure in whole pixels at the screen's dpi.
    setImplicitSize(platform::twipsToPixelsX(twips.width()),
                    platform::twipsToPixelsY(twips.height()));
    relaidOut();
}

// Both requests are needed: polish() leads to updatePolish, which refreshes drawn_, and update()
// leads to updatePaintNode, which copies it into the nodes.
void FigureItem::changed() {
    allDirty_ = true;
    polish();
    update();
}

void FigureItem::changed(int cell) {
    // dirtyCells_ gets its size in updatePolish, so a cell changed before that has no flag yet,
    // and the whole item is marked instead.
    if (cell >= 0 && static_cast<std::size_t>(cell) < dirtyCells_.size())
        dirtyCells_[static_cast<std::size_t>(cell)] = 1;
    else
        allDirty_ = true;
    polish();
    update();
}

// For changes that move or resize pieces or alter their number. A change of colour or visibility
// needs only changed(), which keeps the computed places.
void FigureItem::relaidOut() {
    placedStale_ = true;
    changed();
}

void FigureItem::setAnnouncesChanges(bool on) {
    if (on == announcesChanges_)
        return;
    announcesChanges_ = on;
    // The text shown at this moment becomes the starting point, so switching on announces nothing
    // and the next event carries the right old text.
    announced_ = on ? accessibleValue() : QString();
    emit announcesChangesChanged();
}

void FigureItem::announceValue() {
    // Without an active accessibility client announced_ is left alone, so it holds the last text
    // announced, which may not be the last one shown.
    if (!announcesChanges_ || !QAccessible::isActive())
        return;
    QString now = accessibleValue();
    if (now == announced_)
        return;
    // The event replaces the old text from position 0. exchange copies now rather than moving it,
    // because now is also the last argument.
    QAccessibleTextUpdateEvent event(this, 0, std::exchange(announced_, now), now);
    QAccessible::updateAccessibility(&event);
}

// The figure at the item's size, uniformly scaled and centred, every edge on a device pixel:
// each cell's corner rounded first, then each rectangle's edges from it, as the widgets round
// a digit cell's place and then its segments.
FigureItem::Layout FigureItem::layout() const {
    Layout l;
    const double iw = implicitWidth();
    const double ih = implicitHeight();
    // Without a size the layout has no pieces: updatePolish then draws nothing and pieceAt finds
    // every point outside.
    if (iw <= 0 || ih <= 0 || width() <= 0 || height() <= 0)
        return l;
    l.dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // The smaller ratio keeps the whole figure inside the item. For a 14 x 26 figure in a 28 x 60
    // item at ratio 1 the scale is 2, the size 28 x 52 and the origin (0, 4).
    const double scale = std::min(width() / iw, height() / ih);
    l.unit = scale * l.dpr;
    // Device pixels per twip: at 96 dpi and unit 2 this is 96 / 1440 * 2, about 0.133, so 210
    // twips give 28 pixels.
    l.perTwipX = platform::logicalDpiX() / 1440.0 * l.unit;
    l.perTwipY = platform::logicalDpiY() / 1440.0 * l.unit;
    const QSize size(rounded(iw * l.unit), rounded(ih * l.unit));
    const QPoint origin(rounded((width() * l.dpr - size.width()) / 2),
                        rounded((height() * l.dpr - size.height()) / 2));
    l.figure = QRect(origin, size);
    auto x = [&l](int twips) { return rounded(twips * l.perTwipX); };
    auto y = [&l](int twips) { return rounded(twips * l.perTwipY); };
    // Edges are rounded, not widths, so pieces that share an edge in twips also meet in pixels. At
    // 0.133 pixels per twip a piece from 10 to 20 runs from 1 to 3; its width rounded alone would
    // be 1 and leave a gap at 2.
    auto rectangle = [&x, &y](QPoint corner, const sevlit::Place& p) {
        const QPoint from = corner + QPoint(x(p.left), y(p.top));
        const QPoint to = corner + QPoint(x(p.right()), y(p.bottom()));
        return QRect(from, QSize(to.x() - from.x(), to.y() - from.y()));
    };
    const sevlit::Figure& f = figure_;
    // Cell 0, the control's own surface, and its elements.
    l.pieces.push_back({QRect(origin, size), f.surfaceColor(), true, true});
    const auto& elements = f.layout().elements;
    // If the layout's elements raise no events, pieceAt reports a hit on a visible one as
    // Swallowed.
    for (int i = 0; i < f.elementCount(); ++i)
        l.pieces.push_back({rectangle(origin, elements[static_cast<std::size_t>(i)].place),
                            f.elementColor(), f.elementVisible(i), f.layout().elementsRaiseEvents});
    // The digit cells, each with its seven segments.
    for (int d = 0; d < f.digitCount(); ++d) {
        const sevlit::figures::Digit& digit = f.digit(d);
        const sevlit::Place place = f.digitPlace(d);
        const QPoint corner = origin + QPoint(x(place.left), y(place.top));
        // The cell's width and height are rounded by themselves, so cells of equal size in twips
        // get equal size in pixels wherever they stand.
        l.pieces.push_back({QRect(corner, QSize(x(place.width), y(place.height))),
                            digit.backColorValue(), true, true});
        for (std::size_t s = 0; s < sevlit::figures::digitSegments.size(); ++s)
            l.pieces.push_back({rectangle(corner, sevlit::figures::digitSegments[s].place),
                                digit.indColorValue(), digit.segmentVisible(static_cast<int>(s)),
                                true});
    }
    return l;
}

// Must match the order in which layout() appends pieces. With 7 elements, cell 1 starts at 1 + 7 =
// 8 and cell 2 at 16. Given the number of cells, it yields the total number of pieces, which
// updatePolish uses as a check.
std::size_t FigureItem::firstPiece(int cell) const {
    if (cell == 0)
        return 0;
    return 1 + static_cast<std::size_t>(figure_.elementCount()) +
           static_cast<std::size_t>(cell - 1) * (1 + sevlit::figures::digitSegments.size());
}

std::size_t FigureItem::pieceCount(int cell) const {
    return cell == 0 ? 1 + static_cast<std::size_t>(figure_.elementCount())
                     : 1 + sevlit::figures::digitSegments.size();
}

void FigureItem::updatePolish() {
    const auto cells = static_cast<std::size_t>(1 + figure_.digitCount());
    // Places are also worked out again when the number of cells or pieces does not fit the figure.
    // An item without a size has no pieces, so it comes through here at each polish until it gets
    // one.
    if (placedStale_ || drawn_.size() != cells ||
        placed_.pieces.size() != firstPiece(static_cast<int>(cells))) {
        placed_ = layout();
        placedStale_ = false;
        allDirty_ = true;
        drawn_.resize(cells);
    }
    dirtyCells_.resize(cells);
    const sevlit::Figure& f = figure_;
    for (std::size_t c = 0; c < cells; ++c) {
        if (!allDirty_ && !dirtyCells_[c])
            continue;
        dirtyCells_[c] = 0;
        DrawnCell& drawn = drawn_[c];
        // Tells updatePaintNode which cells to copy; it clears the flag once the nodes have the
        // new values.
        drawn.dirty = true;
        drawn.bounds = QRectF();
        const int cell = static_cast<int>(c);
        const std::size_t first = firstPiece(cell);
        const std::size_t count = pieceCount(cell);
        drawn.pieces.resize(count);
        if (placed_.pieces.size() < first + count) {
            // No size yet: nothing to draw.
            for (Drawn& d : drawn.pieces)
                d = {};
            drawn.opaque = false;
            continue;
        }
        for (std::size_t k = 0; k < count; ++k) {
            const QRect& device = placed_.pieces[first + k].device;
            // Colour and visibility are read from the figure, not from placed_, whose copies date
            // from the last layout and may be older than a change of colour or digit. Piece 0 of a
            // cell is its surface, so element or segment k - 1 belongs to piece k.
            Color color = 0;
            bool visible = true;
            if (cell == 0) {
                color = k == 0 ? f.surfaceColor() : f.elementColor();
                visible = k == 0 || f.elementVisible(static_cast<int>(k - 1));
            } else {
                const sevlit::figures::Digit& digit = f.digit(cell - 1);
                color = k == 0 ? digit.backColorValue() : digit.indColorValue();
                visible = k == 0 || digit.segmentVisible(static_cast<int>(k - 1));
            }
            // Nodes use the item's coordinates, not device pixels: at a ratio of 1.5 device pixel
            // 3 is 2 here.
            const double dpr = placed_.dpr;
            const QRectF r = visible ? QRectF(device.x() / dpr, device.y() / dpr,
                                              device.width() / dpr, device.height() / dpr)
                                     : QRectF();
            drawn.pieces[k] = {r, qColor(color)};
            if (!r.isEmpty())
                drawn.bounds |= r;
        }
        // A cell covers what it draws when its surface does, in an opaque colour.
        const Drawn& surface = drawn.pieces.front();
        // A translucent surface, or a segment that juts out of it, makes the cell not opaque, as
        // what lies behind would then show through.
        drawn.opaque = !surface.rect.isEmpty() && surface.color.alpha() == 255 &&
                       surface.rect.contains(drawn.bounds);
    }
    allDirty_ = false;
}

namespace {

// One cell as the software renderer paints it: its rectangles in paint order, with the painter
// that the renderer paints with, so that the renderer weighs one opaque rectangle per cell
// against the rest of the scene rather than every segment, and paints only the cells that
// changed.
class CellNode : public QSGRenderNode {
public:
    explicit CellNode(QQuickWindow* window) : window_(window) {}

    void set(const std::vector<DrawnPiece>& pieces, QRectF bounds, bool opaque) {
        // Compared before the members are overwritten. A change of bounds or opacity affects how
        // the cell is weighed against the scene and is reported as geometry; new colours or
        // segments inside the same bounds count as material only.
        const bool moved = bounds != bounds_ || opaque != opaque_;
        pieces_ = pieces;
        bounds_ = bounds;
        opaque_ = opaque;
        markDirty(moved ? QSGNode::DirtyGeometry : QSGNode::DirtyMaterial);
    }

    void render(const RenderState* state) override {
        auto* painter = static_cast<QPainter*>(window_->rendererInterface()->getResource(
            window_, QSGRendererInterface::PainterResource));
        if (!painter)
            return;
        // As the renderer paints its own rectangles: clipped to what it repaints, opaque
        // colours replacing what is under them.
        const QTransform transform = matrix()->toTransform();
        // A clip that holds all of the cell costs every rectangle a test and changes nothing.
        if (const QRegion* clip = state->clipRegion();
            clip && !(clip->rectCount() == 1 &&
                      clip->boundingRect().contains(transform.mapRect(bounds_).toAlignedRect())))
            painter->setClipRegion(*clip, Qt::ReplaceClip);
        // The false makes this transform replace the painter's present one instead of adding to
        // it.
        painter->setTransform(transform, false);
        // The rectangles lie on device pixels (the layout rounds them there): on a translation by
        // whole device pixels, filling without antialiasing covers the same pixels, and faster.
        const double dpr = painter->device()->devicePixelRatio();
        // Tests whether a shift lands on a device pixel: at a ratio of 1.5 a shift of 2 gives 3
        // and passes, while 1 gives 1.5 and keeps antialiasing as it was.
        const auto whole = [dpr](double v) {
            return std::abs(v * dpr - std::round(v * dpr)) < 1e-9;
        };
        if (transform.type() <= QTransform::TxTranslate && whole(transform.dx()) &&
            whole(transform.dy()))
            painter->setRenderHint(QPainter::Antialiasing, false);
        // The mode is remembered locally so that the painter is told only when it changes from one
        // rectangle to the next.
        QPainter::CompositionMode mode = painter->compositionMode();
        for (const DrawnPiece& p : pieces_) {
            if (p.rect.isEmpty())
                continue;
            const QPainter::CompositionMode wanted = p.color.alpha() == 255
                                                         ? QPainter::CompositionMode_Source
                                                         : QPainter::CompositionMode_SourceOver;
            if (wanted != mode)
                painter->setCompositionMode(mode = wanted);
            painter->fillRect(p.rect, p.color);
        }
    }
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override {
        // The bounded flag promises that painting stays within rect(), which holds because bounds_
        // is the union of the rectangles drawn. The opaque flag lets the renderer leave out what
        // lies beneath, so it must follow opaque_.
        return opaque_ ? RenderingFlags(BoundedRectRendering | OpaqueRendering)
                       : RenderingFlags(BoundedRectRendering);
    }
    QRectF rect() const override { return bounds_; }

private:
    QQuickWindow* window_;
    std::vector<DrawnPiece> pieces_;
    QRectF bounds_;
    bool opaque_ = false;
};

} // namespace

// Qt Quick calls this while the GUI thread is held, so drawn_ can be read and its flags cleared
// without a lock.
QSGNode* FigureItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    QQuickWindow* w = window();
    QSGNode* root = old ? old : new QSGNode;
    const bool software = w->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    if (software) {
        // The children stand in the order of drawn_, one per cell. When the number differs they
        // are all rebuilt and all cells marked dirty, since new nodes hold nothing yet.
        if (root->childCount() != static_cast<int>(drawn_.size())) {
            while (QSGNode* child = root->firstChild()) {
                root->removeChildNode(child);
                delete child;
            }
            for (std::size_t i = 0; i < drawn_.size(); ++i)
                root->appendChildNode(new CellNode(w));
            for (DrawnCell& cell : drawn_)
                cell.dirty = true;
        }
        QSGNode* child = root->firstChild();
        for (DrawnCell& cell : drawn_) {
            if (cell.dirty)
                static_cast<CellNode*>(child)->set(cell.pieces, cell.bounds, cell.opaque);
            cell.dirty = false;
            child = child->nextSibling();
        }
        return root;
    }
    // Other renderers batch rectangles themselves: one node per piece.
    std::size_t pieces = 0;
    for (const DrawnCell& cell : drawn_)
        pieces += cell.pieces.size();
    if (root->childCount() != static_cast<int>(pieces)) {
        while (QSGNode* child = root->firstChild()) {
            root->removeChildNode(child);
            delete child;
        }
        for (std::size_t i = 0; i < pieces; ++i)
            root->appendChildNode(w->createRectangleNode());
        for (DrawnCell& cell : drawn_)
            cell.dirty = true;
    }
    QSGNode* child = root->firstChild();
    for (DrawnCell& cell : drawn_) {
        // The walk passes over clean cells as well, since the child pointer must advance by one
        // for each piece to stay paired with it.
        for (const Drawn& d : cell.pieces) {
            auto* node = static_cast<QSGRectangleNode*>(child);
            // A hidden piece stays in place with no area, so that the nodes need not be rebuilt.
            if (cell.dirty && node->rect() != d.rect)
                node->setRect(d.rect);
            if (cell.dirty && node->color() != d.color)
                node->setColor(d.color);
            child = child->nextSibling();
        }
        cell.dirty = false;
    }
    return root;
}

// ---- Show

void FigureItem::classBegin() {
    QQuickItem::classBegin();
    // Set until componentComplete. Meanwhile refusals go to pendingRefusals_, values are not
    // announced, and itemChange does nothing beyond the base class.
    constructing_ = true;
}

void FigureItem::componentComplete() {
    QQuickItem::componentComplete();
    // Cleared before the signals and show(), so that refusals from here on are emitted at once
    // instead of landing in a list that has already been sent.
    constructing_ = false;
    joinAccessibleTree(this);
    // Refusals of the properties set by the document go out before show() can add its own.
    const QStringList pending = std::exchange(pendingRefusals_, {});
    for (const QString& message : pending)
        emit refused(message);
    show();
}

void FigureItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    // componentComplete calls show() itself, so acting on visibility here as well would run it too
    // early, on a half-made element.
    if (constructing_)
        return;
    switch (change) {
    case ItemVisibleHasChanged:
        if (value.boolValue)
            show();
        break;
    // The pixel edges depend on the device pixel ratio, and another window may bring another
    // ratio, so both changes call for a new layout.
    case ItemDevicePixelRatioHasChanged:
        relaidOut();
        break;
    case ItemSceneChange:
        relaidOut();
        break;
    default:
        break;
    }
}

void FigureItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Places are relative to the item, so moving it without resizing leaves them valid.
    if (newGeometry.size() != oldGeometry.size())
        relaidOut();
}

// ---- Mouse

int FigureItem::pieceAt(const Layout& l, QPointF itemPoint) const {
    const QPointF device = itemPoint * l.dpr;
    // The left and top edges belong to the rectangle, the right and bottom ones do not, so a point
    // on a shared edge hits one piece only. QRect::right() would not do: for left 10 and width 5
    // it is 14, which would lose a point at 14.5.
    auto inside = [&device](const QRect& r) {
        return device.x() >= r.left() && device.x() < r.left() + r.width() &&
               device.y() >= r.top() && device.y() < r.top() + r.height();
    };
    // The last piece lies on top; a hidden one takes no input, the surface beneath it does.
    for (int i = static_cast<int>(l.pieces.size()) - 1; i >= 0; --i) {
        const Piece& p = l.pieces[i];
        if (p.visible && inside(p.device))
            return p.raisesEvents ? i : Swallowed;
    }
    return Outside;
}

void FigureItem::emitMouse(void (FigureItem::*signal)(int, int, qreal, qreal),
                           const QMouseEvent* event, int piece) {
    const Layout l = layout();
    // The layout is worked out afresh for each signal, so a piece picked at the press may no
    // longer exist if the figure has lost cells since.
    if (piece < 0 || piece >= static_cast<int>(l.pieces.size()))
        return;
    // In pixels of the figure at its own size, from the piece's corner, as the widgets measure.
    const QPointF at =
        (event->position() * l.dpr - QPointF(l.pieces[piece].device.topLeft())) / l.unit;
    const platform::MouseArgs a = platform::mouseArgs(event, at);
    (this->*signal)(a.button, a.shift, a.x, a.y);
}

void FigureItem::mousePressEvent(QMouseEvent* event) {
    // The first button down picks the piece that gets the mouse until every button is up.
    if (!pressed_) {
        const int piece = pieceAt(layout(), event->position());
        if (piece == Outside) {
            // An ignored press goes on to the items beneath. A swallowed one is accepted further
            // down, so it stops here without a signal.
            event->ignore();
            return;
        }
        pressPiece_ = piece;
        pressed_ = true;
        afterDoubleClick_ = false;
    }
    event->accept();
    if (pressPiece_ != Swallowed)
        emitMouse(&FigureItem::pressed, event, pressPiece_);
}

void FigureItem::mouseReleaseEvent(QMouseEvent* event) {
    const Layout l = layout();
    // The piece of the press gets the release even if the pointer has left it. This and the
    // double-click flag are read before the block below clears the state.
    const int piece = pressed_ ? pressPiece_ : pieceAt(l, event->position());
    const bool afterDoubleClick = afterDoubleClick_;
    // On a release, buttons() no longer holds the button that went up, so empty means that the
    // last one is up.
    if (event->buttons() == Qt::NoButton) {
        pressed_ = false;
        afterDoubleClick_ = false;
    }
    if (piece < 0)
        return;
    emitMouse(&FigureItem::released, event, piece);
    // The release that ends a double click makes no second click.
    const bool clickButton =
        event->button() == Qt::LeftButton || event->button() == Qt::RightButton;
    const QPointF device = event->position() * l.dpr;
    // A click needs the release to fall within the figure, not on the piece pressed; it is still
    // reported for that piece.
    if (clickButton && !afterDoubleClick && QRectF(l.figure).contains(device))
        emitMouse(&FigureItem::clicked, event, piece);
}

void FigureItem::mouseDoubleClickEvent(QMouseEvent* event) {
    const int piece = pieceAt(layout(), event->position());
    if (piece == Outside) {
        event->ignore();
        return;
    }
    pressPiece_ = piece;
    pressed_ = true;
    // Makes the coming release skip its click. The piece is picked anew here, so the double click
    // goes to what is under the pointer now.
    afterDoubleClick_ = true;
    if (piece != Swallowed)
        emitMouse(&FigureItem::doubleClicked, event, piece);
}

// The mouse can be taken away with no release to follow. If pressed_ stayed set, the next press
// would go to the old piece.
void FigureItem::mouseUngrabEvent() {
    pressed_ = false;
    afterDoubleClick_ = false;
}

} // namespace sevlitquick
