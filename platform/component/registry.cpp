#include "registry.h"

#include "error.h"
#include "propertybag.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {

namespace {
QString& pathOverride() {
    static QString path;
    return path;
}

QString q(const QString& s) {
    return formatBagValue(Variant(s));
}
} // namespace

QString Registry::path() {
    if (!pathOverride().isEmpty())
        return pathOverride();
    const QString env = qEnvironmentVariable("COMPONENT_REGISTRY");
    if (!env.isEmpty())
        return env;
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/component-registry/registry.txt");
}

void Registry::setPath(const QString& path) {
    pathOverride() = path;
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
    for (QStringView line : QStringView(text).split(u'\n')) {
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

RegistryData Registry::load() {
    const QString file = path();
    QFile f(file);
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        throw Error(Error::Code::RegistryIo,
                    QStringLiteral("registry not readable: %1: %2").arg(file, f.errorString()));
    const QByteArray bytes = f.readAll();
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes)
        throw Error(Error::Code::RegistryDamaged,
                    QStringLiteral("registry damaged: %1: not UTF-8 text").arg(file));
    return RegistryData::fromText(text, file);
}

void Registry::update(const std::function<void(RegistryData&)>& change) {
    const QString file = path();
    const QFileInfo info(file);
    if (!QDir().mkpath(info.absolutePath()))
        throw Error(
            Error::Code::RegistryIo,
            QStringLiteral("cannot create the registry folder %1").arg(info.absolutePath()));
    QLockFile lock(file + QStringLiteral(".lock"));
    lock.setStaleLockTime(30000);
    if (!lock.tryLock(20000))
        throw Error(Error::Code::RegistryIo,
                    QStringLiteral("registry is locked by another process: %1.lock").arg(file));
    RegistryData data = load();
    change(data);
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw Error(
            Error::Code::RegistryIo,
            QStringLiteral("cannot write the registry %1: %2").arg(file, out.errorString()));
    out.write(data.toText().toUtf8());
    if (!out.commit())
        throw Error(
            Error::Code::RegistryIo,
            QStringLiteral("cannot write the registry %1: %2").arg(file, out.errorString()));
}

int RegistryData::removeServer(const QString& serverPath) {
    const auto before = typeLibs.size() + classes.size();
    std::erase_if(typeLibs, [&](const auto& t) { return t.second.file == serverPath; });
    std::erase_if(classes, [&](const auto& c) { return c.second.server == serverPath; });
    return static_cast<int>(before - typeLibs.size() - classes.size());
}

} // namespace platform
