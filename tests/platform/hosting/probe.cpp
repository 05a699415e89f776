/*
 * Implements the classes that the hosting tests drive: a control that logs the calls it receives,
 * a property page that edits it by member name, and two dispatch classes that lead a property
 * sheet to a wrong kind of page. registerClasses() ties the class ids to the factories here, so it
 * has to run before anything can be created by id. The page reads and writes the first selected
 * object through Dispatch, and the control's switch statements turn member ids into its public
 * fields. The log, the pinned size, the pending Show failure and the last page are static, so they
 * are shared by instances and carry over from one test to the next.
 */
#include "probe.h"

#include "platform/component/error.h"
#include "platform/component/objects.h"
#include "platform/forms/controls.h"
#include "platform/forms/geometry.h"
#include "platform/forms/twips.h"

#include <QMouseEvent>

using namespace platform;

namespace probe {

namespace {

// Declared before the factories because their constructors take it, and objects in one file are
// built in order of declaration. Control's counted_ member is tied to it too.
ServerModule module;

std::vector<EventInfo> events() {
    const std::vector<EventArgInfo> mouse = {{QStringLiteral("Button"), VarType::Int16, true},
                                             {QStringLiteral("Shift"), VarType::Int16, true},
                                             {QStringLiteral("X"), VarType::Single, true},
                                             {QStringLiteral("Y"), VarType::Single, true}};
    return {{QStringLiteral("Click"), EventClick, {}, {}},
            {QStringLiteral("MouseDown"), EventMouseDown, mouse, {}}};
}

// Has a class id and a factory like the others but does not derive from PropertyPage. The
// constructor accepts a parent so that the class fits the same factory template, and ignores it.
class Plain : public Dispatch {
public:
    explicit Plain(QWidget*) {}
    const ClassInfo& classInfo() const override {
        static const ClassInfo info = [] {
            ClassInfo c;
            c.name = QStringLiteral("Plain");
            c.progId = QString::fromLatin1(plainProgId);
            c.clsid = plainId();
            return c;
        }();
        return info;
    }

protected:
    Variant getProperty(std::int32_t) override { return {}; }
    void setProperty(std::int32_t, const Variant&) override {}
};

// registerClasses() hands out the addresses of these factories, so they need static storage and
// not that of a local.
SimpleClassFactory<Control> controlFactory(module);
SimpleClassFactory<Page> pageFactory(module);
SimpleClassFactory<Plain> plainFactory(module);

} // namespace

// The local static is built at the first call, so the id is ready even if another file's static
// initialiser asks for it.
const Guid& controlId() {
    static const Guid id = Guid::fromString(u"{5E0F4C2A-1B3D-4E6F-8A9B-0C1D2E3F4A01}");
    return id;
}
const Guid& pageId() {
    static const Guid id = Guid::fromString(u"{5E0F4C2A-1B3D-4E6F-8A9B-0C1D2E3F4A02}");
    return id;
}
const Guid& plainId() {
    static const Guid id = Guid::fromString(u"{5E0F4C2A-1B3D-4E6F-8A9B-0C1D2E3F4A03}");
    return id;
}

// The ids and program ids repeat those in each classInfo(), so change both together. The page has
// an empty program id because a control refers to its pages by class id.
void registerClasses() {
    registerClassObject(controlId(), QString::fromLatin1(progId), &controlFactory);
    registerClassObject(pageId(), QString(), &pageFactory);
    registerClassObject(plainId(), QString::fromLatin1(plainProgId), &plainFactory);
}

QStringList& log() {
    static QStringList entries;
    return entries;
}

// ---- Control

Control::Control(QWidget* parent) : QWidget(parent), counted_(module) {}
Control::~Control() = default;

const ClassInfo& Control::classInfo() const {
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = QStringLiteral("Probe");
        c.progId = QString::fromLatin1(progId);
        c.kind = ClassKind::Control;
        c.clsid = controlId();
        // The ids must match the cases of getProperty() and setProperty(), and the names are the
        // ones Page passes to getByName() and setByName(). The colour page lists the Color members
        // in this order: Color, then Tint.
        c.members = {
            {QStringLiteral("Caption"), MemberKind::Property, VarType::String, IdCaption, {}, {}},
            {QStringLiteral("Color"), MemberKind::Property, VarType::Color, IdColor, {}, {}},
            {QStringLiteral("Level"), MemberKind::Property, VarType::Int32, IdLevel, {}, {}},
            {QStringLiteral("Tint"), MemberKind::Property, VarType::Color, IdTint, {}, {}},
            {QStringLiteral("Visible"), MemberKind::Property, VarType::Bool, IdVisible, {}, {}},
            {QStringLiteral("Count"),
             MemberKind::ReadOnlyProperty,
             VarType::Int32,
             IdCount,
             {},
             {}},
        };
        c.events = events();
        // The order is that of the tabs: tests expect the probe's page at index 0 and the colour
        // page at index 1.
        c.propertyPages = {pageId(), standardColorPageId()};
        return c;
    }();
    return info;
}

