#pragma once

#include "dispatch.h"
#include "guid.h"
#include "server.h"

#include <QString>

#include <memory>

class QWidget;

namespace platform {

// Creates an object of a registered class: classes that this process registered for itself
// first, then the registry, whose server file is loaded by its absolute path only.
// Throws platform::Error (NotRegistered, BadServer, RegistryDamaged, Failed).
// The caller owns the object; a control's widget gets parent as its parent.
std::unique_ptr<Dispatch> createObject(const QString& progId, QWidget* parent = nullptr);
std::unique_ptr<Dispatch> createObject(const Guid& clsid, QWidget* parent = nullptr);

Guid classIdFromProgId(const QString& progId);

// Classes that this process serves itself. The factory must outlive its registration.
void registerClassObject(const Guid& clsid, const QString& progId, ClassFactory* factory);
void revokeClassObject(const Guid& clsid);

// The factory of a class, as createObject finds it (loading its server file).
ClassFactory* classFactory(const Guid& clsid);

// Unloads every loaded server file whose DllCanUnloadNow says it may go. Returns how many.
int freeUnusedLibraries();
int loadedLibraryCount();

} // namespace platform
