// The test container: a window in which a developer hosts any registered control.
#include "main_window.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

const char usage[] = "usage: container [FILE]\n"
                     "  Hosts registered controls for a developer to try.\n"
                     "  FILE: an arrangement to open, and where Save writes; one that does not\n"
                     "  exist yet starts an empty arrangement under that name.\n";

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("container"));
    const QStringList args = QApplication::arguments().mid(1);
    if (args.contains(QLatin1String("-h")) || args.contains(QLatin1String("--help"))) {
        std::fputs(usage, stdout);
        return 0;
    }
    // Help is the one option known, so a file whose name starts with a dash has to be given with a
    // folder, as in ./-a.txt. Exit code 2 tells a wrong call from a help request, which returns 0.
    if (args.size() > 1 || (args.size() == 1 && args[0].startsWith(u'-'))) {
        std::fputs(usage, stderr);
        return 2;
    }
    testcontainer::MainWindow window;
    if (!args.isEmpty()) {
        const QString path = QFileInfo(args[0]).absoluteFilePath();
        // If an existing file fails to load, the window still opens, empty and without a file
        // name, and Save then asks for one.
        if (QFileInfo::exists(path))
            window.openFile(path);
        else
            window.setFileName(path);
    }
    window.show();
    return QApplication::exec();
}
