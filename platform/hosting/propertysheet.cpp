#include "propertysheet.h"

#include "platform/component/error.h"
#include "platform/component/objects.h"
#include "platform/forms/messagebox.h"
#include "platform/forms/twips.h"
#include "platform/forms/window_system.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

struct PropertySheet::State : QObject {
    struct Page {
        std::unique_ptr<Dispatch> object;
        PropertyPage* page = nullptr;
        QPointer<QWidget> widget;
        bool widgetIsObject = false;
        QString caption;
    };

    std::vector<Dispatch*> selection;
    std::vector<Page> pages;
    QPointer<PropertySheet> sheet;
    // A selected object has been destroyed: there is nothing left to edit.
    bool selectionGone = false;

    // Watches every selected object that is a QObject.
    void watch() {
        for (const QMetaObject::Connection& c : watches)
            disconnect(c);
        watches.clear();
        for (Dispatch* d : selection)
            if (auto* o = dynamic_cast<QObject*>(d))
                watches.push_back(connect(o, &QObject::destroyed, this, [this] { lose(); }));
    }
    std::vector<QMetaObject::Connection> watches;
    void lose() {
        selectionGone = true;
        selection.clear();
        for (Page& p : pages)
            p.page->setSelection({});
        // Later, not from inside the destructor of the object (or of the window holding both).
        if (sheet)
            QMetaObject::invokeMethod(sheet.data(), &QDialog::reject, Qt::QueuedConnection);
    }

    ~State() override {
        // The pages go first, each with its own widget, before the dialog deletes its children.
        for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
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
};

PropertySheet::PropertySheet(std::vector<Dispatch*> selection, QWidget* parent,
                             std::vector<Guid> pageIds)
    : QDialog(parent), state_(std::make_shared<State>()) {
    state_->sheet = this;
    state_->selection = std::move(selection);
    if (state_->selection.empty() || !state_->selection.front())
        throw Error(Error::Code::Failed, QStringLiteral("a property sheet needs a selection"));
    registerStandardPages();
    const ClassInfo& info = state_->selection.front()->classInfo();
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
        State::Page p;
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
        state_->pages.push_back(std::move(p));
    }
    if (!largest.isEmpty())
        tabs_->setMinimumSize(largest + QSize(8, 32));

    connect(ok_, &QPushButton::clicked, this, [this] {
        if (applyAll())
            accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply_, &QPushButton::clicked, this, [this] { applyAll(); });

    setSelection(state_->selection);
}

PropertySheet::~PropertySheet() {
    while (tabs_->count() > 0)
        tabs_->removeTab(0);
    // A page whose code is still running (its message box was up when the sheet went) keeps its
    // state until that code returns; it no longer reports to the sheet.
    for (State::Page& p : state_->pages) {
        p.page->onChangedFlag = nullptr;
        if (p.widget) {
            p.widget->hide();
            p.widget->setParent(nullptr);
        }
    }
}

int PropertySheet::pageCount() const {
    return static_cast<int>(state_->pages.size());
}

PropertyPage& PropertySheet::page(int index) const {
    return *state_->pages[static_cast<std::size_t>(index)].page;
}

QString PropertySheet::caption(int index) const {
    return state_->pages[static_cast<std::size_t>(index)].caption;
}

QWidget* PropertySheet::tabs() const {
    return tabs_;
}

void PropertySheet::setSelection(std::vector<Dispatch*> selection) {
    // The sheet, its window or the selection may go while a box below is up.
    const std::shared_ptr<State> state = state_;
    const QPointer<PropertySheet> self(this);
    const QString title = windowTitle();
    state->selection = std::move(selection);
    state->selectionGone = false;
    state->watch();
    for (State::Page& p : state->pages) {
        if (!self || state->selectionGone)
            return;
        p.page->setSelection(state->selection);
        try {
            p.page->selectionChanged();
        } catch (const Error& e) {
            messageBox({QStringLiteral("%1: %2").arg(p.caption, e.message()),
                        MessageIcon::Warning,
                        title,
                        {}});
        }
        // Filling the fields is no edit.
        p.page->setChanged(false);
    }
    if (self)
        updateApply();
}

bool PropertySheet::applyAll() {
    // The sheet, its window or the selection may go while a page's box is up: the pages stay
    // until this returns, and nothing is applied to what has gone.
    const std::shared_ptr<State> state = state_;
    const QPointer<PropertySheet> self(this);
    const QString title = windowTitle();
    bool ok = true;
    for (State::Page& p : state->pages) {
        if (!self || state->selectionGone)
            return false;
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
                        title,
                        {}});
        }
    }
    if (!self || state->selectionGone)
        return false;
    updateApply();
    return ok;
}

void PropertySheet::updateApply() {
    apply_->setEnabled(std::any_of(state_->pages.begin(), state_->pages.end(),
                                   [](const State::Page& p) { return p.page->changed(); }));
}

void showPropertySheet(std::vector<Dispatch*> selection, QWidget* parent,
                       std::vector<Guid> pageIds) {
    // On the heap: its window may be destroyed while it is up, and the sheet with it.
    const QPointer<PropertySheet> sheet =
        new PropertySheet(std::move(selection), parent, std::move(pageIds));
    sheet->exec();
    delete sheet.data();
}

} // namespace platform
