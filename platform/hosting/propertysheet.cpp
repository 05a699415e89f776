#include "propertysheet.h"

#include "platform/component/error.h"
#include "platform/component/objects.h"
#include "platform/forms/services.h"
#include "platform/forms/window_system.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

PropertySheet::PropertySheet(std::vector<Dispatch*> selection, QWidget* parent,
                             std::vector<Guid> pageIds)
    : QDialog(parent), selection_(std::move(selection)) {
    if (selection_.empty() || !selection_.front())
        throw Error(Error::Code::Failed, QStringLiteral("a property sheet needs a selection"));
    registerStandardPages();
    const ClassInfo& info = selection_.front()->classInfo();
    setWindowTitle(QStringLiteral("Свойства: %1").arg(info.name));
    setObjectName(QStringLiteral("PropertySheet"));
    windowsystem::keepModalOnScreen(this);

    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_);
    buttons_ = new QDialogButtonBox(this);
    ok_ = buttons_->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole);
    cancel_ = buttons_->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    apply_ = buttons_->addButton(QStringLiteral("Применить"), QDialogButtonBox::ApplyRole);
    layout->addWidget(buttons_);

    QSize largest;
    if (pageIds.empty())
        pageIds = info.propertyPages;
    for (const Guid& id : pageIds) {
        Page p;
        p.object = createObject(id, tabs_);
        p.page = dynamic_cast<PropertyPage*>(p.object.get());
        if (!p.page)
            throw Error(Error::Code::BadDesign,
                        QStringLiteral("%1 (page of %2) is not a property page")
                            .arg(p.object->classInfo().name, info.name));
        p.widget = p.page->widget();
        p.widgetIsObject = dynamic_cast<QWidget*>(p.object.get()) == p.widget.data();
        const ClassInfo& pageInfo = p.object->classInfo();
        p.caption = p.page->caption();
        if (p.caption.isEmpty())
            p.caption = pageInfo.pageCaption.isEmpty() ? pageInfo.name : pageInfo.pageCaption;
        QSizeF twips = p.page->sizeTwips();
        if (twips.isEmpty())
            twips = QSizeF(pageInfo.pageWidthTwips, pageInfo.pageHeightTwips);
        largest = largest.expandedTo(
            QSize(twipsToPixelsX(twips.width()), twipsToPixelsY(twips.height())));
        tabs_->addTab(p.widget, p.caption);
        p.page->onChangedFlag = [this](bool) { updateApply(); };
        pages_.push_back(std::move(p));
    }
    if (!largest.isEmpty())
        tabs_->setMinimumSize(largest + QSize(8, 32));

    connect(ok_, &QPushButton::clicked, this, [this] {
        if (applyAll())
            accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply_, &QPushButton::clicked, this, [this] { applyAll(); });

    setSelection(selection_);
}

PropertySheet::~PropertySheet() {
    // The pages go first, each with its own widget, before the dialog deletes its children.
    while (tabs_->count() > 0)
        tabs_->removeTab(0);
    for (auto it = pages_.rbegin(); it != pages_.rend(); ++it) {
        it->page->onChangedFlag = nullptr;
        if (it->widget)
            it->widget->setParent(nullptr);
        if (it->widgetIsObject && !it->widget) {
            (void)it->object.release();
            continue;
        }
        it->object.reset();
        delete it->widget.data();
    }
}

QString PropertySheet::caption(int index) const {
    return pages_[static_cast<std::size_t>(index)].caption;
}

QWidget* PropertySheet::tabs() const {
    return tabs_;
}

void PropertySheet::setSelection(std::vector<Dispatch*> selection) {
    selection_ = std::move(selection);
    for (Page& p : pages_) {
        p.page->setSelection(selection_);
        try {
            p.page->selectionChanged();
        } catch (const Error& e) {
            messageBox({QStringLiteral("%1: %2").arg(p.caption, e.message()),
                        MessageIcon::Warning,
                        windowTitle(),
                        {}});
        }
        // Filling the fields is no edit.
        p.page->setChanged(false);
    }
    updateApply();
}

bool PropertySheet::applyAll() {
    bool ok = true;
    for (Page& p : pages_) {
        if (!p.page->changed())
            continue;
        const std::uint64_t boxes = messageBoxesShown();
        try {
            p.page->applyChanges();
            // A control that refused a value said so in a message box: the page keeps its flag
            // as it left it. Up, Apply and OK apply it again (what it wrote after the refused
            // value, new bounds say, may let it through now); down, the page shows what the
            // control took in place of the refused text, and waits for the next edit.
            if (messageBoxesShown() == boxes)
                p.page->setChanged(false);
        } catch (const Error& e) {
            ok = false;
            // Applying the same text again gives the same error: the page is applied again
            // once it is edited, not by every Apply of another page.
            p.page->setChanged(false);
            messageBox({QStringLiteral("%1: %2").arg(p.caption, e.message()),
                        MessageIcon::Warning,
                        windowTitle(),
                        {}});
        }
    }
    updateApply();
    return ok;
}

void PropertySheet::updateApply() {
    apply_->setEnabled(
        std::any_of(pages_.begin(), pages_.end(), [](const Page& p) { return p.page->changed(); }));
}

void showPropertySheet(std::vector<Dispatch*> selection, QWidget* parent,
                       std::vector<Guid> pageIds) {
    PropertySheet sheet(std::move(selection), parent, std::move(pageIds));
    sheet.exec();
}

} // namespace platform
