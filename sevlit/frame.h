#pragma once

// The library's frame: the classes that it serves, its type library, and the entry points that
// hosts call (frame.cpp).

#include "platform/component/server.h"
#include "platform/component/typeinfo.h"

#include <span>

namespace sevlit {

// The classes that the library serves, each with its factory, in type library order.
std::span<const platform::ServedClass> servedClasses();

// The type library "Sevlit" 1.0.
const platform::TypeLibInfo& typeLibrary();

} // namespace sevlit
