// SqlitePreferences: persistence, verbatim keys and values and the in-memory
// fallbacks (bad files: SqliteRecoveryTest.cpp).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PrefsTestSupport.h"
#include "engine/prefs/SqlitePreferences.h"
#include "platform/Log.h"
#include "support/ScopedEnv.h"

namespace fs = std::filesystem;
using cs::PrefType;
using cs::SqlitePreferences;
using prefs_test::anyContains;
using prefs_test::TempDir;

namespace {

using prefs_test::QuietStoreTest;

using SqlitePersistence = QuietStoreTest;

// Drives SqlitePreferences through real files in temporary folders: one store writes values, and a
// second one opened on the same path must read them back with their types. Stores are scoped in
// blocks because a file still held by one store sends the next to memory. Where no file can be
// used, the store keeps working in memory and gives one warning, which the fallback tests read
// through warnings() or the result of open(). The last test covers the default path, built from
// environment variables.
TEST_F(SqlitePersistence, CreatesFoldersAndFile) {
    TempDir dir;
    const auto file = dir / "a" / "b" / "c" / "prefs.sqlite";
    SqlitePreferences s(file);
    EXPECT_TRUE(s.isPersistent());
    EXPECT_TRUE(s.warnings().empty());
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(s.path(), file);
    EXPECT_FALSE(s.movedAsidePath().has_value());
}

TEST_F(SqlitePersistence, ValuesSurviveReopen) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    {
        SqlitePreferences s(file);
        s.setInt("Total_Cash", 500);
        s.setFloat("music", 1.0f);
        s.setText("SavedDate", "01/02/2025 03:04:05");
        s.setInt("Lv7", 1);
        // Writing another type to a key replaces both the value and its type, so changes counts
        // once in the size below.
        s.setInt("changes", 1);
        s.setText("changes", "now text");
        s.setInt("Total_Cash", 2500);  // overwrite
    }
    {
        auto opened = SqlitePreferences::open(file);
        ASSERT_TRUE(opened.store);
        EXPECT_TRUE(opened.warnings.empty());
        auto& s = *opened.store;
        EXPECT_TRUE(s.isPersistent());
        // Total_Cash, music, SavedDate, Lv7 and changes: overwrites add no rows.
        EXPECT_EQ(s.size(), 5u);
        EXPECT_EQ(s.getInt("Total_Cash"), 2500);
        EXPECT_EQ(s.typeOf("music"), PrefType::Float);
        EXPECT_EQ(s.getFloat("music"), 1.0f);
        // A value of another type reads as the default; it is not converted from 1.0.
        EXPECT_EQ(s.getInt("music"), 0);
        EXPECT_EQ(s.getText("SavedDate"), "01/02/2025 03:04:05");
        EXPECT_EQ(s.getInt("Lv7"), 1);
        EXPECT_FALSE(s.hasKey("Lv6"));
        EXPECT_EQ(s.typeOf("changes"), PrefType::Text);
        EXPECT_EQ(s.getText("changes"), "now text");
        s.setInt("Total_Cash", 7);
    }
    {
        SqlitePreferences again(file);
        EXPECT_EQ(again.getInt("Total_Cash"), 7);
    }
    // The file is a plain SQLite database with the documented table.
    EXPECT_EQ(prefs_test::rawQuery(file, "SELECT type || ':' || int_value FROM prefs WHERE key = 'Total_Cash'"),
              "int:7");
    // The schema version the store writes; a file with a higher one is opened read-only.
    EXPECT_EQ(prefs_test::rawQuery(file, "PRAGMA user_version"), "1");
}

TEST_F(SqlitePersistence, ManyKeysSurviveReopen) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    {
        SqlitePreferences s(file, {SqlitePreferences::Durability::ProcessCrash});
        for (int i = 1; i <= 500; ++i) {
            s.setInt(prefs_test::numbered("Lv", i), i);
            // Lengths run from 1 to 500, so a value cut short or swapped between keys shows up in
            // its size.
            s.setText(prefs_test::numbered("t", i), std::string(static_cast<std::size_t>(i), 'x'));
        }
    }
    SqlitePreferences s(file);
    ASSERT_TRUE(s.warnings().empty());
    EXPECT_EQ(s.size(), 1000u);
    for (int i = 1; i <= 500; ++i) {
        ASSERT_EQ(s.getInt(prefs_test::numbered("Lv", i)), i);
        ASSERT_EQ(s.getText(prefs_test::numbered("t", i)).size(), static_cast<std::size_t>(i));
    }
}

