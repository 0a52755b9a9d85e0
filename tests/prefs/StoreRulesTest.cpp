// The store rules of Preferences.h, as a table of cases run
// against every store: MemoryPreferences, SqlitePreferences, and
// SqlitePreferences after a close and reopen of its file.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PrefsTestSupport.h"
#include "engine/prefs/SqlitePreferences.h"
#include "platform/MemoryPreferences.h"

using cs::PrefType;

namespace {

// Checks that a preference store keeps one value per key together with its type, and does not
// convert between types. A RuleCase joins a list of Writes, which apply() turns into setter calls,
// with a list of Expects, which check() turns into reads. allParams() pairs each case with each
// Kind, and the parameterised test builds that store, runs the writes in order and then the
// checks. For SqliteReopened it closes the store and checks again through a second one on the same
// file. Floats for which plain equality says too little have their own test, as do the type names.
struct Write {
    std::string key;
    PrefType type;
    std::int32_t i = 0;
    float f = 0.0f;
    std::string s;
};
// The three makers fill just the field that matches the type and leave the others at zero or
// empty, so a row in the table can't carry a value its type doesn't use.
Write wInt(std::string key, std::int32_t v) { return {std::move(key), PrefType::Int, v, 0.0f, {}}; }
Write wFloat(std::string key, float v) { return {std::move(key), PrefType::Float, 0, v, {}}; }
Write wText(std::string key, std::string v) { return {std::move(key), PrefType::Text, 0, 0.0f, std::move(v)}; }

// The constructor is not explicit and has defaults, so a row can stop at the last value that
// matters: {"b", PrefType::Absent} expects no key, {"a", PrefType::Int, 1} an int. A float needs a
// 0 in the int place before it, and a text needs 0, 0.0f.
struct Expect {
    Expect(std::string key_, PrefType type_, std::int32_t i_ = 0, float f_ = 0.0f, std::string s_ = {})
        : key(std::move(key_)), type(type_), i(i_), f(f_), s(std::move(s_)) {}
    std::string key;
    PrefType type;
    std::int32_t i;
    float f;
    std::string s;
};

struct RuleCase {
    // Becomes part of the generated test name, so it must be unique in the table and made only of
    // letters, digits and underscores.
    const char* name;
    // Applied in this order, which the LastWriteWins cases depend on.
    std::vector<Write> writes;
    std::vector<Expect> expects;
};

const std::vector<RuleCase>& cases() {
    // Built on the first call and kept for the rest of the run, so the returned reference and the
    // indexes in Param stay valid. Cases such as FloatReadAsIntIsZero need no special step:
    // check() reads each key through all three getters anyway.
    static const std::vector<RuleCase> all = {
        {"AbsentKeyReadsDefaults", {}, {{"Total_Cash", PrefType::Absent}}},
        {"AbsentAmongOthers", {wInt("a", 1)}, {{"b", PrefType::Absent}, {"a", PrefType::Int, 1}}},
        {"Int", {wInt("Total_Cash", 2500)}, {{"Total_Cash", PrefType::Int, 2500}}},
        {"IntZeroIsPresent", {wInt("RemoveAds", 0)}, {{"RemoveAds", PrefType::Int, 0}}},
        {"IntExtremes",
         {wInt("min", std::numeric_limits<std::int32_t>::min()), wInt("max", std::numeric_limits<std::int32_t>::max())},
         {{"min", PrefType::Int, std::numeric_limits<std::int32_t>::min()},
          {"max", PrefType::Int, std::numeric_limits<std::int32_t>::max()}}},
        {"Float", {wFloat("Rewardscore", 3.0f)}, {{"Rewardscore", PrefType::Float, 0, 3.0f}}},
        {"FloatFraction", {wFloat("f", 0.1f)}, {{"f", PrefType::Float, 0, 0.1f}}},
        {"FloatExtremes",
         {wFloat("big", std::numeric_limits<float>::max()), wFloat("tiny", std::numeric_limits<float>::denorm_min()),
          wFloat("inf", std::numeric_limits<float>::infinity()),
          wFloat("ninf", -std::numeric_limits<float>::infinity()), wFloat("neg", -123.25f)},
         {{"big", PrefType::Float, 0, std::numeric_limits<float>::max()},
          {"tiny", PrefType::Float, 0, std::numeric_limits<float>::denorm_min()},
          {"inf", PrefType::Float, 0, std::numeric_limits<float>::infinity()},
          {"ninf", PrefType::Float, 0, -std::numeric_limits<float>::infinity()},
          {"neg", PrefType::Float, 0, -123.25f}}},
        {"Text", {wText("SavedDate", "03/09/2025 07:05:00")},
         {{"SavedDate", PrefType::Text, 0, 0.0f, "03/09/2025 07:05:00"}}},
        {"EmptyTextIsPresent", {wText("t", "")}, {{"t", PrefType::Text, 0, 0.0f, ""}}},
        {"FloatReadAsIntIsZero", {wFloat("music", 1.0f)}, {{"music", PrefType::Float, 0, 1.0f}}},
        {"IntReadAsFloatIsZero", {wInt("control", 1)}, {{"control", PrefType::Int, 1, 0.0f}}},
        {"NumericTextIsNotConverted", {wText("n", "42")}, {{"n", PrefType::Text, 0, 0.0f, "42"}}},
        {"LastWriteWinsIntToFloat", {wInt("k", 7), wFloat("k", 2.5f)}, {{"k", PrefType::Float, 0, 2.5f}}},
        {"LastWriteWinsFloatToInt", {wFloat("k", 2.5f), wInt("k", 7)}, {{"k", PrefType::Int, 7}}},
        {"LastWriteWinsTextToInt", {wText("k", "x"), wInt("k", 7)}, {{"k", PrefType::Int, 7}}},
        {"LastWriteWinsIntToText", {wInt("k", 7), wText("k", "x")}, {{"k", PrefType::Text, 0, 0.0f, "x"}}},
        {"LastWriteWinsSameType", {wInt("k", 1), wInt("k", 2), wInt("k", 3)}, {{"k", PrefType::Int, 3}}},
        {"TextOverwrittenByShorterText", {wText("k", std::string(100, 'a')), wText("k", "b")},
         {{"k", PrefType::Text, 0, 0.0f, "b"}}},
        {"KeysAreCaseSensitive", {wInt("Key", 1), wInt("KEY", 2)},
         {{"Key", PrefType::Int, 1}, {"KEY", PrefType::Int, 2}, {"key", PrefType::Absent}}},
        {"ComposedKeysDoNotCollide", {wInt("Lv1", 1), wInt("Lv011", 1)},
         {{"Lv1", PrefType::Int, 1}, {"Lv011", PrefType::Int, 1}, {"Lv01", PrefType::Absent},
          {"Lv11", PrefType::Absent}, {"Lv", PrefType::Absent}}},
        {"EmptyKey", {wInt("", 5)}, {{"", PrefType::Int, 5}, {" ", PrefType::Absent}}},
        {"WhitespaceKeysAreDistinct", {wInt("a", 1), wInt("a ", 2), wInt(" a", 3)},
         {{"a", PrefType::Int, 1}, {"a ", PrefType::Int, 2}, {" a", PrefType::Int, 3}}},
    };
    return all;
}

enum class Kind { Memory, Sqlite, SqliteReopened };

struct Param {
    Kind kind;
    // An index instead of a copy of the case keeps Param small; it is valid only for the vector
    // that cases() returns.
    std::size_t caseIndex;
};

class StoreRules : public ::testing::TestWithParam<Param> {};

// The type alone picks the setter. An Absent write does nothing, since absence is expressed by
// leaving the key unwritten.
void apply(cs::Preferences& p, const Write& w) {
    switch (w.type) {
        case PrefType::Int: p.setInt(w.key, w.i); break;
        case PrefType::Float: p.setFloat(w.key, w.f); break;
        case PrefType::Text: p.setText(w.key, w.s); break;
        case PrefType::Absent: break;
    }
}

// Reads the key through each getter, whatever its type, so a silent conversion shows up. For
// "music" written as float 1.0, getFloat must give 1.0 while getInt gives 0 and getText an empty
// string. An absent key must give all three defaults, and only typeOf and hasKey tell it from a
// stored zero.
void check(const cs::Preferences& p, const Expect& e) {
    // Names the key in each failure below, as one case may check several keys.
    SCOPED_TRACE("key \"" + e.key + "\"");
    EXPECT_EQ(p.typeOf(e.key), e.type) << cs::prefTypeName(p.typeOf(e.key));
    EXPECT_EQ(p.hasKey(e.key), e.type != PrefType::Absent);
    // Each accessor yields the value only for the key's own type.
    EXPECT_EQ(p.getInt(e.key), e.type == PrefType::Int ? e.i : 0);
    const float f = p.getFloat(e.key);
    if (e.type == PrefType::Float) {
        // Exact equality on purpose: 0.1f and the smallest denormal must come back unchanged, and
        // infinity equals itself. NaN would fail here, so it can't be a row in the table.
        EXPECT_EQ(f, e.f);
    } else {
        EXPECT_EQ(f, 0.0f);
    }
    EXPECT_EQ(p.getText(e.key), e.type == PrefType::Text ? e.s : std::string());
}

TEST_P(StoreRules, Case) {
    const RuleCase& c = cases()[GetParam().caseIndex];
    // Declared before the store, so it is destroyed after it and outlives the open database.
    prefs_test::TempDir dir;
    const auto file = dir / "prefs.sqlite";
    std::unique_ptr<cs::Preferences> store;
    if (GetParam().kind == Kind::Memory) {
        store = std::make_unique<cs::MemoryPreferences>();
    } else {
        auto s = std::make_unique<cs::SqlitePreferences>(file);
        // These assertions end the test at once. A store that fell back to memory could pass the
        // value checks without touching the file.
        ASSERT_TRUE(s->isPersistent());
        ASSERT_TRUE(s->warnings().empty());
        store = std::move(s);
    }
    for (const auto& w : c.writes) apply(*store, w);
    // Checks start only after the last write, so a write that disturbs another key is caught:
    // "Key" must still read 1 after "KEY" was set to 2.
    for (const auto& e : c.expects) check(*store, e);
    if (GetParam().kind == Kind::SqliteReopened) {
        // Destroys the first store before the file is opened again, so the second one has to get
        // its values from disk and not from the first one's memory.
        store.reset();
        cs::SqlitePreferences reopened(file);
        ASSERT_TRUE(reopened.warnings().empty());
        for (const auto& e : c.expects) check(reopened, e);
    }
}

// Cases vary fastest within a kind: the 23 cases run on Memory first, then on Sqlite, then on
// SqliteReopened, 69 tests in all.
std::vector<Param> allParams() {
    std::vector<Param> out;
    for (Kind k : {Kind::Memory, Kind::Sqlite, Kind::SqliteReopened})
        for (std::size_t i = 0; i < cases().size(); ++i) out.push_back({k, i});
    return out;
}

INSTANTIATE_TEST_SUITE_P(AllStores, StoreRules, ::testing::ValuesIn(allParams()),
                         [](const ::testing::TestParamInfo<Param>& info) {
                             // The kind goes in front of the case name because each case name
                             // occurs once per kind and gtest needs distinct names, for example
                             // Sqlite_IntExtremes and Memory_IntExtremes.
                             const char* kind = info.param.kind == Kind::Memory   ? "Memory"
                                                : info.param.kind == Kind::Sqlite ? "Sqlite"
                                                                                  : "SqliteReopened";
                             return std::string(kind) + "_" + cases()[info.param.caseIndex].name;
                         });

// NaN and negative zero, which SQLite cannot keep as such (see the header).
TEST(StoreRulesFloats, NanAndNegativeZero) {
    prefs_test::TempDir dir;
    const auto file = dir / "prefs.sqlite";
    {
        // The inner block closes this store, so the one opened after it reads the file.
        cs::SqlitePreferences s(file);
        s.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        s.setFloat("negzero", -0.0f);
        // NaN differs from itself and -0.0f equals 0.0f, so equality could prove neither value;
        // isnan and signbit look at the value itself.
        EXPECT_TRUE(std::isnan(s.getFloat("nan")));
        EXPECT_TRUE(std::signbit(s.getFloat("negzero")));  // in memory: exact
    }
    cs::SqlitePreferences s(file);
    ASSERT_TRUE(s.warnings().empty());
    // The type is checked apart from the value, since a NaN that came back as another type or as
    // an absent key would break the typing rule.
    EXPECT_EQ(s.typeOf("nan"), PrefType::Float);
    EXPECT_TRUE(std::isnan(s.getFloat("nan")));
    EXPECT_EQ(s.typeOf("negzero"), PrefType::Float);
    // Passes for either sign of zero, as the two compare equal.
    EXPECT_EQ(s.getFloat("negzero"), 0.0f);  // sign of zero may be lost on disk
}

TEST(PrefTypeName, Names) {
    // EXPECT_STREQ compares the characters; EXPECT_EQ on C strings would compare pointers.
    EXPECT_STREQ(cs::prefTypeName(PrefType::Absent), "absent");
    EXPECT_STREQ(cs::prefTypeName(PrefType::Int), "int");
    EXPECT_STREQ(cs::prefTypeName(PrefType::Float), "float");
    EXPECT_STREQ(cs::prefTypeName(PrefType::Text), "text");
}

}  // namespace
