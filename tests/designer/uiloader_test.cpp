// The Sevlit controls in Qt's tools: the Designer plugin's widget box entries, and a .ui form
// with all four controls built by QUiLoader through that plugin, as a Qt developer would.
#include "platform/component/dispatch.h"
#include "platform/forms/timer.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QUiLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>

// For the messages of failed checks.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QVariant& v, std::ostream* os) {
    *os << v.typeName() << " " << v.toString().toStdString();
}
// PrintTo stands in QVariant's own namespace because GoogleTest finds it by argument-dependent
// lookup; in the unnamed namespace below it would not be found for a QVariant.
QT_END_NAMESPACE

namespace {

// QUiLoader is given this directory to search, while QPluginLoader needs the library file itself,
// so pluginFile() builds on this path and both ways lead to the same build of the plugin.
QString pluginDir() {
    return testsupport::binaryDir() + QStringLiteral("/plugins/designer");
}

QString pluginFile() {
    return pluginDir() + QStringLiteral("/libsevlit_designer.so");
}

// What the tests expect of one control. The widget box test reads each field; the form loading
// test uses the class names alone.
struct ControlRow {
    const char* className;
    const char* picture; // the toolbox picture in the source tree
    std::vector<const char*> properties;
    // The one property that must not be writable. It is compared with each name in properties, so
    // for Sec "Value" has to be read-only and the five other names writable.
    const char* readOnly;
};

// The rows stand in the order of the plugin's customWidgets(), since the widget box test pairs the
// two lists by index. The vector is built at the first call and lives until the program ends, so
// references to its rows stay valid.
const std::vector<ControlRow>& controls() {
    static const std::vector<ControlRow> rows = {
        {"sevlit::Ind", "ind.bmp", {"Number", "IndColor", "BackColor"}, ""},
        {"sevlit::Num", "num.bmp", {"Value", "Max", "Min", "NumColor", "BackColor"}, ""},
        {"sevlit::Punct", "punct.bmp", {"Entries", "PunctColor", "BackColor"}, ""},
        {"sevlit::Sec",
         "sec.bmp",
         {"SecOn", "SecColor", "BackColor", "StartTime", "TrafficRoute", "Value"},
         "Value"},
    };
    return rows;
}

TEST(SevlitDesignerPlugin, TheWidgetBoxEntries) {
    QPluginLoader loader(pluginFile());
    // instance() loads the library if need be and returns its root object, or null when loading
    // fails. The object belongs to the plugin and is not deleted here.
    QObject* instance = loader.instance();
    ASSERT_NE(instance, nullptr) << loader.errorString().toStdString();
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(instance);
    ASSERT_NE(collection, nullptr);
    const QList<QDesignerCustomWidgetInterface*> widgets = collection->customWidgets();
    // Fatal, because the loop below indexes the plugin's list by row number: with a shorter list
    // widgets[i] would run past its end.
    ASSERT_EQ(widgets.size(), static_cast<qsizetype>(controls().size()));
    // Set up before the first control is made, so that the check after the loop covers the
    // creation of all the controls.
    testsupport::MessageRecorder messages;
    for (std::size_t i = 0; i < controls().size(); ++i) {
        const ControlRow& row = controls()[i];
        QDesignerCustomWidgetInterface* w = widgets[static_cast<qsizetype>(i)];
        SCOPED_TRACE(row.className);
        EXPECT_EQ(w->name(), QLatin1String(row.className));
        EXPECT_EQ(w->group(), QStringLiteral("Sevlit"));
        EXPECT_FALSE(w->isContainer());
        EXPECT_TRUE(w->toolTip().startsWith(QStringLiteral("Sevlit.")));
        EXPECT_TRUE(w->domXml().contains(QStringLiteral("class=\"%1\"").arg(w->name())));

        // The widget box shows the control's toolbox picture.
        const QImage picture(testsupport::sourceDir() + QStringLiteral("/sevlit/pictures/") +
                             QLatin1String(row.picture));
        // Fatal, because a picture that failed to load would compare equal to an icon that is null
        // as well, and the check below would prove nothing.
        ASSERT_FALSE(picture.isNull());
        const QImage icon = w->icon().pixmap(QSize(16, 15)).toImage();
        // QImage compares format and size as well as pixels. Converting both sides to RGB32 leaves
        // only the size and the colours to differ.
        EXPECT_EQ(icon.convertToFormat(QImage::Format_RGB32),
                  picture.convertToFormat(QImage::Format_RGB32));

        // The property editor lists the control's own properties.
        std::unique_ptr<QWidget> made(w->createWidget(nullptr));
        // Made without a parent, so the unique_ptr alone owns the control and deletes it at the
        // end of each turn.
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(QLatin1String(made->metaObject()->className()), w->name());
        for (const char* name : row.properties) {
            // indexOfProperty() searches the base classes too and gives -1 for an unknown name;
            // the assertion stops the test before property() is asked with that index.
            const int index = made->metaObject()->indexOfProperty(name);
            ASSERT_GE(index, 0) << name;
            const QMetaProperty p = made->metaObject()->property(index);
            EXPECT_TRUE(p.isDesignable()) << name;
            // The std::string makes this a comparison of the text; two plain const char pointers
            // would be compared by address.
            EXPECT_EQ(p.isWritable(), std::string(name) != row.readOnly) << name;
        }
        EXPECT_FALSE(made->sizeHint().isEmpty());
    }
    EXPECT_TRUE(messages.prompts().isEmpty());
}

TEST(SevlitDesignerPlugin, AUiFormWithTheFourControlsLoads) {
    // A twip is 1/1440 inch, so 144 dpi gives 1440 / 144 = 10 twips a pixel. The pixel positions
    // sampled at the end of this test belong to that scale.
    testsupport::FixedDpi dpi(144); // 10 twips a pixel
    testsupport::MessageRecorder messages;
    QUiLoader loader;
    // QUiLoader starts with the default plugin paths of the Qt installation. Clearing them first
    // leaves this build's directory as the only place where the controls can come from.
    loader.clearPluginPaths();
    loader.addPluginPath(pluginDir());
    // The list also names Qt's own widgets, so the test looks for each control in it and does not
    // compare the whole list.
    const QStringList available = loader.availableWidgets();
    for (const ControlRow& row : controls())
        EXPECT_TRUE(available.contains(QLatin1String(row.className))) << row.className;

    QFile file(testsupport::sourceDir() + QStringLiteral("/tests/designer/sevlit_form.ui"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // load() returns a form without a parent, which the caller has to delete, or null when the
    // form cannot be built.
    std::unique_ptr<QWidget> form(loader.load(&file));
    ASSERT_NE(form, nullptr) << loader.errorString().toStdString();

    struct Placed {
        const char* name;
        const char* className;
        // The keys are ordered by address, not by text. That does for the loop below, which only
        // walks through the map; a lookup by name could miss.
        std::map<const char*, QVariant> properties;
    };
    // The form holds the colours as the whole numbers of an older release (<UInt>255</UInt>:
    // 0x00BBGGRR); the Qt face gives them as QColor.
    const Placed placed[] = {
        {"Ind1",
         "sevlit::Ind",
         {{"Number", 7}, {"IndColor", QColor(255, 0, 0)}, {"BackColor", QColor(0, 0, 0)}}},
        {"Num1", "sevlit::Num", {{"Max", 20}, {"Value", 20}, {"NumColor", QColor(0, 255, 0)}}},
        {"Punct1",
         "sevlit::Punct",
         {{"Entries", QStringLiteral(":")}, {"PunctColor", QColor(255, 255, 0)}}},
        {"Sec1",
         "sevlit::Sec",
         {{"StartTime", QStringLiteral("12:34:56")},
          {"Value", QStringLiteral("12:34:56")},
          {"SecColor", QColor(0, 255, 255)},
          {"SecOn", false}}},
    };
    // Filled by the loop below, whose assertion keeps null pointers out. The later reads use
    // operator[], which would insert a null pointer for a name that was not placed.
    std::map<QString, QWidget*> found;
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.name);
        auto* w = form->findChild<QWidget*>(QLatin1String(p.name));
        ASSERT_NE(w, nullptr);
        found[QLatin1String(p.name)] = w;
        EXPECT_EQ(QLatin1String(w->metaObject()->className()), QLatin1String(p.className));
        for (const auto& [property, value] : p.properties)
            EXPECT_EQ(w->property(property), value) << property;
    }
    // The form's <number>1</number> for the enumeration's Back.
    EXPECT_EQ(found[QStringLiteral("Sec1")]->property("TrafficRoute").toInt(), 1);
    // They are the library's controls, with its dispatch interface, as well.
    auto* num = dynamic_cast<platform::Dispatch*>(found[QStringLiteral("Num1")]);
    // A cast across to a base class that QWidget knows nothing of. It succeeds only if the control
    // made in the plugin really has Dispatch as a base and the plugin and this program agree on
    // that type.
    ASSERT_NE(num, nullptr);
    EXPECT_EQ(num->getByName(u"Value").toInt32(), 20);
    EXPECT_EQ(num->classInfo().progId, QStringLiteral("Sevlit.Num"));
    EXPECT_TRUE(messages.prompts().isEmpty()) << messages.prompts().join(u'\n').toStdString();

    // And they show what the form set: read back from the screen image.
    form->show();
    // Takes a point in the control's own coordinates, maps it into the form and reads it from a
    // fresh picture of the whole form. The mask drops the alpha byte: opaque red 0xFFFF0000
    // becomes 0xFF0000. The order is red, green, blue here, unlike the whole numbers in the form.
    const auto pixel = [&](const char* name, QPoint at) {
        QWidget* w = found[QLatin1String(name)];
        return form->grab().toImage().pixel(w->mapTo(form.get(), at)) & 0xFFFFFF;
    };
    EXPECT_EQ(pixel("Ind1", {10, 1}), 0xFF0000u) << "7: the top bar in red";
    EXPECT_EQ(pixel("Ind1", {19, 10}), 0xFF0000u) << "7: the upper right bar";
    EXPECT_EQ(pixel("Ind1", {10, 19}), 0x000000u) << "7: no middle bar";
    EXPECT_EQ(pixel("Num1", {10, 19}), 0x00FF00u) << "2: the middle bar in green";
    // The digits stand 27 pixels apart, as the widths 21, 48 and 75 for one, two and three digits
    // show. So x = 10 + 27 = 37 is the same spot in the second digit as x = 10 in the first.
    EXPECT_EQ(pixel("Num1", {37, 19}), 0x000000u) << "0: no middle bar";
    EXPECT_EQ(pixel("Num1", {37, 1}), 0x00FF00u) << "0: the top bar";
    EXPECT_EQ(pixel("Punct1", {10, 9}), 0xFFFF00u) << "the colon's upper point in yellow";
    EXPECT_EQ(pixel("Punct1", {4, 19}), 0x000000u) << "no dash";
    // Cyan pixels are counted over the whole picture, not sampled at single points: each match
    // adds 1. The picture has 177 x 39 = 6903 pixels, so the limit of 100 asks only that a good
    // number of them are lit.
    int cyan = 0;
    const QImage sec = found[QStringLiteral("Sec1")]->grab().toImage();
    for (int y = 0; y < sec.height(); ++y)
        for (int x = 0; x < sec.width(); ++x)
            cyan += (sec.pixel(x, y) & 0xFFFFFF) == 0x00FFFFu;
    EXPECT_GT(cyan, 100) << "the digits of the stopwatch in cyan";
}

// Values that the component face answers with an overflow, as a .ui form sets them: QUiLoader
// gets the form, with the values refused in the message box as values out of bounds are, and
// nothing stored; no exception comes through Qt's property system.
TEST(SevlitDesignerPlugin, AFormWithValuesThatDoNotFitTheRowLoads) {
    testsupport::FixedDpi dpi(144);
    testsupport::MessageRecorder messages;
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(pluginDir());
    QFile file(testsupport::sourceDir() + QStringLiteral("/tests/designer/num_overflow_form.ui"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Declared outside EXPECT_NO_THROW, since the statement inside the macro has a scope of its
    // own and the form is needed afterwards.
    std::unique_ptr<QWidget> form;
    EXPECT_NO_THROW(form.reset(loader.load(&file)));
    ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
    // The whole list is compared, so each value must be refused exactly once while loading, and in
    // the order Num1, Num2.
    EXPECT_EQ(messages.prompts(),
              (QStringList{QStringLiteral("Значение -1000000000 не помещается на индикаторе"),
                           QStringLiteral("Значение -4000000 не помещается на индикаторе")}));
    for (const char* name : {"Num1", "Num2"}) {
        QWidget* num = form->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(num, nullptr) << name;
        // A property that does not exist would read as an invalid QVariant, which is not equal to
        // 0, so this also fails if the name is lost.
        EXPECT_EQ(num->property("Value"), QVariant(0)) << name << ": nothing stored";
    }
    form->show();
    EXPECT_NO_THROW(QCoreApplication::processEvents());
    // The recorder was not cleared after loading: 2 refusals from there and 1 from Show make 3.
    EXPECT_EQ(messages.prompts().size(), 3) << "the first Num's Value 0 above its Max, at Show";
}

// Every numeric property of the four controls at the ends of what a .ui file can hold, alone
// and with the others at the ends too: the form loads, shows and goes without an exception, and
// what a control holds is what the Qt face reads.
TEST(SevlitDesignerPlugin, AFormWithExtremeNumbersLoads) {
    testsupport::FixedDpi dpi(144);
    // The loops build 12 numbers x 3 classes x 2 tags = 72 forms with one recorder; only its
    // running count is read at the end, not the texts.
    testsupport::MessageRecorder messages(testsupport::MessageRecorder::KeepLast);
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(pluginDir());
    // Besides the ends of a 32-bit int, the list has the first whole number beyond each end,
    // 2147483648 and -2147483649, and texts that are not finite or not whole.
    const char* const numbers[] = {"-2147483648", "2147483647",  "-1",  "-1000000000",
                                   "2147483648",  "-2147483649", "nan", "inf",
                                   "-inf",        "1e300",       "0.5", ""};
    const struct {
        const char* className;
        std::vector<const char*> properties;
    } rows[] = {{"sevlit::Ind", {"Number"}},
                {"sevlit::Num", {"Max", "Min", "Value"}},
                {"sevlit::Sec", {"TrafficRoute"}}};
    for (const auto& row : rows)
        for (const char* number : numbers)
            for (const char* tag : {"number", "double"}) {
                SCOPED_TRACE(std::string(row.className) + " " + number + " <" + tag + ">");
                QString widget = QStringLiteral("<widget class=\"%1\" name=\"C1\">")
                                     .arg(QLatin1String(row.className));
                // All the properties of a row get the same number, in the row's order, so Num has
                // Max and Min before Value. The three arguments go in at one pass, and %2 fills
                // both tags: <property name="Max"><double>1e300</double></property>.
                for (const char* property : row.properties)
                    widget += QStringLiteral("<property name=\"%1\"><%2>%3</%2></property>")
                                  .arg(QLatin1String(property), QLatin1String(tag),
                                       QLatin1String(number));
                widget += QStringLiteral("</widget>");
                QByteArray ui =
                    QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ui "
                                   "version=\"4.0\"><class>F</class><widget class=\"QWidget\" "
                                   "name=\"F\"><layout class=\"QHBoxLayout\" "
                                   "name=\"row\"><item>%1</item></layout></widget></ui>")
                        .arg(widget)
                        .toUtf8();
                // The buffer reads straight from ui and takes no copy, so the byte array must stay
                // alive and unchanged until the form is loaded.
                QBuffer buffer(&ui);
                ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
                std::unique_ptr<QWidget> form;
                EXPECT_NO_THROW(form.reset(loader.load(&buffer)));
                ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
                QWidget* c = form->findChild<QWidget*>(QStringLiteral("C1"));
                ASSERT_NE(c, nullptr);
                // Show, the reads and the deletion of the form all run under the check. After
                // form.reset() the pointer c dangles and must not be used.
                EXPECT_NO_THROW({
                    form->show();
                    QCoreApplication::processEvents();
                    for (const char* property : row.properties)
                        EXPECT_TRUE(c->property(property).isValid()) << property;
                    form.reset();
                });
            }
    // Without this the test would also pass if the numbers never reached the controls, since the
    // checks in the loop ask only for no exception and readable properties.
    EXPECT_GT(messages.count, 0) << "the values that do not fit are refused";
}

// A control keeps the size of its figure whatever size a form or Designer gives it: a .ui form
// with odd geometries, and the plugin's widgets resized as a drag in Designer resizes them.
TEST(SevlitDesignerPlugin, TheControlsKeepTheSizeOfTheirFigures) {
    testsupport::FixedDpi dpi(144); // 10 twips a pixel
    testsupport::MessageRecorder messages;
    struct Row {
        const char* className;
        QRect asked;
        QSize figure; // pixels
    };
    // The sizes asked for miss the figure in both directions: Ind too large, Punct too small, Num
    // too narrow and too high, Sec too wide and too low.
    const Row rows[] = {
        {"sevlit::Ind", {10, 10, 171, 71}, {21, 39}},
        {"sevlit::Num", {10, 100, 3, 300}, {75, 39}}, // Max 100: three digits
        {"sevlit::Punct", {10, 420, 1, 1}, {21, 39}},
        {"sevlit::Sec", {10, 440, 400, 10}, {177, 39}},
    };
    QString ui = QStringLiteral("<ui version=\"4.0\"><widget class=\"QWidget\" name=\"Form\">"
                                "<property name=\"geometry\"><rect><x>0</x><y>0</y>"
                                "<width>600</width><height>600</height></rect></property>");
    // mid(8) cuts off "sevlit::", which is 8 characters long, so "sevlit::Ind" is placed as
    // "Ind1". The lookup after loading builds the name in the same way.
    for (const Row& r : rows)
        ui += QStringLiteral("<widget class=\"%1\" name=\"%2\"><property name=\"geometry\">"
                             "<rect><x>%3</x><y>%4</y><width>%5</width><height>%6</height>"
                             "</rect></property></widget>")
                  .arg(QLatin1String(r.className), QLatin1String(r.className).mid(8) + u'1')
                  .arg(r.asked.x())
                  .arg(r.asked.y())
                  .arg(r.asked.width())
                  .arg(r.asked.height());
    ui += QStringLiteral("</widget></ui>");
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(pluginDir());
    QBuffer buffer;
    // setData() puts the bytes into the buffer's own storage, so the temporary from toUtf8() may
    // go at the end of the statement.
    buffer.setData(ui.toUtf8());
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<QWidget> form(loader.load(&buffer));
    ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
    form->show();
    QCoreApplication::processEvents();

    QPluginLoader plugin(pluginFile());
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(plugin.instance());
    ASSERT_NE(collection, nullptr);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.className);
        QWidget* loaded = form->findChild<QWidget*>(QLatin1String(r.className).mid(8) + u'1');
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->size(), r.figure) << "from the .ui form";
        // Only the size is refused; the position that the form asks for is kept.
        EXPECT_EQ(loaded->pos(), r.asked.topLeft());

