/*
 * Makes the controls and timers of a form from their designs, finds them by name and index, and
 * keeps their tab order. Each control passes through create(), which checks the name, makes the
 * object and enters it both in entries_, in creation order, and in names_, by case-folded name and
 * then index. Tab order is a separate step after creation: build() does it once for the whole
 * batch, add() and loadElement() for the one new control. A control can be deleted while its entry
 * remains, so entries are tested for null wherever they are used.
 */
#include "container.h"

#include "controls.h"
#include "hosted.h"
#include "platform/component/error.h"
#include "timer.h"

#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

// Initialised at compile time, so a maker set from another static initialiser is not overwritten
// later.
constinit HostedControlMaker* hostedMaker = nullptr;

} // namespace

// The pointer is kept as it is and nothing here deletes it, so the maker must stay alive while it
// is set. With null, create() refuses hosted controls.
void setHostedControlMaker(HostedControlMaker* m) {
    hostedMaker = m;
}

HostedControlMaker* hostedControlMaker() {
    return hostedMaker;
}

ControlContainer::ControlContainer(QWidget* surface, const QString& ownerName)
    : surface_(surface), owner_(ownerName) {}

ControlContainer::~ControlContainer() {
    clear();
}

void ControlContainer::clear() {
    // No handler runs while the surface is taken apart: the code that set them may be gone.
    for (Entry& e : entries_)
        if (e.control)
            e.control->clearHandlers();
    // Timers lose their handlers too before the first control is deleted.
    for (TimerEntry& t : timers_)
        if (t.timer)
            t.timer->onTimer = nullptr;
    // Latest first, so that nothing outlives what it was made from.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        delete it->control.data();
    entries_.clear();
    for (TimerEntry& t : timers_)
        delete t.timer.data();
    timers_.clear();
    names_.clear();
    timerNames_.clear();
    // Numbering and the tab order record start afresh, so a later build() counts from 0 again.
    nextTab_ = 0;
    lastInTab_ = nullptr;
    lastInTabIndex_ = -1;
    placed_ = 0;
}

// A negative index means a control outside an array: ("Cell", 3) gives Cell(3), ("Cell", -1) gives
// Cell.
QString ControlContainer::describe(const QString& name, int index) {
    return index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
}

void ControlContainer::build(const std::vector<ControlDesign>& designs) {
    for (const ControlDesign& d : designs)
        create(d, true);
    // Stacking: later above earlier, a higher zOrder above a lower one.
    std::vector<const ControlDesign*> byZ;
    // Timers are left out, as they have no place in the stacking.
    for (const ControlDesign& d : designs)
        if (d.kind != ControlKind::Timer)
            byZ.push_back(&d);
    // With every zOrder at 0 the order of creation is left to stand, and nothing is raised.
    if (std::any_of(byZ.begin(), byZ.end(),
                    [](const ControlDesign* d) { return d->zOrder != 0; })) {
        std::stable_sort(
            byZ.begin(), byZ.end(),
            [](const ControlDesign* a, const ControlDesign* b) { return a->zOrder < b->zOrder; });
        // Each one is raised above those before it, so the last ends on top. With A at 2, B at 0
        // and C at 2 the order is B, A, C, and C covers A.
        for (const ControlDesign* d : byZ)
            if (FormControl* c = find(d->name, d->index))
                c->bringToFront();
    }
    applyTabOrder();
}

FormControl* ControlContainer::add(const ControlDesign& design) {
    // A timer comes back as null: it has no tab stop, and the caller reaches it through
    // findTimer().
    FormControl* c = create(design, true);
    if (c)
        placeInTabOrder(c);
    return c;
}

