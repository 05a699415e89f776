#include "propertypage.h"

#include "platform/component/objects.h"
#include "platform/component/server.h"
#include "platform/component/typeinfo.h"
#include "platform/forms/color.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <map>

namespace platform {

PropertyPage::~PropertyPage() = default;

void PropertyPage::setChanged(bool on) {
    if (on == changed_)
        return;
    changed_ = on;
    if (onChangedFlag)
        onChangedFlag(on);
}

const Guid& standardColorPageId() {
    static const Guid id = Guid::fromString(u"{3F6B2C11-8A4E-4D0B-9E21-5C7A0D4B6E01}");
    return id;
}

namespace {

const ClassInfo& standardColorInfo() {
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = QStringLiteral("StandardColor");
        c.kind = ClassKind::PropertyPage;
        c.clsid = standardColorPageId();
        c.interfaceName = QStringLiteral("_StandardColor");
        c.iid = Guid::fromString(u"{3F6B2C11-8A4E-4D0B-9E21-5C7A0D4B6E02}");
        c.pageCaption = QStringLiteral("Цвет");
        c.pageWidthTwips = 5700;
        c.pageHeightTwips = 3600;
        return c;
    }();
    return info;
}

// The plain colours that the chooser offers, 0x00BBGGRR.
struct PlainColor {
    Color value;
    const char16_t* name;
};
const PlainColor plainColors[] = {
    {0x00000000, u"Чёрный"},          {0x00FFFFFF, u"Белый"},
    {0x00000080, u"Тёмно-красный"},   {0x000000FF, u"Красный"},
    {0x00008000, u"Тёмно-зелёный"},   {0x0000FF00, u"Зелёный"},
    {0x00008080, u"Оливковый"},       {0x0000FFFF, u"Жёлтый"},
    {0x00800000, u"Тёмно-синий"},     {0x00FF0000, u"Синий"},
    {0x00800080, u"Фиолетовый"},      {0x00FF00FF, u"Пурпурный"},
    {0x00808000, u"Тёмно-бирюзовый"}, {0x00FFFF00, u"Бирюзовый"},
    {0x00808080, u"Серый"},           {0x00C0C0C0, u"Светло-серый"},
};

QIcon swatch(Color value) {
    QPixmap p(16, 16);
    p.fill(toQColor(value));
    QPainter painter(&p);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 15, 15);
    return QIcon(p);
}

class StandardColorPage : public Dispatch, public PropertyPage {
public:
    explicit StandardColorPage(QWidget* parent) : page_(new QWidget(parent)) {
        page_->setObjectName(QStringLiteral("StandardColor"));
        auto* grid = new QGridLayout(page_);
        auto* propertiesLabel = new QLabel(QStringLiteral("Свойства:"), page_);
        properties_ = new QListWidget(page_);
        properties_->setObjectName(QStringLiteral("lstProperties"));
        auto* setLabel = new QLabel(QStringLiteral("Набор цветов:"), page_);
        colorSet_ = new QComboBox(page_);
        colorSet_->setObjectName(QStringLiteral("cboColorSet"));
        colorSet_->addItem(QStringLiteral("Стандартные цвета"));
        colorSet_->addItem(QStringLiteral("Системные цвета"));
        colors_ = new QListWidget(page_);
        colors_->setObjectName(QStringLiteral("lstColors"));
        preview_ = new QLabel(page_);
        preview_->setObjectName(QStringLiteral("lblPreview"));
        preview_->setMinimumSize(48, 24);
        preview_->setFrameShape(QFrame::Box);
        preview_->setAutoFillBackground(true);
        auto* other = new QPushButton(QStringLiteral("Другой…"), page_);
        other->setObjectName(QStringLiteral("cmdOther"));
        grid->addWidget(propertiesLabel, 0, 0);
        grid->addWidget(properties_, 1, 0, 3, 1);
        grid->addWidget(setLabel, 0, 1);
        grid->addWidget(colorSet_, 0, 2);
        grid->addWidget(colors_, 1, 1, 1, 2);
        grid->addWidget(preview_, 2, 1);
        grid->addWidget(other, 2, 2);

        QObject::connect(colorSet_, &QComboBox::currentIndexChanged, page_,
                         [this](int) { fillColors(); });
        QObject::connect(properties_, &QListWidget::currentRowChanged, page_,
                         [this](int) { showCurrent(); });
        QObject::connect(colors_, &QListWidget::itemClicked, page_, [this](QListWidgetItem* item) {
            choose(static_cast<Color>(item->data(Qt::UserRole).toUInt()));
        });
        QObject::connect(other, &QPushButton::clicked, page_, [this] {
            const QColor c = QColorDialog::getColor(toQColor(currentValue()), page_);
            if (c.isValid())
                choose(fromQColor(c));
        });
        fillColors();
    }
    ~StandardColorPage() override { delete page_.data(); }

