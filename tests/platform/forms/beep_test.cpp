// The beep, heard by its hook.

#include "platform/forms/beep.h"
#include "platform/forms/testing.h"

#include <gtest/gtest.h>

using namespace platform;
namespace hooks = platform::testing;

namespace {

// Counts beeps through a hook that writes to a local, so the hook is cleared before that local
// goes.
TEST(Beep, TheHookHearsIt) {
    int beeps = 0;
    hooks::setBeepHandler([&] { ++beeps; });
    beep();
    beep();
    hooks::setBeepHandler(nullptr);
    EXPECT_EQ(beeps, 2);
}

} // namespace
