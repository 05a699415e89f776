/*
 * Makes the ticker line and the button creatable by class id and programmatic id. One factory
 * template serves both classes. The component model receives the factories by address, so they are
 * static objects rather than locals of the registering function.
 */
#include "outside_controls.h"

#include "button.h"
#include "ticker.h"

#include "platform/component/objects.h"
#include "platform/component/server.h"

// ---- Registration

namespace {
using namespace outside;

// Locks that hosts take on the factories; the classes live as long as the program.
platform::ServerModule module;

template <class T> class OutsideFactory : public platform::ClassFactory {
public:
    platform::Dispatch* createInstance(QWidget* parent) override { return new T(parent); }
    // Both factories count their locks in the one shared module.
    void lockServer(bool lock) override { module.lock(lock); }
};

OutsideFactory<CooLine> cooLineFactory;
OutsideFactory<AxButton> axButtonFactory;
} // namespace

void registerOutsideControls() {
    platform::registerClassObject(cooLineClassInfo().clsid, cooLineClassInfo().progId,
                                  &cooLineFactory);
    platform::registerClassObject(axButtonClassInfo().clsid, axButtonClassInfo().progId,
                                  &axButtonFactory);
}
