#pragma once

// Ind for Qt Quick: one decimal digit as a seven-segment figure of 210 x 390 twips.

#include "figureitem.h"

#include "sevlit/digit_model.h"

namespace sevlitquick {

class IndItem : public sevlitquick::FigureItem, public sevlit::IndIds {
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

    int number() const { return model_.number(); }
    void setNumber(double number) { write(model_, IdNumber, number); }
    QColor indColor() const { return color(model_, IdIndColor); }
    void setIndColor(const QColor& color) { write(model_, IdIndColor, color); }
    QColor backColor() const { return color(model_, IdBackColor); }
    void setBackColor(const QColor& color) { write(model_, IdBackColor, color); }

    QString accessibleValue() const override;
    QString accessibleName() const override { return QStringLiteral("Индикатор"); }

signals:
    void numberChanged();
    void indColorChanged();
    void backColorChanged();

protected:
    void show() override;

private:
    sevlit::IndModel model_{figure(), *this};
};

} // namespace sevlitquick
