#pragma once

#include "platform/forms/form.h"

// The about window, About: a menu of three buttons, the program page and the author page.
class AboutWindow : public platform::Form {
public:
    AboutWindow();

    static platform::FormDesign design();
    static QString programText();
    static QString authorText();

private:
    void openPage(const QString& heading, const QString& text, const QString& closeButton);
    void backToMenu();
    // The menu read as the window opens: what it offers.
    void announceMenu();
    void close();
    void setShown(QStringView control, bool on);
};
