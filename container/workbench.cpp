/*
 * Hosts controls on a surface widget and keeps their selection, frames, names, places and log in
 * step. Both insert() overloads go through host(), which creates the control hidden and wires its
 * callbacks; the control is then shown and announced. Presses and arrow keys arrive through an
 * application-wide event filter, while drags come from the selection frames, which call
 * beginDrag(), dragTo() and endDrag() in that order. A change of selection or place is followed by
 * syncFrames(). A change of place or size made outside freePlace() needs forgetPlaces(), because
 * the search for a free place works from a cache.
 */
#include "workbench.h"

#include "platform/component/error.h"
#include "platform/component/guid.h"
#include "platform/component/registry.h"
#include "platform/forms/messagebox.h"
#include "platform/forms/twips.h"
#include "platform/hosting/propertysheet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace testcontainer {

using platform::ControlSite;
using platform::Error;
using platform::Variant;

QString appTitle() {
    return QStringLiteral("Тестовый контейнер");
}

void showProblem(const QString& prompt) {
    platform::messageBox({prompt, platform::MessageIcon::Warning, QString(), appTitle()});
}

// The frame around a selected control: a band of a few pixels around it that takes the mouse
// (a drag on it moves the selection), while the control inside keeps its own mouse input.
class SelectionFrame : public QWidget {
public:
    static constexpr int Band = 5;

    // The frame is a child of the surface, not of the control, so siteOfWidget() finds no control
    // for it and a press on it leaves the selection as it is. It holds a plain reference to the
    // site, so the destroyed handler in host() deletes it when the site goes.
    SelectionFrame(Workbench& bench, ControlSite& site, QWidget* surface)
        : QWidget(surface), bench_(bench), site_(site) {
        setObjectName(QStringLiteral("frame:") + site.name());
        setCursor(Qt::SizeAllCursor);
        follow();
        show();
    }

    void follow() {
        const QRect inner = site_.widget()->geometry();
        const QRect outer = inner.adjusted(-Band, -Band, Band, Band);
        setGeometry(outer);
        // The mask cuts the control's own area out of the frame, in the frame's coordinates. A
        // control at (10, 20) of 80 x 30 gives a frame at (5, 15) of 90 x 40 with a hole at (5, 5)
        // of 80 x 30, through which the mouse reaches the control.
        setMask(QRegion(rect()).subtracted(QRegion(inner.translated(-outer.topLeft()))));
        raise();
    }

protected:
    // The outline rectangle is one pixel smaller each way because drawRect() with a thin pen
    // covers one pixel more than the given width and height. Each 5 x 5 handle is centred on a
    // corner pixel and clipped to the frame, which leaves 3 x 3 pixels of it.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor c = palette().color(QPalette::Highlight);
        p.fillRect(rect(), QBrush(c, Qt::Dense4Pattern));
        p.setPen(c);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        // Handles at the corners.
        for (const QPoint& at :
             {rect().topLeft(), rect().topRight(), rect().bottomLeft(), rect().bottomRight()})
            p.fillRect(
                QRect(at - QPoint(Band / 2, Band / 2), QSize(Band, Band)).intersected(rect()), c);
    }
    // Screen positions are passed on because the frame itself moves during the drag; positions
    // local to it would shift along with it.
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            bench_.beginDrag(e->globalPosition());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (e->buttons() & Qt::LeftButton)
            bench_.dragTo(e->globalPosition());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            bench_.endDrag();
    }

private:
    Workbench& bench_;
    ControlSite& site_;
};

