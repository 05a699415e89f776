#pragma once

// The property sheet: a dialog that shows the property pages of the selected objects' class
// (the first object's ClassInfo::propertyPages, in order), one tab a page, with OK, Cancel and
// Apply.
//
//     platform::PropertySheet sheet({&form.site("Num1")});
//     sheet.exec();             // or showPropertySheet({...})
//
// Each page gets the selection and selectionChanged(); the sheet keeps each page's changed flag
// and enables Apply while one is up. Apply and OK run applyChanges() on each page whose flag is
// up, in page order, and clear its flag, unless a control answered the page with a message box
// (it refused a value): that page's flag stays as the page leaves it, up to be applied again
// (what it wrote after the refused value may let it through now), or down when the page shows
// what the control took in its place. An error that a page
// throws is shown in a message box (the page's caption and the error's text, which names the
// value); its flag goes down until the page is edited again, the other pages are still applied,
// and the sheet stays open.

#include "propertypage.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <vector>

class QDialogButtonBox;
class QPushButton;
class QTabWidget;

namespace platform {

class PropertySheet : public QDialog {
    Q_OBJECT
public:
    // Creates the pages: those of pageIds, or when it is empty those of the first selected
    // object's class. Throws platform::Error when a page class cannot be created or is no
    // property page, or the selection is empty.
    explicit PropertySheet(std::vector<Dispatch*> selection, QWidget* parent = nullptr,
                           std::vector<Guid> pageIds = {});
    ~PropertySheet() override;

    int pageCount() const { return static_cast<int>(pages_.size()); }
    PropertyPage& page(int index) const { return *pages_[static_cast<std::size_t>(index)].page; }
    QString caption(int index) const;
    QWidget* tabs() const;
    QPushButton* applyButton() const { return apply_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    // A new selection for every page (selectionChanged, flags cleared).
    void setSelection(std::vector<Dispatch*> selection);
    // Applies every page whose flag is up. False when one of them failed.
    bool applyAll();

private:
    struct Page {
        std::unique_ptr<Dispatch> object;
        PropertyPage* page = nullptr;
        QPointer<QWidget> widget;
        bool widgetIsObject = false;
        QString caption;
    };

    void updateApply();

    std::vector<Dispatch*> selection_;
    std::vector<Page> pages_;
    QTabWidget* tabs_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* apply_ = nullptr;
};

// Shows the sheet modal and returns when it is closed.
void showPropertySheet(std::vector<Dispatch*> selection, QWidget* parent = nullptr,
                       std::vector<Guid> pageIds = {});

} // namespace platform