// These defaults appear again in readProperties() and writeProperties(), and the three must agree.
// ownVisible is neither reset here nor stored in the bag.
void Control::initProperties() {
    log().push_back(QStringLiteral("init"));
    caption = QStringLiteral("Probe");
    color = 0x00C00000;
    tint = 0;
    level = 0;
}

void Control::readProperties(const PropertyBag& bag) {
    log().push_back(QStringLiteral("read"));
    caption = bag.read(u"Caption", Variant(QStringLiteral("Probe"))).toString();
    color = bag.read(u"Color", Variant(std::int32_t(0x00C00000))).toColor();
    tint = bag.read(u"Tint", Variant(std::int32_t(0))).toColor();
    level = bag.read(u"Level", Variant(std::int32_t(0))).toInt32();
}

void Control::writeProperties(PropertyBag& bag) const {
    bag.write(QStringLiteral("Caption"), Variant(caption), Variant(QStringLiteral("Probe")));
    // The cast stores a colour with the top bit set as a negative number: 0x8000000F becomes
    // -2147483633.
    bag.write(QStringLiteral("Color"), Variant(static_cast<std::int32_t>(color)),
              Variant(std::int32_t(0x00C00000)));
    bag.write(QStringLiteral("Tint"), Variant(static_cast<std::int32_t>(tint)),
              Variant(std::int32_t(0)));
    bag.write(QStringLiteral("Level"), Variant(level), Variant(std::int32_t(0)));
}

void Control::onShow() {
    log().push_back(QStringLiteral("show"));
    if (!failShow.isEmpty()) {
        // Copied and cleared before the throw, so the failure happens once and the next Show of
        // any probe succeeds. "show" is already in the log by then.
        const QString message = failShow;
        failShow.clear();
        throw Error(Error::Code::Overflow, message);
    }
}

void Control::onResize() {
    log().push_back(QStringLiteral("resize"));
    // QSizeF is empty when either side is zero or less, which includes its default value, so
    // nothing is pinned until a test sets both sides.
    if (!pinnedSize.isEmpty())
        resizeWidgetTwips(this, pinnedSize.width(), pinnedSize.height());
}

Variant Control::getProperty(std::int32_t id) {
    switch (id) {
    case IdCaption:
        return Variant(caption);
    case IdColor:
        return Variant::color(color);
    case IdLevel:
        return Variant(level);
    case IdTint:
        return Variant::color(tint);
    case IdVisible:
        return Variant(ownVisible);
    case IdCount:
        return Variant(std::int32_t(42));
    }
    return {};
}

