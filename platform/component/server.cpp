#include "server.h"

#include "error.h"
#include "ownership.h"
#include "registry.h"
#include "textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>

namespace platform {

ClassFactory::~ClassFactory() = default;

namespace {
QString& lastError() {
    static QString message;
    return message;
}
} // namespace

QString lastServerError() {
    return lastError();
}
void setLastServerError(const QString& message) {
    lastError() = message;
}

QString modulePathOf(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname)
        return QString();
    const QString path = QString::fromLocal8Bit(info.dli_fname);
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

QString describeVersionRecord(const VersionRecord& r) {
    QStringList out;
    out << QStringLiteral("file version: %1.%2.%3.%4")
               .arg(r.fileVersion[0])
               .arg(r.fileVersion[1])
               .arg(r.fileVersion[2])
               .arg(r.fileVersion[3]);
    out << QStringLiteral("product version: %1.%2.%3.%4")
               .arg(r.productVersion[0])
               .arg(r.productVersion[1])
               .arg(r.productVersion[2])
               .arg(r.productVersion[3]);
    out << QStringLiteral("file type: %1").arg(QString::fromUtf8(r.fileType));
    out << QStringLiteral("language: 0x%1, code page %2")
               .arg(r.language, 4, 16, QLatin1Char('0'))
               .arg(r.codePage);
    for (const VersionString* s = r.strings; s && s->key; ++s)
        out << QStringLiteral("%1: \"%2\"")
                   .arg(QString::fromUtf8(s->key), QString::fromUtf8(s->value));
    return out.join(u'\n') + u'\n';
}

static void requireAbsolute(const QString& serverPath) {
    if (!QDir::isAbsolutePath(serverPath))
        throw Error(Error::Code::BadServer,
                    QStringLiteral("server path is not absolute: %1").arg(serverPath));
}

// Where on the way to the server file a problem lies, as the messages name it.
static QString placeOf(const PathProblem& problem, const QString& file) {
    return problem.at == file ? QStringLiteral("it")
                              : QStringLiteral("the folder %1 above it").arg(problem.at);
}

void requireSafeServerFile(const QString& path) {
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty())
        throw Error(Error::Code::BadServer, QStringLiteral("%1: no such file").arg(path));
    const auto problem = writablePathProblem(file);
    if (!problem)
        return;
    if (problem->error != 0)
        throw Error(Error::Code::BadServer,
                    QStringLiteral("the server file %1 cannot be checked: %2: %3")
                        .arg(file, problem->at, fileErrorCause(problem->error)));
    throw Error(Error::Code::BadServer,
                QStringLiteral("the server file %1 is not safe to load: %2 %3, so another user "
                               "could put other code in its place")
                    .arg(file, placeOf(*problem, file), problem->what));
}

std::optional<QString> systemServerProblem(const QString& path) {
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty())
        return QStringLiteral("there is no such file");
    const auto problem = guardedPathProblem(file);
    if (!problem)
        return std::nullopt;
    return QStringLiteral("%1 %2").arg(placeOf(*problem, file), problem->what);
}

void requireSystemServerFile(const QString& path) {
    if (const auto problem = systemServerProblem(path))
        throw Error(Error::Code::BadServer,
                    QStringLiteral("the server file %1 cannot go into the system registry: %2, "
                                   "so another user could put other code in its place for every "
                                   "user (install it where only root can change it, then "
                                   "register it from there)")
                        .arg(QFileInfo(path).canonicalFilePath().isEmpty()
                                 ? path
                                 : QFileInfo(path).canonicalFilePath(),
                             *problem));
}

void registerServer(const QString& serverPath, const TypeLibInfo& lib) {
    requireAbsolute(serverPath);
    // The file itself, by a path that means the same in every process (not /proc/self/cwd/...).
    const QString real = QFileInfo(serverPath).canonicalFilePath();
    requireSafeServerFile(serverPath);
    if (Registry::scope() == RegistryScope::System)
        requireSystemServerFile(serverPath);
    Registry::update([&](RegistryData& data) {
        TypeLibEntry t;
        t.libid = lib.libid;
        t.name = lib.name;
        t.version = lib.versionText();
        t.help = lib.help;
        t.lcid = lib.lcid;
        t.file = real;
        t.containsControls = lib.containsControls;
        data.typeLibs[lib.libid] = t;
        for (const ClassInfo* c : lib.classes) {
            ClassEntry e;
            e.clsid = c->clsid;
            e.name = c->name;
            e.server = real;
            e.progId = c->progId;
            e.control = c->kind == ClassKind::Control;
            if (e.control) {
                e.typeLib = lib.libid;
                e.typeLibVersion = lib.versionText();
                if (c->toolboxResource) {
                    e.toolboxFile = real;
                    e.toolboxResource = c->toolboxResource;
                }
                e.miscStatus = c->miscStatus;
            }
            // A programmatic id names one class: an older class under the same id gives way.
            if (!e.progId.isEmpty())
                std::erase_if(data.classes, [&](const auto& kv) {
                    return kv.first != e.clsid &&
                           kv.second.progId.compare(e.progId, Qt::CaseInsensitive) == 0;
                });
            data.classes[c->clsid] = e;
        }
    });
}

void unregisterServer(const QString& serverPath, const TypeLibInfo& lib) {
    requireAbsolute(serverPath);
    // A registry that names nothing of this file is left as it is, or not made where there is
    // none; one that cannot be read says so here.
    const RegistryData now = Registry::loadUpdateTarget();
    const auto entry = now.typeLibs.find(lib.libid);
    bool named = entry != now.typeLibs.end() && entry->second.file == serverPath;
    for (const ClassInfo* c : lib.classes)
        if (const ClassEntry* e = now.classById(c->clsid); e && e->server == serverPath)
            named = true;
    if (!named)
        return;
    Registry::update([&](RegistryData& data) {
        // Only entries that name this file: a class that another file serves now stays.
        auto t = data.typeLibs.find(lib.libid);
        if (t != data.typeLibs.end() && t->second.file == serverPath)
            data.typeLibs.erase(t);
        for (const ClassInfo* c : lib.classes) {
            auto it = data.classes.find(c->clsid);
            if (it != data.classes.end() && it->second.server == serverPath)
                data.classes.erase(it);
        }
    });
}

std::int32_t serveClassObject(std::span<const ServedClass> classes, const Guid* clsid,
                              ClassFactory** factory) {
    if (!clsid || !factory)
        return ServerFailed;
    *factory = nullptr;
    for (const ServedClass& c : classes)
        if (c.info->clsid == *clsid) {
            *factory = c.factory;
            return ServerOk;
        }
    return ServerClassNotAvailable;
}

static std::int32_t serveRegistration(const void* anchor, const TypeLibInfo& lib, bool add) {
    try {
        const QString path = modulePathOf(anchor);
        if (path.isEmpty())
            throw Error(Error::Code::BadServer,
                        QStringLiteral("cannot find the library's own file"));
        if (add)
            registerServer(path, lib);
        else
            unregisterServer(path, lib);
        return ServerOk;
    } catch (const Error& e) {
        setLastServerError(e.message());
        return ServerFailed;
    } catch (const std::exception& e) {
        setLastServerError(QString::fromLocal8Bit(e.what()));
        return ServerFailed;
    }
}

std::int32_t serveRegister(const void* anchor, const TypeLibInfo& lib) {
    return serveRegistration(anchor, lib, true);
}

std::int32_t serveUnregister(const void* anchor, const TypeLibInfo& lib) {
    return serveRegistration(anchor, lib, false);
}

} // namespace platform
