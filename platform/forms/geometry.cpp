/*
 * Remembers for each widget the rectangle last set in twips beside the pixels it was rounded to,
 * both as dynamic properties of the widget. Setters convert, store the pair and then apply the
 * pixels; the reader compares the stored pixels with the widget's present geometry, axis by axis,
 * to choose between the remembered twips and a conversion.
 */
#include "geometry.h"

#include "twips.h"

#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

// Kept on the widget itself, so that it lives and dies with it.
constexpr const char* twipsKey = "_platform_twips";
constexpr const char* pixelsKey = "_platform_pixels";

struct Kept {
    KeptTwips x, y, w, h;
};

Kept keptOf(const QWidget* widget) {
    Kept k;
    const QVariant t = widget->property(twipsKey);
    const QVariant p = widget->property(pixelsKey);
    // A widget never placed through here has neither property: all four axes stay invalid, and
    // read() converts the pixels.
    if (!t.isValid() || !p.isValid())
        return k;
    const QRectF tr = t.toRectF();
    const QRect pr = p.toRect();
    k.x = {tr.x(), pr.x(), true};
    k.y = {tr.y(), pr.y(), true};
    k.w = {tr.width(), pr.width(), true};
    k.h = {tr.height(), pr.height(), true};
    return k;
}

void store(QWidget* widget, const Kept& k) {
    widget->setProperty(twipsKey, QRectF(k.x.twips, k.y.twips, k.w.twips, k.h.twips));
    widget->setProperty(pixelsKey, QRect(k.x.pixels, k.y.pixels, k.w.pixels, k.h.pixels));
}

// Every axis kept: axes never set take their current value first.
Kept completed(const QWidget* widget) {
    Kept k = keptOf(widget);
    const QRect g = widget->geometry();
    // An axis whose pixels have changed since is taken afresh too; otherwise its old twips would
    // be read again if the widget came back to those pixels.
    if (!k.x.valid || k.x.pixels != g.x())
        k.x.keep(pixelsToTwipsX(g.x()), twipsToPixelsX);
    if (!k.y.valid || k.y.pixels != g.y())
        k.y.keep(pixelsToTwipsY(g.y()), twipsToPixelsY);
    if (!k.w.valid || k.w.pixels != g.width())
        k.w.keep(pixelsToTwipsX(g.width()), twipsToPixelsX);
    if (!k.h.valid || k.h.pixels != g.height())
        k.h.keep(pixelsToTwipsY(g.height()), twipsToPixelsY);
    return k;
}

} // namespace

QRectF widgetRectTwips(const QWidget* widget) {
    const Kept k = keptOf(widget);
    const QRect g = widget->geometry();
    // If 1000 twips gave 67 pixels, a width still at 67 reads 1000; at 68 it reads 68 converted.
    return {k.x.read(g.x(), pixelsToTwipsX), k.y.read(g.y(), pixelsToTwipsY),
            k.w.read(g.width(), pixelsToTwipsX), k.h.read(g.height(), pixelsToTwipsY)};
}

void setWidgetRectTwips(QWidget* widget, const QRectF& r) {
    Kept k;
    const int x = k.x.keep(r.x(), twipsToPixelsX);
    const int y = k.y.keep(r.y(), twipsToPixelsY);
    const int w = k.w.keep(r.width(), twipsToPixelsX);
    const int h = k.h.keep(r.height(), twipsToPixelsY);
    // Stored before the geometry changes, so that move and resize handlers run by setGeometry()
    // already read the new twips.
    store(widget, k);
    widget->setGeometry(x, y, w, h);
}

void moveWidgetTwips(QWidget* widget, double left, double top) {
    // store() writes all four axes at once, so the size must be filled in even though only the
    // place changes.
    Kept k = completed(widget);
    const int x = k.x.keep(left, twipsToPixelsX);
    const int y = k.y.keep(top, twipsToPixelsY);
    store(widget, k);
    widget->move(x, y);
}

void resizeWidgetTwips(QWidget* widget, double width, double height) {
    Kept k = completed(widget);
    const int w = k.w.keep(width, twipsToPixelsX);
    const int h = k.h.keep(height, twipsToPixelsY);
    store(widget, k);
    widget->resize(w, h);
}

} // namespace platform
