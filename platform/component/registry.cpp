#include "registry.h"

#include "error.h"
#include "ownership.h"
#include "propertybag.h"
#include "textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {
QString& pathOverride() {
    static QString path;
    return path;
}

RegistryScope& scopeSetting() {
    static RegistryScope scope = RegistryScope::User;
    return scope;
}

const QString RegistryFile = QStringLiteral("/component-registry/registry.txt");

QString q(const QString& s) {
    return formatBagValue(Variant(s));
}

QString homeFolder() {
    const QString home = QDir::homePath();
    if (QDir::isAbsolutePath(home))
        return home;
    char buffer[4096];
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
        QDir::isAbsolutePath(QFile::decodeName(found->pw_dir)))
        return QFile::decodeName(found->pw_dir);
    return QDir::rootPath();
}

// The file itself where path is a symbolic link or lies in a linked folder, so that every name
// of one registry leads to one lock.
QString resolvedFile(const QString& path) {
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    const QFileInfo target(info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath());
    const QString folder = QFileInfo(target.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? target.absoluteFilePath() : folder + u'/' + target.fileName();
}

// Why a folder cannot be made: the first folder up the path that exists says it.
QString mkpathCause(const QString& folder) {
    QFileInfo up(folder);
    while (!up.exists() && !up.isRoot())
        up.setFile(up.absolutePath());
    if (!up.isDir())
        return QStringLiteral("%1 is not a folder").arg(up.absoluteFilePath());
    if (::access(QFile::encodeName(up.absoluteFilePath()).constData(), W_OK) != 0)
        return QStringLiteral("%1 in %2").arg(fileErrorCause(errno), up.absoluteFilePath());
    return QStringLiteral("the folder cannot be made");
}

// The folders of path that do not exist yet, made readable for everyone: a system registry
// must be readable by every user whatever the umask of the one who writes it.
bool makeSharedFolders(const QString& folder) {
    QStringList missing;
    for (QFileInfo at(folder); !at.exists() && !at.isRoot(); at.setFile(at.absolutePath()))
        missing.prepend(at.absoluteFilePath());
    for (const QString& f : missing) {
        const QByteArray name = QFile::encodeName(f);
        if (::mkdir(name.constData(), 0755) != 0 && errno != EEXIST)
            return false;
        ::chmod(name.constData(), 0755);
    }
    return QFileInfo(folder).isDir();
}

RegistryData readRegistryFile(const QString& file, int openFlags = 0, struct stat* info = nullptr) {
    bool missing = false;
    const QByteArray bytes = readFileWhole(file, Error::Code::RegistryIo,
                                           QStringLiteral("registry not readable: %1: ").arg(file),
                                           &missing, openFlags, info);
    if (missing) {
        if (info)
            *info = {};
        return {};
    }
    return RegistryData::fromText(decodeTextFile(bytes, file, Error::Code::RegistryDamaged,
                                                 QStringLiteral("registry damaged: ")),
                                  file);
}

// Why a system registry may not be used, if it may not: someone other than root (and the one
// who reads it) could change it, or it is a link that leads nowhere.
std::optional<Error> systemRegistryProblem(const QString& file) {
    bool missing = false;
    QString resolved;
    if (const auto problem = guardedPathProblem(file, &missing, &resolved))
        return Error(Error::Code::RegistryIo,
                     QStringLiteral("system registry not used: %1: %2 %3, so another user could "
                                    "point its classes at code of their own for every user")
                         .arg(file,
                              problem->at == resolved ? QStringLiteral("it")
                                                      : QStringLiteral("the folder %1 on the "
                                                                       "way to it")
                                                            .arg(problem->at),
                              problem->what));
    if (missing && resolved != QDir::cleanPath(file))
        return Error(Error::Code::RegistryIo,
                     QStringLiteral("system registry not readable: %1: it is a symbolic link to "
                                    "%2, which does not exist")
                         .arg(file, resolved));
    return std::nullopt;
}

// What one file held when it was last read, and by which status of it.
struct ReadFile {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};
    bool exists = false;
    // Whether the file was older than the tick of its times when it was read: a file changed
    // again within the same tick (in place, to the same size) would keep the same status, so
    // until then it is read at every lookup.
    bool settled = false;
    std::shared_ptr<const RegistryData> data;
    std::shared_ptr<const QHash<QString, Guid>> progIds;
    std::optional<Error> error;

    bool sameAs(const struct stat& st) const {
        return exists && settled && dev == st.st_dev && ino == st.st_ino && size == st.st_size &&
               mtime.tv_sec == st.st_mtim.tv_sec && mtime.tv_nsec == st.st_mtim.tv_nsec &&
               ctime.tv_sec == st.st_ctim.tv_sec && ctime.tv_nsec == st.st_ctim.tv_nsec;
    }
};

