#pragma once

// Punct for Qt Quick: one punctuation mark (dash, colon, semicolon, point or comma) in the LED
// style and in the 210 x 390 twip cell of a digit.

#include "figureitem.h"

#include "sevlit/punct_model.h"

namespace sevlitquick {

class PunctItem : public sevlitquick::FigureItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(Punct)
    // "-", ":", ";", "." or ","; any other text is refused (refused()) and the dash is written
    // in its place, as on the other faces.
    Q_PROPERTY(QString entries READ entries WRITE setEntries NOTIFY entriesChanged)
    Q_PROPERTY(QColor punctColor READ punctColor WRITE setPunctColor NOTIFY punctColorChanged)
    Q_PROPERTY(QColor backColor READ backColor WRITE setBackColor NOTIFY backColorChanged)
public:
    explicit PunctItem(QQuickItem* parent = nullptr);

    QString entries() const { return model_.entries(); }
    void setEntries(const QString& text);
    QColor punctColor() const { return qColor(model_.punctColor()); }
    void setPunctColor(const QColor& color);
    QColor backColor() const { return qColor(model_.backColor()); }
    void setBackColor(const QColor& color);

    // Static text: the mark's name, as a person reads it ("двоеточие"), is its name and value.
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleName() const override { return model_.shownText(); }
    QString accessibleValue() const override { return model_.shownText(); }

signals:
    void entriesChanged();
    void punctColorChanged();
    void backColorChanged();

protected:
    void show() override;

private:
    void written(std::int32_t id, bool changed) override;

    sevlit::PunctModel model_{figure(), *this};
};

} // namespace sevlitquick
