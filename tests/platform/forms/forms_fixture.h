#pragma once

// What the forms and hosting tests share: a clean slate between tests (no form loaded, the
// program not ended). The recorders of the services' output are in support/fixtures.h.

#include "platform/forms/form.h"
#include "platform/forms/twips.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace formstest {

// Deletes what was unloaded (deleteLater) now.
inline void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every test starts and ends with no form loaded and at 96 DPI.
class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setLogicalDpiOverride(96);
        platform::closeAllForms();
        flushDeletes();
    }
    void TearDown() override {
        platform::closeAllForms();
        flushDeletes();
        platform::setLogicalDpiOverride(0);
    }
};

} // namespace formstest
