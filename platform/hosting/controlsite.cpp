/*
 * Puts a component object on a form's surface as a control, and passes calls, events, size changes
 * and shows between the two. The constructor creates the object, connects it to a Link, loads its
 * settings, places its widget and only then shows it. Property access is split by id: five
 * extender ids are answered from the FormControl side, the others go to the control. Due Shows
 * wait in one shared list, which runPendingShows() works through from the front until it is empty
 * or a message box is up. A static Maker registers all this with the forms runtime.
 */
#include "controlsite.h"

#include "platform/component/error.h"
#include "platform/component/guid.h"
#include "platform/component/objects.h"
#include "platform/forms/container.h"
#include "platform/forms/form.h"
#include "platform/forms/geometry.h"
#include "platform/forms/handlers.h"
#include "platform/forms/hosted.h"
#include "platform/forms/messagebox.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <exception>

namespace platform {

// The Site that the control talks to. It looks up the handlers in the ControlSite at each call, so
// one set or replaced after construction takes effect at once.
class ControlSite::Link : public Site {
public:
    explicit Link(ControlSite& site) : site_(site) {}
    void propertyChanged(const QString& name) override {
        detail::notify(site_.onPropertyChanged, name);
    }
    void event(std::int32_t id, std::span<Variant> args) override {
        detail::notify(site_.onEvent, id, args);
    }

private:
    ControlSite& site_;
};

namespace {

// Text that parses as a GUID is taken as a class id, other text as a programmatic id; an empty one
// throws before either is tried.
std::unique_ptr<Dispatch> createControl(const QString& classId, QWidget* parent) {
    if (classId.isEmpty())
        throw Error(Error::Code::BadDesign, QStringLiteral("the design names no class"));
    if (const auto clsid = Guid::parse(classId))
        return createObject(*clsid, parent);
    return createObject(classId, parent);
}

std::vector<MemberInfo> extenderMembers() {
    return {
        {QStringLiteral("Visible"),
         MemberKind::Property,
         VarType::Bool,
         DispIdVisible,
         QStringLiteral("Whether the control is shown"),
         {}},
        {QStringLiteral("Left"),
         MemberKind::Property,
         VarType::Single,
         DispIdLeft,
         QStringLiteral("Left edge, twips"),
         {}},
        {QStringLiteral("Top"),
         MemberKind::Property,
         VarType::Single,
         DispIdTop,
         QStringLiteral("Top edge, twips"),
         {}},
        {QStringLiteral("Width"),
         MemberKind::Property,
         VarType::Single,
         DispIdWidth,
         QStringLiteral("Width, twips"),
         {}},
        {QStringLiteral("Height"),
         MemberKind::Property,
         VarType::Single,
         DispIdHeight,
         QStringLiteral("Height, twips"),
         {}},
    };
}

QString extenderName(std::int32_t id) {
    for (const MemberInfo& m : extenderMembers())
        if (m.id == id)
            return m.name;
    return {};
}

// Must name the same ids as extenderMembers() and the switches in getProperty() and setProperty():
// setProperty() hands an id that is missing here to the control.
bool isExtender(std::int32_t id) {
    return id == DispIdVisible || id == DispIdLeft || id == DispIdTop || id == DispIdWidth ||
           id == DispIdHeight;
}

// The watches whose Show is due, in order of arrival. The list does not own them.
std::vector<QPointer<ShowWatch>>& waiting() {
    static std::vector<QPointer<ShowWatch>> watches;
    return watches;
}

} // namespace

// ---- ShowWatch

ShowWatch::ShowWatch(Control& control, QWidget* widget)
    : QObject(widget), control_(control), widget_(widget) {
    widget->installEventFilter(this);
}

ShowWatch::~ShowWatch() {
    // The QPointers to this watch are still set here, since ~QObject clears them later, so the
    // comparison finds its entry.
    std::erase(waiting(), this);
}

bool ShowWatch::eventFilter(QObject* watched, QEvent* event) {
    // While pending_ is set, further Show events add nothing: two of them before the next run give
    // one onShow().
    if (watched == widget_.data() && event->type() == QEvent::Show && !event->spontaneous() &&
        !pending_) {
        pending_ = true;
        waiting().push_back(this);
        // If runPendingShows() gets there first, it clears pending_ and this queued call returns
        // at once.
        QMetaObject::invokeMethod(this, &ShowWatch::runPending, Qt::QueuedConnection);
    }
    return false;
}

void ShowWatch::runPending() {
    if (!pending_)
        return;
    // A queued call finds the watch still in the list, while runPendingShows() has already taken
    // it out; it is added only when absent, so it never waits twice.
    if (messageBoxUp()) {
        // Another handler's box is up: this Show comes after it, in its turn.
        if (std::find(waiting().begin(), waiting().end(), this) == waiting().end())
            waiting().push_back(this);
        afterMessageBoxes(this, [] { runPendingShows(); });
        return;
    }
    // Cleared before onShow() runs, so that a Show event arriving during it counts as a new one
    // and is queued again.
    pending_ = false;
    std::erase(waiting(), this);
    // A widget hidden or destroyed since its Show event loses that Show: pending_ is already
    // false, and only a new event sets it again.
    if (!widget_ || !widget_->isVisible() || programEnded())
        return;
    try {
        control_.onShow();
    } catch (const Error& e) {
        detail::reportError(e.message());
    } catch (const std::exception& e) {
        detail::reportError(QString::fromLocal8Bit(e.what()));
    }
}

void runPendingShows() {
    // A Show's message box may let more of them come, or go; while a box is up, they wait for
    // it.
    while (!waiting().empty() && !messageBoxUp()) {
        // Copied and taken out before it runs, because runPending() may itself change the list, or
        // the watch may be destroyed by its own Show.
        const QPointer<ShowWatch> next = waiting().front();
        waiting().erase(waiting().begin());
        if (next)
            next->runPending();
    }
}

// ---- ControlSite

ControlSite::ControlSite(ControlContainer& container, const ControlDesign& design)
    : FormControl(container, design), link_(std::make_unique<Link>(*this)),
      classId_(design.classId) {
    object_ = createControl(design.classId, container.surface());
    // A second view of the object that object_ owns, so it is never deleted through this pointer.
    control_ = dynamic_cast<Control*>(object_.get());
    if (!control_)
        throw Error(Error::Code::BadDesign, QStringLiteral("the class is not a control"));
    widget_ = control_->widget();
    if (!widget_)
        throw Error(Error::Code::BadDesign, QStringLiteral("the control has no widget"));
    // Noted now, while both pointers are valid: the destructor can't work it out once widget_ has
    // gone null.
    widgetIsControl_ = dynamic_cast<QWidget*>(control_) == widget_.data();
    if (widget_->parentWidget() != container.surface())
        widget_->setParent(container.surface());
    widget_->setObjectName(displayName());

    info_ = control_->classInfo();
    std::vector<MemberInfo> members = extenderMembers();
    members.insert(members.end(), info_.members.begin(), info_.members.end());
    info_.members = std::move(members);

    // The site is set before the settings are loaded, so the control already has it while it reads
    // or initialises them.
    control_->setSite(link_.get());
    if (design.settings)
        control_->readProperties(*design.settings);
    else
        control_->initProperties();

    // Created before the first show below, so that its event filter sees it. The widget is its
    // parent and deletes it, which turns showWatch_ null.
    showWatch_ = new ShowWatch(*control_, widget_);
    // Hidden until placed, so that a Show comes only once it stands where it belongs.
    widget_->hide();
    setWidgetRectTwips(widget_, QRectF(design.left, design.top, design.width, design.height));
    // Called directly, since the rectangle was set on the widget and not through this site's
    // sizeChanged().
    control_->onResize();
    widget_->setEnabled(design.enabled);
    if (!design.accessibleName.isEmpty())
        widget_->setAccessibleName(design.accessibleName);
    if (design.visible)
        widget_->show();
    // Runs the Show that widget_->show() has just made due. If the surface is not visible yet, Qt
    // has sent no Show event, so nothing is pending; the event comes when the surface is shown.
    if (showWatch_)
        showWatch_->runPending();
}

ControlSite::~ControlSite() {
    // The watch goes before the control, to which it holds a reference; the pointer is null if the
    // widget has deleted it already.
    delete showWatch_.data();
    if (control_)
        control_->setSite(nullptr);
    // A control that is its own widget may have gone with its parent already.
    if (widgetIsControl_ && !widget_)
        (void)object_.release();
    object_.reset();
}

QWidget* ControlSite::widget() const {
    return widget_;
}

// Runs a Show made due by this call before returning, instead of at the next turn of the event
// loop. If the widget was visible already, no Show event came and nothing runs.
void ControlSite::setVisible(bool on) {
    FormControl::setVisible(on);
    if (on && showWatch_)
        showWatch_->runPending();
}

void ControlSite::sizeChanged() {
    control_->onResize();
}

PropertyBag ControlSite::saveSettings() const {
    PropertyBag bag;
    control_->writeProperties(bag);
    return bag;
}

Variant ControlSite::getProperty(std::int32_t id) {
    switch (id) {
    case DispIdVisible:
        return Variant(visible());
    case DispIdLeft:
        // Narrowed to float because extenderMembers() declares the four placement properties as
        // Single.
        return Variant(static_cast<float>(leftTwips()));
    case DispIdTop:
        return Variant(static_cast<float>(topTwips()));
    case DispIdWidth:
        return Variant(static_cast<float>(widthTwips()));
    case DispIdHeight:
        return Variant(static_cast<float>(heightTwips()));
    default:
        return control_->get(id);
    }
}

void ControlSite::setProperty(std::int32_t id, const Variant& value) {
    if (!isExtender(id)) {
        control_->set(id, value);
        return;
    }
    if (id == DispIdVisible) {
        // Goes through the site's own setVisible(), so that the control's Show runs here too.
        setVisible(value.toBool());
        return;
    }
    // A place or size beyond what a widget can take is refused, not wrapped into nonsense.
    const double twips = value.toDouble();
    // Written as a negated <= so that NaN, which fails every comparison, is refused too; the limit
    // itself is accepted.
    if (!(std::abs(twips) <= PlaceLimitTwips))
        throw Error(
            Error::Code::Overflow,
            QStringLiteral("%1 объекта %2: %3 твипов вне диапазона (не больше %4 в любую сторону)")
                .arg(extenderName(id), displayName(), QString::number(twips, 'g', 17))
                .arg(PlaceLimitTwips, 0, 'f', 0));
    switch (id) {
    case DispIdLeft:
        setLeftTwips(twips);
        break;
    case DispIdTop:
        setTopTwips(twips);
        break;
    case DispIdWidth:
        setWidthTwips(twips);
        break;
    case DispIdHeight:
        setHeightTwips(twips);
        break;
    }
}

Variant ControlSite::invokeMethod(std::int32_t id, std::span<Variant> args) {
    // The extender has properties only, so every method id belongs to the control.
    return control_->call(id, args);
}

ControlDesign ControlSite::snapshot() const {
    ControlDesign d = FormControl::snapshot();
    d.classId = classId_;
    // Taken from the live control, so a site built from this snapshot reads settings even if the
    // first design stored none and the control initialised itself.
    d.settings = saveSettings();
    return d;
}

void ControlSite::copyHandlersTo(FormControl& other) const {
    FormControl::copyHandlersTo(other);
    // A FormControl of another kind has no such handlers and gets only what the base copies.
    if (auto* site = qobject_cast<ControlSite*>(&other)) {
        site->onEvent = onEvent;
        site->onPropertyChanged = onPropertyChanged;
    }
}

void ControlSite::clearHandlers() {
    FormControl::clearHandlers();
    onEvent = nullptr;
    onPropertyChanged = nullptr;
}

// ---- Finding a site, and the forms runtime's maker of hosted controls

ControlSite& site(const ControlContainer& controls, QStringView name, int index) {
    // A control of that name that is not hosted fails the cast and is reported just like a missing
    // one.
    auto* found = qobject_cast<ControlSite*>(controls.find(name, index));
    if (!found)
        throw Error(
            Error::Code::UnknownMember,
            QStringLiteral("%1 has no hosted control %2")
                .arg(controls.ownerName(), ControlContainer::describe(name.toString(), index)));
    return *found;
}

ControlSite& site(Form& form, QStringView name, int index) {
    return site(form.controls(), name, index);
}

namespace {

class Maker final : public HostedControlMaker {
public:
    Maker() { setHostedControlMaker(this); }
    FormControl* make(ControlContainer& container, const ControlDesign& design) override {
        return new ControlSite(container, design);
    }
    // The qualified name is needed: a plain runPendingShows() would find this method and call
    // itself without end.
    void runPendingShows() override { platform::runPendingShows(); }
};

// Registered before any window of a host can be made: as the library loads.
Maker maker;

} // namespace

} // namespace platform
