// A class's member table: what the type information, the dispatch and the saved settings make
// of its rows, on a small class of three members.
#include "platform/component/error.h"
#include "platform/component/members.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <stdexcept>

using platform::Error;
using platform::Member;
using platform::MemberKind;
using platform::MemberTable;
using platform::PropertyBag;
using platform::Variant;
using platform::VarType;

namespace {

// What a control would do with its members, in the order it does it.
struct Gauge {
    std::int32_t level = 0;
    QString label;
    QString unit = QStringLiteral("mm"); // kept by InitProperties
    // The set handlers and the table's closing hook append here while the load handlers don't, so
    // a test can tell from this list which path a value took and in what order.
    QStringList done;
};

enum : std::int32_t { IdLevel = 1, IdLabel = 2, IdUnit = 3 };

// Unit comes first here and last among the rows, so settings written in row order would not pass
// the key check below.
const std::int32_t saveOrder[] = {IdUnit, IdLevel, IdLabel};

// Built at the first call and then shared by the tests. It holds no gauge of its own: every
// handler is given the Gauge to work on, so one test's values don't reach another.
const MemberTable<Gauge>& table() {
    static const MemberTable<Gauge> t(
        {
            {.name = u"Level",
             .id = IdLevel,
             .type = VarType::Int32,
             .help = "Уровень",
             .get = [](const Gauge& g) { return Variant(g.level); },
             .set =
                 [](Gauge& g, const Variant& v) {
                     g.level = v.toInt32();
                     // Logged on a dispatched write only; load stores the same field without a
                     // trace.
                     g.done << QStringLiteral("set Level");
                 },
             .byDefault = Variant(std::int32_t(5)),
             .load = [](Gauge& g, const Variant& v) { g.level = v.toInt32(); }},
            {.name = u"Label",
             .id = IdLabel,
             .type = VarType::String,
             .help = "Label",
             .get = [](const Gauge& g) { return Variant(g.label); },
             .set =
                 [](Gauge& g, const Variant& v) {
                     g.label = v.toString();
                     g.done << QStringLiteral("set Label");
                 },
             .byDefault = Variant(QString()),
             .load = [](Gauge& g, const Variant& v) { g.label = v.toString(); },
             .check =
                 [](const Variant& v) {
                     // Refuses a single value by throwing. The check takes no Gauge, so it can
                     // judge a value before anything is stored.
                     if (v.toString() == QStringLiteral("bad"))
                         throw Error(Error::Code::TypeMismatch, QStringLiteral("a bad label"));
                 }},
            {.name = u"Unit",
             .id = IdUnit,
             .type = VarType::String,
             .help = "Unit",
             .typeName = u"constUnit",
             .get = [](const Gauge& g) { return Variant(g.unit); },
             .byDefault = Variant("mm"),
             .load = [](Gauge& g, const Variant& v) { g.unit = v.toString(); },
             .save = [](const Gauge& g) { return Variant(g.unit.toUpper()); },
             .keptByInit = true},
        },
        saveOrder, [](Gauge& g) { g.done << QStringLiteral("loaded"); });
    return t;
}

TEST(MemberTable, TheTypeInformationListsTheRowsInTheirOrder) {
    const std::vector<platform::MemberInfo>& info = table().info();
    ASSERT_EQ(info.size(), 3u);
    EXPECT_EQ(info[0].name, QStringLiteral("Level"));
    EXPECT_EQ(info[0].help, QStringLiteral("Уровень"));
    EXPECT_EQ(info[0].kind, MemberKind::Property);
    EXPECT_EQ(info[0].type, VarType::Int32);
    EXPECT_EQ(info[1].name, QStringLiteral("Label"));
    // No write: read only.
    EXPECT_EQ(info[2].kind, MemberKind::ReadOnlyProperty);
    EXPECT_EQ(info[2].typeName, QStringLiteral("constUnit"));
    EXPECT_EQ(table().name(IdUnit), QStringLiteral("Unit"));
}

TEST(MemberTable, DispatchGoesToTheRowOfTheId) {
    Gauge g;
    table().set(g, IdLevel, Variant(std::int32_t(9)));
    EXPECT_EQ(table().get(g, IdLevel), Variant(std::int32_t(9)));
    // A read-only member and an unknown id take no write.
    table().set(g, IdUnit, Variant("cm"));
    // 77 is the id of no row, so neither the gauge nor its log may change.
    table().set(g, 77, Variant("cm"));
    EXPECT_EQ(g.unit, QStringLiteral("mm"));
    // Reading an unknown id gives an empty Variant here and does not throw.
    EXPECT_TRUE(table().get(g, 77).isEmpty());
    EXPECT_EQ(g.done, QStringList{QStringLiteral("set Level")});

    // Show's writes: each member again, with what it holds, in the order given.
    g.done.clear();
    // The reverse of the row order, so the log shows that the caller's order counts.
    const std::int32_t show[] = {IdLabel, IdLevel};
    table().rewrite(g, show);
    EXPECT_EQ(g.done, (QStringList{QStringLiteral("set Label"), QStringLiteral("set Level")}));
    // Each value goes out through get and back in through set, so Level is still the 9 written
    // above.
    EXPECT_EQ(g.level, 9);
}

TEST(MemberTable, SettingsGoInTheSaveOrderWithTheirDefaults) {
    Gauge g;
    // None of the three values equals its default (5, an empty text, "mm"), so the first bag has
    // to hold them all.
    g.level = 7;
    g.label = QStringLiteral("Глубина");
    g.unit = QStringLiteral("cm");
    PropertyBag bag;
    table().write(g, bag);
    // What save gives where there is one, and no value that equals its default.
    EXPECT_EQ(bag.keys(), (QStringList{QStringLiteral("Unit"), QStringLiteral("Level"),
                                       QStringLiteral("Label")}));
    // The gauge holds "cm"; the save handler makes it upper case on the way out, and the gauge
    // itself keeps "cm".
    EXPECT_EQ(bag.value(u"Unit"), Variant("CM"));
    // 5 is the default of Level, so the key is left out of the bag.
    g.level = 5;
    PropertyBag lean;
    table().write(g, lean);
    EXPECT_FALSE(lean.contains(u"Level"));

    Gauge read;
    table().read(read, bag);
    EXPECT_EQ(read.level, 7);
    EXPECT_EQ(read.label, QStringLiteral("Глубина"));
    EXPECT_EQ(read.unit, QStringLiteral("CM"));
    // No "set" entries: settings go in through load, and the hook runs once for the whole read,
    // not once per member.
    EXPECT_EQ(read.done, QStringList{QStringLiteral("loaded")});

    // InitProperties: the defaults, but for a member that it keeps.
    table().init(read);
    // The default given in the row, 5, and not the 0 that a new Gauge starts with.
    EXPECT_EQ(read.level, 5);
    EXPECT_EQ(read.label, QString());
    EXPECT_EQ(read.unit, QStringLiteral("CM"));
    // The second "loaded" comes from init, which also ends with the hook and passes by the set
    // handlers.
    EXPECT_EQ(read.done, (QStringList{QStringLiteral("loaded"), QStringLiteral("loaded")}));
}

TEST(MemberTable, ABadSettingLeavesEverythingAsItWas) {
    struct Case {
        const char* what;
        const char16_t* key;
        Variant value;
    };
    // Level is read second and Label last, after the others went well.
    for (const Case& c : {Case{"a value that does not convert", u"Level", Variant("many")},
                          Case{"a value that its check refuses", u"Label", Variant("bad")}}) {
        SCOPED_TRACE(c.what);
        PropertyBag bag;
        bag.set(QStringLiteral("Unit"), Variant("km"));
        bag.set(QStringLiteral("Level"), Variant(std::int32_t(3)));
        // For Level this replaces the 3 set just above; for Label it adds a third key and the 3
        // stays good.
        bag.set(QString::fromUtf16(c.key), c.value);
        Gauge g;
        EXPECT_THROW(table().read(g, bag), Error);
        EXPECT_EQ(g.unit, QStringLiteral("mm"));
        // Still the 0 of a new Gauge: neither the 3 from the bag nor the default 5 got in, so
        // values are converted and checked before the first one is stored.
        EXPECT_EQ(g.level, 0);
        EXPECT_TRUE(g.done.isEmpty());
    }
}

TEST(MemberTable, ASaveOrderThatMissesOrRepeatsAMemberIsRefused) {
    // Builds a table in which Level can be loaded and Label can't, so the one valid save order is
    // Level alone. The constructor does the checking; the returned row count just shows that it
    // came through.
    auto make = [](std::span<const std::int32_t> order) {
        const MemberTable<Gauge> t(
            {{.name = u"Level",
              .id = IdLevel,
              .type = VarType::Int32,
              .get = [](const Gauge& g) { return Variant(g.level); },
              .byDefault = Variant(std::int32_t(0)),
              .load = [](Gauge& g, const Variant& v) { g.level = v.toInt32(); }},
             {.name = u"Label",
              .id = IdLabel,
              .type = VarType::String,
              .get = [](const Gauge& g) { return Variant(g.label); }}},
            order);
        return t.info().size();
    };
    const std::int32_t right[] = {IdLevel};
    const std::int32_t missing[] = {IdUnit};
    const std::int32_t twice[] = {IdLevel, IdLevel};
    const std::int32_t unsaved[] = {IdLevel, IdLabel};
    EXPECT_EQ(make(right), 2u);
    // An empty order is no shorthand for the row order: it leaves out Level, which has a load
    // handler.
    EXPECT_THROW(make({}), std::logic_error);
    EXPECT_THROW(make(missing), std::logic_error);
    EXPECT_THROW(make(twice), std::logic_error);
    // Label has no load handler, so it has no place in the order although its id is known.
    EXPECT_THROW(make(unsaved), std::logic_error);
}

} // namespace
