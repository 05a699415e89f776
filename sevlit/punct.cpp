#include "punct.h"

#include "identity.h"
#include "kit.h"

#include "platform/forms/services.h"

#include <array>

namespace sevlit {

using platform::Variant;
using platform::VarType;

namespace {

struct MarkPlace {
    const char* name;
    Place place;
};

// In the order of Punct::Mark. The dots and the dash stand on the cell's middle line x = 105,
// the dash on y = 195; the tail hangs under the right half of the lower dot.
constexpr std::array<MarkPlace, Punct::MarkCount> markPlaces = {{
    {"TT", {75, 60, 60, 60}},
    {"DM", {15, 165, 180, 60}},
    {"TB", {75, 240, 60, 60}},
    {"ZB", {105, 300, 30, 60}},
}};

// The cell is that of a digit, fixed: not taken from the marks.
constexpr QSize punctFigure(210, 390);

struct Shape {
    char16_t text;
    // TT DM TB ZB
    std::array<bool, Punct::MarkCount> lit;
};

constexpr std::array<Shape, 5> shapes = {{
    {u'-', {false, true, false, false}},
    {u':', {true, false, true, false}},
    {u';', {true, false, true, true}},
    {u'.', {false, false, true, false}},
    {u',', {false, false, true, true}},
}};

const Shape* shapeOf(const QString& text) {
    if (text.size() != 1)
        return nullptr;
    for (const Shape& s : shapes)
        if (text.at(0) == QChar(s.text))
            return &s;
    return nullptr;
}

// A function, not a static text: the type library (and with it this class's table) is built
// while the library is loaded, before the statics of this file may be.
QString dash() {
    return QStringLiteral("-");
}

// The order of the saved settings, and of the writes of Show.
constexpr std::int32_t saveOrder[] = {Punct::IdBackColor, Punct::IdPunctColor, Punct::IdEntries};
constexpr std::int32_t showWrites[] = {Punct::IdPunctColor, Punct::IdEntries};

} // namespace

const platform::MemberTable<Punct>& Punct::members() {
    static const platform::MemberTable<Punct> table(
        {
            {.name = u"BackColor",
             .id = IdBackColor,
             .type = VarType::Color,
             .help = "Фоновый цвет",
             .get = [](const Punct& c) { return Variant::color(c.backColor()); },
             .set = [](Punct& c, const Variant& v) { c.setBackColor(v.toColor()); },
             .byDefault = savedColor(ButtonFace),
             // Straight onto the surface, which keeps its own colour at InitProperties.
             .load = [](Punct& c, const Variant& v) { c.setSurfaceColor(v.toColor()); },
             .keptByInit = true},
            {.name = u"PunctColor",
             .id = IdPunctColor,
             .type = VarType::Color,
             .help = "Цвет индикатора",
             .get = [](const Punct& c) { return Variant::color(c.punctColor_); },
             .set = [](Punct& c, const Variant& v) { c.setPunctColor(v.toColor()); },
             .byDefault = savedColor(DefaultPunctColor),
             .load = [](Punct& c, const Variant& v) { c.punctColor_ = v.toColor(); }},
            {.name = u"Entries",
             .id = IdEntries,
             .type = VarType::String,
             .help = "Значение индикатора",
             .get = [](const Punct& c) { return Variant(c.entries_); },
             .set = [](Punct& c, const Variant& v) { c.setEntries(v.toString()); },
             .byDefault = Variant(dash()),
             // Checked at the next Show, like every other write.
             .load = [](Punct& c, const Variant& v) { c.entries_ = v.toString(); }},
        },
        saveOrder);
    return table;
}

const platform::ClassInfo& Punct::info() {
    static const platform::ClassInfo c = [] {
        platform::ClassInfo i =
            controlClass(QStringLiteral("Punct"), ids::PunctClass, ids::PunctInterface,
                         ids::PunctEvents, ids::PunctPageClass, 30000);
        i.members = members().info();
        i.members.push_back(aboutMember());
        // The events of __Punct carry no help strings.
        i.events = controlEvents(QString(), QString(), false);
        return i;
    }();
    return c;
}

Punct::Punct(QWidget* parent) : WithMembers(parent, punctFigure), counted_(serverModule()) {
    setObjectName(QStringLiteral("Punct"));
    for (const MarkPlace& m : markPlaces)
        addElement(QLatin1String(m.name), m.place, DefaultPunctColor);
}

void Punct::setEntries(const QString& text) {
    const Shape* shape = shapeOf(text);
    if (!shape) {
        platform::messageBox(
            {QStringLiteral(
                 "Разрешается только введение 'тире, двоеточие, точка с запятой, точка, запятая'"),
             platform::MessageIcon::Warning, QStringLiteral("Недопустимое значение!"), appTitle()});
        setEntries(dash());
        return;
    }
    entries_ = text;
    for (int m = 0; m < MarkCount; ++m)
        setElementVisible(m, shape->lit[m]);
    propertyChanged(IdEntries);
}

void Punct::setPunctColor(Color color) {
    punctColor_ = color;
    setAllElementsColor(color);
    propertyChanged(IdPunctColor);
}

void Punct::setBackColor(Color color) {
    setSurfaceColor(color);
    propertyChanged(IdBackColor);
}

void Punct::onShow() {
    members().rewrite(*this, showWrites);
}

} // namespace sevlit