std::mutex& cacheMutex() {
    static std::mutex m;
    return m;
}

std::map<QString, ReadFile>& readFiles() {
    static std::map<QString, ReadFile> files;
    return files;
}

std::shared_ptr<const QHash<QString, Guid>> indexByProgId(const RegistryData& data) {
    auto index = std::make_shared<QHash<QString, Guid>>();
    index->reserve(static_cast<qsizetype>(data.classes.size()));
    for (const auto& [id, c] : data.classes)
        if (!c.progId.isEmpty())
            index->insert(c.progId.toCaseFolded(), id);
    return index;
}

// A layer of file, from what was read of it before while it is unchanged. st: the file's
// status, taken by the caller, to check what was read against; null when it could not be taken,
// statError then saying why. Called with the cache's mutex held.
RegistryLayer readLayer(RegistryScope scope, const QString& file, const struct stat* st,
                        int statError) {
    RegistryLayer layer;
    layer.scope = scope;
    layer.file = file;
    if (scope == RegistryScope::System)
        if (auto problem = systemRegistryProblem(file)) {
            layer.error = std::move(problem);
            return layer;
        }
    ReadFile& known = readFiles()[file];
    if (!st && statError == ENOENT) {
        known = {};
        return layer;
    }
    if (!st || !known.sameAs(*st)) {
        ReadFile fresh;
        struct stat read {};
        try {
            fresh.data = std::make_shared<const RegistryData>(readRegistryFile(file, 0, &read));
            fresh.progIds = indexByProgId(*fresh.data);
        } catch (const Error& e) {
            fresh.error = e;
        }
        // What was read is kept by the status of the descriptor it was read from: a file that
        // changed meanwhile is read again next time.
        if (read.st_ino != 0) {
            fresh.exists = true;
            fresh.dev = read.st_dev;
            fresh.ino = read.st_ino;
            fresh.size = read.st_size;
            fresh.mtime = read.st_mtim;
            fresh.ctime = read.st_ctim;
            // A second covers the coarsest times of the file systems a registry lives on.
            timespec now{};
            ::clock_gettime(CLOCK_REALTIME, &now);
            fresh.settled = now.tv_sec - std::max(read.st_mtim.tv_sec, read.st_ctim.tv_sec) >= 2;
        }
        known = std::move(fresh);
    }
    if (known.error)
        layer.error = known.error;
    else {
        layer.data = known.data;
        layer.progIds = known.progIds;
    }
    return layer;
}

// The status of the file that path leads to (links followed); false with errno set when there
// is none.
bool fileStatus(const QString& path, struct stat* st) {
    return ::stat(QFile::encodeName(path).constData(), st) == 0;
}

// A system registry that a data folder holds: its name, and the status of the file it leads to
// (none for a link that leads nowhere).
struct SystemCandidate {
    QString file;
    std::optional<struct stat> status;
    int statError = 0; // why there is no status
};

// The system registries that exist, most important first, each file once however many names
// lead to it, and none that own (the user's registry, when it exists) leads to: one status each,
// two for a name that is a symbolic link.
std::vector<SystemCandidate> systemCandidates(const struct stat* own) {
    std::vector<SystemCandidate> found;
    if (Registry::singleFile())
        return found;
    // One file reached by two names (a linked data folder, the user's own registry in a data
    // folder) is one registry: the first name that reaches it counts.
    std::vector<std::pair<dev_t, ino_t>> seen;
    if (own)
        seen.emplace_back(own->st_dev, own->st_ino);
    for (const QString& folder : Registry::systemDataFolders()) {
        QString file = folder + RegistryFile;
        const QByteArray name = QFile::encodeName(file);
        struct stat st {};
        // Nothing there, not even a link: no registry. A link that leads nowhere is there too:
        // reading it says what is wrong.
        if (::lstat(name.constData(), &st) != 0)
            continue;
        std::optional<struct stat> status;
        int statError = 0;
        if (!S_ISLNK(st.st_mode) || ::stat(name.constData(), &st) == 0)
            status = st;
        else
            statError = errno;
        if (status) {
            const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
            if (std::find(seen.begin(), seen.end(), id) != seen.end())
                continue;
            seen.push_back(id);
        }
        found.push_back({std::move(file), status, statError});
    }
    return found;
}

} // namespace

