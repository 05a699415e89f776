/*
 * Builds a window around one Workbench and keeps the property grid, the log view and the actions
 * in step with it. Commands from menus, toolbox and grid go to the workbench; its signals come
 * back and refill the grid, at once for a new selection and through a zero timer for changed
 * values and places. Opening a file builds a second workbench completely and then swaps it in
 * through attach, so a failed load leaves the first in place. Refreshing the grid or the actions
 * uses bench_ unchecked, so a workbench must be attached before either is called.
 */
#include "main_window.h"

#include "platform/component/error.h"
#include "platform/hosting/controlsite.h"
#include "platform/hosting/propertysheet.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace testcontainer {

using platform::ControlSite;
using platform::Error;

namespace {

// Both roles share one number without a clash, since one is used on toolbox items and the other on
// grid items.
constexpr int ProgIdRole = Qt::UserRole;
constexpr int PropertyRole = Qt::UserRole;

QString typeText(const Workbench::PropertyRow& r) {
    QString t = QLatin1String(platform::varTypeName(r.type));
    if (!r.typeName.isEmpty())
        t += QStringLiteral(" (%1)").arg(r.typeName);
    if (r.readOnly)
        t += QStringLiteral(", только чтение");
    return r.help.isEmpty() ? t : t + QStringLiteral("\n") + r.help;
}

// Runs an action of the user; an error that escapes it is shown, and the window goes on.
template <class F> void guarded(F&& action) {
    // Errors of these two kinds end here, so statements after the failing one in the action are
    // skipped; callers set their result as the last step and can tell success by it.
    try {
        action();
    } catch (const Error& e) {
        showProblem(e.message());
    } catch (const std::exception& e) {
        // what() gives plain bytes, which are read in the local 8-bit encoding.
        showProblem(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("container"));
    resize(1100, 720);

    area_ = new QScrollArea(this);
    area_->setObjectName(QStringLiteral("surfaceArea"));
    // Lets the surface grow with the viewport instead of keeping its own size in a larger area.
    area_->setWidgetResizable(true);
    setCentralWidget(area_);

    toolbox_ = new QListWidget;
    toolbox_->setObjectName(QStringLiteral("toolbox"));
    toolbox_->setIconSize(QSize(32, 30));
    connect(toolbox_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { insertControl(item->data(ProgIdRole).toString()); });
    auto* toolDock = new QDockWidget(QStringLiteral("Элементы"), this);
    toolDock->setObjectName(QStringLiteral("toolboxDock"));
    toolDock->setWidget(toolbox_);
    // Naming the movable feature alone leaves out closing and floating, so the dock can change
    // places but stays in the window. The other two docks are set up alike.
    toolDock->setFeatures(QDockWidget::DockWidgetMovable);
    addDockWidget(Qt::LeftDockWidgetArea, toolDock);

    auto* properties = new QWidget;
    auto* propertiesLayout = new QVBoxLayout(properties);
    propertiesLayout->setContentsMargins(4, 4, 4, 4);
    selectedLabel_ = new QLabel;
    selectedLabel_->setObjectName(QStringLiteral("selected"));
    grid_ = new QTableWidget(0, 2);
    grid_->setObjectName(QStringLiteral("properties"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Свойство"), QStringLiteral("Значение")});
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->hide();
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    // This signal also comes when refreshProperties fills the cells; filling_ tells the two apart.
    connect(grid_, &QTableWidget::itemChanged, this, &MainWindow::propertyEdited);
    propertiesLayout->addWidget(selectedLabel_);
    propertiesLayout->addWidget(grid_);
    auto* propertyDock = new QDockWidget(QStringLiteral("Свойства"), this);
    propertyDock->setObjectName(QStringLiteral("propertyDock"));
    propertyDock->setWidget(properties);
    propertyDock->setFeatures(QDockWidget::DockWidgetMovable);
    addDockWidget(Qt::RightDockWidgetArea, propertyDock);

    log_ = new QPlainTextEdit;
    log_->setObjectName(QStringLiteral("eventLog"));
    log_->setReadOnly(true);
    // Past this many lines the view drops its oldest ones. The workbench's own log is not cut by
    // it.
    log_->setMaximumBlockCount(5000);
    auto* logDock = new QDockWidget(QStringLiteral("События"), this);
    logDock->setObjectName(QStringLiteral("logDock"));
    logDock->setWidget(log_);
    logDock->setFeatures(QDockWidget::DockWidgetMovable);
    addDockWidget(Qt::BottomDockWidgetArea, logDock);
    resizeDocks({toolDock, propertyDock}, {200, 300}, Qt::Horizontal);
    resizeDocks({logDock}, {160}, Qt::Vertical);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    QAction* openAction = file->addAction(QStringLiteral("&Открыть…"), this, &MainWindow::open);
    openAction->setShortcut(QKeySequence::Open);
    QAction* saveAction = file->addAction(QStringLiteral("&Сохранить"), this, &MainWindow::save);
    saveAction->setShortcut(QKeySequence::Save);
    file->addAction(QStringLiteral("Сохранить &как…"), this, &MainWindow::saveAs)
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    file->addSeparator();
    file->addAction(QStringLiteral("&Выход"), this, &QWidget::close)
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));

    QMenu* control = menuBar()->addMenu(QStringLiteral("&Элемент"));
    QAction* insertAction =
        control->addAction(QStringLiteral("&Вставить…"), this, &MainWindow::showInsertDialog);
    insertAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    sheetAction_ = control->addAction(QStringLiteral("&Страницы свойств…"), this,
                                      &MainWindow::showPropertySheet);
    sheetAction_->setShortcut(QKeySequence(QStringLiteral("Shift+F4")));
    aboutAction_ = control->addAction(QStringLiteral("&About"), this, &MainWindow::aboutSelected);
    aboutAction_->setShortcut(QKeySequence(QStringLiteral("Ctrl+F1")));
    control->addSeparator();
    removeAction_ =
        control->addAction(QStringLiteral("&Удалить"), this, &MainWindow::removeSelected);
    removeAction_->setShortcut(QKeySequence::Delete);
    // Delete in the property grid or the log is theirs.
    removeAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut works while the focus is in a widget that holds the action or in a child of it.
    // Adding the action to the scroll area is what makes the key work on the surface; the menu
    // entry alone would not.
    area_->addAction(removeAction_);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&Вид"));
    view->addAction(QStringLiteral("&Обновить свойства"), this, [this] { refreshProperties(); })
        ->setShortcut(QKeySequence::Refresh);
    view->addAction(QStringLiteral("Обновить &панель элементов"), this,
                    [this] { refreshToolbox(); });
    view->addAction(QStringLiteral("О&чистить журнал"), this, [this] {
        // The workbench and the view each hold the lines, and clearing one does not clear the
        // other.
        bench_->clearLog();
        log_->clear();
    });

    QToolBar* tools = addToolBar(QStringLiteral("Действия"));
    tools->setObjectName(QStringLiteral("tools"));
    tools->addAction(openAction);
    tools->addAction(saveAction);
    tools->addSeparator();
    tools->addAction(insertAction);
    tools->addAction(sheetAction_);
    tools->addAction(aboutAction_);
    tools->addAction(removeAction_);

    // Has to come after the widgets and actions are made: attach fills the grid and switches the
    // three control actions through pointers that are null until then.
    attach(std::make_unique<Workbench>());
    refreshToolbox();
    updateTitle();
}

MainWindow::~MainWindow() {
    // The surface belongs to the workbench, not to the scroll area.
    area_->takeWidget();
    // Ends the workbench while the window's child widgets still exist; those are deleted later, by
    // the base class destructor.
    bench_.reset();
}

// Takes ownership of bench, which must not be null. The grid and the actions are brought up to
// date before it returns.
void MainWindow::attach(std::unique_ptr<Workbench> bench) {
    // The old workbench is cut off first, so that signals sent while it is destroyed do not reach
    // handlers that read bench_. Its surface is taken out because setWidget deletes the widget the
    // area still holds. The assignment below then destroys the old workbench.
    if (bench_) {
        disconnect(bench_.get(), nullptr, this, nullptr);
        area_->takeWidget();
    }
    bench_ = std::move(bench);
    area_->setWidget(bench_->surface());
    connect(bench_.get(), &Workbench::logged, log_, &QPlainTextEdit::appendPlainText);
    connect(bench_.get(), &Workbench::selectionChanged, this, [this] {
        refreshProperties();
        updateActions();
    });
    // Values change under the grid: refresh it once, when the changes are done.
    auto later = [this] {
        // The first change of a burst starts the timer and the rest return here, so ten changed
        // values in one call give one refill.
        if (refreshPending_)
            return;
        refreshPending_ = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the refill, so that a change arising during it can ask for another.
            refreshPending_ = false;
            refreshProperties();
        });
    };
    connect(bench_.get(), &Workbench::propertyChanged, this, later);
    connect(bench_.get(), &Workbench::placesChanged, this, later);
    // Lines logged while the workbench was being built came before the connection above and are
    // copied now. The view is not cleared, so the lines of the previous arrangement stay above
    // them.
    for (const QString& line : bench_->log())
        log_->appendPlainText(line);
    refreshProperties();
    updateActions();
}