    const ClassInfo& classInfo() const override { return standardColorInfo(); }
    QWidget* widget() override { return page_; }

    void selectionChanged() override {
        names_.clear();
        values_.clear();
        edited_.clear();
        properties_->clear();
        if (!selection().empty()) {
            Dispatch* first = selection().front();
            for (const MemberInfo& m : first->classInfo().members) {
                if (m.type != VarType::Color || m.kind != MemberKind::Property)
                    continue;
                names_.push_back(m.name);
                values_.push_back(first->get(m.id).toColor());
                properties_->addItem(m.name);
            }
        }
        if (properties_->count() > 0)
            properties_->setCurrentRow(0);
        showCurrent();
    }

    void applyChanges() override {
        // In the class's order, to every selected object that has the property.
        for (std::size_t i = 0; i < names_.size(); ++i) {
            if (!edited_.count(i))
                continue;
            for (Dispatch* object : selection()) {
                const MemberInfo* m = object->classInfo().member(names_[i]);
                if (m && m->type == VarType::Color && m->kind == MemberKind::Property)
                    object->set(m->id, Variant::color(values_[i]));
            }
        }
        edited_.clear();
    }

protected:
    Variant getProperty(std::int32_t) override { return {}; }
    void setProperty(std::int32_t, const Variant&) override {}

private:
    Color currentValue() const {
        const int row = properties_->currentRow();
        return row >= 0 && row < static_cast<int>(values_.size()) ? values_[row] : 0;
    }

    void fillColors() {
        colors_->clear();
        if (colorSet_->currentIndex() == 1) {
            for (int i = 0; i < SysColorCount; ++i) {
                const QString name = systemColorName(i);
                if (name.isEmpty())
                    continue;
                auto* item = new QListWidgetItem(swatch(systemColor(i)), name, colors_);
                item->setData(Qt::UserRole, static_cast<uint>(systemColor(i)));
            }
        } else {
            for (const PlainColor& c : plainColors) {
                auto* item =
                    new QListWidgetItem(swatch(c.value), QString::fromUtf16(c.name), colors_);
                item->setData(Qt::UserRole, static_cast<uint>(c.value));
            }
        }
        showCurrent();
    }

    void showCurrent() {
        const Color value = currentValue();
        QPalette p = preview_->palette();
        p.setColor(QPalette::Window, toQColor(value));
        preview_->setPalette(p);
        colors_->clearSelection();
        for (int i = 0; i < colors_->count(); ++i)
            if (colors_->item(i)->data(Qt::UserRole).toUInt() == value)
                colors_->setCurrentRow(i);
    }

    void choose(Color value) {
        const int row = properties_->currentRow();
        if (row < 0 || row >= static_cast<int>(values_.size()))
            return;
        values_[row] = value;
        edited_[static_cast<std::size_t>(row)] = true;
        showCurrent();
        setChanged(true);
    }

    QPointer<QWidget> page_;
    QListWidget* properties_ = nullptr;
    QComboBox* colorSet_ = nullptr;
    QListWidget* colors_ = nullptr;
    QLabel* preview_ = nullptr;
    std::vector<QString> names_;
    std::vector<Color> values_;
    std::map<std::size_t, bool> edited_;
};

class StandardColorFactory : public ClassFactory {
public:
    Dispatch* createInstance(QWidget* parent) override { return new StandardColorPage(parent); }
    void lockServer(bool) override {}
};

// Registered as soon as the platform is loaded: any host can then create the page by its id.
const bool registeredAtLoad = [] {
    registerStandardPages();
    return true;
}();

} // namespace

void registerStandardPages() {
    static StandardColorFactory factory;
    registerClassObject(standardColorPageId(), QString(), &factory);
}

} // namespace platform