        // Found by class name, so this test does not depend on the order of the plugin's list, as
        // the widget box test does.
        QDesignerCustomWidgetInterface* kind = nullptr;
        for (QDesignerCustomWidgetInterface* w : collection->customWidgets())
            if (w->name() == QLatin1String(r.className))
                kind = w;
        ASSERT_NE(kind, nullptr);
        // The parent of the control made below: it deletes the control when it goes out of scope
        // at the end of the turn. It is never shown, so the size has to hold without a Show.
        QWidget canvas;
        QWidget* made = kind->createWidget(&canvas);
        ASSERT_NE(made, nullptr);
        made->setGeometry(r.asked);
        EXPECT_EQ(made->size(), r.figure) << "resized in Designer";
        // Designer's resize handles stop at these.
        EXPECT_EQ(made->minimumSize(), r.figure);
        // Minimum and maximum both equal to the figure leave one possible size, and QWidget itself
        // then bounds what setGeometry() asks for.
        EXPECT_EQ(made->maximumSize(), r.figure);
    }
    EXPECT_TRUE(messages.prompts().isEmpty()) << messages.prompts().join(u'\n').toStdString();
}

// A form written the way Designer writes it, each control's properties in the order of its
// class's Qt properties, loads back as it was written: Num's range comes before its value, and
// a running stopwatch starts from its start time.
TEST(SevlitDesignerPlugin, AFormWrittenAsDesignerWritesItLoadsBack) {
    testsupport::MessageRecorder messages;
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(pluginDir());
    // What the user set in the property editor, control by control.
    const std::map<QString, std::map<QString, QString>> edits = {
        {QStringLiteral("sevlit::Num"),
         {{QStringLiteral("Value"), QStringLiteral("<number>300</number>")},
          {QStringLiteral("Min"), QStringLiteral("<number>-50</number>")},
          {QStringLiteral("Max"), QStringLiteral("<number>500</number>")}}},
        {QStringLiteral("sevlit::Sec"),
         {{QStringLiteral("StartTime"), QStringLiteral("<string>23:59:58</string>")},
          {QStringLiteral("SecOn"), QStringLiteral("<bool>true</bool>")}}},
    };
    QString ui = QStringLiteral("<ui version=\"4.0\"><widget class=\"QWidget\" name=\"Form\">");
    for (const auto& [className, properties] : edits) {
        // Made only to ask its meta-object for the order of the properties; the controls under
        // test are built later from the text.
        std::unique_ptr<QWidget> probe(loader.createWidget(className));
        ASSERT_NE(probe, nullptr) << className.toStdString();
        const QMetaObject* meta = probe->metaObject();
        ui += QStringLiteral("<widget class=\"%1\" name=\"%2\">")
                  .arg(className, className.mid(8) + QStringLiteral("1"));
        // Starting at propertyOffset() skips what is inherited from QWidget, and the indexes
        // follow the order of declaration in the class. That order matters: with Value written
        // before Max, 300 would meet the default Max of 100 and be refused with a box, which the
        // check on the prompts below would catch.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const auto p = properties.find(QLatin1String(meta->property(i).name()));
            // Properties that are not among the edits are left out of the form and keep the
            // control's defaults.
            if (p != properties.end())
                ui +=
                    QStringLiteral("<property name=\"%1\">%2</property>").arg(p->first, p->second);
        }
        ui += QStringLiteral("</widget>");
    }
    ui += QStringLiteral("</widget></ui>");

    QBuffer buffer;
    buffer.setData(ui.toUtf8());
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<QWidget> form(loader.load(&buffer));
    ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
    form->show();
    // The controls' Show runs once the event loop takes over again.
    QCoreApplication::processEvents();
    QWidget* num = form->findChild<QWidget*>(QStringLiteral("Num1"));
    ASSERT_NE(num, nullptr);
    EXPECT_EQ(num->property("Max"), QVariant(500));
    EXPECT_EQ(num->property("Min"), QVariant(-50));
    EXPECT_EQ(num->property("Value"), QVariant(300));
    EXPECT_TRUE(messages.prompts().isEmpty()) << messages.prompts().join(u'\n').toStdString();

    QWidget* sec = form->findChild<QWidget*>(QStringLiteral("Sec1"));
    ASSERT_NE(sec, nullptr);
    // The control's timer is a child object found by its name. It belongs to the control and goes
    // with the form.
    auto* timer = sec->findChild<platform::Timer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isEnabled());
    // One tick by hand, so the test need not wait for real time: 23:59:58 becomes 23:59:59.
    // TrafficRoute is not set in this form, so the default direction is checked too.
    timer->fire();
    EXPECT_EQ(sec->property("Value"), QVariant(QStringLiteral("23:59:59")))
        << "counting on from the start time";
    // The form switched the stopwatch on and nothing else in this test stops it, so the timer is
    // halted before the form is deleted.
    timer->setEnabled(false);
}

} // namespace