namespace {

constexpr double Margin = 240;   // twips between controls and around them
constexpr double GridStep = 120; // twips between the places tried for a new control
constexpr double SurfaceWidth = 9000;
constexpr double DefaultWidth = 1215; // for a control that does not size itself
constexpr double DefaultHeight = 495;

// A number as a person writes it: 1200, not 1.2e+03; a single float with the digits it has.
QString displayText(const Variant& v) {
    switch (v.type()) {
    case platform::VarType::Single: {
        // Looks for the fewest digits that read back as the same float. For 1200 one digit gives
        // 1000, two give 1.2e+03, which matches and is then written out as 1200. For 0.1 the first
        // try matches, where a plain widening to double would show the float's rounding error.
        const float f = v.toSingle();
        for (int precision = 1; precision <= 9; ++precision) {
            const QString s = QString::number(static_cast<double>(f), 'g', precision);
            if (s.toFloat() == f)
                return QString::number(s.toDouble(), 'f', QLocale::FloatingPointShortest);
        }
        // Nine significant digits are enough for a finite float, so this is reached by a NaN,
        // which equals nothing, not even itself.
        return QString::number(static_cast<double>(f), 'f', QLocale::FloatingPointShortest);
    }
    case platform::VarType::Double:
        return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    default:
        return v.toString();
    }
}

// An argument without a declared name, because the event is unknown or brings more arguments than
// its class declares, is numbered from 1: "Button=1, arg2=0".
QString argumentsText(const platform::EventInfo* info, std::span<Variant> args) {
    QStringList parts;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const QString name =
            info && i < info->args.size() ? info->args[i].name : QStringLiteral("arg%1").arg(i + 1);
        parts << QStringLiteral("%1=%2").arg(name, displayText(args[i]));
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

Workbench::Workbench(QObject* parent) : QObject(parent) {
    surface_ = new QWidget;
    surface_->setObjectName(QStringLiteral("surface"));
    surface_->setAutoFillBackground(true);
    QPalette p = surface_->palette();
    p.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF0));
    surface_->setPalette(p);
    surface_->setFocusPolicy(Qt::ClickFocus);
    // The container must exist before fitSurface(), which walks its controls through sites().
    controls_ = std::make_unique<platform::ControlContainer>(surface_, QStringLiteral("Surface"));
    fitSurface();
    // Presses on the controls and on anything inside them select them; their moves move their
    // frames.
    qApp->installEventFilter(this);
}

// The filter goes first, so that events raised by the teardown no longer reach this object. The
// frames go before the sites they refer to. The container is reset here by hand because members
// are destroyed in reverse order of declaration: left to that, it would outlive names_, frames_
// and the other members that the destroyed handlers from host() use.
Workbench::~Workbench() {
    qApp->removeEventFilter(this);
    selection_.clear();
    for (auto& [site, frame] : frames_)
        delete frame;
    frames_.clear();
    controls_.reset();
    delete surface_.data();
}

// Builds a new list on each call, so a caller may go on using its list while controls come or go,
// but a pointer in it is good only as long as its site lives. Controls of the container that are
// not hosted ones are passed over.
std::vector<ControlSite*> Workbench::sites() const {
    std::vector<ControlSite*> all;
    for (platform::FormControl* c : controls_->controls())
        if (auto* site = qobject_cast<ControlSite*>(c))
            all.push_back(site);
    return all;
}

ControlSite* Workbench::find(QStringView name) const {
    return qobject_cast<ControlSite*>(controls_->find(name));
}

namespace {
// A name's stem and number: "Num12" is "Num" and 12; a name without a number is its own stem, 0.
std::pair<QString, int> stemAndNumber(const QString& folded) {
    // At most nine trailing digits are taken, so that toInt() cannot overflow: "a1234567890" gives
    // the stem "a1" and the number 234567890.
    qsizetype digits = folded.size();
    while (digits > 0 && folded[digits - 1].isDigit() && folded.size() - digits < 9)
        --digits;
    return {folded.left(digits), digits == folded.size() ? 0 : folded.mid(digits).toInt()};
}
} // namespace

// Tries three sources for the stem: the name in the registry entry, then the last dotted part of
// the class id reduced to letters, digits and underscores ("Sevlit.Num" gives "Num"), then
// "Control". The name is not reserved here; host() enters it in names_ once the control exists.
QString Workbench::nameFor(const QString& classId) {
    QString stem;
    try {
        const auto registries = platform::Registry::sharedView();
        const auto clsid = platform::Guid::parse(classId);
        const platform::ClassEntry* entry =
            clsid ? registries->classById(*clsid).entry : registries->classByProgId(classId).entry;
        if (entry)
            stem = entry->name;
    } catch (const Error&) {
        // The creation that follows reports a broken registry.
    }
    if (!isControlName(stem)) {
        stem = classId.section(u'.', -1);
        stem.removeIf([](QChar c) { return !(c.isLetterOrNumber() || c == u'_'); });
    }
    if (!isControlName(stem))
        stem = QStringLiteral("Control");
    // The lowest number not taken: each stem remembers up to where every number is taken, and
    // a name that goes gives its number back (unname()).
    int& next = nextNumber_[stem.toCaseFolded()];
    // A stem not seen before starts with 0 in the map, hence the 1. The number kept is only a
    // lower bound, as arrangements bring names of their own: with Num1 to Num5 loaded and nothing
    // counted yet, the loop passes all five and gives Num6. The names of the container's timers
    // count as taken too.
    for (int n = std::max(next, 1);; ++n) {
        const QString name = stem + QString::number(n);
        if (!names_.contains(name.toCaseFolded()) && !controls_->findTimer(name)) {
            next = n + 1;
            return name;
        }
    }
}

