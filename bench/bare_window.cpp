// The yardsticks of tilvo's start-up, plain Qt with nothing of ours but the law catalogue:
//
//     bare_window          a window of tilvo's size with nothing in it
//     bare_window --law    the same window as tilvo's, showing what tilvo's shows at start: a
//                          law drawn from the same catalogue, its topic heading above it, in
//                          tilvo's fonts, sizes and colours (green on black, frameless, on top)
//     bare_window TEXT     the plain window showing TEXT in a label
//
// Its window is titled "bare".
#include "viewer/catalogue.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <chrono>
#include <random>

namespace platform {
// The catalogue's draw takes its numbers from here, seeded from the clock as tilvo's are.
double rnd() {
    static std::mt19937_64 generator(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return static_cast<double>(generator() >> 11) * (1.0 / 9007199254740992.0);
}
} // namespace platform

namespace {

// Green on black, as tilvo's window and text box are.
void greenOnBlack(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, QColor(0, 255, 0));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// tilvo's classic 8.25 pt face, as its runtime resolves it.
QFont textFont() {
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setPointSizeF(8.25);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool law = argc > 1 && qstrcmp(argv[1], "--law") == 0;
    QWidget w(nullptr,
              law ? Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint : Qt::Window);
    w.setWindowTitle(QStringLiteral("bare"));
    greenOnBlack(&w);
    // 5775 x 3270 twips at 96 dpi.
    w.resize(385, 218);
    if (law) {
        const int n = catalogue::drawLawNumber();
        auto* heading = new QLabel(catalogue::topicHeading(n), &w);
        heading->setFont(textFont());
        heading->setGeometry(8, 8, 369, 25);
        auto* text = new QLabel(catalogue::lawText(n), &w);
        text->setFont(textFont());
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->setGeometry(8, 32, 369, 137);
    } else if (argc > 1) {
        auto* label = new QLabel(QString::fromLocal8Bit(argv[1]), &w);
        label->setWordWrap(true);
        label->setGeometry(8, 32, 369, 137);
    }
    w.show();
    return app.exec();
}
