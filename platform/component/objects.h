#pragma once

#include "dispatch.h"
#include "guid.h"
#include "platform/export.h"
#include "server.h"

#include <QString>

#include <memory>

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

} // namespace platform