FormControl* ControlContainer::create(const ControlDesign& d, bool fromDesign) {
    const QString what = describe(d.name, d.index);
    // Returns the error rather than throwing it, so that each check shows its own throw.
    auto fail = [&](Error::Code code, const QString& message) -> Error {
        return Error(code, QStringLiteral("%1: control %2: %3").arg(owner_, what, message));
    };
    if (d.name.isEmpty())
        throw fail(Error::Code::BadDesign, QStringLiteral("a control without a name"));
    if (!surface_)
        throw fail(Error::Code::BadDesign, QStringLiteral("the surface is gone"));
    // A timer's name bars every control of that name, whatever its index; a control bars only its
    // own name and index. The mix of a single control and an array is caught below.
    if (findTimer(d.name) || find(d.name, d.index))
        throw fail(Error::Code::BadDesign, QStringLiteral("the name is used twice"));
    // A name is either one control or one array, never both.
    const QString key = d.name.toCaseFolded();
    if (auto it = names_.find(key); it != names_.end()) {
        Named& named = *it;
        bool other = false;
        // A new array element conflicts only with a live single control, which is kept under index
        // -1.
        if (d.index >= 0) {
            other = lookUp(d.name, -1) != nullptr;
        } else {
            // The lowest live element, dropping the dead ones before it.
            for (auto e = named.lower_bound(0); e != named.end() && !other;)
                if (e->second)
                    other = true;
                else
                    e = named.erase(e);
        }
        if (other)
            throw fail(Error::Code::BadDesign,
                       QStringLiteral("the name is used both for a control and for an array"));
    }

    if (d.kind == ControlKind::Timer) {
        if (d.index >= 0)
            throw fail(Error::Code::BadDesign, QStringLiteral("a timer cannot be in an array"));
        auto* t = new Timer(surface_);
        t->setObjectName(d.name);
        t->setInterval(d.interval);
        t->setEnabled(d.enabled);
        timers_.push_back({d.name, t});
        timerNames_.insert(key, t);
        return nullptr;
    }

    FormControl* c = nullptr;
    switch (d.kind) {
    case ControlKind::TextBox:
        c = new TextBox(*this, d);
        break;
    case ControlKind::Label:
        c = new Label(*this, d);
        break;
    case ControlKind::CheckBox:
        c = new CheckBox(*this, d);
        break;
    case ControlKind::Picture:
        c = new Picture(*this, d);
        break;
    case ControlKind::Line:
        c = new Line(*this, d);
        break;
    case ControlKind::Hosted:
        if (!hostedMaker)
            throw fail(Error::Code::BadDesign,
                       QStringLiteral("component controls need their hosting, which is not there"));
        // The maker knows nothing of the owner or the control's name in its message, so the error
        // is thrown again with both, keeping its code. Nothing has been entered yet, so a failure
        // here leaves the lists as they were.
        try {
            c = hostedMaker->make(*this, d);
        } catch (const Error& e) {
            throw fail(e.code(), QStringLiteral("class %1: %2").arg(d.classId, e.message()));
        }
        break;
    case ControlKind::Timer:
        break;
    }
    // A negative tabIndex takes the next free number, and a given one moves the counter only
    // upwards: after 7 the next is 8, and a later 2 leaves it at 8.
    const int tab = d.tabIndex < 0 ? nextTab_ : d.tabIndex;
    nextTab_ = std::max(nextTab_, tab + 1);
    c->setTabIndex(tab);
    entries_.push_back({c, fromDesign});
    names_[key][d.index < 0 ? -1 : d.index] = c;
    return c;
}

// Appends a single new control without sorting them all, which matters when many are loaded one by
// one. If the last index is 4, a new 4 or 5 is linked after it, since equal indexes keep creation
// order; a new 2 needs the full pass.
void ControlContainer::placeInTabOrder(FormControl* c) {
    // Every control before this one has its place, and this one goes after the last.
    if (placed_ + 1 == entries_.size() && lastInTab_ && lastInTab_->madeWidget() &&
        c->tabIndex() >= lastInTabIndex_) {
        placed_ = entries_.size();
        // Without a widget there is nothing to link, so the control counts as placed and the last
        // link stays where it was.
        if (QWidget* w = c->madeWidget()) {
            QWidget::setTabOrder(lastInTab_->madeWidget(), w);
            lastInTab_ = c;
            lastInTabIndex_ = c->tabIndex();
        }
        return;
    }
    applyTabOrder();
}