QString Registry::path() {
    if (!pathOverride().isEmpty())
        return pathOverride();
    // A relative path from the environment would name another file in every folder that a
    // program starts from: like a relative XDG_DATA_HOME, it does not count.
    const QString env = qEnvironmentVariable("COMPONENT_REGISTRY");
    if (QDir::isAbsolutePath(env))
        return env;
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(data))
        data = homeFolder() + QStringLiteral("/.local/share");
    return data + RegistryFile;
}

void Registry::setPath(const QString& path) {
    pathOverride() = path;
}

bool Registry::singleFile() {
    return !pathOverride().isEmpty() ||
           QDir::isAbsolutePath(qEnvironmentVariable("COMPONENT_REGISTRY"));
}

QStringList Registry::systemDataFolders() {
    QStringList folders;
    for (const QString& entry :
         qEnvironmentVariable("XDG_DATA_DIRS").split(u':', Qt::SkipEmptyParts)) {
        // A relative entry would name another folder for every folder a program starts from.
        if (!QDir::isAbsolutePath(entry))
            continue;
        const QString folder = QDir::cleanPath(entry);
        if (!folders.contains(folder))
            folders << folder;
    }
    if (folders.isEmpty())
        folders = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    return folders;
}

QStringList Registry::systemPaths() {
    struct stat own {};
    QStringList paths;
    for (const SystemCandidate& c : systemCandidates(fileStatus(path(), &own) ? &own : nullptr))
        paths << c.file;
    return paths;
}

QString Registry::systemWritePath() {
    return systemDataFolders().constFirst() + RegistryFile;
}

void Registry::setScope(RegistryScope scope) {
    scopeSetting() = scope;
}

RegistryScope Registry::scope() {
    return scopeSetting();
}

QString Registry::updatePath() {
    return scope() == RegistryScope::System ? systemWritePath() : path();
}

