#include "number.h"

#include "identity.h"
#include "kit.h"
#include "rules.h"

#include "platform/forms/color.h"
#include "platform/forms/services.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace sevlit {

using platform::Variant;
using platform::VarType;

namespace {

// The order of the saved settings, and of the writes of Show.
constexpr std::int32_t saveOrder[] = {Num::IdBackColor, Num::IdNumColor, Num::IdMin, Num::IdMax,
                                      Num::IdValue};
constexpr std::int32_t showWrites[] = {Num::IdMax, Num::IdMin, Num::IdNumColor, Num::IdBackColor,
                                       Num::IdValue};

} // namespace

const platform::MemberTable<Num>& Num::members() {
    static const platform::MemberTable<Num> table(
        {
            {.name = u"BackColor",
             .id = IdBackColor,
             .type = VarType::Color,
             .help = "Returns/sets the background color used to display text and graphics in an "
                     "object.",
             .get = [](const Num& c) { return Variant::color(c.backColor_); },
             .set = [](Num& c, const Variant& v) { c.setBackColor(v.toColor()); },
             .notify = [](Num& c) { emit c.backColorChanged(c.backColor()); },
             .byDefault = savedColor(ButtonFace),
             .load = [](Num& c, const Variant& v) { c.backColor_ = v.toColor(); }},
            {.name = u"NumColor",
             .id = IdNumColor,
             .type = VarType::Color,
             .help = "Цвет индикатора",
             .get = [](const Num& c) { return Variant::color(c.numColor_); },
             .set = [](Num& c, const Variant& v) { c.setNumColor(v.toColor()); },
             .notify = [](Num& c) { emit c.numColorChanged(c.numColor()); },
             .byDefault = savedColor(defaults::NumColor),
             .load = [](Num& c, const Variant& v) { c.numColor_ = v.toColor(); }},
            {.name = u"Min",
             .id = IdMin,
             .type = VarType::Int32,
             .help = "Минимально допустимое значение",
             .get = [](const Num& c) { return Variant(c.min_); },
             .set = [](Num& c, const Variant& v) { c.setMin(v.toInt32()); },
             .notify = [](Num& c) { emit c.minChanged(c.min_); },
             .byDefault = Variant(std::int32_t(0)),
             .load = [](Num& c, const Variant& v) { c.min_ = v.toInt32(); }},
            {.name = u"Max",
             .id = IdMax,
             .type = VarType::Int32,
             .help = "Максимально допустимое значение",
             .get = [](const Num& c) { return Variant(c.max_); },
             .set = [](Num& c, const Variant& v) { c.setMax(v.toInt32()); },
             .notify = [](Num& c) { emit c.maxChanged(c.max_); },
             .byDefault = Variant(DefaultMax),
             .load = [](Num& c, const Variant& v) { c.max_ = v.toInt32(); }},
            {.name = u"Value",
             .id = IdValue,
             .type = VarType::Int32,
             .help = "Текущее значение",
             .get = [](const Num& c) { return Variant(c.value_); },
             .set = [](Num& c, const Variant& v) { c.writeValue(v.toInt32()); },
             .notify = [](Num& c) { emit c.valueChanged(c.value_); },
             .byDefault = Variant(std::int32_t(0)),
             .load = [](Num& c, const Variant& v) { c.value_ = v.toInt32(); }},
        },
        saveOrder);
    return table;
}

const platform::ClassInfo& Num::info() {
    static const platform::ClassInfo c = [] {
        platform::ClassInfo i =
            controlClass(QStringLiteral("Num"), ids::NumClass, ids::NumInterface, ids::NumEvents,
                         ids::NumPageClass, 30001);
        i.members = members().info();
        i.members.push_back(aboutMember());
        i.events = standardControlEvents();
        return i;
    }();
    return c;
}

Num::Num(QWidget* parent)
    : WithMembers(parent, QSize(figures::digitWidth, figures::digitHeight)),
      counted_(serverModule()) {
    setFigure(figures::rowLayout, 0);
    addDigitCell(Digit()); // digit 0, as a new Ind: an 8 in blue on the button face
    setFigureSize(QSize(figures::digitWidth, figures::digitHeight));
}

Num::~Num() = default;

void Num::setDigitNumber(int index, std::int16_t number) {
    const ShownChange change(*this);
    writeDigitCell(index, number);
}