void MainWindow::setFileName(const QString& path) {
    // Empty stands for no file and is kept as it is. Another path is made absolute, so that a
    // later change of the current directory does not move where Save writes.
    fileName_ = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    updateTitle();
}

void MainWindow::updateTitle() {
    setWindowTitle(fileName_.isEmpty() ? appTitle()
                                       : QStringLiteral("%1 — %2").arg(
                                             appTitle(), QFileInfo(fileName_).fileName()));
}

void MainWindow::updateActions() {
    // Removal takes the whole selection, while the property sheet and About need the current
    // control; all three are switched by whether there is a current one.
    const bool any = bench_->current() != nullptr;
    removeAction_->setEnabled(any);
    sheetAction_->setEnabled(any);
    aboutAction_->setEnabled(any);
}

void MainWindow::refreshToolbox() {
    toolbox_->clear();
    entries_.clear();
    QStringList problems;
    // If this throws, entries_ stays empty from the clear above, and the toolbox is left empty
    // after the message.
    guarded([&] { entries_ = registeredControls(&problems); });
    // Each registry that cannot be read is told once, not at every refresh.
    problems.removeIf([this](const QString& p) { return toldProblems_.contains(p); });
    if (!problems.isEmpty()) {
        // Problems are remembered by their full text, so the same registry is told again if its
        // message changes.
        toldProblems_ += problems;
        showProblem(QStringLiteral("Элементы реестров, которые не читаются, не показаны:\n\n") +
                    problems.join(QStringLiteral("\n\n")));
    }
    // A picture is doubled by repeating pixels, without blending: one of 16 by 15 fills the 32 by
    // 30 icon size. An entry with a problem is still listed, and its tooltip gives the problem in
    // place of the class id.
    for (const ToolboxEntry& e : entries_) {
        auto* item =
            new QListWidgetItem(QIcon(e.picture.scaled(e.picture.size() * 2, Qt::KeepAspectRatio,
                                                       Qt::FastTransformation)),
                                e.progId, toolbox_);
        item->setData(ProgIdRole, e.progId);
        item->setToolTip(e.problem.isEmpty()
                             ? QStringLiteral("%1\n%2").arg(e.progId, e.clsid.toString())
                             : QStringLiteral("%1\n%2").arg(e.progId, e.problem));
    }
}

