#include "startup.h"

#include "designs.h"
#include "main_window.h"
#include "outside_controls.h"

#include "platform/component/error.h"
#include "platform/component/guid.h"
#include "platform/component/registry.h"
#include "platform/forms/form.h"
#include "platform/forms/services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

using platform::Error;

// A path as a shell takes it.
QString quoted(const QString& path) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+:=-]+$"));
    if (plain.match(path).hasMatch())
        return path;
    return u'\'' + QString(path).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

// The command that registers the library installed with tilvo: regsvr beside tilvo, the
// library in the library folder beside tilvo's folder (as the build and the install lay them
// out).
QString registerCommand() {
    const QDir bin(QCoreApplication::applicationDirPath());
    QString regsvr = bin.filePath(QStringLiteral("regsvr"));
    if (!QFileInfo(regsvr).isExecutable())
        regsvr = QStringLiteral("regsvr");
    QString library;
    for (const QString& dir : {QStringLiteral(TILVO_LIBDIR), QStringLiteral("lib")}) {
        library = QDir::cleanPath(bin.filePath(QStringLiteral("../%1/Sevlit.ocx").arg(dir)));
        if (QFileInfo::exists(library))
            break;
    }
    return quoted(regsvr) + u' ' + quoted(library);
}

// The registered server file of Sevlit.Num, if the registry can say.
QString registeredServer() {
    try {
        const auto data = platform::Registry::load();
        if (const auto* entry = data.classById(platform::Guid::fromString(designs::NumClassId)))
            return entry->server;
    } catch (const Error&) {
    }
    return {};
}

const QString Opening = QStringLiteral("tilvo не может запуститься: ");

} // namespace

QString startFailureText(const Error& error) {
    const QString again = QStringLiteral("\n\nЗарегистрируйте библиотеку заново этой командой:\n");
    switch (error.code()) {
    case Error::Code::NotRegistered:
        return Opening +
               QStringLiteral("библиотека индикаторов Sevlit не зарегистрирована, а без неё "
                              "нечем показать отсчёт.\n\nЗарегистрируйте её этой командой:\n") +
               registerCommand();
    case Error::Code::BadServer: {
        const QString server = registeredServer();
        if (!server.isEmpty() && !QFileInfo::exists(server))
            return Opening +
                   QStringLiteral("библиотека индикаторов Sevlit зарегистрирована, но её файла "
                                  "нет на месте:\n%1")
                       .arg(server) +
                   again + registerCommand();
        return Opening +
               QStringLiteral("файл библиотеки индикаторов Sevlit повреждён:\n%1")
                   .arg(server.isEmpty() ? QStringLiteral("(путь неизвестен)") : server) +
               again + registerCommand();
    }
    case Error::Code::RegistryDamaged: {
        const QString file = platform::Registry::path();
        const auto line =
            QRegularExpression(QRegularExpression::escape(file) + QStringLiteral(":(\\d+):"))
                .match(error.message());
        return Opening +
               QStringLiteral("повреждён реестр компонентов%1:\n%2\n\ntilvo оставил этот файл "
                              "как был, ничего в нём не меняя. Исправьте его или отложите в "
                              "сторону и зарегистрируйте библиотеку заново:\n")
                   .arg(line.hasMatch()
                            ? QStringLiteral(" (ошибка в строке %1)").arg(line.captured(1))
                            : QString(),
                        file) +
               QStringLiteral("mv %1 %2 && ")
                   .arg(quoted(file), quoted(file + QStringLiteral(".damaged"))) +
               registerCommand();
    }
    case Error::Code::RegistryIo:
        return Opening +
               QStringLiteral("реестр компонентов не читается:\n%1\n\ntilvo ничего в нём не "
                              "менял. Проверьте права доступа к этому файлу и его папке.")
                   .arg(platform::Registry::path());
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
        platform::messageBox({.prompt = startFailureText(e),
                              .icon = platform::MessageIcon::Warning,
                              .title = QStringLiteral("tilvo"),
                              .appTitle = QStringLiteral("tilvo")});
        return 1;
    }
    return 0;
}