// Each value is converted before it is stored: text such as "abc" for Level throws in toInt32(),
// leaving the old level and sending no notice. Fields are set before propertyChanged(), so a
// listener that reads back gets the new value.
void Control::setProperty(std::int32_t id, const Variant& v) {
    switch (id) {
    case IdCaption:
        caption = v.toString();
        propertyChanged(QStringLiteral("Caption"));
        break;
    case IdColor:
        color = v.toColor();
        propertyChanged(QStringLiteral("Color"));
        break;
    case IdLevel:
        level = v.toInt32();
        propertyChanged(QStringLiteral("Level"));
        break;
    case IdTint:
        tint = v.toColor();
        propertyChanged(QStringLiteral("Tint"));
        break;
    case IdVisible:
        ownVisible = v.toBool();
        break;
    }
}

void Control::mousePressEvent(QMouseEvent* e) {
    MouseArgs a;
    a.button = 1;
    // Events carry twips, 1440 to the inch: at 96 dpi a pixel is 15 twips, so x = 10 is sent as
    // 150.
    a.x = static_cast<float>(pixelsToTwipsX(e->position().x()));
    a.y = static_cast<float>(pixelsToTwipsY(e->position().y()));
    raiseMouseEvent(EventMouseDown, a);
    // Copied after the event is raised, so that it holds what the handlers left in the arguments.
    lastMouse = a;
}

void Control::mouseReleaseEvent(QMouseEvent*) {
    raiseEvent(EventClick);
}

// ---- Page

Page::Page(QWidget* parent) : QWidget(parent), fields(this, QStringLiteral("Пробник")) {
    last = this;
    fields.build({{.kind = ControlKind::Label,
                   .name = "lblCaption",
                   .left = 90,
                   .top = 120,
                   .width = 1140,
                   .height = 240,
                   .text = "Caption:"},
                  {.kind = ControlKind::TextBox,
                   .name = "txtCaption",
                   .left = 90,
                   .top = 370,
                   .width = 1140,
                   .height = 330},
                  {.kind = ControlKind::TextBox,
                   .name = "txtLevel",
                   .left = 90,
                   .top = 770,
                   .width = 1140,
                   .height = 330}});
    // Attached once the boxes exist. setText() from code fires them as well, so filling the page
    // also raises the flag, and it has to be lowered after selectionChanged().
    fields.textBox(u"txtCaption").onChange = [this] { setChanged(true); };
    fields.textBox(u"txtLevel").onChange = [this] { setChanged(true); };
}

Page::~Page() {
    // A newer page may have taken the pointer: if A and then B are built and A goes first, last
    // must keep pointing to B.
    if (last == this)
        last = nullptr;
}

const ClassInfo& Page::classInfo() const {
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = QStringLiteral("ProbePage");
        c.kind = ClassKind::PropertyPage;
        c.clsid = pageId();
        c.pageCaption = QStringLiteral("Пробник");
        // At 96 dpi this is 395 pixels by 233. The sheet test checks that the tabs are at least
        // this wide.
        c.pageWidthTwips = 5925;
        c.pageHeightTwips = 3495;
        return c;
    }();
    return info;
}

// Needs a selection that is not empty, since front() of an empty one is undefined. The fields show
// the first object even when several are selected.
void Page::selectionChanged() {
    ++selectionChanges;
    Dispatch* first = selection().front();
    fields.textBox(u"txtCaption").setText(first->getByName(u"Caption").toString());
    fields.textBox(u"txtLevel").setText(first->getByName(u"Level").toString());
}

// The count goes up before the writes, so it counts attempts, failed ones included. Caption is
// written first and stays written if Level, passed as text, then fails to convert.
void Page::applyChanges() {
    ++applies;
    Dispatch* first = selection().front();
    first->setByName(u"Caption", Variant(fields.textBox(u"txtCaption").text()));
    first->setByName(u"Level", Variant(fields.textBox(u"txtLevel").text()));
}

// ---- BadPages

const ClassInfo& BadPages::classInfo() const {
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = QStringLiteral("BadPages");
        // A registered class, so the id itself can be resolved; what is wrong is the kind of
        // object it yields.
        c.propertyPages = {plainId()};
        return c;
    }();
    return info;
}

} // namespace probe
