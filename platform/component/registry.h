#pragma once

#include "guid.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>

namespace platform {

struct TypeLibEntry {
    Guid libid;
    QString name;
    QString version; // "1.0"
    QString help;
    int lcid = 0;
    QString file;
    bool containsControls = false;
};

struct ClassEntry {
    Guid clsid;
    QString name;
    QString server; // absolute path of the server file
    QString progId; // empty for classes without one
    bool control = false;
    Guid typeLib;
    QString typeLibVersion;
    QString toolboxFile;
    int toolboxResource = 0;
    std::uint32_t miscStatus = 0;
};

// What the registry file holds.
struct RegistryData {
    std::map<Guid, TypeLibEntry> typeLibs;
    std::map<Guid, ClassEntry> classes;

    const ClassEntry* classByProgId(QStringView progId) const; // case-insensitive
    const ClassEntry* classById(const Guid& clsid) const;
    // Removes every type library and class whose file is serverPath, and says how many: for a
    // server whose file is gone, which cannot unregister itself any more.
    int removeServer(const QString& serverPath);

    QString toText() const;
    // Throws platform::Error(RegistryDamaged) naming the file and the line.
    static RegistryData fromText(const QString& text, const QString& fileName);

    friend bool operator==(const RegistryData&, const RegistryData&);
};

// The persistent store of class ids, programmatic ids and type libraries: one text file.
//
// Its place: the file named by the environment variable COMPONENT_REGISTRY if that is an
// absolute path, else registry.txt in $XDG_DATA_HOME/component-registry (or
// ~/.local/share/component-registry); relative paths from the environment do not count.
// Updates take a lock file beside the file itself (symbolic links resolved), read, change and
// write a temporary file that is then renamed over the old one, so that a crash, a full disk or
// two writers at once never leave a broken file.
class Registry {
public:
    static QString path();
    // Points this process at another file (an empty path goes back to the default).
    static void setPath(const QString& path);

    // A missing file is an empty registry; a damaged or unreadable one, or one that is no
    // regular file, throws platform::Error.
    static RegistryData load();
    // Runs change on the current contents under the lock and saves the result atomically.
    static void update(const std::function<void(RegistryData&)>& change);
};

} // namespace platform
