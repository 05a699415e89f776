#include "startup.h"

#include "designs.h"
#include "main_window.h"
#include "outside_controls.h"

#include "platform/component/error.h"
#include "platform/component/guid.h"
#include "platform/component/registry.h"
#include "platform/forms/form.h"
#include "platform/forms/messagebox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <unistd.h>

namespace {

using platform::Error;

// A path as a shell takes it.
QString quoted(const QString& path) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+:=-]+$"));
    if (plain.match(path).hasMatch())
        return path;
    return u'\'' + QString(path).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

// The library installed with tilvo and the regsvr beside it, and whether that install is a
// system one: its data folder (share/ beside bin/) is one where lookups find a system registry,
// as for a package in /usr or an install in /usr/local. Its library then belongs in the system
// registry.
struct Install {
    QString regsvr;
    QString library;
    QString dataFolder;
    bool system = false;
};

Install installBeside(const QString& binDir) {
    const QDir bin(binDir);
    Install install;
    install.regsvr = bin.filePath(QStringLiteral("regsvr"));
    if (!QFileInfo(install.regsvr).isExecutable())
        install.regsvr = QStringLiteral("regsvr");
    // Installed in a folder of its own under the library folder; built in lib/.
    const QStringList places{QStringLiteral("../%1/sevlit/Sevlit.ocx").arg(TILVO_LIBDIR),
                             QStringLiteral("../lib/Sevlit.ocx")};
    install.library = QDir::cleanPath(bin.filePath(places.first()));
    for (const QString& place : places)
        if (QFileInfo::exists(bin.filePath(place))) {
            install.library = QDir::cleanPath(bin.filePath(place));
            break;
        }
    install.dataFolder = QDir::cleanPath(bin.filePath(QStringLiteral("../share")));
    install.system = !platform::Registry::singleFile() &&
                     platform::Registry::systemDataFolders().contains(install.dataFolder);
    return install;
}

// As root, or through sudo.
QString asRoot(const QString& command) {
    return geteuid() == 0 ? command : QStringLiteral("sudo ") + command;
}

// The command that registers the installed library: for a system install in the system registry
// of its data folder, else in the user's.
QString registerCommand(const Install& install) {
    if (!install.system)
        return quoted(install.regsvr) + u' ' + quoted(install.library);
    return asRoot(
        QStringLiteral("env XDG_DATA_DIRS=%1 %2 --system %3")
            .arg(quoted(install.dataFolder), quoted(install.regsvr), quoted(install.library)));
}

// The command that moves the registry file out of the way (to file + suffix) and registers the
// library again. A system registry is moved by root; where tilvo is not a system install, the
// user's own registration goes before it and mends the start without root.
QString setAsideCommand(const QString& file, const QString& suffix, bool system,
                        const Install& install) {
    Install forUser = install;
    forUser.system = false;
    const QString aside = QStringLiteral("mv %1 %2").arg(quoted(file), quoted(file + suffix));
    if (!system)
        return aside + QStringLiteral(" && ") + registerCommand(forUser);
    if (install.system)
        return asRoot(aside) + QStringLiteral(" && ") + registerCommand(install);
    return registerCommand(forUser);
}

// The registered server file of Sevlit.Num, and whether a system registry gives it.
struct Registered {
    QString server;
    bool system = false;
};

Registered registeredServer() {
    try {
        const auto registries = platform::Registry::view();
        const auto found = registries.classById(platform::Guid::fromString(designs::NumClassId));
        if (found.entry)
            return {found.entry->server, found.layer->scope == platform::RegistryScope::System};
    } catch (const Error&) {
    }
    return {};
}

// The registry file that an error of reading one names, the user's when none does.
QString registryIn(const Error& error, bool* system) {
    *system = false;
    for (const QString& file : platform::Registry::systemPaths())
        if (error.message().contains(file + u':')) {
            *system = true;
            return file;
        }
    return platform::Registry::path();
}

// What stands at path when something is there that is no regular file, else empty.
QString notAFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return {};
    return info.isDir() ? QStringLiteral("папка")
                        : QStringLiteral("особый файл (канал, сокет или устройство)");
}

const QString Opening = QStringLiteral("tilvo не может запуститься: ");

} // namespace

QString startFailureText(const Error& error) {
    return startFailureText(error, QCoreApplication::applicationDirPath());
}

