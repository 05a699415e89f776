#pragma once

// Punct for Qt Quick: one punctuation mark (dash, colon, semicolon, point or comma) in the LED
// style and in the 210 x 390 twip cell of a digit.

#include "figureitem.h"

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

    QString entries() const { return entries_; }
    void setEntries(const QString& text);
    QColor punctColor() const { return qColor(punctColor_); }
    void setPunctColor(const QColor& color);
    QColor backColor() const { return qColor(backColor_); }
    void setBackColor(const QColor& color);

    // Static text: the mark's name, as a person reads it ("двоеточие"), is its name and value.
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleName() const override { return shownMark(); }
    QString accessibleValue() const override { return shownMark(); }

signals:
    void entriesChanged();
    void punctColorChanged();
    void backColorChanged();

protected:
    void show() override;

private:
    void writeEntries(const QString& text);
    QString shownMark() const;
    void writePunctColor(Color color);

    QString entries_;
    Color punctColor_;
    Color backColor_ = ButtonFace;
};

} // namespace sevlitquick
