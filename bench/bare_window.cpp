// The yardstick of tilvo's start-up: a bare Qt window of the same size doing nothing else, or,
// with an argument, the same window showing that text in a label.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("bare"));
    w.setStyleSheet(QStringLiteral("background: black; color: #00ff00"));
    w.resize(385, 218);
    if (argc > 1) {
        auto* label = new QLabel(QString::fromLocal8Bit(argv[1]), &w);
        label->setWordWrap(true);
        label->setGeometry(8, 32, 369, 137);
    }
    w.show();
    return app.exec();
}
