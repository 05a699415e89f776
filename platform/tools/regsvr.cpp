// regsvr: registers and unregisters server libraries, and shows what the registry holds.
#include "platform/component/error.h"
#include "platform/component/library_file.h"
#include "platform/component/registry.h"
#include "platform/component/server.h"
#include "platform/component/typeinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include <bit>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

void print(const QString& s) {
    std::fputs(s.toUtf8().constData(), stdout);
}
int fail(const QString& s) {
    std::fprintf(stderr, "regsvr: %s\n", s.toUtf8().constData());
    return 1;
}

const char* usage =
    "usage: regsvr [--registry FILE | --system] FILE      register a server library\n"
    "       regsvr [--registry FILE | --system] -u FILE   unregister it\n"
    "       regsvr [--registry FILE] --list               list the registries\n"
    "       regsvr --typelib FILE                         print its type library\n"
    "       regsvr --version FILE                         print its version record\n";

// Loads a server file by its absolute path and checks that it is one.
bool openServer(QLibrary& library, const QString& file, bool system, QString& error) {
    const QFileInfo info(file);
    if (!info.exists()) {
        error = QStringLiteral("%1: no such file").arg(file);
        return false;
    }
    // Loading it runs its code: a file that other users can change is refused before that, and
    // the file loaded is the one checked.
    try {
        platform::requireSafeServerFile(info.absoluteFilePath());
        if (system)
            platform::requireSystemServerFile(info.absoluteFilePath());
    } catch (const platform::Error& e) {
        error = e.message();
        return false;
    }
    if (const QString problem = platform::libraryFileProblem(file); !problem.isEmpty()) {
        error = QStringLiteral("%1: not a server library: %2").arg(file, problem);
        return false;
    }
    // Loaded for good: without the hint, Qt's clean-up at exit would unload the server in the
    // middle of QtCore's own teardown.
    library.setFileName(info.canonicalFilePath());
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint | QLibrary::PreventUnloadHint);
    if (!library.load()) {
        error = QStringLiteral("%1: not a server library: %2").arg(file, library.errorString());
        return false;
    }
    for (const char* entry :
         {"DllRegisterServer", "DllUnregisterServer", "DllGetClassObject", "DllCanUnloadNow"}) {
        if (!library.resolve(entry)) {
            error = QStringLiteral("%1: not a server library (it lacks the server entry points)")
                        .arg(file);
            library.unload();
            return false;
        }
    }
    return true;
}

// The registry above that holds the same type library, class or programmatic id, if any.
using Above = std::vector<const platform::RegistryLayer*>;
QString overriddenBy(const Above& above,
                     const std::function<bool(const platform::RegistryData&)>& holds) {
    for (const platform::RegistryLayer* layer : above)
        if (holds(*layer->data))
            return layer->scope == platform::RegistryScope::User
                       ? QStringLiteral(", overridden by the user's")
                       : QStringLiteral(", overridden by %1").arg(layer->file);
    return {};
}

QString describe(const platform::RegistryData& data, const Above& above) {
    QString out;
    for (const auto& [id, t] : data.typeLibs)
        out += QStringLiteral("typelib %1 %2 %3 \"%4\" lcid %5%6%7\n  file %8\n")
                   .arg(id.toString(), t.name, t.version, t.help)
                   .arg(t.lcid)
                   .arg(t.containsControls ? QStringLiteral(", contains controls") : QString(),
                        overriddenBy(above,
                                     [&](const platform::RegistryData& d) {
                                         return d.typeLibs.count(id) > 0;
                                     }),
                        t.file);
    for (const auto& [id, c] : data.classes) {
        out += QStringLiteral("class %1 %2%3%4\n  server %5\n")
                   .arg(id.toString(), c.progId.isEmpty() ? c.name : c.progId,
                        c.control ? QStringLiteral(" (control)") : QString(),
                        overriddenBy(above,
                                     [&](const platform::RegistryData& d) {
                                         return d.classById(id) ||
                                                (!c.progId.isEmpty() && d.classByProgId(c.progId));
                                     }),
                        c.server);
        if (c.control)
            out += QStringLiteral("  typelib %1 %2, toolbox %3,%4, status 0x%5\n")
                       .arg(c.typeLib.toString(), c.typeLibVersion, c.toolboxFile)
                       .arg(c.toolboxResource)
                       .arg(c.miscStatus, 8, 16, QLatin1Char('0'));
    }
    return out;
}

// Each registry under a line that names it, the user's first, then the system's; an entry that
// a registry above overrides says so. Returns 1 when a registry could not be read (after
// listing the others), else 0.
int listRegistries() {
    const platform::RegistryView view = platform::Registry::view();
    const bool single = platform::Registry::singleFile();
    Above above;
    int status = 0;
    for (const platform::RegistryLayer& layer : view.layers) {
        print(QStringLiteral("%1registry %2\n")
                  .arg(single                                         ? QString()
                       : layer.scope == platform::RegistryScope::User ? QStringLiteral("user ")
                                                                      : QStringLiteral("system "),
                       layer.file));
        if (layer.error) {
            std::fflush(stdout);
            fail(layer.error->message());
            status = 1;
            continue;
        }
        print(describe(*layer.data, above));
        above.push_back(&layer);
    }
    if (!single && view.layers.size() == 1)
        print(QStringLiteral("no system registry (none in %1)\n")
                  .arg(platform::Registry::systemDataFolders().join(u':')));
    return status;
}

