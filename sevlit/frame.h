#pragma once

// The library's frame: what its classes share (bookkeeping, type library, about box), and the
// served classes behind the four entry points.

#include "platform/component/server.h"
#include "platform/component/typeinfo.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace sevlit {

// The caption of the library's message boxes.
QString appTitle();

// Status flags of every control: recompose on resize, cannot link inside, inside-out, activate
// when visible, set client site first.
inline constexpr std::uint32_t ControlMiscStatus = 0x00020191;

// Live objects and locks of the library, for DllCanUnloadNow.
platform::ServerModule& serverModule();

// The classes that the library serves, each with its factory, in type library order.
std::span<const platform::ServedClass> servedClasses();

// The property pages of a control's class, in order: its own page, then the platform's standard
// colour page.
std::vector<platform::Guid> controlPages(const char16_t* ownPageClass);

// The type library "Sevlit" 1.0.
const platform::TypeLibInfo& typeLibrary();

// Shows the library's about box as a modal dialog without an owner; returns once it is closed.
void showAboutBox();

} // namespace sevlit
