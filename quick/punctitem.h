#pragma once

// Punct for Qt Quick: one punctuation mark (dash, colon, semicolon, point or comma) in the LED
// style and in the 210 x 390 twip cell of a digit.

#include "figureitem.h"

#include "sevlit/punct_model.h"

namespace sevlitquick {

class PunctItem : public sevlitquick::FigureItem, public sevlit::PunctIds {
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
    void setEntries(const QString& text) { write(model_, IdEntries, platform::Variant(text)); }
    QColor punctColor() const { return color(model_, IdPunctColor); }
    void setPunctColor(const QColor& color) { write(model_, IdPunctColor, color); }
    QColor backColor() const { return color(model_, IdBackColor); }
    void setBackColor(const QColor& color) { write(model_, IdBackColor, color); }

    // A label, "Знак", whose text is the mark's name as a person reads it ("двоеточие").
    QString accessibleName() const override { return QStringLiteral("Знак"); }
    QString accessibleValue() const override { return model_.shownText(); }

signals:
    void entriesChanged();
    void punctColorChanged();
    void backColorChanged();

protected:
    void show() override;

private:
    sevlit::PunctModel model_{figure(), *this};
};

} // namespace sevlitquick
