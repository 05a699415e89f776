#include "punctitem.h"

#include "sevlit/rules.h"

#include "sevlit/figures.h"

namespace sevlitquick {

namespace figures = sevlit::figures;
namespace rules = sevlit::rules;

PunctItem::PunctItem(QQuickItem* parent)
    : FigureItem(parent, figures::punctLayout, sevlit::defaults::PunctColor),
      entries_(rules::dashText()), punctColor_(sevlit::defaults::PunctColor) {
    setFigureSize(QSize(figures::punctWidth, figures::punctHeight));
}

void PunctItem::setEntries(const QString& text) {
    if (isConstructing()) {
        // Checked by Show.
        if (text != entries_) {
            entries_ = text;
            emit entriesChanged();
        }
        return;
    }
    writeEntries(text);
}

void PunctItem::writeEntries(const QString& text) {
    const figures::Punctuation* shape = figures::punctuationOf(text);
    if (!shape) {
        // The dash first, so that a handler of refused() reads what the item now holds.
        writeEntries(rules::dashText());
        emit refused(rules::entriesPrompt());
        return;
    }
    const bool change = text != entries_;
    entries_ = text;
    for (int m = 0; m < figure().elementCount(); ++m)
        figure().setElementVisible(m, shape->lit[static_cast<std::size_t>(m)]);
    changed();
    if (change) {
        emit entriesChanged();
        announceName();
        announceValue();
    }
}

void PunctItem::setPunctColor(const QColor& color) {
    writePunctColor(colorOf(color));
}

void PunctItem::writePunctColor(Color color) {
    const bool change = color != punctColor_;
    punctColor_ = color;
    if (!isConstructing())
        setElementsColor(0, color);
    if (change)
        emit punctColorChanged();
}

void PunctItem::setBackColor(const QColor& color) {
    const Color c = colorOf(color);
    const bool change = c != backColor_;
    backColor_ = c;
    setCellsBack(c);
    if (change)
        emit backColorChanged();
}

// The name of the mark that the lit marks make.
QString PunctItem::shownMark() const {
    for (const figures::Punctuation& p : figures::punctuations) {
        bool same = true;
        for (int m = 0; m < figure().elementCount(); ++m)
            same = same && figure().elementVisible(m) == p.lit[static_cast<std::size_t>(m)];
        if (same)
            return QString::fromUtf16(p.name);
    }
    return {};
}

void PunctItem::show() {
    writePunctColor(punctColor_);
    writeEntries(entries_);
}

} // namespace sevlitquick