// "the system registry /usr/share/...", "the registry /x" (one file alone), "the user's registry
// /home/...".
QString registryName(bool system, const QString& file) {
    if (system)
        return QStringLiteral("the system registry %1").arg(file);
    if (platform::Registry::singleFile())
        return QStringLiteral("the registry %1").arg(file);
    return QStringLiteral("the user's registry %1").arg(file);
}

// Where the other registries name a server path that the one asked for does not: "; the user's
// registry ... names it (unregister it there: without --system)".
QString namedElsewhere(const QString& path, const QString& asked) {
    QString out;
    for (const platform::RegistryLayer& layer : platform::Registry::view().layers) {
        if (layer.error || layer.file == asked ||
            platform::RegistryData(*layer.data).removeServer(path) == 0)
            continue;
        const bool system = layer.scope == platform::RegistryScope::System;
        const QString dataFolder = QFileInfo(QFileInfo(layer.file).absolutePath()).absolutePath();
        out += QStringLiteral("; %1 names it (unregister it there: %2)")
                   .arg(registryName(system, layer.file),
                        system ? QStringLiteral("as root, with XDG_DATA_DIRS=%1 and --system")
                                     .arg(dataFolder)
                               : QStringLiteral("without --system"));
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool system = args.removeAll(QStringLiteral("--system")) > 0;
    const qsizetype reg = args.indexOf(QStringLiteral("--registry"));
    if (reg >= 0 && system)
        return fail(QStringLiteral("--system and --registry name two registries: give one"));
    if (system)
        platform::Registry::setScope(platform::RegistryScope::System);
    if (reg >= 0) {
        if (reg + 1 >= args.size())
            return fail(QStringLiteral("--registry needs a file"));
        platform::Registry::setPath(QFileInfo(args[reg + 1]).absoluteFilePath());
        args.remove(reg, 2);
    }
    if (args.isEmpty() || args[0] == QLatin1String("-h") || args[0] == QLatin1String("--help")) {
        std::fputs(usage, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    try {
        if (args[0] == QLatin1String("--list") && args.size() == 1) {
            // Every registry, the system's included, with or without --system.
            return listRegistries();
        }
        const bool unregister = args[0] == QLatin1String("-u");
        const bool typelib = args[0] == QLatin1String("--typelib");
        const bool version = args[0] == QLatin1String("--version");
        const QStringList files = (unregister || typelib || version) ? args.mid(1) : args;
        if (files.size() != 1 || files[0].startsWith(u'-'))
            return fail(QStringLiteral("one server file expected\n") + QLatin1String(usage));
        if (unregister && !QFileInfo::exists(files[0])) {
            // A server whose file is gone cannot unregister itself: its entries go by the path
            // that it was registered under, from the registry asked for alone.
            const QString path = QDir::cleanPath(QFileInfo(files[0]).absoluteFilePath());
            const QString target = platform::Registry::updatePath();
            if (platform::RegistryData(platform::Registry::loadUpdateTarget()).removeServer(path) ==
                0)
                return fail(
                    QStringLiteral("%1: no such file, and nothing is registered under it "
                                   "in %2%3")
                        .arg(files[0], registryName(system, target), namedElsewhere(path, target)));
            int removed = 0;
            platform::Registry::update(
                [&](platform::RegistryData& data) { removed = data.removeServer(path); });
            print(QStringLiteral("unregistered %1, whose file is gone: %2 entries (registry %3)\n")
                      .arg(path)
                      .arg(removed)
                      .arg(target));
            return 0;
        }
        QString error;
        if (system && (typelib || version))
            return fail(QStringLiteral("--system is for registering and unregistering"));
        QLibrary server;
        if (!openServer(server, files[0], system, error))
            return fail(error);
        if (typelib || version) {
            const char* symbol = typelib ? "ServerTypeLibrary" : "ServerVersionRecord";
            // A data symbol, which QLibrary hands out as a function's address.
            const void* data = std::bit_cast<const void*>(server.resolve(symbol));
            if (!data)
                return fail(QStringLiteral("%1: has no %2")
                                .arg(files[0], typelib ? "type library" : "version record"));
            const auto* lib =
                typelib ? *static_cast<const platform::TypeLibInfo* const*>(data) : nullptr;
            if (typelib && !lib)
                return fail(QStringLiteral("%1: has no type library (its ServerTypeLibrary is "
                                           "null)")
                                .arg(files[0]));
            if (typelib)
                print(platform::describeTypeLib(*lib));
            else
                print(platform::describeVersionRecord(
                    *static_cast<const platform::VersionRecord*>(data)));
            return 0;
        }
        const auto entry = reinterpret_cast<DllRegisterServerFn>(
            server.resolve(unregister ? "DllUnregisterServer" : "DllRegisterServer"));
        platform::setLastServerError(QString());
        if (entry() != platform::ServerOk) {
            const QString why = platform::lastServerError();
            return fail(QStringLiteral("%1: %2 failed%3")
                            .arg(files[0], unregister ? "unregistration" : "registration",
                                 why.isEmpty() ? QString() : QStringLiteral(": ") + why));
        }
        print(QStringLiteral("%1 %2 (registry %3)\n")
                  .arg(unregister ? "unregistered" : "registered",
                       QFileInfo(files[0]).absoluteFilePath(), platform::Registry::updatePath()));
        return 0;
    } catch (const platform::Error& e) {
        return fail(e.message());
    }
}