// Lowers the stem's counter to the freed number, never raises it. With Num1 to Num3 present and
// the counter at 4, removing Num2 sets it to 2, so the next control is Num2 and the one after it
// skips Num3 and becomes Num4. A stem without a counter needs nothing, since it starts from 1
// anyway.
void Workbench::unname(const QString& folded) {
    names_.remove(folded);
    const auto [stem, number] = stemAndNumber(folded);
    if (auto it = nextNumber_.find(stem); it != nextNumber_.end() && number > 0)
        it->second = std::min(it->second, number);
}

// Takes the design by reference and changes it: visible is cleared, and the caller can still look
// at design.settings after the control was created from it. The caller has to make the control
// visible itself, on each path that keeps it.
ControlSite& Workbench::host(platform::ControlDesign& design) {
    // Hidden until the log listens and the control stands in its place: its Show comes when the
    // caller makes it visible, so that the log holds every notification from the first.
    design.visible = false;
    auto* site = qobject_cast<ControlSite*>(controls_->add(design));
    if (!site)
        throw Error(Error::Code::Failed,
                    QStringLiteral("%1 is no hosted control").arg(design.name));
    const QString name = site->name();
    names_.insert(name.toCaseFolded());
    // The raw site pointer is kept in a callback that the site itself holds. An event that the
    // class does not describe is logged by its number, such as Event7.
    site->onEvent = [this, site](std::int32_t id, std::span<Variant> args) {
        const platform::EventInfo* info = site->classInfo().event(id);
        const QString event = info ? info->name : QStringLiteral("Event%1").arg(id);
        append(QStringLiteral("%1.%2(%3)").arg(site->name(), event, argumentsText(info, args)));
    };
    site->onPropertyChanged = [this, site](const QString& property) {
        // A control may change its size with its properties.
        forgetPlaces();
        append(QStringLiteral("%1: %2 changed").arg(site->name(), property));
        emit propertyChanged(site, property);
    };
    // Runs for whatever deletes the site, not just remove(). By the time destroyed() is emitted
    // only the QObject part is left, so the folded name was captured beforehand and the pointer
    // serves merely as a key to compare. With this workbench as the context object, the connection
    // ends when the workbench does.
    connect(site, &QObject::destroyed, this, [this, site, folded = name.toCaseFolded()] {
        unname(folded);
        forgetPlaces();
        std::erase(selection_, site);
        if (auto it = frames_.find(site); it != frames_.end()) {
            delete it->second;
            frames_.erase(it);
        }
    });
    append(QStringLiteral("%1: inserted (%2)").arg(name, design.classId));
    return *site;
}

ControlSite& Workbench::insert(const QString& classId) {
    const QString id = classId.trimmed();
    if (id.isEmpty())
        throw Error(Error::Code::NotRegistered, QStringLiteral("no class named"));
    // Place and size are provisional. The control may settle on another size when it is created,
    // so freePlace() measures the site afterwards and moves it from the margin corner to its real
    // place.
    platform::ControlDesign design{.kind = platform::ControlKind::Hosted,
                                   .name = nameFor(id),
                                   .left = Margin,
                                   .top = Margin,
                                   .width = DefaultWidth,
                                   .height = DefaultHeight,
                                   .classId = id};
    ControlSite& site = host(design);
    freePlace(site);
    // Only the new control can make the surface larger.
    const QRect g = site.widget()->geometry();
    const int margin = platform::twipsToPixelsX(Margin);
    // This only lets the surface grow, at the cost of one comparison instead of the walk over all
    // controls that fitSurface() makes.
    surface_->setMinimumSize(std::max(surface_->minimumWidth(), g.right() + margin),
                             std::max(surface_->minimumHeight(), g.bottom() + margin));
    // Shown before it is selected, because syncFrames() gives the new frame the visibility that
    // the control has at that moment.
    site.setVisible(true);
    select(&site);
    emit controlsChanged();
    return site;
}

