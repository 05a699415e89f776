#pragma once

// Num for Qt Quick: a whole number shown right-aligned with leading zeros on a row of digits,
// as many as the decimal text of max has characters, kept within min and max.

#include "figureitem.h"

#include "sevlit/number_model.h"

#include <vector>

namespace sevlitquick {

class NumItem : public sevlitquick::FigureItem, public sevlit::NumIds {
    Q_OBJECT
    QML_NAMED_ELEMENT(Num)
    // Whole numbers of 32 bits: a number's whole part is taken, and one whose whole part does
    // not fit (NaN, the infinities, 1e300, 2^31) is refused (refused()) and not stored.
    // Rebuilds the row; a value within the new bounds is shown again.
    Q_PROPERTY(double max READ max WRITE setMax NOTIFY maxChanged)
    Q_PROPERTY(double min READ min WRITE setMin NOTIFY minChanged)
    // A value above max or below min, or one that the row cannot show (a negative one with more
    // digits than the row has, or any in a row of 11), is refused: it keeps the old one and
    // emits refused().
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QColor numColor READ numColor WRITE setNumColor NOTIFY numColorChanged)
    Q_PROPERTY(QColor backColor READ backColor WRITE setBackColor NOTIFY backColorChanged)
public:
    explicit NumItem(QQuickItem* parent = nullptr);

    int max() const { return model_.max(); }
    void setMax(double number) { write(model_, IdMax, number); }
    int min() const { return model_.min(); }
    void setMin(double number) { write(model_, IdMin, number); }
    int value() const { return model_.value(); }
    void setValue(double number);
    QColor numColor() const { return color(model_, IdNumColor); }
    void setNumColor(const QColor& color) { write(model_, IdNumColor, color); }
    QColor backColor() const { return color(model_, IdBackColor); }
    void setBackColor(const QColor& color) { write(model_, IdBackColor, color); }

    // The digits in use: 0 until the first write of max takes effect.
    int digitCount() const { return model_.digitCount(); }

    QString accessibleValue() const override;
    QString accessibleName() const override { return QStringLiteral("Число"); }

signals:
    void maxChanged();
    void minChanged();
    void valueChanged();
    void numColorChanged();
    void backColorChanged();

protected:
    void show() override;

private:
    void digitsRebuilt(int from) override;

    sevlit::NumModel model_{figure(), *this};
    // The last value accepted, which a value refused at Show goes back to.
    std::int32_t accepted_ = 0;
};

} // namespace sevlitquick
