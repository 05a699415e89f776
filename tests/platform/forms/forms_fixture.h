#pragma once

// What the forms and hosting tests share: hooks that record the services' output, and a clean
// slate between tests (no form loaded, the program not ended).

#include "platform/forms/form.h"
#include "platform/forms/services.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <vector>

namespace formstest {

// Records every message box instead of showing it; the box counts as answered with OK.
class MessageBoxes {
public:
    MessageBoxes() {
        platform::testing::setMessageBoxHandler(
            [this](const platform::MessageBoxRequest& r) { shown.push_back(r); });
    }
    ~MessageBoxes() { platform::testing::setMessageBoxHandler(nullptr); }
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;

    std::vector<platform::MessageBoxRequest> shown;
};

// Catches endProgram(): counts the ends instead of quitting the application.
class EndCatcher {
public:
    EndCatcher() {
        platform::testing::setEndHandler([this] { ++ends; });
    }
    ~EndCatcher() {
        platform::testing::setEndHandler(nullptr);
        platform::testing::resetEnd();
    }
    EndCatcher(const EndCatcher&) = delete;
    EndCatcher& operator=(const EndCatcher&) = delete;

    int ends = 0;
};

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
