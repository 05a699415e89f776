#include "punct.h"

#include "frame.h"
#include "identity.h"
#include "pictures.h"

#include "platform/forms/services.h"

#include <array>

namespace sevlit {

using platform::Variant;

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

const QString dash = QStringLiteral("-");

Variant colorKey(Color c) {
    return Variant(static_cast<std::int32_t>(c));
}

} // namespace

const platform::ClassInfo& Punct::info() {
    static const platform::ClassInfo c = [] {
        using platform::MemberKind;
        using platform::VarType;
        platform::ClassInfo i =
            controlClass(QStringLiteral("Punct"), ids::PunctClass, ids::PunctInterface,
                         ids::PunctEvents, ids::PunctPageClass, 30000);
        i.members = {
            {QStringLiteral("BackColor"),
             MemberKind::Property,
             VarType::Color,
             IdBackColor,
             QStringLiteral("Фоновый цвет"),
             {}},
            {QStringLiteral("PunctColor"),
             MemberKind::Property,
             VarType::Color,
             IdPunctColor,
             QStringLiteral("Цвет индикатора"),
             {}},
            {QStringLiteral("Entries"),
             MemberKind::Property,
             VarType::String,
             IdEntries,
             QStringLiteral("Значение индикатора"),
             {}},
            aboutMember(),
        };
        // The events of __Punct carry no help strings.
        i.events = controlEvents(QString(), QString(), false);
        return i;
    }();
    return c;
}

bool Punct::accepted(const QString& text) {
    return shapeOf(text) != nullptr;
}

bool Punct::markLit(const QString& text, Mark mark) {
    const Shape* s = shapeOf(text);
    return s && s->lit[mark];
}

Punct::Punct(QWidget* parent) : SurfaceControl(parent, punctFigure), counted_(serverModule()) {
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
        setEntries(dash);
        return;
    }
    entries_ = text;
    for (int m = 0; m < MarkCount; ++m)
        setElementVisible(m, shape->lit[m]);
    propertyChanged(QStringLiteral("Entries"));
}

void Punct::setPunctColor(Color color) {
    punctColor_ = color;
    setAllElementsColor(color);
    propertyChanged(QStringLiteral("PunctColor"));
}

void Punct::setBackColor(Color color) {
    setSurfaceColor(color);
    propertyChanged(QStringLiteral("BackColor"));
}

void Punct::initProperties() {
    punctColor_ = DefaultPunctColor;
    entries_ = dash;
}

void Punct::readProperties(const platform::PropertyBag& bag) {
    setSurfaceColor(bag.read(u"BackColor", colorKey(ButtonFace)).toColor());
    punctColor_ = bag.read(u"PunctColor", colorKey(DefaultPunctColor)).toColor();
    // Checked at the next Show, like every other write.
    entries_ = bag.read(u"Entries", Variant(dash)).toString();
}

void Punct::writeProperties(platform::PropertyBag& bag) const {
    bag.write(QStringLiteral("BackColor"), colorKey(surfaceColor()), colorKey(ButtonFace));
    bag.write(QStringLiteral("PunctColor"), colorKey(punctColor_), colorKey(DefaultPunctColor));
    bag.write(QStringLiteral("Entries"), Variant(entries_), Variant(dash));
}

void Punct::onShow() {
    setPunctColor(punctColor_);
    setEntries(entries_);
}

Variant Punct::getProperty(std::int32_t id) {
    switch (id) {
    case IdEntries:
        return Variant(entries_);
    case IdPunctColor:
        return Variant::color(punctColor_);
    case IdBackColor:
        return Variant::color(backColor());
    }
    return {};
}

void Punct::setProperty(std::int32_t id, const Variant& value) {
    switch (id) {
    case IdEntries:
        setEntries(value.toString());
        break;
    case IdPunctColor:
        setPunctColor(value.toColor());
        break;
    case IdBackColor:
        setBackColor(value.toColor());
        break;
    }
}

} // namespace sevlit
