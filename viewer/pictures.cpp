#include "pictures.h"

#include <QPainter>
#include <QPixmap>

namespace pictures {

QImage clipboardImage() {
    QImage img(32, 32, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    // shadow, then the board, the sheet, its lines and the clip
    p.fillRect(QRect(7, 5, 21, 26), QColor(0x90, 0x90, 0x90));
    p.fillRect(QRect(5, 3, 21, 26), QColor(0x80, 0x10, 0x10));
    p.setPen(QColor(0x50, 0x08, 0x08));
    p.drawRect(QRect(5, 3, 20, 25));
    p.fillRect(QRect(8, 7, 15, 19), Qt::white);
    p.setPen(QColor(0x80, 0x80, 0x80));
    for (int y = 10; y <= 23; y += 3)
        p.drawLine(10, y, y == 23 ? 17 : 21, y);
    p.fillRect(QRect(11, 1, 9, 5), QColor(0xB0, 0xB0, 0xB0));
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(QRect(11, 1, 8, 4));
    p.fillRect(QRect(14, 0, 3, 2), QColor(0x40, 0x40, 0x40));
    return img;
}

QIcon clipboardIcon() {
    return QIcon(QPixmap::fromImage(clipboardImage()));
}

} // namespace pictures
