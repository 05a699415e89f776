#pragma once

// The property sheet: a dialog that shows the property pages of the selected objects' class
// (the first object's ClassInfo::propertyPages, in order), one tab a page, with OK, Cancel and
// Apply.
//
//     const QPointer<platform::PropertySheet> sheet =
//         new platform::PropertySheet({&platform::site(form, u"Num1")}, &form);
//     sheet->exec();            // or showPropertySheet({...})
//     delete sheet.data();
//
// On the heap when it has a window: a host may destroy the window while the sheet is up (a
// timer's handler, say), and the sheet with it, even while one of its pages has a message box up;
// exec() then returns, and the page's code that was running comes back to a page that is still
// there and touches nothing of the sheet. A selected object that is a QObject is watched: when it
// is destroyed, the pages lose their selection (a page that was writing to it stops) and the sheet
// closes, since there is nothing left to edit.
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

#include "platform/export.h"
#include "propertypage.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <vector>

class QDialogButtonBox;
class QPushButton;
class QTabWidget;

namespace platform {

class PLATFORM_EXPORT PropertySheet : public QDialog {
    Q_OBJECT
public:
    // Creates the pages: those of pageIds, or when it is empty those of the first selected
    // object's class. Throws platform::Error when a page class cannot be created or is no
    // property page, or the selection is empty.
    explicit PropertySheet(std::vector<Dispatch*> selection, QWidget* parent = nullptr,
                           std::vector<Guid> pageIds = {});
    ~PropertySheet() override;

    int pageCount() const;
    PropertyPage& page(int index) const;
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
    // The pages and the watch on the selection: shared with the calls that are running on them,
    // so that they outlive a sheet destroyed under those calls.
    struct State;

    void updateApply();

    std::shared_ptr<State> state_;
    QTabWidget* tabs_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* apply_ = nullptr;
};

// Shows the sheet modal and returns when it is closed.
PLATFORM_EXPORT void showPropertySheet(std::vector<Dispatch*> selection, QWidget* parent = nullptr,
                                       std::vector<Guid> pageIds = {});

} // namespace platform
