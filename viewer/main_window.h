#pragma once

#include "platform/forms/form.h"

// The main window, Form1: the start-up law, the countdown, the hold and the end.
class MainWindow : public platform::Form {
public:
    MainWindow();

    static platform::FormDesign design();

    // The countdown's own steps, as the events run them.
    void countdownStep();
    void hold();
    // Collapses the window and ends the program; errors on the way are ignored.
    void collapseAndEnd();

private:
    void startUp();
    void commandCheck();

    // Set once the end has begun: ticks that the collapse lets through do nothing.
    bool ending_ = false;
};

// The three forms of the viewer, made by name on first showing.
void registerViewerForms();
