#include "number.h"

#include "identity.h"
#include "kit.h"
#include "rules.h"

#include "platform/forms/color.h"

#include "platform/forms/services.h"

#include <algorithm>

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
             .byDefault = savedColor(0),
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
             .set = [](Num& c, const Variant& v) { c.setValue(v.toInt32()); },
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
    setObjectName(QStringLiteral("Num"));
    Ind* first = createDigit();
    first->show();
    setFigureSize(first->figureSize());
}

Num::~Num() {
    // The digits go first, while the site that they report to still exists.
    for (Ind* d : digits_)
        destroyEmbedded(d);
}

Ind* Num::createDigit() {
    auto* d = new Ind(this);
    d->setSite(embeddedSite());
    d->initProperties();
    d->hide();
    const int top = digits_.empty() ? 0 : digitPlace(0).top;
    placeEmbedded(d, 0, top);
    d->onResize();
    digits_.push_back(d);
    lefts_.push_back(0);
    return d;
}

Place Num::digitPlace(int index) const {
    const QSize size = digits_[index]->figureSize();
    return {lefts_[index], 0, size.width(), size.height()};
}

void Num::setMax(std::int32_t value) {
    max_ = value;
    for (std::size_t i = 1; i < digits_.size(); ++i)
        destroyEmbedded(digits_[i]);
    digits_.resize(1);
    lefts_.resize(1);
    digitCount_ = static_cast<std::int16_t>(rules::rowLength(value));
    for (int i = 1; i < digitCount_; ++i) {
        Ind* d = createDigit();
        const Place before = digitPlace(i - 1);
        lefts_[i] = before.left + before.width + DigitGap;
        placeEmbedded(d, lefts_[i], before.top);
        // Until the next writes of Value and the colours, a new digit looks like the row it
        // joins: a zero in digit 0's colours, not a creation-blue 8.
        d->setIndColor(digits_[0]->indColorValue());
        d->setBackColor(digits_[0]->backColorValue());
        d->setNumber(0);
        d->show();
    }
    fitSize();
    showValueInBounds();
    propertyChanged(IdMax);
}

void Num::fitSize() {
    const Place first = digitPlace(0);
    const Place last = digitPlace(digitCount_ > 0 ? digitCount_ - 1 : 0);
    setFigureSize(QSize(last.left + last.width, first.height));
}

void Num::onResize() {
    fitSize();
}

void Num::refuse(const QString& prompt) {
    platform::messageBox({prompt, platform::MessageIcon::None, QString(), appTitle()});
}

void Num::setValue(std::int32_t value) {
    if (const QString refusal = rules::valueRefusal(value, min_, max_); !refusal.isEmpty()) {
        refuse(refusal);
    } else {
        value_ = value;
        spread(value);
    }
    propertyChanged(IdValue);
}

void Num::spread(std::int32_t value) {
    rules::spreadValue(value, digitCount_,
                       [this](int i, std::int16_t number) { digits_[i]->setNumber(number); });
}

// After a write of Max or Min: a stored Value within the bounds is what the row shows.
void Num::showValueInBounds() {
    if (value_ >= min_ && value_ <= max_ && rules::valueFitsRow(value_, digitCount_))
        spread(value_);
}

void Num::setMin(std::int32_t value) {
    min_ = value;
    showValueInBounds();
    propertyChanged(IdMin);
}

QString Num::shownNumber() const {
    QString figures;
    for (int i = 0; i < std::max<int>(digitCount_, 1); ++i)
        figures += QChar(u'0' + digits_[i]->shownDigit());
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
    numColor_ = color;
    for (int i = 0; i < digitCount_; ++i)
        digits_[i]->setIndColor(color);
    propertyChanged(IdNumColor);
}

void Num::setBackColor(Color color) {
    backColor_ = color;
    for (int i = 0; i < digitCount_; ++i)
        digits_[i]->setBackColor(color);
    setSurfaceColor(color);
    propertyChanged(IdBackColor);
}

void Num::onShow() {
    members().rewrite(*this, showWrites);
}

} // namespace sevlit