const ClassEntry* RegistryData::classByProgId(QStringView progId) const {
    for (const auto& [id, e] : classes)
        if (!e.progId.isEmpty() && e.progId.compare(progId, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

const ClassEntry* RegistryData::classById(const Guid& clsid) const {
    auto it = classes.find(clsid);
    return it == classes.end() ? nullptr : &it->second;
}

bool operator==(const TypeLibEntry& a, const TypeLibEntry& b) {
    return a.libid == b.libid && a.name == b.name && a.version == b.version && a.help == b.help &&
           a.lcid == b.lcid && a.file == b.file && a.containsControls == b.containsControls;
}

bool operator==(const ClassEntry& a, const ClassEntry& b) {
    return a.clsid == b.clsid && a.name == b.name && a.server == b.server && a.progId == b.progId &&
           a.control == b.control && a.typeLib == b.typeLib &&
           a.typeLibVersion == b.typeLibVersion && a.toolboxFile == b.toolboxFile &&
           a.toolboxResource == b.toolboxResource && a.miscStatus == b.miscStatus;
}

bool operator==(const RegistryData& a, const RegistryData& b) {
    return a.typeLibs == b.typeLibs && a.classes == b.classes;
}

QString RegistryData::toText() const {
    QString out = QStringLiteral("# Component registry, kept by regsvr. One [section] an entry.\n");
    for (const auto& [id, t] : typeLibs) {
        out += QStringLiteral("\n[typelib %1]\n").arg(id.toString());
        out += QStringLiteral("name = %1\n").arg(q(t.name));
        out += QStringLiteral("version = %1\n").arg(q(t.version));
        out += QStringLiteral("help = %1\n").arg(q(t.help));
        out += QStringLiteral("lcid = %1\n").arg(t.lcid);
        out += QStringLiteral("file = %1\n").arg(q(t.file));
        out += QStringLiteral("controls = %1\n").arg(t.containsControls ? "True" : "False");
    }
    for (const auto& [id, c] : classes) {
        out += QStringLiteral("\n[class %1]\n").arg(id.toString());
        out += QStringLiteral("name = %1\n").arg(q(c.name));
        out += QStringLiteral("server = %1\n").arg(q(c.server));
        if (!c.progId.isEmpty())
            out += QStringLiteral("progid = %1\n").arg(q(c.progId));
        // Every field that is set is written, control or not, so that the text reads back whole.
        if (c.control)
            out += QStringLiteral("control = True\n");
        if (!c.typeLib.isNull())
            out += QStringLiteral("typelib = %1\n").arg(q(c.typeLib.toString()));
        if (!c.typeLibVersion.isEmpty())
            out += QStringLiteral("typelibversion = %1\n").arg(q(c.typeLibVersion));
        if (!c.toolboxFile.isEmpty() || c.toolboxResource)
            out += QStringLiteral("toolbox = %1\n")
                       .arg(q(c.toolboxFile + u',' + QString::number(c.toolboxResource)));
        if (c.miscStatus)
            out += QStringLiteral("miscstatus = %1\n").arg(Variant::color(c.miscStatus).toString());
    }
    return out;
}

RegistryData RegistryData::fromText(const QString& text, const QString& fileName) {
    RegistryData data;
    TypeLibEntry* lib = nullptr;
    ClassEntry* cls = nullptr;
    int lineNo = 0;
    for (QStringView line : textLines(text)) {
        ++lineNo;
        const QString where = QStringLiteral("%1:%2").arg(fileName).arg(lineNo);
        auto damaged = [&](const QString& why) {
            return Error(Error::Code::RegistryDamaged,
                         QStringLiteral("registry damaged: %1: %2").arg(where, why));
        };
        const QStringView t = line.trimmed();
        if (t.isEmpty() || t.startsWith(u'#'))
            continue;
        if (t.startsWith(u'[')) {
            if (!t.endsWith(u']'))
                throw damaged(QStringLiteral("section header without ]"));
            const QStringView inner = t.mid(1, t.size() - 2).trimmed();
            const qsizetype sp = inner.indexOf(u' ');
            const QStringView kind = sp < 0 ? inner : inner.left(sp);
            const auto id = Guid::parse(sp < 0 ? QStringView() : inner.mid(sp + 1));
            if (!id)
                throw damaged(QStringLiteral("section without a valid identifier: %1").arg(t));
            lib = nullptr;
            cls = nullptr;
            if (kind == u"typelib") {
                if (data.typeLibs.count(*id))
                    throw damaged(
                        QStringLiteral("type library %1 listed twice").arg(id->toString()));
                lib = &data.typeLibs[*id];
                lib->libid = *id;
            } else if (kind == u"class") {
                if (data.classes.count(*id))
                    throw damaged(QStringLiteral("class %1 listed twice").arg(id->toString()));
                cls = &data.classes[*id];
                cls->clsid = *id;
            } else {
                throw damaged(QStringLiteral("unknown section kind: %1").arg(kind));
            }
            continue;
        }
        const qsizetype eq = t.indexOf(u'=');
        if (eq <= 0)
            throw damaged(QStringLiteral("expected key = value, found: %1").arg(t));
        if (!lib && !cls)
            throw damaged(QStringLiteral("entry outside a section"));
        const QString key = t.left(eq).trimmed().toString().toLower();
        Variant value;
        try {
            value = parseBagValue(t.mid(eq + 1), where);
        } catch (const Error& e) {
            throw damaged(e.message().mid(where.size() + 2));
        }
        auto text = [&]() {
            if (value.type() != VarType::String)
                throw damaged(QStringLiteral("%1 must be text in double quotes").arg(key));
            return value.toString();
        };
        auto number = [&]() {
            if (value.type() != VarType::Int32)
                throw damaged(QStringLiteral("%1 must be a whole number").arg(key));
            return value.toInt32();
        };
        auto flag = [&]() {
            if (value.type() != VarType::Bool)
                throw damaged(QStringLiteral("%1 must be True or False").arg(key));
            return value.toBool();
        };
        if (lib) {
            if (key == u"name")
                lib->name = text();
            else if (key == u"version")
                lib->version = text();
            else if (key == u"help")
                lib->help = text();
            else if (key == u"lcid")
                lib->lcid = number();
            else if (key == u"file")
                lib->file = text();
            else if (key == u"controls")
                lib->containsControls = flag();
            else
                throw damaged(QStringLiteral("unknown key %1 in a type library").arg(key));
        } else {
            if (key == u"name") {
                cls->name = text();
            } else if (key == u"server") {
                cls->server = text();
            } else if (key == u"progid") {
                cls->progId = text();
            } else if (key == u"control") {
                cls->control = flag();
            } else if (key == u"typelib") {
                const auto g = Guid::parse(text());
                if (!g)
                    throw damaged(QStringLiteral("typelib is not an identifier"));
                cls->typeLib = *g;
            } else if (key == u"typelibversion") {
                cls->typeLibVersion = text();
            } else if (key == u"toolbox") {
                const QString v = text();
                const qsizetype comma = v.lastIndexOf(u',');
                bool ok = false;
                const int res = comma < 0 ? 0 : v.mid(comma + 1).toInt(&ok);
                if (!ok)
                    throw damaged(QStringLiteral("toolbox must be \"file,resource\""));
                cls->toolboxFile = v.left(comma);
                cls->toolboxResource = res;
            } else if (key == u"miscstatus") {
                cls->miscStatus = static_cast<std::uint32_t>(number());
            } else {
                throw damaged(QStringLiteral("unknown key %1 in a class").arg(key));
            }
        }
    }
    for (const auto& [id, c] : data.classes)
        if (c.server.isEmpty())
            throw Error(Error::Code::RegistryDamaged,
                        QStringLiteral("registry damaged: %1: class %2 has no server")
                            .arg(fileName, id.toString()));
    return data;
}

RegistryView::Found RegistryView::classById(const Guid& clsid) const {
    for (const RegistryLayer& layer : layers) {
        if (layer.error)
            throw *layer.error;
        if (const ClassEntry* e = layer.data->classById(clsid))
            return {e, &layer};
    }
    return {};
}

const ClassEntry* RegistryLayer::classByProgId(QStringView progId) const {
    if (!progIds)
        return data->classByProgId(progId);
    const auto it = progIds->constFind(progId.toString().toCaseFolded());
    return it == progIds->cend() ? nullptr : data->classById(*it);
}

RegistryView::Found RegistryView::classByProgId(QStringView progId) const {
    for (const RegistryLayer& layer : layers) {
        if (layer.error)
            throw *layer.error;
        if (const ClassEntry* e = layer.classByProgId(progId))
            return {e, &layer};
    }
    return {};
}

namespace {
RegistryData mergeLayers(const std::vector<RegistryLayer>& layers, std::vector<Error>* problems) {
    RegistryData out;
    QSet<QString> progIds;
    for (const RegistryLayer& layer : layers) {
        if (layer.error) {
            if (!problems)
                throw *layer.error;
            problems->push_back(*layer.error);
            continue;
        }
        for (const auto& [id, t] : layer.data->typeLibs)
            out.typeLibs.try_emplace(id, t);
        for (const auto& [id, c] : layer.data->classes) {
            const QString folded = c.progId.toCaseFolded();
            if (out.classes.count(id) || (!folded.isEmpty() && progIds.contains(folded)))
                continue;
            out.classes.emplace(id, c);
            if (!folded.isEmpty())
                progIds.insert(folded);
        }
    }
    return out;
}
} // namespace

RegistryData RegistryView::merged() const {
    return mergeLayers(layers, nullptr);
}

RegistryData RegistryView::mergedReadable(std::vector<Error>* problems) const {
    std::vector<Error> ignored;
    return mergeLayers(layers, problems ? problems : &ignored);
}

RegistryView Registry::view() {
    return *sharedView();
}

std::shared_ptr<const RegistryView> Registry::sharedView() {
    const std::lock_guard lock(cacheMutex());
    auto view = std::make_shared<RegistryView>();
    // Each file's status is taken once, for telling which files are there and for checking what
    // was read of them.
    const QString own = path();
    struct stat ownStatus {};
    const bool ownExists = fileStatus(own, &ownStatus);
    const int ownError = ownExists ? 0 : errno;
    const std::vector<SystemCandidate> system = systemCandidates(ownExists ? &ownStatus : nullptr);
    view->layers.reserve(1 + system.size());
    view->layers.push_back(
        readLayer(RegistryScope::User, own, ownExists ? &ownStatus : nullptr, ownError));
    for (const SystemCandidate& c : system)
        view->layers.push_back(
            readLayer(RegistryScope::System, c.file, c.status ? &*c.status : nullptr, c.statError));
    return view;
}

RegistryData Registry::load() {
    return view().merged();
}

RegistryData Registry::loadFile(const QString& file) {
    return readRegistryFile(file);
}

namespace {

// The system registry that an update writes, checked before anything is made or read there:
// every folder on the way to it and the file itself must be root's (or the writer's own) and
// writable by no one else, and the file no symbolic link.
void requireSystemWritePath(const QString& file) {
    auto refuse = [&](const QString& why) {
        return Error(Error::Code::RegistryIo,
                     QStringLiteral("cannot write the system registry %1: %2 (a system registry "
                                    "serves every user: only root may be able to change it)")
                         .arg(file, why));
    };
    const QString folder = QFileInfo(file).absolutePath();
    QString existing = folder;
    while (!QFileInfo(existing).exists() && !QFileInfo(existing).isSymLink() &&
           !QFileInfo(existing).isRoot())
        existing = QFileInfo(existing).absolutePath();
    for (const QString& at : {existing, folder}) {
        if (!QFileInfo::exists(at) && at == folder)
            break;
        if (const auto problem = guardedPathProblem(at))
            throw refuse(
                QStringLiteral("%1 %2").arg(problem->at == at && at == folder
                                                ? QStringLiteral("its folder %1").arg(at)
                                                : QStringLiteral("the folder %1").arg(problem->at),
                                            problem->what));
    }
    struct stat st {};
    if (::lstat(QFile::encodeName(file).constData(), &st) == 0 && S_ISLNK(st.st_mode))
        throw refuse(QStringLiteral("it is a symbolic link (to %1), which is not followed")
                         .arg(QFileInfo(file).symLinkTarget()));
}

// The file of a system registry, read through a descriptor that follows no link and whose
// owner and mode are checked on what was opened.
RegistryData readSystemRegistry(const QString& file) {
    struct stat st {};
    RegistryData data = readRegistryFile(file, O_NOFOLLOW, &st);
    if (st.st_ino != 0)
        if (const auto problem = guardProblem(st, true))
            throw Error(Error::Code::RegistryIo,
                        QStringLiteral("cannot write the system registry %1: it %2 (a system "
                                       "registry serves every user: only root may be able to "
                                       "change it)")
                            .arg(file, *problem));
    return data;
}

// An update's hold on a registry: a lock of the system on its lock file, which names the holder
// in its first line (the process id, then the program and the host). The lock goes with its
// holder, so a lock file that no live process holds, whatever it contains, is taken over at once.
class UpdateLock {
public:
    UpdateLock(const QString& lockPath, const QString& file, mode_t mode) {
        const QByteArray name = QFile::encodeName(lockPath);
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        for (;;) {
            fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd_ < 0) {
                const int error = errno;
                if (error == ELOOP || error == EISDIR)
                    throw notAFile(lockPath, file,
                                   error == ELOOP ? QStringLiteral("a symbolic link")
                                                  : QStringLiteral("a folder"));
                throw Error(Error::Code::RegistryIo,
                            QStringLiteral("cannot lock the registry %1: cannot make its lock "
                                           "file %2: %3")
                                .arg(file, lockPath, fileErrorCause(error)));
            }
            struct stat held {};
            if (::fstat(fd_, &held) != 0 || !S_ISREG(held.st_mode)) {
                close();
                throw notAFile(lockPath, file, QStringLiteral("a special file"));
            }
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                // The file may have been removed (or replaced) by its last holder between the
                // open and the lock: only the lock of the file that the name still gives counts.
                struct stat now {};
                if (::stat(name.constData(), &now) == 0 && now.st_dev == held.st_dev &&
                    now.st_ino == held.st_ino) {
                    name_ = name;
                    const QByteArray line = QByteArray::number(static_cast<qint64>(::getpid())) +
                                            "\nregsvr\n" + QByteArray(hostName()) + '\n';
                    if (::ftruncate(fd_, 0) != 0 ||
                        ::write(fd_, line.constData(), static_cast<size_t>(line.size())) !=
                            line.size()) {
                        const QString cause = fileErrorCause(errno);
                        release();
                        throw Error(Error::Code::RegistryIo,
                                    QStringLiteral("cannot lock the registry %1: cannot make its "
                                                   "lock file %2: %3")
                                        .arg(file, lockPath, cause));
                    }
                    return;
                }
            } else if (errno != EWOULDBLOCK && errno != EINTR) {
                const QString cause = fileErrorCause(errno);
                close();
                throw Error(Error::Code::RegistryIo,
                            QStringLiteral("cannot lock the registry %1: %2: %3")
                                .arg(file, lockPath, cause));
            }
            close();
            if (Clock::now() >= deadline)
                throw Error(
                    Error::Code::RegistryIo,
                    QStringLiteral("registry is locked by another process: %1").arg(lockPath));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~UpdateLock() { release(); }
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

private:
    static Error notAFile(const QString& lockPath, const QString& file, const QString& kind) {
        return Error(Error::Code::RegistryIo,
                     QStringLiteral("cannot lock the registry %1: its lock file %2 is %3, not a "
                                    "file (remove it)")
                         .arg(file, lockPath, kind));
    }
    static QByteArray hostName() {
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        return host;
    }
    void close() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    // Removed while still held, so that no other process takes a file that is about to go.
    void release() {
        if (fd_ >= 0 && !name_.isEmpty())
            ::unlink(name_.constData());
        close();
    }

    int fd_ = -1;
    QByteArray name_;
};

} // namespace

RegistryData Registry::loadUpdateTarget() {
    if (scope() != RegistryScope::System)
        return loadFile(updatePath());
    const QString file = systemWritePath();
    requireSystemWritePath(file);
    return readSystemRegistry(file);
}

void Registry::update(const std::function<void(RegistryData&)>& change) {
    const bool shared = scope() == RegistryScope::System;
    const QString target = updatePath();
    const QString folder = QFileInfo(target).absolutePath();
    if (shared)
        requireSystemWritePath(target);
    if (!(shared ? makeSharedFolders(folder) : QDir().mkpath(folder)))
        throw Error(Error::Code::RegistryIo,
                    QStringLiteral("cannot create the registry folder %1: %2")
                        .arg(folder, mkpathCause(folder)));
    // The system's registry is written where it is named, never through a link; the user's
    // follows the links of its user.
    const QString file = shared ? target : resolvedFile(target);
    if (shared)
        requireSystemWritePath(file);
    const QString lockPath = file + QStringLiteral(".lock");
    const QFileInfo lockInfo(lockPath);
    if (lockInfo.isSymLink() || (lockInfo.exists() && !lockInfo.isFile()))
        throw Error(Error::Code::RegistryIo,
                    QStringLiteral("cannot lock the registry %1: its lock file %2 is %3, not a "
                                   "file (remove it)")
                        .arg(file, lockPath,
                             lockInfo.isSymLink() ? QStringLiteral("a symbolic link")
                             : lockInfo.isDir()   ? QStringLiteral("a folder")
                                                  : QStringLiteral("a special file")));
    const UpdateLock lock(lockPath, file, shared ? 0644 : 0666);
    RegistryData data = shared ? readSystemRegistry(file) : readRegistryFile(file);
    change(data);
    saveFileWhole(file, data.toText().toUtf8(), Error::Code::RegistryIo,
                  QStringLiteral("cannot write the registry %1: ").arg(file), shared ? 0644 : -1);
}

int RegistryData::removeServer(const QString& serverPath) {
    const auto before = typeLibs.size() + classes.size();
    std::erase_if(typeLibs, [&](const auto& t) { return t.second.file == serverPath; });
    std::erase_if(classes, [&](const auto& c) { return c.second.server == serverPath; });
    return static_cast<int>(before - typeLibs.size() - classes.size());
}

} // namespace platform
