#pragma once

#include "dispatch.h"
#include "guid.h"
#include "platform/export.h"
#include "server.h"

#include <QString>

#include <memory>
#include <thread>

class QThread;
class QWidget;

namespace platform {

// Creates an object of a registered class: classes that this process registered for itself
// first, then the registry, whose server file is loaded by its absolute path only.
// Throws platform::Error (NotRegistered, BadServer, RegistryDamaged, Failed).
// The caller owns the object; a control's widget gets parent as its parent.
PLATFORM_EXPORT std::unique_ptr<Dispatch> createObject(const QString& progId,
                                                       QWidget* parent = nullptr);
PLATFORM_EXPORT std::unique_ptr<Dispatch> createObject(const Guid& clsid,
                                                       QWidget* parent = nullptr);

PLATFORM_EXPORT Guid classIdFromProgId(const QString& progId);

// Classes that this process serves itself. The factory must outlive its registration.
PLATFORM_EXPORT void registerClassObject(const Guid& clsid, const QString& progId,
                                         ClassFactory* factory);
PLATFORM_EXPORT void revokeClassObject(const Guid& clsid);

// The factory of a class, as createObject finds it (loading its server file).
PLATFORM_EXPORT ClassFactory* classFactory(const Guid& clsid);

// Unloads every loaded server file whose DllCanUnloadNow says it may go. Returns how many.
PLATFORM_EXPORT int freeUnusedLibraries();
PLATFORM_EXPORT int loadedLibraryCount();

// Loads the server file of a registered class on a thread of its own, with every check that
// createObject makes before it loads one, while the thread that made it goes on with other work:
// a program that creates the class as it starts loads the library beside its other start-up work
// (tilvo, while its application object connects to the display). Nothing is reported: a server
// that cannot be loaded now is tried again, and its error thrown, when the class is created.
// The classes that the process serves itself are not looked at.
//
//     platform::ServerPreload preload(numClassId);
//     QApplication app(argc, argv);
//     preload.wait();
//
// The loaded library is the process's as if createObject had loaded it (createObject finds it,
// freeUnusedLibraries may unload it); its QLibrary belongs to the thread that made the preload.
class PLATFORM_EXPORT ServerPreload {
public:
    explicit ServerPreload(const Guid& clsid);
    // Waits for the load.
    ~ServerPreload();
    ServerPreload(const ServerPreload&) = delete;
    ServerPreload& operator=(const ServerPreload&) = delete;

    void wait();
    // After wait(): whether the class's server is loaded.
    bool loaded() const { return loaded_; }

private:
    std::thread worker_;
    bool loaded_ = false;
};

} // namespace platform
