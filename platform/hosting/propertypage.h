#pragma once

// The host side of property pages.
//
// A control's class lists its pages in order (ClassInfo::propertyPages, class ids). A page is a
// class like any other, created through platform::createObject, whose object is a Dispatch and
// a PropertyPage:
//
//     class NumberPage : public QWidget, public platform::Dispatch, public platform::PropertyPage {
//     public:
//         explicit NumberPage(QWidget* parent) : QWidget(parent), fields_(this, "Число") {
//             fields_.build(pageDesign());
//             fields_.textBox("txtValue").onChange = [this] { setChanged(true); };
//         }
//         QWidget* widget() override { return this; }
//         void selectionChanged() override {
//             fields_.textBox("txtValue").setText(selection()[0]->getByName(u"Value").toString());
//         }
//         void applyChanges() override {
//             selection()[0]->setByName(u"Value", fields_.textBox("txtValue").text());
//         }
//         ...
//     };
//
// The property sheet (propertysheet.h) gives each page the selected objects, calls
// selectionChanged() and clears the changed flag; the page raises the flag when the user edits
// a field; on Apply or OK the sheet calls applyChanges() on each page whose flag is up and
// clears it when the page returns. An error that applyChanges() throws goes to the sheet.
//
// The platform's own standard colour page, class standardColorPageId(), is registered in every
// process that uses the platform; it edits every colour-typed property of the first selected
// object's class, with a chooser of plain colours and of the system colours.

#include "platform/component/dispatch.h"
#include "platform/component/guid.h"
#include "platform/export.h"

#include <QSizeF>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace platform {

class PLATFORM_EXPORT PropertyPage {
public:
    virtual ~PropertyPage();

    // The page's widget, which the sheet puts on one of its tabs.
    virtual QWidget* widget() = 0;

    void setSelection(std::vector<Dispatch*> objects) { selection_ = std::move(objects); }
    const std::vector<Dispatch*>& selection() const { return selection_; }

    // The page fills its fields from the selection.
    virtual void selectionChanged() = 0;
    // The page writes its fields to the selection.
    virtual void applyChanges() = 0;

    bool changed() const { return changed_; }
    // Raises or clears the changed flag; the host hears of every change of it.
    void setChanged(bool on);
    std::function<void(bool)> onChangedFlag;

    // The tab's caption and the page's size; empty: those of the page's class
    // (ClassInfo::pageCaption, pageWidthTwips, pageHeightTwips).
    virtual QString caption() const { return {}; }
    virtual QSizeF sizeTwips() const { return {}; }

private:
    std::vector<Dispatch*> selection_;
    bool changed_ = false;
};

// The class id of the standard colour page ("StandardColor").
PLATFORM_EXPORT const Guid& standardColorPageId();
// Registers the platform's own page classes in this process (done once, by itself, when the
// platform is loaded; callable again without harm).
PLATFORM_EXPORT void registerStandardPages();

} // namespace platform