platform::ControlSite* MainWindow::insertControl(const QString& classId) {
    ControlSite* site = nullptr;
    // The pointer is set after insert has returned, so a failed insertion leaves it null for the
    // caller.
    guarded([&] { site = &bench_->insert(classId); });
    return site;
}

void MainWindow::showInsertDialog() {
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Вставить элемент"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(
        new QLabel(QStringLiteral("Программный идентификатор или идентификатор класса:")));
    auto* id = new QComboBox;
    id->setObjectName(QStringLiteral("classId"));
    id->setEditable(true);
    // Text typed by the user is read from the field and does not become a list item.
    id->setInsertPolicy(QComboBox::NoInsert);
    for (const ToolboxEntry& e : entries_)
        id->addItem(QIcon(e.picture), e.progId);
    // The first item added to an empty combo box becomes current. Undoing that opens the field
    // blank, so that OK without a choice inserts nothing.
    id->setCurrentIndex(-1);
    id->clearEditText();
    id->setMinimumWidth(360);
    layout->addWidget(id);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    id->setFocus();
    if (dialog.exec() == QDialog::Accepted && !id->currentText().trimmed().isEmpty())
        insertControl(id->currentText().trimmed());
}

void MainWindow::showPropertySheet() {
    // The sheet runs its own event loop, during which this window may be destroyed; self tells
    // afterwards whether its members can still be used.
    const QPointer<MainWindow> self(this);
    guarded([this] {
        // The window may go while the sheet is up, and the sheet with it.
        const QPointer<platform::PropertySheet> sheet = bench_->propertySheet(this).release();
        // The sheet was released from its unique_ptr because the window may delete it first. In
        // that case the QPointer has become null, and the delete below does nothing.
        sheet->exec();
        delete sheet.data();
    });
    if (self)
        refreshProperties();
}

void MainWindow::aboutSelected() {
    if (ControlSite* site = bench_->current())
        bench_->about(*site);
}

void MainWindow::removeSelected() {
    // Works on a copy, since removing a control can change the selection during the loop.
    const std::vector<ControlSite*> selected = bench_->selection();
    for (ControlSite* site : selected)
        bench_->remove(site);
}

