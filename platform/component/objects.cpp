#include "objects.h"

#include "error.h"
#include "library_file.h"
#include "registry.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <QThread>

#include <map>
#include <memory>
#include <mutex>

namespace platform {

namespace {

struct LocalClass {
    QString progId;
    ClassFactory* factory = nullptr;
};

struct LoadedServer {
    std::unique_ptr<QLibrary> library;
    // Whether the file passed the checks of a system registry's servers when it was loaded.
    bool servesEveryUser = false;
    DllCanUnloadNowFn canUnloadNow = nullptr;
    DllGetClassObjectFn getClassObject = nullptr;
};

std::map<Guid, LocalClass>& localClasses() {
    static std::map<Guid, LocalClass> classes;
    return classes;
}

std::map<QString, LoadedServer>& loadedServers() {
    static std::map<QString, LoadedServer> servers;
    return servers;
}

// Guards loadedServers(), which a ServerPreload's thread fills too. Recursive: a library's own
// initialisation, run as it loads, may create objects.
std::recursive_mutex& serversMutex() {
    static std::recursive_mutex m;
    return m;
}

// A server that a system registry names serves every user, root included: it must be root's
// file in folders only root can write, as `regsvr --system` required when it was registered.
void requireSystemServer(const QString& path, const QString& className, const QString& registry) {
    if (const auto problem = systemServerProblem(path))
        throw Error(Error::Code::BadServer,
                    QStringLiteral("the server file of %1 is not loaded: %2: the system registry "
                                   "%3 names it, but %4, so another user could put other code "
                                   "in its place for every user")
                        .arg(className, path, registry, *problem));
}

// systemRegistry: the system registry that names the file, empty for the user's own.
LoadedServer& loadServer(const QString& path, const QString& className,
                         const QString& systemRegistry) {
    if (!QDir::isAbsolutePath(path))
        throw Error(
            Error::Code::BadServer,
            QStringLiteral("the server of %1 is not an absolute path: %2 (register it again "
                           "with its full path)")
                .arg(className, path));
    auto it = loadedServers().find(path);
    if (it != loadedServers().end()) {
        if (!systemRegistry.isEmpty() && !it->second.servesEveryUser) {
            requireSystemServer(path, className, systemRegistry);
            it->second.servesEveryUser = true;
        }
        return it->second;
    }
    // Through /proc a path names a file of whichever process reads it (/proc/self/cwd/...).
    if (path.startsWith(QLatin1String("/proc/")) || path.startsWith(QLatin1String("/dev/fd/")))
        throw Error(Error::Code::BadServer,
                    QStringLiteral("the server of %1 is named by a path that depends on the "
                                   "process: %2 (register it again by its real path)")
                        .arg(className, path));
    const QFileInfo info(path);
    if (!info.exists())
        throw Error(Error::Code::BadServer,
                    QStringLiteral("the server file of %1 is missing: %2").arg(className, path));
    requireSafeServerFile(path);
    if (!systemRegistry.isEmpty())
        requireSystemServer(path, className, systemRegistry);
    if (const QString problem = libraryFileProblem(path); !problem.isEmpty())
        throw Error(Error::Code::BadServer,
                    QStringLiteral("the server file of %1 is damaged: %2: %3")
                        .arg(className, path, problem));
    // PreventUnloadHint: releasing a library unloads it for us but leaves its code and constant
    // data mapped, since Qt keeps pointers into them (font and string caches, metatypes) that
    // would dangle if the file were unmapped while the program runs on. The resolved path is
    // the one just checked; an absolute path that names an existing file is loaded as it is.
    LoadedServer s;
    s.servesEveryUser = !systemRegistry.isEmpty();
    s.library = std::make_unique<QLibrary>(info.canonicalFilePath());
    s.library->setLoadHints(QLibrary::ResolveAllSymbolsHint | QLibrary::PreventUnloadHint);
    if (!s.library->load())
        throw Error(Error::Code::BadServer,
                    QStringLiteral("the server file of %1 cannot be loaded: %2")
                        .arg(className, s.library->errorString()));
    s.canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(s.library->resolve("DllCanUnloadNow"));
    s.getClassObject =
        reinterpret_cast<DllGetClassObjectFn>(s.library->resolve("DllGetClassObject"));
    if (!s.canUnloadNow || !s.getClassObject) {
        s.library->unload();
        throw Error(Error::Code::BadServer,
                    QStringLiteral("%1 is not a server library (it lacks DllGetClassObject or "
                                   "DllCanUnloadNow)")
                        .arg(path));
    }
    return loadedServers().emplace(path, std::move(s)).first->second;
}

// The registries that a failed lookup searched.
QString registryNames() {
    QStringList files{Registry::path()};
    files += Registry::systemPaths();
    return files.join(QStringLiteral(", "));
}

} // namespace

void registerClassObject(const Guid& clsid, const QString& progId, ClassFactory* factory) {
    localClasses()[clsid] = {progId, factory};
}

void revokeClassObject(const Guid& clsid) {
    localClasses().erase(clsid);
}

namespace {

const LocalClass* localClassByProgId(const QString& progId, Guid* clsid) {
    for (const auto& [id, c] : localClasses())
        if (!c.progId.isEmpty() && c.progId.compare(progId, Qt::CaseInsensitive) == 0) {
            *clsid = id;
            return &c;
        }
    return nullptr;
}

Guid registeredClassId(const QString& progId, const RegistryView& registries) {
    if (const ClassEntry* e = registries.classByProgId(progId).entry)
        return e->clsid;
    throw Error(
        Error::Code::NotRegistered,
        QStringLiteral("class %1 is not registered (registry %2)").arg(progId, registryNames()));
}

// The factory of a class that this process does not serve itself, from the registries.
ClassFactory* registeredFactory(const Guid& clsid, const RegistryView& registries) {
    const auto found = registries.classById(clsid);
    const ClassEntry* e = found.entry;
    if (!e)
        throw Error(Error::Code::NotRegistered,
                    QStringLiteral("class %1 is not registered (registry %2)")
                        .arg(clsid.toString(), registryNames()));
    const QString name = e->progId.isEmpty() ? e->name : e->progId;
    const std::lock_guard lock(serversMutex());
    LoadedServer& server =
        loadServer(e->server, name,
                   found.layer->scope == RegistryScope::System ? found.layer->file : QString());
    ClassFactory* factory = nullptr;
    const std::int32_t result = server.getClassObject(&clsid, &factory);
    if (result != ServerOk || !factory)
        throw Error(
            Error::Code::NotRegistered,
            QStringLiteral("%1 does not serve class %2 %3").arg(e->server, name, clsid.toString()));
    return factory;
}

std::unique_ptr<Dispatch> instantiate(ClassFactory* factory, const Guid& clsid, QWidget* parent) {
    std::unique_ptr<Dispatch> object(factory->createInstance(parent));
    if (!object)
        throw Error(Error::Code::Failed,
                    QStringLiteral("the factory of %1 made no object").arg(clsid.toString()));
    return object;
}

} // namespace

Guid classIdFromProgId(const QString& progId) {
    Guid local;
    if (localClassByProgId(progId, &local))
        return local;
    return registeredClassId(progId, *Registry::sharedView());
}

ClassFactory* classFactory(const Guid& clsid) {
    auto local = localClasses().find(clsid);
    if (local != localClasses().end())
        return local->second.factory;
    return registeredFactory(clsid, *Registry::sharedView());
}

std::unique_ptr<Dispatch> createObject(const Guid& clsid, QWidget* parent) {
    return instantiate(classFactory(clsid), clsid, parent);
}

// One look at the registries serves both lookups, the programmatic id's and the class id's.
std::unique_ptr<Dispatch> createObject(const QString& progId, QWidget* parent) {
    Guid clsid;
    if (const LocalClass* local = localClassByProgId(progId, &clsid))
        return instantiate(local->factory, clsid, parent);
    const auto registries = Registry::sharedView();
    clsid = registeredClassId(progId, *registries);
    const auto local = localClasses().find(clsid);
    return instantiate(local != localClasses().end() ? local->second.factory
                                                     : registeredFactory(clsid, *registries),
                       clsid, parent);
}

int freeUnusedLibraries() {
    const std::lock_guard lock(serversMutex());
    int freed = 0;
    auto& servers = loadedServers();
    for (auto it = servers.begin(); it != servers.end();) {
        if (it->second.canUnloadNow() == ServerOk) {
            it->second.library->unload();
            it = servers.erase(it);
            ++freed;
        } else {
            ++it;
        }
    }
    return freed;
}

int loadedLibraryCount() {
    const std::lock_guard lock(serversMutex());
    return static_cast<int>(loadedServers().size());
}

ServerPreload::ServerPreload(const Guid& clsid) {
    // Qt takes the first thread that asks for its thread data for the main thread: this one asks
    // before the worker makes its first QObject (a QFile, the QLibrary).
    QThread* const owner = QThread::currentThread();
    worker_ = std::thread([this, clsid, owner] {
        try {
            const auto registries = Registry::sharedView();
            const auto found = registries->classById(clsid);
            const ClassEntry* e = found.entry;
            if (!e)
                return;
            const std::lock_guard lock(serversMutex());
            LoadedServer& server = loadServer(
                e->server, e->progId.isEmpty() ? e->name : e->progId,
                found.layer->scope == RegistryScope::System ? found.layer->file : QString());
            if (server.library->thread() == QThread::currentThread())
                server.library->moveToThread(owner);
            loaded_ = true;
        } catch (...) {
            // Told when the class is created.
        }
    });
}

ServerPreload::~ServerPreload() {
    wait();
}

void ServerPreload::wait() {
    if (worker_.joinable())
        worker_.join();
}

} // namespace platform
