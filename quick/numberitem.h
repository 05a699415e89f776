#pragma once

// Num for Qt Quick: a whole number shown right-aligned with leading zeros on a row of digits,
// as many as the decimal text of max has characters, kept within min and max.

#include "figureitem.h"

#include <vector>

namespace sevlitquick {

class NumItem : public FigureItem {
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

    int max() const { return max_; }
    void setMax(double number);
    int min() const { return min_; }
    void setMin(double number);
    int value() const { return value_; }
    void setValue(double number);
    QColor numColor() const { return qColor(numColor_); }
    void setNumColor(const QColor& color);
    QColor backColor() const { return qColor(backColor_); }
    void setBackColor(const QColor& color);

    // The digits in use: 0 until the first write of max takes effect.
    int digitCount() const { return digitCount_; }

    QString accessibleValue() const override;
    bool accessibleRange(int* min, int* max) const override {
        *min = min_;
        *max = max_;
        return true;
    }

signals:
    void maxChanged();
    void minChanged();
    void valueChanged();
    void numColorChanged();
    void backColorChanged();

protected:
    void show() override;

private:
    static constexpr int FirstDigit = 1; // the cell of digit 0; cell 0 is the surface

    void writeMax(std::int32_t value);
    void writeMin(std::int32_t value);
    bool writeValue(std::int32_t value);
    void writeNumColor(Color color);
    void writeBackColor(Color color);
    void spread(std::int32_t value);
    void showValueInBounds();

    int digitCount_ = 0;
    Color backColor_ = ButtonFace;
    Color numColor_ = sevlit::defaults::NumColor;
    std::int32_t min_ = 0;
    std::int32_t max_ = sevlit::defaults::NumMax;
    std::int32_t value_ = 0;
    // The last value accepted, which a value refused at Show goes back to.
    std::int32_t accepted_ = 0;
};

} // namespace sevlitquick