ControlSite& Workbench::insert(const ArrangedControl& c) {
    platform::ControlDesign design{.kind = platform::ControlKind::Hosted,
                                   .name = c.name,
                                   .left = c.place.left(),
                                   .top = c.place.top(),
                                   .width = c.place.width(),
                                   .height = c.place.height(),
                                   .classId = c.classId,
                                   .settings = c.settings};
    ControlSite& site = host(design);
    // The place comes from the arrangement and not from freePlace(), so the cache does not know
    // it.
    forgetPlaces();
    // A setting that the control did not read would be gone after the next save.
    const QStringList unread = design.settings->unreadKeys();
    if (!unread.isEmpty()) {
        // The site is gone after this call, so the message below is built from c and the design.
        // The log keeps both the "inserted" and the "removed" line.
        remove(&site);
        const QString why =
            QStringLiteral("%1 (%2) does not know the setting%3 %4")
                .arg(c.name, c.classId, unread.size() > 1 ? QStringLiteral("s") : QString(),
                     unread.join(QStringLiteral(", ")));
        // The line of the first such key, where the file gave it.
        const QString origin = design.settings->origin(unread.first());
        // With an origin the message starts with the file and line of the key, the form that
        // fromArrangement() looks for and takes apart.
        throw Error(Error::Code::BadFile,
                    origin.isEmpty() ? why : origin + QStringLiteral(": ") + why);
    }
    fitSurface();
    site.setVisible(true);
    emit controlsChanged();
    return site;
}

