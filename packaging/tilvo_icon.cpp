// Writes tilvo's icon, drawn by the viewer's code at each size given, as the PNG files of the
// icon theme: DIR/NxN/apps/tilvo.png.
#include "viewer/pictures.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: tilvo_icon DIR SIZE...\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        bool number = false;
        const int size = QByteArray(argv[i]).toInt(&number);
        if (!number || size < 16 || size > 1024) {
            std::fprintf(stderr, "tilvo_icon: not a size: %s\n", argv[i]);
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(dir).arg(size);
        const QString file = folder + QStringLiteral("/tilvo.png");
        if (!QDir().mkpath(folder) || !pictures::clipboardImage(size).save(file, "PNG")) {
            std::fprintf(stderr, "tilvo_icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
