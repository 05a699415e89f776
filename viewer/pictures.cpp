#include "pictures.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace pictures {

namespace {

// The clipboard is drawn on a grid of 32 units, each edge snapped to a whole pixel of the size
// asked for, with no smoothing: at 32 one unit is one pixel, and every size stays sharp.
class Grid {
public:
    explicit Grid(int size) : size_(size) {}
    int at(double units) const { return qRound(units * size_ / 32.0); }
    // A thickness of one unit, never thinner than a pixel.
    int stroke() const { return std::max(1, at(1)); }
    QRect rect(double x, double y, double w, double h) const {
        return QRect(QPoint(at(x), at(y)), QPoint(at(x + w) - 1, at(y + h) - 1));
    }

private:
    int size_;
};

const QColor shadow(0x90, 0x90, 0x90);
const QColor board(0x80, 0x10, 0x10);
const QColor boardEdge(0x50, 0x08, 0x08);
const QColor textLine(0x80, 0x80, 0x80);
const QColor clip(0xB0, 0xB0, 0xB0);
const QColor clipEdge(0x40, 0x40, 0x40);

// A filled rectangle inside an edge of one stroke.
void framed(QPainter& p, const QRect& r, int stroke, const QColor& edge, const QColor& fill) {
    p.fillRect(r, edge);
    p.fillRect(r.adjusted(stroke, stroke, -stroke, -stroke), fill);
}

} // namespace

QImage clipboardImage(int size) {
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    const Grid g(size);
    const int stroke = g.stroke();
    // shadow, then the board, the sheet, its lines and the clip
    p.fillRect(g.rect(7, 5, 21, 26), shadow);
    framed(p, g.rect(5, 3, 21, 26), stroke, boardEdge, board);
    const QRect sheet = g.rect(8, 7, 15, 19);
    p.fillRect(sheet, Qt::white);
    // Five lines three units apart, as many as leave the sheet a margin at small sizes, all of
    // one thickness and one spacing, centred on the sheet's height.
    const int pitch = std::max(2 * stroke, g.at(3));
    const int margin = std::max(1, g.at(2));
    int lines = 5;
    while (lines > 1 && (lines - 1) * pitch + stroke > sheet.height() - 2 * margin)
        --lines;
    const int block = (lines - 1) * pitch + stroke;
    const int top = sheet.top() + (sheet.height() - block) / 2;
    const int left = g.at(10);
    const int right = std::min(g.at(22), sheet.right()); // a white pixel at least at the end
    for (int i = 0; i < lines; ++i)
        p.fillRect(QRect(left, top + i * pitch, right - left, stroke), textLine);
    framed(p, g.rect(11, 1, 9, 5), stroke, clipEdge, clip);
    p.fillRect(g.rect(14, 0, 3, 2), clipEdge);
    return img;
}

QIcon clipboardIcon() {
    return QIcon(QPixmap::fromImage(clipboardImage()));
}

} // namespace pictures