void Num::setMax(std::int32_t value) {
    const ShownChange change(*this);
    const std::int32_t before = max_;
    max_ = value;
    keepDigitCells(1);
    digitCount_ = static_cast<std::int16_t>(rules::rowLength(value));
    reserveDigitCells(digitCount_);
    for (int i = 1; i < digitCount_; ++i) {
        // Until the next writes of Value and the colours, a new digit looks like the row it
        // joins: a zero in digit 0's colours, not a creation-blue 8.
        Digit d;
        d.setColors(digit(0).indColorValue(), digit(0).backColorValue());
        d.write(0);
        addDigitCell(d);
    }
    fitSize();
    update();
    showValueInBounds();
    propertyChanged(IdMax, max_ != before);
}

void Num::fitSize() {
    const Place first = digitPlace(0);
    const Place last = digitPlace(digitCount_ > 0 ? digitCount_ - 1 : 0);
    setFigureSize(QSize(last.left + last.width, first.height));
}

void Num::onResize() {
    fitSize();
}

bool Num::refuse(const QString& prompt) {
    // While the box is up, a timer of the host's may destroy the control or its window.
    const Watch watch(*this);
    platform::messageBox({prompt, platform::MessageIcon::None, QString(), appTitle()});
    return watch.alive();
}

void Num::writeValue(std::int32_t value) {
    writeValue(value, rules::valueRefusal(value, min_, max_));
}

void Num::setValue(std::int32_t value) {
    writeValue(value, rules::qtValueRefusal(value, min_, max_, digitCount_));
}

void Num::writeValue(std::int32_t value, const QString& refusal) {
    const ShownChange change(*this);
    const std::int32_t before = value_;
    if (!refusal.isEmpty()) {
        if (!refuse(refusal))
            return;
    } else {
        value_ = value;
        spread(value); // may throw: after the digits to its left, before the notification
    }
    propertyChanged(IdValue, value_ != before);
}

void Num::spread(std::int32_t value) {
    rules::spreadValue(value, digitCount_,
                       [this](int i, std::int16_t number) { writeDigitCell(i, number); });
}

// After a write of Max or Min: a stored Value within the bounds is what the row shows.
void Num::showValueInBounds() {
    if (value_ >= min_ && value_ <= max_ && rules::valueFitsRow(value_, digitCount_))
        spread(value_);
}

void Num::setMin(std::int32_t value) {
    const ShownChange change(*this);
    const std::int32_t before = min_;
    min_ = value;
    showValueInBounds();
    propertyChanged(IdMin, min_ != before);
}

QString Num::shownText() const {
    QString figures;
    for (int i = 0; i < std::max<int>(digitCount_, 1); ++i)
        figures += QChar(digit(i).shownDigit());
    const qsizetype zeros = figures.size() - 1;
    qsizetype lead = 0;
    while (lead < zeros && figures.at(lead) == u'0')
        ++lead;
    return figures.mid(lead);
}

QColor Num::numColor() const {
    return platform::toQColor(numColor_);
}

void Num::setNumColor(const QColor& color) {
    if (color.isValid())
        setNumColor(platform::fromQColor(color));
}

QColor Num::backColor() const {
    return platform::toQColor(backColor_);
}

void Num::setBackColor(const QColor& color) {
    if (color.isValid())
        setBackColor(platform::fromQColor(color));
}

void Num::setNumColor(Color color) {
    const Color before = numColor_;
    numColor_ = color;
    for (int i = 0; i < digitCount_; ++i)
        setDigitCellColors(i, color, digit(i).backColorValue());
    propertyChanged(IdNumColor, colorChanged(before, numColor_));
}

void Num::setBackColor(Color color) {
    const Color before = backColor_;
    backColor_ = color;
    for (int i = 0; i < digitCount_; ++i)
        setDigitCellColors(i, digit(i).indColorValue(), color);
    setSurfaceColor(color);
    propertyChanged(IdBackColor, colorChanged(before, backColor_));
}

void Num::onShow() {
    if (site()) {
        members().rewrite(*this, showWrites);
        return;
    }
    // Shown by Qt with no host: Value last, through the Qt face, which refuses a value that
    // does not fit the row instead of throwing into Qt's event loop.
    members().rewrite(*this, std::span(showWrites).first(std::size(showWrites) - 1));
    setValue(value_);
}

} // namespace sevlit
