#pragma once

#include "error.h"
#include "guid.h"
#include "platform/export.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

struct PLATFORM_EXPORT TypeLibEntry {
    Guid libid;
    QString name;
    QString version; // "1.0"
    QString help;
    int lcid = 0;
    QString file;
    bool containsControls = false;
};

struct PLATFORM_EXPORT ClassEntry {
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
struct PLATFORM_EXPORT RegistryData {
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

    friend PLATFORM_EXPORT bool operator==(const RegistryData&, const RegistryData&);
};

// Which registry a file is: the user's own, or one of the system's beneath it.
enum class RegistryScope { User, System };

// One registry file as lookups read it.
struct PLATFORM_EXPORT RegistryLayer {
    RegistryScope scope = RegistryScope::User;
    QString file;
    // Never null. Shared with the lookups of the process while the file is unchanged.
    std::shared_ptr<const RegistryData> data = std::make_shared<const RegistryData>();
    // The classes by case-folded programmatic id; null when not made (then data is searched).
    std::shared_ptr<const QHash<QString, Guid>> progIds;
    // Set when the file could not be read (damaged, unreadable) or may not be used (a system
    // registry that another user could change): data is then empty.
    std::optional<Error> error;

    const ClassEntry* classByProgId(QStringView progId) const; // case-insensitive
};

// What lookups see: the user's registry over the system's, most important first.
struct PLATFORM_EXPORT RegistryView {
    std::vector<RegistryLayer> layers;

    struct Found {
        const ClassEntry* entry = nullptr; // null when no registry holds the class
        const RegistryLayer* layer = nullptr;
    };
    // The first registry that holds the class gives it. A registry that could not be read ends
    // the search with its error (it might have held the class), so that a damaged registry
    // beneath one that holds the class does not matter.
    Found classById(const Guid& clsid) const;
    Found classByProgId(QStringView progId) const; // case-insensitive
    // Every entry of every registry, a more important registry's entries hiding the same class
    // (or programmatic id) beneath; throws the error of the first registry not read.
    RegistryData merged() const;
    // The same of the registries that could be read; those that could not are left out, their
    // errors in *problems (most important first).
    RegistryData mergedReadable(std::vector<Error>* problems) const;
};

// The persistent store of class ids, programmatic ids and type libraries: text files in layers.
//
// The user's registry: the file named by the environment variable COMPONENT_REGISTRY if that is
// an absolute path, else registry.txt in $XDG_DATA_HOME/component-registry (or
// ~/.local/share/component-registry); relative paths from the environment do not count. While
// COMPONENT_REGISTRY (or setPath) names a file, that one file is the whole registry.
//
// Beneath it, the system's: component-registry/registry.txt in each absolute folder of
// XDG_DATA_DIRS (/usr/local/share:/usr/share when it names none) that holds one, in that order,
// each file once however many names lead to it. They are written by `regsvr --system`, in the
// first of those folders. A system registry serves every user, root included: one that a user
// other than root (and the one who reads it) could change, through the file or a folder on the
// way to it, is not used (its layer holds the reason), nor one whose name is a symbolic link that
// leads nowhere; and `regsvr --system` writes only a file of root's, in folders only root can
// write, and never through a symbolic link.
//
// Lookups keep what they read of each file while its size, times and place stay the same, so
// that creating an object reads no registry again until one changes (a file changed within the
// last two seconds is read again at each lookup, since a change within the same tick of its
// times would not show).
//
// Updates take a lock file beside the file itself (symbolic links resolved in the user's scope),
// held through a lock of the system on it, so that a lock file that no live process holds (one
// left by a kill) is taken over at once; then they read, change and
// write a temporary file that is then renamed over the old one, so that a crash, a full disk or
// two writers at once never leave a broken file. An update changes one registry only: the one
// of the scope set for the process (the user's unless setScope says otherwise).
class PLATFORM_EXPORT Registry {
public:
    static QString path();
    // Points this process at another file (an empty path goes back to the default).
    static void setPath(const QString& path);
    // Whether one file alone is the registry (COMPONENT_REGISTRY or setPath).
    static bool singleFile();

    // The folders of XDG_DATA_DIRS that count, in order (the default when none does).
    static QStringList systemDataFolders();
    // The system registries that exist, most important first; none while singleFile().
    static QStringList systemPaths();
    // The system registry that updates of the system scope write.
    static QString systemWritePath();

    // The registry that update() changes in this process.
    static void setScope(RegistryScope scope);
    static RegistryScope scope();
    static QString updatePath();

    // Every registry, as lookups read them; a registry that cannot be read or used is kept with
    // its error.
    static RegistryView view();
    // The same, shared: what the last call gave while no file has changed since.
    static std::shared_ptr<const RegistryView> sharedView();
    // The registries merged (RegistryView::merged).
    static RegistryData load();
    // One file: a missing file is an empty registry; a damaged or unreadable one, or one that is
    // no regular file, throws platform::Error.
    static RegistryData loadFile(const QString& file);
    // What update() would start from: loadFile(updatePath()), after the checks of the system
    // scope (where it throws platform::Error(RegistryIo) saying what another user could change).
    static RegistryData loadUpdateTarget();
    // Runs change on the current contents of updatePath() under its lock and saves the result
    // atomically.
    static void update(const std::function<void(RegistryData&)>& change);
};

} // namespace platform
