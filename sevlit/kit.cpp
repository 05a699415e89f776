/*
 * Keeps the single module object on which the library's unload answer rests: each CountedObject
 * reports its construction and destruction there, so the count follows object lifetimes.
 */
#include "kit.h"

#include "platform/component/server.h"
#include "surface.h"

#include "platform/hosting/propertypage.h"

namespace sevlit {

platform::ServerModule& serverModule() {
    static platform::ServerModule module;
    return module;
}

CountedObject::CountedObject() {
    serverModule().objectCreated();
}

CountedObject::~CountedObject() {
    serverModule().objectDestroyed();
}

std::vector<platform::Guid> controlPages(const char16_t* ownPageClass) {
    return {platform::Guid::fromString(ownPageClass), platform::standardColorPageId()};
}

} // namespace sevlit