// The first place, row by row, where the new control overlaps no other one. The controls are
// kept in bands of their height, so that each row looks at the controls beside it only, and
// the rows found full for a size are not looked at again while controls only come (a removal
// or a move forgets them).
void Workbench::freePlace(ControlSite& site) {
    const double w = site.widthTwips();
    const double h = site.heightTwips();
    const auto key = std::make_pair(w, h);
    // The new control is left out, or its provisional place would block the very spot it could
    // take.
    if (!placesKnown_)
        retake(&site);
    double top = Margin;
    if (auto it = placesFull_.find(key); it != placesFull_.end())
        top = it->second;
    // For a control wider than the surface the row is stretched to fit it. An empty row therefore
    // has room for any width, which is what ends the loop below: a width of 10000 gives a right
    // edge of 10240, and 240 + 10000 just fits.
    const double right = std::max(SurfaceWidth, Margin + w);
    std::vector<QRectF> beside;
    for (;; top += GridStep) {
        // The taken places that reach into this row, left to right.
        beside.clear();
        const QRectF row(0, top, right, h);
        // A place that reaches into several bands can be collected more than once. That does no
        // harm: after the first copy, left is already at or past its right edge and the others are
        // skipped.
        for (int band = bandOf(top - Margin); band <= bandOf(top + h + Margin); ++band)
            if (auto b = bands_.find(band); b != bands_.end())
                for (const QRectF& t : b->second)
                    if (t.intersects(row))
                        beside.push_back(t);
        std::sort(beside.begin(), beside.end(),
                  [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
        double left = Margin;
        for (const QRectF& t : beside) {
            if (t.right() <= left)
                continue;
            // The list is sorted by left edge, so once a place starts beyond the new control's
            // right edge the gap before it is wide enough and the later ones need no look.
            if (t.left() >= left + w)
                break;
            // Past this one, at the next step of the grid.
            left = Margin + std::ceil((t.right() - Margin) / GridStep) * GridStep;
        }
        if (left + w <= right) {
            // The row just used is stored, not the one after it, because it may have room for
            // another control of this size.
            placesFull_[key] = top;
            site.moveTwips(left, top);
            take(site);
            return;
        }
    }
}

// Rounds down rather than towards zero, so that places above the surface's top get a band of their
// own: a control at top 0 is widened to -120 and reaches band -1.
int Workbench::bandOf(double twips) {
    return static_cast<int>(std::floor(twips / BandHeight));
}

// A control's place, widened by half the margin all round, in every band it reaches.
void Workbench::take(ControlSite& site) {
    const QRectF t =
        QRectF(site.leftTwips(), site.topTwips(), site.widthTwips(), site.heightTwips())
            .adjusted(-Margin / 2, -Margin / 2, Margin / 2, Margin / 2);
    // A control at top 1200 with height 495 covers 1080 to 1815 once widened, so it is entered in
    // bands 0 and 1. A search that looks at either band then finds it.
    for (int band = bandOf(t.top()); band <= bandOf(t.bottom()); ++band)
        bands_[band].push_back(t);
}

// The places again, from where the controls are now, but for one yet to be placed.
void Workbench::retake(const ControlSite* except) {
    bands_.clear();
    placesFull_.clear();
    for (ControlSite* other : sites())
        if (other != except)
            take(*other);
    placesKnown_ = true;
}

// Cheap enough to call on each step of a drag: the bands are built again only when freePlace()
// next needs them.
void Workbench::forgetPlaces() {
    placesKnown_ = false;
    bands_.clear();
    placesFull_.clear();
}

void Workbench::remove(ControlSite* site) {
    if (!site)
        return;
    // The name is copied because the log line is written after the site is deleted. Deleting it
    // runs the destroyed handler of host(), which frees the name and drops the frame. The signals
    // come last, when selection, frames and surface size already match.
    const QString name = site->name();
    std::erase(selection_, site);
    delete site;
    syncFrames();
    fitSurface();
    append(QStringLiteral("%1: removed").arg(name));
    emit selectionChanged();
    emit controlsChanged();
}

ControlSite* Workbench::current() const {
    return selection_.empty() ? nullptr : selection_.front();
}

void Workbench::select(ControlSite* site) {
    std::vector<ControlSite*> wanted;
    if (site)
        wanted.push_back(site);
    // An unchanged selection emits nothing, so listeners are not refreshed for a repeated click on
    // the same control.
    if (wanted == selection_)
        return;
    selection_ = std::move(wanted);
    syncFrames();
    emit selectionChanged();
}

// A control added goes to the end, so current() stays what it was. Taking out the first one makes
// the next current: from Num1 and Num2, toggling Num1 leaves Num2 as the current control.
void Workbench::toggleSelected(ControlSite* site) {
    if (!site)
        return;
    if (std::find(selection_.begin(), selection_.end(), site) != selection_.end())
        std::erase(selection_, site);
    else
        selection_.push_back(site);
    syncFrames();
    emit selectionChanged();
}

// Drops the frames of controls no longer selected, then creates or realigns those of the selected
// ones. follow() raises each frame in turn, so where frames overlap the one selected last lies on
// top.
void Workbench::syncFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        if (std::find(selection_.begin(), selection_.end(), it->first) == selection_.end()) {
            delete it->second;
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
    for (ControlSite* site : selection_) {
        auto it = frames_.find(site);
        if (it == frames_.end())
            frames_[site] = new SelectionFrame(*this, *site, surface_);
        else
            it->second->follow();
        frames_[site]->setVisible(site->widget()->isVisible());
    }
}

// Measures all controls anew, so unlike the growth step in insert() it can also make the surface
// smaller again, down to 9000 x 6000 twips.
void Workbench::fitSurface() {
    int right = platform::twipsToPixelsX(SurfaceWidth);
    int bottom = platform::twipsToPixelsY(SurfaceWidth * 2 / 3);
    const int margin = platform::twipsToPixelsX(Margin);
    for (ControlSite* site : sites()) {
        const QRect g = site->widget()->geometry();
        right = std::max(right, g.right() + margin);
        bottom = std::max(bottom, g.bottom() + margin);
    }
    surface_->setMinimumSize(right, bottom);
}

// Each control is stopped at the left and top edges on its own, so a group can close up there:
// controls at 60 and 300 twips moved by -120 end at 0 and 180.
void Workbench::moveSelection(double dx, double dy) {
    forgetPlaces();
    for (ControlSite* site : selection_)
        site->moveTwips(std::max(0.0, site->leftTwips() + dx),
                        std::max(0.0, site->topTwips() + dy));
    syncFrames();
    fitSurface();
    emit placesChanged();
}

// Remembers where each control stood, so that dragTo() can work from the start of the drag and not
// from its last step.
void Workbench::beginDrag(QPointF screen) {
    dragStart_ = screen;
    dragFrom_.clear();
    for (ControlSite* site : selection_)
        dragFrom_.emplace_back(site, QPointF(site->leftTwips(), site->topTwips()));
}

void Workbench::dragTo(QPointF screen) {
    forgetPlaces();
    // The whole distance since the start is applied to the starting places. Rounding errors do not
    // add up, and controls pressed against an edge regain their old spacing when the pointer comes
    // back.
    const QPointF d = screen - dragStart_;
    const double dx = std::round(platform::pixelsToTwipsX(d.x()));
    const double dy = std::round(platform::pixelsToTwipsY(d.y()));
    for (const auto& [site, from] : dragFrom_)
        if (site)
            site->moveTwips(std::max(0.0, from.x() + dx), std::max(0.0, from.y() + dy));
    syncFrames();
    emit placesChanged();
}

void Workbench::endDrag() {
    dragFrom_.clear();
    fitSurface();
}

// Matches the control's own widget as well as anything nested in it, since a press usually lands
// on an inner widget. Null means bare surface, a selection frame or a widget elsewhere.
ControlSite* Workbench::siteOfWidget(const QWidget* widget) const {
    for (ControlSite* site : sites()) {
        QWidget* w = site->widget();
        if (w && (w == widget || w->isAncestorOf(widget)))
            return site;
    }
    return nullptr;
}

bool Workbench::eventFilter(QObject* watched, QEvent* event) {
    // Every event of the application comes by here: only a few are of interest.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !surface_ || (w != surface_ && !surface_->isAncestorOf(w)))
            break;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A press that its widget leaves climbs to the parents, and comes by again for each.
        const bool climbing =
            lastPressWidget_ && lastPressWidget_ != w && w->isAncestorOf(lastPressWidget_) &&
            mouse->timestamp() == lastPressTime_ && mouse->globalPosition() == lastPressAt_;
        // Recorded for a climbing press as well, so that the next parent up is compared with this
        // widget. Without the check, a press that a control ignores would select the control and
        // then, on reaching the surface, clear the selection again.
        lastPressWidget_ = w;
        lastPressTime_ = mouse->timestamp();
        lastPressAt_ = mouse->globalPosition();
        if (climbing)
            break;
        const bool ctrl = mouse->modifiers() & Qt::ControlModifier;
        // A press on a selection frame matches neither branch, which keeps a selection of several
        // controls together for the drag that may follow.
        if (w == surface_) {
            if (!ctrl)
                select(nullptr);
            surface_->setFocus();
        } else if (ControlSite* site = siteOfWidget(w)) {
            // Without Ctrl the pressed control ends up as the only one selected, even when it was
            // part of a larger selection.
            if (ctrl)
                toggleSelected(site);
            else if (std::find(selection_.begin(), selection_.end(), site) == selection_.end() ||
                     selection_.size() > 1)
                select(site);
            // The arrow keys are handled only while the surface is the receiver, so it takes the
            // focus here. The press itself still goes on to the control, as the filter returns
            // false.
            surface_->setFocus();
        }
        break;
    }
    case QEvent::KeyPress:
        // Shift takes a full grid step: Shift+Left moves by -120 twips, Left alone by -15. An
        // arrow key is consumed by returning true; other keys pass on untouched.
        if (watched == surface_ && !selection_.empty()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const double step = key->modifiers() & Qt::ShiftModifier ? GridStep : 15;
            double dx = 0, dy = 0;
            switch (key->key()) {
            case Qt::Key_Left:
                dx = -step;
                break;
            case Qt::Key_Right:
                dx = step;
                break;
            case Qt::Key_Up:
                dy = -step;
                break;
            case Qt::Key_Down:
                dy = step;
                break;
            default:
                return false;
            }
            moveSelection(dx, dy);
            return true;
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // A selected control's frame follows it.
        for (const auto& [site, frame] : frames_)
            if (site->widget() == watched) {
                // syncFrames() can erase entries of frames_, so the loop over that map has to end
                // right after it.
                syncFrames();
                // Moves are announced by moveSelection() and dragTo() themselves, so only a change
                // of size is reported from here.
                if (event->type() == QEvent::Resize)
                    emit placesChanged();
                break;
            }
        break;
    default:
        break;
    }
    return false;
}

void Workbench::append(const QString& line) {
    // The line is stored before the signal, so a listener that reads log() already finds it there.
    log_ << line;
    emit logged(line);
}

std::vector<Workbench::PropertyRow> Workbench::properties(ControlSite& site) const {
    std::vector<PropertyRow> rows;
    for (const platform::MemberInfo& m : site.classInfo().members) {
        if (m.kind == platform::MemberKind::Method)
            continue;
        PropertyRow r;
        r.name = m.name;
        r.type = m.type;
        r.typeName = m.typeName;
        r.readOnly = m.kind == platform::MemberKind::ReadOnlyProperty;
        r.help = m.help;
        // A property that fails to read costs its own row only: the error text takes the place of
        // the value and the remaining members are still listed.
        try {
            r.value = displayText(site.get(m.id));
        } catch (const Error& e) {
            r.value = e.message();
            r.unreadable = true;
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

bool Workbench::writeProperty(ControlSite& site, const QString& name, const QString& text) {
    // Done before the attempt and whatever its outcome, since setting a property can resize the
    // control.
    forgetPlaces();
    try {
        site.setByName(name, Variant(text));
        return true;
    } catch (const Error& e) {
        showProblem(QStringLiteral("%1.%2 = \"%3\": %4").arg(site.name(), name, text, e.message()));
    } catch (const std::exception& e) {
        showProblem(QStringLiteral("%1.%2 = \"%3\": %4")
                        .arg(site.name(), name, text, QString::fromLocal8Bit(e.what())));
    }
    return false;
}

bool Workbench::about(ControlSite& site) {
    // Looked up by member id, not by name. A member that carries this id but is not a method
    // counts as having no About.
    const platform::MemberInfo* m = site.classInfo().member(platform::DispIdAboutBox);
    if (!m || m->kind != platform::MemberKind::Method) {
        showProblem(QStringLiteral("%1 (%2) has no About").arg(site.name(), site.classId()));
        return false;
    }
    try {
        site.call(platform::DispIdAboutBox);
        return true;
    } catch (const Error& e) {
        showProblem(QStringLiteral("%1.About: %2").arg(site.name(), e.message()));
    }
    return false;
}

std::unique_ptr<platform::PropertySheet> Workbench::propertySheet(QWidget* parent) const {
    ControlSite* first = current();
    if (!first)
        throw Error(Error::Code::Failed, QStringLiteral("no control is selected"));
    if (first->classInfo().propertyPages.empty())
        throw Error(
            Error::Code::Failed,
            QStringLiteral("%1 (%2) has no property pages").arg(first->name(), first->classId()));
    // The order of the selection is kept, so the current control, whose pages were checked above,
    // comes first.
    std::vector<platform::Dispatch*> objects(selection_.begin(), selection_.end());
    return std::make_unique<platform::PropertySheet>(std::move(objects), parent);
}

std::vector<ArrangedControl> Workbench::arrangement() const {
    // Follows the order of sites(), so loading the result again inserts the controls in the same
    // order.
    std::vector<ArrangedControl> out;
    for (ControlSite* site : sites())
        out.push_back(
            {site->classId(), site->name(),
             QRectF(site->leftTwips(), site->topTwips(), site->widthTwips(), site->heightTwips()),
             site->saveSettings()});
    return out;
}

// Nothing is selected in the new workbench, as this insert() does not select. When a control
// fails, the exception destroys the half-filled workbench together with the controls made so far.
std::unique_ptr<Workbench> Workbench::fromArrangement(const std::vector<ArrangedControl>& controls,
                                                      const QString& fileName) {
    auto bench = std::make_unique<Workbench>();
    for (const ArrangedControl& c : controls) {
        try {
            bench->insert(c);
        } catch (const Error& e) {
            // A setting that the control could not take names the line of its key (its origin
            // in the bag); anything else is the section's.
            const QRegularExpression keyLine(QRegularExpression::escape(fileName) +
                                             QStringLiteral(":(\\d+): "));
            QString why = e.message();
            int line = c.line;
            // Avoids naming the place twice. If the message holds "test.txt:12: ", the 12 replaces
            // the section's line and that prefix is cut out before the new one is put in front.
            // The file name is escaped in the pattern because paths contain dots and other special
            // characters.
            if (const QRegularExpressionMatch m = keyLine.match(why); m.hasMatch()) {
                line = m.captured(1).toInt();
                why.remove(m.capturedStart(), m.capturedLength());
            }
            throw Error(e.code(), QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(why));
        }
    }
    return bench;
}

} // namespace testcontainer