void ControlContainer::applyTabOrder() {
    // Widgets yet to come take their place when they come.
    std::vector<FormControl*> order;
    for (const Entry& e : entries_)
        if (e.control && e.control->madeWidget())
            order.push_back(e.control);
    // The sort is stable, so controls with the same tabIndex keep their order of creation.
    std::stable_sort(order.begin(), order.end(), [](const FormControl* a, const FormControl* b) {
        return a->tabIndex() < b->tabIndex();
    });
    // Qt links two widgets at a time, so the pairs must run from first to last: a to b, then b to
    // c.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1]->madeWidget(), order[i]->madeWidget());
    placed_ = entries_.size();
    lastInTab_ = order.empty() ? nullptr : order.back();
    lastInTabIndex_ = order.empty() ? -1 : order.back()->tabIndex();
}

QWidget* ControlContainer::firstToTakeFocus() const {
    std::vector<FormControl*> order;
    for (const Entry& e : entries_)
        if (e.control)
            order.push_back(e.control);
    std::stable_sort(order.begin(), order.end(), [](const FormControl* a, const FormControl* b) {
        return a->tabIndex() < b->tabIndex();
    });
    for (const FormControl* c : order) {
        QWidget* w = c->madeWidget();
        if (!w)
            continue;
        // A control may hand its focus to a part of its own.
        QWidget* taker = w->focusProxy() ? w->focusProxy() : w;
        // Visibility is asked relative to the surface, so the answer also holds before the surface
        // itself is shown. A widget that takes focus by click alone is passed over.
        if ((taker->focusPolicy() & Qt::TabFocus) && taker->isEnabled() && w->isVisibleTo(surface_))
            return taker;
    }
    return nullptr;
}

// Turning this off makes the editors of the text boxes that exist already; turning it on touches
// none of them.
void ControlContainer::setDefersEditors(bool on) {
    deferEditors_ = on;
    if (on)
        return;
    for (const Entry& e : entries_)
        if (auto* box = qobject_cast<TextBox*>(e.control.data()))
            box->makeEditor();
}

FormControl* ControlContainer::lookUp(QStringView name, int index) const {
    auto it = names_.find(name.toString().toCaseFolded());
    if (it == names_.end())
        return nullptr;
    auto e = it->find(index < 0 ? -1 : index);
    if (e == it->end())
        return nullptr;
    // The control was deleted elsewhere; its entry is dropped here, which frees the name for
    // create().
    if (!e->second) {
        it->erase(e);
        return nullptr;
    }
    return e->second;
}

FormControl* ControlContainer::find(QStringView name, int index) const {
    return lookUp(name, index);
}

Timer* ControlContainer::findTimer(QStringView name) const {
    return timerNames_.value(name.toString().toCaseFolded());
}

// The cast of a null pointer is null, so a missing control and one of another kind end in the same
// error: label("Total") on a text box says there is no label Total.
template <class T> T& ControlContainer::typed(QStringView name, int index, const char* kind) const {
    FormControl* c = find(name, index);
    T* t = qobject_cast<T*>(c);
    if (!t)
        throw Error(Error::Code::UnknownMember,
                    QStringLiteral("%1 has no %2 %3")
                        .arg(owner_, QLatin1String(kind), describe(name.toString(), index)));
    return *t;
}

