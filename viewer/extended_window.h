#pragma once

#include "platform/forms/form.h"

// The extended window, expand: as many further laws as the user likes.
class ExtendedWindow : public platform::Form {
public:
    ExtendedWindow();

    static platform::FormDesign design();

private:
    void nextLaw();
    void commandCheck();
    void close();
};