QString startFailureText(const Error& error, const QString& binDir) {
    const Install install = installBeside(binDir);
    Install forUser = install;
    forUser.system = false;
    const QString again = QStringLiteral("\n\nЗарегистрируйте библиотеку заново этой командой:\n");
    switch (error.code()) {
    case Error::Code::NotRegistered:
        return Opening +
               QStringLiteral("библиотека индикаторов Sevlit не зарегистрирована, а без неё "
                              "нечем показать отсчёт.\n\nЗарегистрируйте её этой командой:\n") +
               registerCommand(install);
    case Error::Code::BadServer: {
        const Registered registered = registeredServer();
        // A broken entry of the user's own is mended in the user's registry.
        const QString command = registerCommand(registered.system ? install : forUser);
        if (!registered.server.isEmpty() && !QFileInfo::exists(registered.server))
            return Opening +
                   QStringLiteral("библиотека индикаторов Sevlit зарегистрирована, но её файла "
                                  "нет на месте:\n%1")
                       .arg(registered.server) +
                   again + command;
        return Opening +
               QStringLiteral("файл библиотеки индикаторов Sevlit повреждён:\n%1")
                   .arg(registered.server.isEmpty() ? QStringLiteral("(путь неизвестен)")
                                                    : registered.server) +
               again + command;
    }
    case Error::Code::RegistryDamaged: {
        bool system = false;
        const QString file = registryIn(error, &system);
        const auto line =
            QRegularExpression(QRegularExpression::escape(file) + QStringLiteral(":(\\d+):"))
                .match(error.message());
        const QString command = setAsideCommand(file, QStringLiteral(".damaged"), system, install);
        return Opening +
               QStringLiteral("повреждён реестр компонентов%1:\n%2\n\ntilvo оставил этот файл "
                              "как был, ничего в нём не меняя. Исправьте его или отложите в "
                              "сторону и зарегистрируйте библиотеку заново:\n")
                   .arg(line.hasMatch()
                            ? QStringLiteral(" (ошибка в строке %1)").arg(line.captured(1))
                            : QString(),
                        file) +
               command;
    }
    case Error::Code::RegistryIo: {
        bool system = false;
        const QString file = registryIn(error, &system);
        // Something else stands where the registry should be: it is put aside, never opened.
        if (const QString kind = notAFile(file); !kind.isEmpty()) {
            const QString command =
                setAsideCommand(file, QStringLiteral(".aside"), system, install);
            return Opening +
                   QStringLiteral("на месте реестра компонентов не файл, а %1:\n%2\n\ntilvo его "
                                  "не трогал. Уберите его в сторону и зарегистрируйте библиотеку "
                                  "заново:\n")
                       .arg(kind, file) +
                   command;
        }
        // A system registry that someone besides root could change is not read at all.
        // (The message names the control and its class first.)
        const QString unused = QStringLiteral("system registry not used: %1: ").arg(file);
        if (const qsizetype at = error.message().indexOf(unused); system && at >= 0)
            return Opening +
                   QStringLiteral("системный реестр компонентов не используется:\n%1\n\nЕго может "
                                  "изменить не только root (%2), поэтому tilvo его не читал. "
                                  "Сделайте файл и папки над ним принадлежащими root и закрытыми "
                                  "для записи другим или уберите эту папку из XDG_DATA_DIRS.")
                       .arg(file, error.message().mid(at + unused.size()));
        return Opening +
               QStringLiteral("реестр компонентов не читается:\n%1\n\ntilvo ничего в нём не "
                              "менял. Проверьте права доступа к этому файлу и его папке.")
                   .arg(file);
    }
    default:
        return Opening + error.message();
    }
}

QString noDisplayText() {
    const QString display = qEnvironmentVariable("DISPLAY");
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty() && wayland.isEmpty())
        return QStringLiteral("tilvo: окно показать негде: нет дисплея (переменная DISPLAY не "
                              "задана); запустите tilvo в графическом сеансе.");
    return QStringLiteral("tilvo: окно показать негде: дисплей %1 не открывается; запустите "
                          "tilvo в графическом сеансе.")
        .arg(display.isEmpty() ? wayland : display);
}

int startTilvo() {
    registerOutsideControls();
    registerViewerForms();
    try {
        platform::showForm(QStringLiteral("Form1"));
    } catch (const Error& e) {
        // A command that mends the start stands on the text's last line, after a line that ends
        // with a colon; the box shows it on a line of its own, for the user to copy.
        QString prompt = startFailureText(e);
        QString command;
        const qsizetype last = prompt.lastIndexOf(u'\n');
        if (last > 0 && prompt.at(last - 1) == u':') {
            command = prompt.mid(last + 1);
            prompt.truncate(last);
        }
        platform::messageBox({.prompt = prompt,
                              .icon = platform::MessageIcon::Warning,
                              .title = QStringLiteral("tilvo"),
                              .appTitle = QStringLiteral("tilvo"),
                              .command = command});
        return 1;
    }
    return 0;
}
