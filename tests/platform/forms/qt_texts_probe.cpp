// A program on the forms runtime that tells which of Qt's standard texts it shows: the first
// entry of a text box's context menu, opened as a right click opens it, and the Cancel button of
// a standard button box; and the locale that the C library took. One line each: "menu: ...",
// "cancel: ...", "locale: ...".
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>

#include <clocale>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    auto* form = new platform::Form({.name = "Probe",
                                     .clientWidth = 3000,
                                     .clientHeight = 2000,
                                     .controls = {{.kind = platform::ControlKind::TextBox,
                                                   .name = "Text1",
                                                   .width = 2500,
                                                   .height = 1500}}});
    form->showModeless();
    QWidget* viewport = form->textBox(u"Text1").editor()->viewport();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10),
                            viewport->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(viewport, &click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    const QString first = menu && !menu->actions().isEmpty() ? menu->actions().first()->text()
                                                             : QStringLiteral("(no menu)");
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    std::printf("menu: %s\ncancel: %s\nlocale: %s\n",
                first.section(u'\t', 0, 0).toUtf8().constData(),
                buttons.button(QDialogButtonBox::Cancel)->text().toUtf8().constData(),
                std::setlocale(LC_CTYPE, nullptr));
    if (menu)
        menu->close();
    delete form;
    return 0;
}