TEST_F(SqlitePersistence, SqlLookingKeysAndValuesAreStoredVerbatim) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    // The explicit length keeps the zero byte inside the string; the plain const char* constructor
    // would stop at nul.
    const std::vector<std::string> texts = {
        "'; DROP TABLE prefs; --",
        "Robert'); DROP TABLE prefs;--",
        "\" OR 1=1 --",
        "x' OR '1'='1",
        "?1 ?2 :name @p $v",
        "');INSERT INTO prefs VALUES('evil','int',1,NULL,NULL);--",
        "%_\\%",
        std::string("nul\0inside", 10),
        "ключ 🚗 ñ",
        "line\nbreak\ttab\r",
        std::string(10000, 'k'),
        std::string("\xff\xfe not utf-8 \x80", 15),
    };
    {
        SqlitePreferences s(file);
        int i = 0;
        for (const auto& t : texts) {
            s.setText(t, t);                        // key and value the same text
            // i goes up here, before the val key is built, so the numbers run from 1; the reading
            // loop has to step it at the same place.
            s.setInt("int:" + t, ++i);              // a second key built from it
            s.setText(prefs_test::numbered("val", i), t);  // the text as a value only
        }
    }
    SqlitePreferences s(file);
    ASSERT_TRUE(s.warnings().empty());
    // Twelve texts with three keys each make 36; a text run as SQL, or cut at its zero byte, would
    // change the count or a value.
    EXPECT_EQ(s.size(), texts.size() * 3);
    // The key that the INSERT text would add if it were run as SQL.
    EXPECT_FALSE(s.hasKey("evil"));
    int i = 0;
    for (const auto& t : texts) {
        SCOPED_TRACE(t.substr(0, 40));
        EXPECT_EQ(s.typeOf(t), PrefType::Text);
        EXPECT_EQ(s.getText(t), t);
        EXPECT_EQ(s.getInt("int:" + t), ++i);
        EXPECT_EQ(s.getText(prefs_test::numbered("val", i)), t);
    }
}

// ---- Fallbacks to memory ----

using SqliteFallback = QuietStoreTest;

TEST_F(SqliteFallback, CannotCreateTheFile) {
    TempDir dir;
    prefs_test::writeFile(dir / "afile", "x");
    const auto file = dir / "afile" / "sub" / "prefs.sqlite";  // the folder would be inside a file
    // open() still hands back a store when the file cannot be made; the failure shows in the mode
    // and the one warning.
    auto opened = SqlitePreferences::open(file);
    auto& s = *opened.store;
    EXPECT_EQ(s.mode(), SqlitePreferences::Mode::MemoryOnly);
    ASSERT_EQ(opened.warnings.size(), 1u);
    EXPECT_NE(opened.warnings[0].find(file.string()), std::string::npos) << opened.warnings[0];
    EXPECT_NE(opened.warnings[0].find("in memory"), std::string::npos) << opened.warnings[0];
    // Writes still work, in memory.
    s.setInt("Total_Cash", 500);
    s.setText("SavedDate", "x");
    EXPECT_EQ(s.getInt("Total_Cash"), 500);
    EXPECT_EQ(s.getText("SavedDate"), "x");
    EXPECT_EQ(prefs_test::readFile(dir / "afile"), "x");
}

TEST_F(SqliteFallback, ReadOnlyFolder) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    const auto folder = dir / "ro";
    fs::create_directories(folder);
    // Readable and searchable but not writable, so no file can be created in it.
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    SqlitePreferences s(folder / "prefs.sqlite");
    EXPECT_EQ(s.mode(), SqlitePreferences::Mode::MemoryOnly);
    ASSERT_EQ(s.warnings().size(), 1u);
    s.setInt("a", 3);
    EXPECT_EQ(s.getInt("a"), 3);
    chmod(folder.c_str(), 0755);
}

TEST_F(SqliteFallback, FileInUseByAnotherStore) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    SqlitePreferences first(file);
    first.setInt("a", 1);
    SqlitePreferences second(file, {SqlitePreferences::Durability::PowerLoss, 50});
    // A busy file is not a damaged one: the second store gives way to memory and must not move the
    // file from under the first.
    EXPECT_EQ(second.mode(), SqlitePreferences::Mode::MemoryOnly);
    ASSERT_EQ(second.warnings().size(), 1u);
    EXPECT_NE(second.warnings()[0].find("in use"), std::string::npos) << second.warnings()[0];
    EXPECT_FALSE(second.movedAsidePath().has_value());
    second.setInt("a", 2);  // memory only
    EXPECT_EQ(second.getInt("a"), 2);
    first.setInt("b", 2);  // the first store is unaffected
    EXPECT_TRUE(first.warnings().empty());
    EXPECT_EQ(prefs_test::filesIn(dir.path()).size(), 2u);  // prefs.sqlite and its -wal; nothing moved
}

TEST(DefaultPreferencesPath, XdgThenHome) {
    // Both variables are set so that the result does not depend on the machine; XDG_DATA_HOME wins
    // over HOME.
    cs::test::ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
    cs::test::ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(cs::defaultPreferencesPath(), fs::path("/data/xdg/curbside/prefs.sqlite"));
    // An empty value counts as unset.
    xdg.set("");
    EXPECT_EQ(cs::defaultPreferencesPath(), fs::path("/home/player/.local/share/curbside/prefs.sqlite"));
    xdg.set("relative/path");  // ignored, as the XDG base-directory rules ask
    EXPECT_EQ(cs::defaultPreferencesPath(), fs::path("/home/player/.local/share/curbside/prefs.sqlite"));
    xdg.set(nullptr);
    EXPECT_EQ(cs::defaultPreferencesPath(), fs::path("/home/player/.local/share/curbside/prefs.sqlite"));
    home.set(nullptr);
    // With neither variable the base folder is left open; the test holds only the last two parts
    // of the path.
    const fs::path noHome = cs::defaultPreferencesPath();
    EXPECT_EQ(noHome.filename(), "prefs.sqlite");
    EXPECT_EQ(noHome.parent_path().filename(), "curbside");
}

}  // namespace