FormControl& ControlContainer::control(QStringView name, int index) const {
    return typed<FormControl>(name, index, "control");
}
TextBox& ControlContainer::textBox(QStringView name, int index) const {
    return typed<TextBox>(name, index, "text box");
}
Label& ControlContainer::label(QStringView name, int index) const {
    return typed<Label>(name, index, "label");
}
CheckBox& ControlContainer::checkBox(QStringView name, int index) const {
    return typed<CheckBox>(name, index, "check box");
}
Picture& ControlContainer::picture(QStringView name, int index) const {
    return typed<Picture>(name, index, "picture");
}
Line& ControlContainer::line(QStringView name, int index) const {
    return typed<Line>(name, index, "line");
}

Timer& ControlContainer::timer(QStringView name) const {
    Timer* t = findTimer(name);
    if (!t)
        throw Error(Error::Code::UnknownMember,
                    QStringLiteral("%1 has no timer %2").arg(owner_, name.toString()));
    return *t;
}

std::vector<FormControl*> ControlContainer::controls() const {
    std::vector<FormControl*> all;
    for (const Entry& e : entries_)
        if (e.control)
            all.push_back(e.control);
    return all;
}

// The live indexes in ascending order. A single control sits under -1, below the starting point,
// so its name gives an empty list.
std::vector<int> ControlContainer::indices(QStringView name) const {
    std::vector<int> found;
    auto it = names_.find(name.toString().toCaseFolded());
    if (it == names_.end())
        return found;
    for (auto e = it->lower_bound(0); e != it->end(); ++e)
        if (e->second)
            found.push_back(e->first);
    return found;
}

FormControl& ControlContainer::loadElement(QStringView name, int index) {
    // At least one live element must remain, as the new one is copied from the element with the
    // lowest index.
    const std::vector<int> existing = indices(name);
    if (existing.empty())
        throw Error(Error::Code::BadDesign,
                    QStringLiteral("%1: %2 is not a control array").arg(owner_, name.toString()));
    if (index < 0 || std::find(existing.begin(), existing.end(), index) != existing.end())
        throw Error(Error::Code::BadDesign, QStringLiteral("%1: %2 is already loaded")
                                                .arg(owner_, describe(name.toString(), index)));
    FormControl* source = find(name, existing.front());
    // The copy starts hidden and takes the next free tab number. With elements 0 and 2 live,
    // loading 5 copies element 0, whatever was changed on it at run time and is in its snapshot.
    ControlDesign d = source->snapshot();
    d.index = index;
    d.visible = false;
    d.tabIndex = -1;
    d.zOrder = 0;
    // Passing false marks the element as loaded at run time, which is what lets unloadElement()
    // remove it.
    FormControl* c = create(d, false);
    source->copyHandlersTo(*c);
    placeInTabOrder(c);
    return *c;
}

// Goes through entries_ rather than names_, because only an entry records whether the control came
// from the design. That check throws before anything is changed.
void ControlContainer::unloadElement(QStringView name, int index) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        FormControl* c = it->control;
        if (!c || c->index() != index || index < 0 ||
            c->name().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (it->fromDesign)
            throw Error(Error::Code::BadDesign,
                        QStringLiteral("%1: %2 belongs to the design and cannot be unloaded")
                            .arg(owner_, c->displayName()));
        // If all entries were in the tab order they still are with one fewer: 5 of 5 becomes 4 of
        // 4.
        if (placed_ == entries_.size())
            --placed_;
        else
            placed_ = 0;
        // Both records go at once, though the object lives on until the event loop deletes it, so
        // the same index can be loaded again straight away.
        entries_.erase(it);
        if (auto named = names_.find(name.toString().toCaseFolded()); named != names_.end())
            named->erase(index);
        // Hidden now, because the deletion comes later and the control would stay on the screen
        // until then.
        if (QWidget* w = c->widget())
            w->hide();
        // Its handler may be running right now.
        c->deleteLater();
        return;
    }
    throw Error(Error::Code::BadDesign,
                QStringLiteral("%1: there is no %2").arg(owner_, describe(name.toString(), index)));
}

} // namespace platform