void MainWindow::refreshProperties() {
    // Set for the whole fill, because setting an item's text, flags or colour emits itemChanged,
    // which would otherwise be taken for an edit and written back to the control. Both ways out of
    // the method must reset it.
    filling_ = true;
    ControlSite* site = bench_->current();
    if (!site) {
        selectedLabel_->setText(QStringLiteral("Ничего не выбрано"));
        grid_->setRowCount(0);
        // Forgetting the control makes the next selection build its rows anew.
        gridSite_ = nullptr;
        filling_ = false;
        return;
    }
    QString caption = QStringLiteral("%1 — %2").arg(site->name(), site->classId());
    if (bench_->selection().size() > 1)
        caption += QStringLiteral(" (выбрано: %1)").arg(bench_->selection().size());
    selectedLabel_->setText(caption);

    const std::vector<Workbench::PropertyRow> rows = bench_->properties(*site);
    // For the same control and row count the items are reused, which keeps the current cell and an
    // open editor. Otherwise the count goes through 0 to discard the items: going from 5 rows
    // straight to 7 would keep five with the old control's names, as names are set on new items
    // alone. gridSite_ turns null when its control is destroyed, so a new control at the same
    // address is not mistaken for it.
    if (gridSite_ != site || grid_->rowCount() != static_cast<int>(rows.size())) {
        grid_->setRowCount(0);
        grid_->setRowCount(static_cast<int>(rows.size()));
        gridSite_ = site;
    }
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    // A cell editor is a child of the grid's viewport, so focus below the viewport means that a
    // cell is being edited. Focus on the grid itself does not count.
    const QWidget* focus = QApplication::focusWidget();
    const bool editing = focus && grid_->viewport()->isAncestorOf(focus);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const Workbench::PropertyRow& r = rows[static_cast<std::size_t>(i)];
        QTableWidgetItem* name = grid_->item(i, 0);
        QTableWidgetItem* value = grid_->item(i, 1);
        if (!name) {
            name = new QTableWidgetItem(r.name);
            name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            name->setData(PropertyRole, r.name);
            grid_->setItem(i, 0, name);
            value = new QTableWidgetItem;
            grid_->setItem(i, 1, value);
        }
        // An item being edited keeps what the user types.
        if (!editing || grid_->currentItem() != value)
            value->setText(r.value);
        // An unreadable property is locked like a read-only one, but stays selectable.
        const bool locked = r.readOnly || r.unreadable;
        value->setFlags(locked ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                               : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        // Set on every pass, since a reused row may have changed between locked and editable.
        const QBrush text = locked ? QBrush(grey) : palette().brush(QPalette::Text);
        name->setForeground(text);
        value->setForeground(text);
        name->setToolTip(typeText(r));
        value->setToolTip(typeText(r));
    }
    filling_ = false;
}

void MainWindow::propertyEdited(QTableWidgetItem* item) {
    if (filling_ || item->column() != 1)
        return;
    QTableWidgetItem* nameItem = grid_->item(item->row(), 0);
    ControlSite* site = bench_->current();
    if (!nameItem || !site)
        return;
    // Name and text are copied out now, because a refill before the timer fires may delete the
    // item. The name comes from the item's data, so the write does not depend on row numbers.
    const QString name = nameItem->data(PropertyRole).toString();
    const QString text = item->text();
    // After the edit has ended: the write may bring up a message box, and the grid is filled
    // anew from the control.
    QTimer::singleShot(0, this, [this, site = QPointer<ControlSite>(site), name, text] {
        // The pointer is null if the control was destroyed in the meantime; the write is then
        // dropped. The refill runs either way and puts the control's own value in place of the
        // typed text.
        if (site)
            bench_->writeProperty(*site, name, text);
        refreshProperties();
    });
}

bool MainWindow::openFile(const QString& path) {
    bool ok = false;
    guarded([&] {
        // Both steps that can reject the file, reading it and making its controls, come before
        // attach. A bad line thus ends the action with the current workbench and file name
        // untouched.
        const std::vector<ArrangedControl> controls = loadArrangement(path);
        std::unique_ptr<Workbench> loaded = Workbench::fromArrangement(controls, path);
        attach(std::move(loaded));
        setFileName(path);
        ok = true;
    });
    return ok;
}

bool MainWindow::saveFile(const QString& path) {
    bool ok = false;
    guarded([&] {
        saveArrangement(path, bench_->arrangement());
        // The name is taken over after the write has succeeded, so a failed Save As leaves Save
        // pointing at the former file.
        setFileName(path);
        ok = true;
    });
    return ok;
}

void MainWindow::open() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Открыть расположение"),
        fileName_.isEmpty() ? QDir::currentPath() : QFileInfo(fileName_).path(),
        QStringLiteral("Расположения (*.txt);;Все файлы (*)"));
    // An empty path means that the dialog was cancelled.
    if (!path.isEmpty())
        openFile(path);
}

void MainWindow::save() {
    if (fileName_.isEmpty())
        saveAs();
    else
        saveFile(fileName_);
}

void MainWindow::saveAs() {
    // Starts from the full path of the current file, so that its name is offered; open starts from
    // its folder alone.
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить расположение"),
                                     fileName_.isEmpty() ? QDir::currentPath() : fileName_,
                                     QStringLiteral("Расположения (*.txt);;Все файлы (*)"));
    if (!path.isEmpty())
        saveFile(path);
}

} // namespace testcontainer
