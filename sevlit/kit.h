#pragma once

// What every class of the library shares, below the controls and the pages: the caption of its
// message boxes, the status flags of its controls, its module (the count of live objects and
// locks) and the page list of a control's class.

#include "rules.h"
#include "sevlit/export.h"

#include "platform/component/guid.h"
#include "platform/component/server.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace sevlit {

// The caption of the library's message boxes.
using rules::appTitle;

// Status flags of every control: recompose on resize, cannot link inside, inside-out, activate
// when visible, set client site first.
inline constexpr std::uint32_t ControlMiscStatus = 0x00020191;

// Live objects and locks of the library, for DllCanUnloadNow.
SEVLIT_WIDGETS_EXPORT platform::ServerModule& serverModule();

// The property pages of a control's class, in order: its own page, then the platform's standard
// colour page.
std::vector<platform::Guid> controlPages(const char16_t* ownPageClass);

} // namespace sevlit
