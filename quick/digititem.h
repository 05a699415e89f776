#pragma once

// Ind for Qt Quick: one decimal digit as a seven-segment figure of 210 x 390 twips.

#include "figureitem.h"

namespace sevlitquick {

class IndItem : public sevlitquick::FigureItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(Ind)
    // Any 16-bit number is kept; 0 to 9 light their segments, any other leaves the figure as
    // it was. A number's whole part is taken; one beyond 16 bits (NaN and the infinities
    // included) is refused (refused()) and not stored, as by the widget's Qt property.
    Q_PROPERTY(double number READ number WRITE setNumber NOTIFY numberChanged)
    Q_PROPERTY(QColor indColor READ indColor WRITE setIndColor NOTIFY indColorChanged)
    Q_PROPERTY(QColor backColor READ backColor WRITE setBackColor NOTIFY backColorChanged)
public:
    explicit IndItem(QQuickItem* parent = nullptr);

    int number() const { return number_; }
    void setNumber(double number);
    QColor indColor() const { return qColor(indColor_); }
    void setIndColor(const QColor& color);
    QColor backColor() const { return qColor(backColor_); }
    void setBackColor(const QColor& color);

    QString accessibleValue() const override;
    bool accessibleRange(int* min, int* max) const override {
        *min = 0;
        *max = 9;
        return true;
    }

signals:
    void numberChanged();
    void indColorChanged();
    void backColorChanged();

protected:
    void show() override;

private:
    void writeNumber(std::int16_t value);
    void writeIndColor(Color color);
    void writeBackColor(Color color);

    std::int16_t number_ = 0;
    Color indColor_;
    Color backColor_ = ButtonFace;
};

} // namespace sevlitquick
