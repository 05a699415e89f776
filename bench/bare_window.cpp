// The yardstick of tilvo's start-up: a bare Qt window of the same size doing nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("bare"));
    w.setStyleSheet(QStringLiteral("background: black"));
    w.resize(385, 218);
    w.show();
    return app.exec();
}
