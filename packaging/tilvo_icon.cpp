// Writes tilvo's window icon, drawn by the viewer's code, as the PNG file of its desktop entry.
#include "viewer/pictures.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: tilvo_icon FILE.png\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!pictures::clipboardImage().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "tilvo_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
