#include "registry.h"

#include "error.h"
#include "propertybag.h"
#include "textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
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

// QLockFile tells only that it could not make its file: doing the same once more (create, write
// a line, remove) tells why.
QString lockFileCause(const QString& lockPath) {
    const QByteArray name = QFile::encodeName(lockPath);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? QStringLiteral("another process made it meanwhile")
                               : fileErrorCause(errno);
    const char line[] = "probe\n";
    const bool written = ::write(fd, line, sizeof line - 1) == sizeof line - 1;
    const int error = errno;
    ::close(fd);
    ::unlink(name.constData());
    return written ? QStringLiteral("the lock file cannot be made") : fileErrorCause(error);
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

RegistryData readRegistryFile(const QString& file) {
    bool missing = false;
    const QByteArray bytes =
        readFileWhole(file, Error::Code::RegistryIo,
                      QStringLiteral("registry not readable: %1: ").arg(file), &missing);
    if (missing)
        return {};
    return RegistryData::fromText(decodeTextFile(bytes, file, Error::Code::RegistryDamaged,
                                                 QStringLiteral("registry damaged: ")),
                                  file);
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
    QStringList paths;
    if (singleFile())
        return paths;
    for (const QString& folder : systemDataFolders()) {
        const QString file = folder + RegistryFile;
        const QFileInfo info(file);
        // A link that leads nowhere is there too: reading it says what is wrong.
        if (info.exists() || info.isSymLink())
            paths << file;
    }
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
        if (const ClassEntry* e = layer.data.classById(clsid))
            return {e, &layer};
    }
    return {};
}

RegistryView::Found RegistryView::classByProgId(QStringView progId) const {
    for (const RegistryLayer& layer : layers) {
        if (layer.error)
            throw *layer.error;
        if (const ClassEntry* e = layer.data.classByProgId(progId))
            return {e, &layer};
    }
    return {};
}

RegistryData RegistryView::merged() const {
    RegistryData out;
    for (const RegistryLayer& layer : layers) {
        if (layer.error)
            throw *layer.error;
        for (const auto& [id, t] : layer.data.typeLibs)
            out.typeLibs.try_emplace(id, t);
        for (const auto& [id, c] : layer.data.classes)
            if (!out.classes.count(id) && (c.progId.isEmpty() || !out.classByProgId(c.progId)))
                out.classes.emplace(id, c);
    }
    return out;
}

RegistryView Registry::view() {
    RegistryView view;
    auto add = [&](RegistryScope scope, const QString& file) {
        RegistryLayer layer;
        layer.scope = scope;
        layer.file = file;
        try {
            layer.data = readRegistryFile(file);
        } catch (const Error& e) {
            layer.error = e;
        }
        view.layers.push_back(std::move(layer));
    };
    add(RegistryScope::User, path());
    for (const QString& file : systemPaths())
        add(RegistryScope::System, file);
    return view;
}

RegistryData Registry::load() {
    return view().merged();
}

RegistryData Registry::loadFile(const QString& file) {
    return readRegistryFile(file);
}

void Registry::update(const std::function<void(RegistryData&)>& change) {
    const bool shared = scope() == RegistryScope::System;
    const QString target = updatePath();
    const QString folder = QFileInfo(target).absolutePath();
    if (!(shared ? makeSharedFolders(folder) : QDir().mkpath(folder)))
        throw Error(Error::Code::RegistryIo,
                    QStringLiteral("cannot create the registry folder %1: %2")
                        .arg(folder, mkpathCause(folder)));
    const QString file = resolvedFile(target);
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
    QLockFile lock(lockPath);
    lock.setStaleLockTime(30000);
    if (!lock.tryLock(20000)) {
        if (lock.error() == QLockFile::LockFailedError)
            throw Error(Error::Code::RegistryIo,
                        QStringLiteral("registry is locked by another process: %1").arg(lockPath));
        throw Error(Error::Code::RegistryIo,
                    QStringLiteral("cannot lock the registry %1: cannot make its lock file %2: %3")
                        .arg(file, lockPath, lockFileCause(lockPath)));
    }
    RegistryData data = readRegistryFile(file);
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
