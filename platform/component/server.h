#pragma once

#include "dispatch.h"
#include "guid.h"
#include "platform/export.h"
#include "typeinfo.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

class QWidget;

namespace platform {

// Status codes of the server entry points.
enum ServerResult : std::int32_t {
    ServerOk = 0,
    ServerFalse = 1,
    ServerClassNotAvailable = static_cast<std::int32_t>(0x80040111),
    ServerFailed = static_cast<std::int32_t>(0x80004005),
};

// Hands out instances of one class.
class PLATFORM_EXPORT ClassFactory {
public:
    virtual ~ClassFactory();
    // The caller owns the new object. parent becomes the parent of a control's widget.
    virtual Dispatch* createInstance(QWidget* parent) = 0;
    virtual void lockServer(bool lock) = 0;
};

// The version record of a server file: fixed versions and named strings.
struct PLATFORM_EXPORT VersionString {
    const char* key;
    const char* value; // UTF-8
};

struct PLATFORM_EXPORT VersionRecord {
    std::uint16_t fileVersion[4];
    std::uint16_t productVersion[4];
    const char* fileType;
    std::uint16_t language;
    std::uint16_t codePage;
    const VersionString* strings; // ends with {nullptr, nullptr}
};

PLATFORM_EXPORT QString describeVersionRecord(const VersionRecord& record);

// Bookkeeping of a server library: live objects and locks, so that DllCanUnloadNow is true.
class PLATFORM_EXPORT ServerModule {
public:
    void objectCreated() { ++objects_; }
    void objectDestroyed() { --objects_; }
    void lock(bool on) { on ? ++locks_ : --locks_; }
    int objects() const { return objects_; }
    int locks() const { return locks_; }
    bool canUnload() const { return objects_ == 0 && locks_ == 0; }

private:
    std::atomic<int> objects_{0};
    std::atomic<int> locks_{0};
};

// Counts one live object of a module for as long as it lives; a member of every server class.
class PLATFORM_EXPORT ModuleObject {
public:
    explicit ModuleObject(ServerModule& module) : module_(module) { module_.objectCreated(); }
    ~ModuleObject() { module_.objectDestroyed(); }
    ModuleObject(const ModuleObject&) = delete;
    ModuleObject& operator=(const ModuleObject&) = delete;

private:
    ServerModule& module_;
};

// The factory that most classes need: new T(parent).
template <class T> class SimpleClassFactory : public ClassFactory {
public:
    explicit SimpleClassFactory(ServerModule& module) : module_(module) {}
    Dispatch* createInstance(QWidget* parent) override { return new T(parent); }
    void lockServer(bool lock) override { module_.lock(lock); }

private:
    ServerModule& module_;
};

// The absolute path of the loaded file that holds address (a function of that file).
PLATFORM_EXPORT QString modulePathOf(const void* address);

// Throws platform::Error(BadServer) when the server file at path, or a folder above it, can be
// written by users other than its owner and root, so that another user could put other code in
// its place. A sticky folder owned by root (such as /tmp) is safe: nobody else can replace what
// lies in it. path is resolved (symbolic links) before it is checked.
PLATFORM_EXPORT void requireSafeServerFile(const QString& path);
// Throws platform::Error(BadServer) when the server file at path, or a folder on the way to it,
// belongs to a user other than root and the one who asks, or others can write it: a system
// registry serves every user, so what it names must be changeable by nobody else (nor replaced
// by renaming a folder above it). Run by root, that is: root's file, in folders only root can
// write.
PLATFORM_EXPORT void requireSystemServerFile(const QString& path);
// What requireSystemServerFile refuses, as a phrase ("the folder /x above it belongs to the user
// nobody"); nothing when the file may serve every user.
PLATFORM_EXPORT std::optional<QString> systemServerProblem(const QString& path);

// Enters a server file's type library and classes in the registry, and removes them again.
// Registration enters the file by its resolved path and refuses an unsafe one.
// Throws platform::Error.
PLATFORM_EXPORT void registerServer(const QString& serverPath, const TypeLibInfo& lib);
PLATFORM_EXPORT void unregisterServer(const QString& serverPath, const TypeLibInfo& lib);

// What a server library's entry points do, so that each library only lists its classes.
struct PLATFORM_EXPORT ServedClass {
    const ClassInfo* info;
    ClassFactory* factory;
};
PLATFORM_EXPORT std::int32_t serveClassObject(std::span<const ServedClass> classes,
                                              const Guid* clsid, ClassFactory** factory);
// anchor: any function of the library, to find its file. Failures go to lastServerError().
PLATFORM_EXPORT std::int32_t serveRegister(const void* anchor, const TypeLibInfo& lib);
PLATFORM_EXPORT std::int32_t serveUnregister(const void* anchor, const TypeLibInfo& lib);

// The message of the last failure that an entry point of a server reported, for the caller.
PLATFORM_EXPORT QString lastServerError();
PLATFORM_EXPORT void setLastServerError(const QString& message);

} // namespace platform

// The four entry points that every server library exports, and the version record it may
// export as the data symbol ServerVersionRecord.
extern "C" {
using DllCanUnloadNowFn = std::int32_t (*)();
using DllGetClassObjectFn = std::int32_t (*)(const platform::Guid* clsid,
                                             platform::ClassFactory** factory);
using DllRegisterServerFn = std::int32_t (*)();
using DllUnregisterServerFn = std::int32_t (*)();
}
