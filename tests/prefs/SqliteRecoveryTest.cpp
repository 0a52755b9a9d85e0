// SqlitePreferences and bad files: each is mended, moved aside or left
// alone, and no readable key is given up for another's fault.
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

namespace fs = std::filesystem;
using cs::PrefType;
using cs::SqlitePreferences;
using prefs_test::anyContains;
using prefs_test::TempDir;

namespace {
using prefs_test::QuietStoreTest;

// ---- Bad files ----

using SqliteRecovery = QuietStoreTest;

// Common checks for a file that had to be moved aside.
void expectRecovered(const SqlitePreferences& s, const fs::path& file, std::string_view what,
                     const std::string& originalBytes) {
    // Expects an empty store on a new file, with the damaged one kept beside it. An ASSERT that
    // fails here leaves just this helper, so the calling test goes on.
    EXPECT_TRUE(s.isPersistent()) << cs::modeName(s.mode());
    ASSERT_EQ(s.warnings().size(), 1u);
    const std::string& w = s.warnings()[0];
    EXPECT_NE(w.find(file.string()), std::string::npos) << w;
    EXPECT_NE(w.find(what), std::string::npos) << w;
    ASSERT_TRUE(s.movedAsidePath().has_value());
    const fs::path moved = *s.movedAsidePath();
    EXPECT_NE(w.find(moved.string()), std::string::npos) << w;
    EXPECT_EQ(moved.parent_path(), file.parent_path());
    // rfind with position 0 tests for a prefix: prefs.sqlite becomes prefs.sqlite.corrupt- and an
    // ending the test leaves open.
    EXPECT_EQ(moved.filename().string().rfind(file.filename().string() + ".corrupt-", 0), 0u) << moved;
    ASSERT_TRUE(fs::exists(moved));
    // Empty bytes mean the caller wants no comparison, as when the file cannot be read.
    if (!originalBytes.empty()) {
        const std::string movedBytes = prefs_test::readFile(moved);
        // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not the binary
        // contents.
        EXPECT_TRUE(movedBytes == originalBytes)
            << "the moved-aside file is not the original (" << movedBytes.size() << " bytes, was "
            << originalBytes.size() << ")";
    }
    // None of the files passed here yields a key; keeping what is still readable has its own test.
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(s.getInt("Total_Cash"), 0);
    EXPECT_FALSE(s.hasKey("RemoveAds"));
    // The warning was logged, too.
    EXPECT_TRUE(anyContains(cs::takeLogLines(), file.string()));
}

// Opens a damaged file, checks it was moved aside byte for byte, and hands
// back the store on the fresh file.
std::unique_ptr<SqlitePreferences> openDamaged(const fs::path& file, std::string_view what) {
    // Has to be read first: opening the store moves the file away from this path.
    const std::string bytes = prefs_test::readFile(file);
    auto s = std::make_unique<SqlitePreferences>(file);
    expectRecovered(*s, file, what, bytes);
    return s;
}

// Writes keys enough to span many pages; the store checkpoints at close, so
// the main file alone holds them.
template <class ValueOf>
void fillManyPages(const fs::path& file, int keys, ValueOf valueOf) {
    // Closes when the function returns, before the caller damages the file.
    SqlitePreferences s(file, {SqlitePreferences::Durability::ProcessCrash});
    for (int i = 0; i < keys; ++i) s.setText(prefs_test::numbered("key", i), valueOf(i));
}

// After recovery the fresh file works and reopens cleanly.
// (Closes the store.)
void expectFreshFileWorks(std::unique_ptr<SqlitePreferences>& s, const fs::path& file) {
    s->setInt("Total_Cash", 500);
    s->setText("SavedDate", "01/02/2025 03:04:05");
    // Closed before the reopen, since a file still held would send the second store to memory. The
    // caller's pointer is null from here on.
    s.reset();
    SqlitePreferences again(file);
    EXPECT_TRUE(again.isPersistent());
    EXPECT_TRUE(again.warnings().empty());
    EXPECT_FALSE(again.movedAsidePath().has_value());
    EXPECT_EQ(again.getInt("Total_Cash"), 500);
    EXPECT_EQ(again.getText("SavedDate"), "01/02/2025 03:04:05");
}

TEST_F(SqliteRecovery, GarbageBytes) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    std::string garbage(8192, '\0');
    for (char& c : garbage) c = static_cast<char>(rng());
    prefs_test::writeFile(file, garbage);
    auto opened = SqlitePreferences::open(file);
    ASSERT_EQ(opened.warnings.size(), 1u);
    EXPECT_EQ(opened.warnings, opened.store->warnings());
    expectRecovered(*opened.store, file, "not a database", garbage);
    expectFreshFileWorks(opened.store, file);
}

TEST_F(SqliteRecovery, TextFile) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    const std::string text = "Total_Cash=500\nmusic=1\n";
    prefs_test::writeFile(file, text);
    auto s = std::make_unique<SqlitePreferences>(file);
    expectRecovered(*s, file, "not a database", text);
    expectFreshFileWorks(s, file);
}

TEST_F(SqliteRecovery, TruncatedDatabase) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    // 3000 values of 100 bytes are at least 300000 bytes, well over the size asserted below.
    fillManyPages(file, 3000, [](int) { return std::string(100, 'v'); });
    ASSERT_FALSE(fs::exists(dir / "prefs.sqlite-wal"));  // checkpointed at close
    const auto size = fs::file_size(file);
    ASSERT_GT(size, 100000u);
    // The size is a whole number of pages, so half of it plus 100 bytes ends inside a page, with
    // the rest of the tree gone.
    fs::resize_file(file, size / 2 + 100);
    auto s = openDamaged(file, "corrupt");
    expectFreshFileWorks(s, file);
}

// A damaged page costs the keys on it, not the ones SQLite can still reach.
TEST_F(SqliteRecovery, ReadableKeysOfADamagedFileAreKept) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    constexpr int kKeys = 3000;
    fillManyPages(file, kKeys, [](int i) { return prefs_test::numbered("value", i); });
    std::string bytes = prefs_test::readFile(file);
    const std::size_t page = 4096;
    ASSERT_GT(bytes.size(), 20 * page);
    // Bytes 40960 to 45055, one whole page, which leaves the header and the other pages as they
    // were.
    for (std::size_t i = 10 * page; i < 11 * page; ++i) bytes[i] = static_cast<char>(0xA5);
    prefs_test::writeFile(file, bytes);
    SqlitePreferences s(file);
    EXPECT_TRUE(s.isPersistent());
    ASSERT_TRUE(s.movedAsidePath().has_value());
    ASSERT_EQ(s.warnings().size(), 1u);
    EXPECT_NE(s.warnings()[0].find("still readable"), std::string::npos) << s.warnings()[0];
    EXPECT_GT(s.size(), 0u);
    // At least one key must be lost, or the damage missed the table and the test proves nothing.
    EXPECT_LT(s.size(), static_cast<std::size_t>(kKeys));
    for (int i = 0; i < kKeys; ++i) {
        const std::string key = prefs_test::numbered("key", i);
        // Which keys are lost depends on the page layout, so the test holds just that a key still
        // present has its own value.
        if (s.hasKey(key)) {
            EXPECT_EQ(s.getText(key), prefs_test::numbered("value", i));
        }
    }
}

TEST_F(SqliteRecovery, HeaderOnlyTruncation) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    {
        SqlitePreferences s(file);
        s.setInt("a", 1);
    }
    // SQLite's header is 100 bytes and starts with a 16-byte signature. That signature survives
    // the cut, so the file is called corrupt, while a text file is called not a database.
    fs::resize_file(file, 50);  // not even a whole header
    auto s = openDamaged(file, "corrupt");
    expectFreshFileWorks(s, file);
}

TEST_F(SqliteRecovery, TableOfTheWrongShape) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    prefs_test::rawExec(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT);"
                              "INSERT INTO prefs VALUES('Total_Cash', '500');");
    // The table has the store's name but other columns, so the file is moved aside, unlike a
    // database with no prefs table at all, which is left in place.
    auto s = openDamaged(file, "bad schema");
    // The warning lists the columns found. This and the next check need the store open, as
    // expectFreshFileWorks resets it.
    EXPECT_NE(s->warnings()[0].find("(key, value)"), std::string::npos) << s->warnings()[0];
    // The moved-aside file is still the old database, data intact.
    EXPECT_EQ(prefs_test::rawQuery(*s->movedAsidePath(), "SELECT value FROM prefs WHERE key = 'Total_Cash'"), "500");
    expectFreshFileWorks(s, file);
}

TEST_F(SqliteRecovery, KeyNotPrimaryKey) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    // All five column names are right; what is missing is the primary key on key, without which
    // one key could have two rows.
    prefs_test::rawExec(file, "CREATE TABLE prefs(key TEXT, type TEXT, int_value INTEGER, float_value REAL, "
                              "text_value TEXT);");
    auto s = std::make_unique<SqlitePreferences>(file);
    expectRecovered(*s, file, "bad schema", {});
}

TEST_F(SqliteRecovery, SomeoneElsesDatabaseIsLeftAlone) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    // No prefs table here, so the database counts as another program's and has to stay as it is.
    prefs_test::rawExec(file, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
    const std::string bytes = prefs_test::readFile(file);
    SqlitePreferences s(file);
    EXPECT_EQ(s.mode(), SqlitePreferences::Mode::MemoryOnly);
    ASSERT_EQ(s.warnings().size(), 1u);
    EXPECT_NE(s.warnings()[0].find("another program's database"), std::string::npos) << s.warnings()[0];
    EXPECT_FALSE(s.movedAsidePath().has_value());
    // Goes to memory; the byte comparison after it shows that the write did not reach the file.
    s.setInt("Total_Cash", 5);
    EXPECT_TRUE(prefs_test::readFile(file) == bytes);
    EXPECT_EQ(prefs_test::filesIn(dir.path()).size(), 1u);
}

TEST_F(SqliteRecovery, NewerSchemaVersionOpensReadOnly) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    {
        SqlitePreferences s(file);
        s.setInt("Total_Cash", 900);
        s.setText("SavedDate", "01/02/2025 03:04:05");
    }
    // One above the version the store writes. The keys can still be read, so they are loaded, but
    // the file is not written in a layout the store does not know.
    prefs_test::rawExec(file, "PRAGMA user_version = 2;");
    // Taken after the version change, so the comparison covers what the store itself does.
    const std::string bytes = prefs_test::readFile(file);
    {
        SqlitePreferences s(file);
        EXPECT_EQ(s.mode(), SqlitePreferences::Mode::ReadOnly);
        ASSERT_EQ(s.warnings().size(), 1u);
        EXPECT_NE(s.warnings()[0].find("newer version"), std::string::npos) << s.warnings()[0];
        EXPECT_NE(s.warnings()[0].find("read-only"), std::string::npos) << s.warnings()[0];
        EXPECT_EQ(s.getInt("Total_Cash"), 900);
        EXPECT_EQ(s.getText("SavedDate"), "01/02/2025 03:04:05");
        s.setInt("Total_Cash", 1);  // in memory only
        EXPECT_EQ(s.getInt("Total_Cash"), 1);
        EXPECT_FALSE(s.movedAsidePath().has_value());
    }
    EXPECT_TRUE(prefs_test::readFile(file) == bytes);
    EXPECT_EQ(prefs_test::rawQuery(file, "SELECT int_value FROM prefs WHERE key = 'Total_Cash'"), "900");
}

// One row for the parameterized test below. The name becomes part of the test's name, so it has to
// be unique and made of letters, digits or underscores.
struct BadRow {
    const char* name;
    const char* values;  // SQL of one row of (key, type, int_value, float_value, text_value)
    const char* what;
    PrefType keptAs;     // Absent: the row is dropped
    // Looked at just when keptAs is Int, and under the key Total_Cash.
    std::int32_t keptInt = 0;
    // Looked at just when keptAs is Float, and under the key music.
    float keptFloat = 0.0f;
};

class SqliteBadRows : public QuietStoreTest, public ::testing::WithParamInterface<BadRow> {};

// One bad row costs no other key: it is mended or dropped, the original
// file is kept as a copy, and the mended file reopens without a warning.
TEST_P(SqliteBadRows, OnlyTheBadRowIsMendedOrDropped) {
    const BadRow& row = GetParam();
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    // The right columns, but no STRICT typing: any value fits.
    prefs_test::rawExec(file, std::string("CREATE TABLE prefs(key PRIMARY KEY NOT NULL, type, int_value, "
                                          "float_value, text_value) WITHOUT ROWID;"
                                          "PRAGMA user_version = 1;"
                                          "INSERT INTO prefs VALUES('good', 'int', 5, NULL, NULL);"
                                          "INSERT INTO prefs VALUES('SavedDate', 'text', NULL, NULL, 'x');"
                                          "INSERT INTO prefs VALUES ") +
                                  row.values + ";");
    // Read before the store opens and mends the file in place.
    const std::string original = prefs_test::readFile(file);
    {
        SqlitePreferences s(file);
        EXPECT_TRUE(s.isPersistent()) << cs::modeName(s.mode());
        ASSERT_EQ(s.warnings().size(), 1u);
        EXPECT_NE(s.warnings()[0].find(row.what), std::string::npos) << s.warnings()[0];
        // The file stays where it is and is mended there; the untouched bytes go to the copy, so
        // this path is unset and the copy's is set.
        EXPECT_FALSE(s.movedAsidePath().has_value());
        ASSERT_TRUE(s.originalCopyPath().has_value());
        EXPECT_NE(s.warnings()[0].find(s.originalCopyPath()->string()), std::string::npos) << s.warnings()[0];
        EXPECT_TRUE(prefs_test::readFile(*s.originalCopyPath()) == original);
        EXPECT_EQ(s.getInt("good"), 5);
        EXPECT_EQ(s.getText("SavedDate"), "x");
    }
    // A second open without a warning shows that the mending reached the file and was not just
    // done in memory.
    SqlitePreferences again(file);
    // The index is evaluated when the check fails, that is when there is at least one warning.
    EXPECT_TRUE(again.warnings().empty()) << again.warnings()[0];
    EXPECT_EQ(again.getInt("good"), 5);
    EXPECT_EQ(again.getText("SavedDate"), "x");
    // The rows good and SavedDate, plus the bad one if it could be mended.
    const std::size_t expected = row.keptAs == PrefType::Absent ? 2u : 3u;
    EXPECT_EQ(again.size(), expected);
    if (row.keptAs == PrefType::Int) {
        EXPECT_EQ(again.getInt("Total_Cash"), row.keptInt);
    } else if (row.keptAs == PrefType::Float) {
        EXPECT_EQ(again.getFloat("music"), row.keptFloat);
    }
}

// A row is kept where a close value exists: 1099511627776 is clamped to 2147483647, -3000000000 to
// -2147483648, and the double 0.1 becomes the nearest float. Where there is none the row is
// dropped: text or NULL in a number column, 1e300, which is beyond a float, a blob, an unknown
// type or a key that is not text. The smallest int is written as -2147483647 - 1 because
// 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Rows, SqliteBadRows,
    ::testing::Values(
        BadRow{"IntAsText", "('Total_Cash', 'int', 'lots', NULL, NULL)", "int_value is not an integer", PrefType::Absent},
        BadRow{"IntTooBig", "('Total_Cash', 'int', 1099511627776, NULL, NULL)", "does not fit 32 bits", PrefType::Int,
               2147483647},
        BadRow{"IntTooSmall", "('Total_Cash', 'int', -3000000000, NULL, NULL)", "does not fit 32 bits", PrefType::Int,
               -2147483647 - 1},
        BadRow{"IntMissing", "('Total_Cash', 'int', NULL, NULL, NULL)", "int_value is not an integer", PrefType::Absent},
        BadRow{"FloatAsText", "('music', 'float', NULL, 'one', NULL)", "not a real number", PrefType::Absent},
        BadRow{"FloatNotSingle", "('music', 'float', NULL, 0.1, NULL)", "not a 32-bit float", PrefType::Float, 0, 0.1f},
        BadRow{"FloatBeyondSingle", "('music', 'float', NULL, 1e300, NULL)", "does not fit", PrefType::Absent},
        BadRow{"TextAsBlob", "('SavedText', 'text', NULL, NULL, x'0102')", "text_value is not text", PrefType::Absent},
        BadRow{"UnknownType", "('x', 'bool', 1, NULL, NULL)", "unknown type \"bool\"", PrefType::Absent},
        BadRow{"TypeNotText", "('x', 1, 1, NULL, NULL)", "the type is not text", PrefType::Absent},
        BadRow{"KeyNotText", "(42, 'int', 1, NULL, NULL)", "the key is not text", PrefType::Absent}),
    [](const ::testing::TestParamInfo<BadRow>& info) { return std::string(info.param.name); });

// Tables, views and triggers beside ours are dropped; the keys stay.
TEST_F(SqliteRecovery, ForeignObjectsBesideOurTableAreDropped) {
    // The trigger shows why these cannot stay: with it in place, the insert of vehicle below would
    // empty prefs.
    for (const char* extra : {"CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('n');",
                              "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;",
                              "CREATE VIEW v AS SELECT key FROM prefs;"}) {
        SCOPED_TRACE(extra);
        TempDir dir;
        const auto file = dir / "prefs.sqlite";
        {
            SqlitePreferences s(file);
            s.setInt("Total_Cash", 700);
        }
        prefs_test::rawExec(file, extra);
        {
            SqlitePreferences s(file);
            EXPECT_TRUE(s.isPersistent());
            ASSERT_EQ(s.warnings().size(), 1u);
            EXPECT_NE(s.warnings()[0].find("unexpected"), std::string::npos) << s.warnings()[0];
            EXPECT_TRUE(s.originalCopyPath().has_value());
            EXPECT_EQ(s.getInt("Total_Cash"), 700);
            // Writes through the mended file, so the reopen below proves old and new keys are both
            // there.
            s.setInt("vehicle", 2);
        }
        {
            SqlitePreferences again(file);
            EXPECT_TRUE(again.warnings().empty());
            EXPECT_EQ(again.getInt("Total_Cash"), 700);
            EXPECT_EQ(again.getInt("vehicle"), 2);
        }
        // Names beginning with sqlite_ belong to SQLite itself and are not counted.
        EXPECT_EQ(prefs_test::rawQuery(file, "SELECT count(*) FROM sqlite_schema WHERE name != 'prefs' AND name NOT LIKE 'sqlite_%'"), "0");
    }
}

// A header whose write version forbids writing: reads work, writes would
// all fail. The store says so at open and keeps the values.
TEST_F(SqliteRecovery, AFileWhoseWritesFailSaysSoAtOpen) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    {
        SqlitePreferences s(file);
        s.setInt("Total_Cash", 300);
    }
    std::string bytes = prefs_test::readFile(file);
    // The SQLite header is 100 bytes long, so index 18 is inside it.
    ASSERT_GT(bytes.size(), 100u);
    // The read version in the next byte is left alone, which is why SQLite still reads the file.
    bytes[18] = 3;  // file format write version: unknown to SQLite
    prefs_test::writeFile(file, bytes);
    SqlitePreferences s(file);
    EXPECT_EQ(s.mode(), SqlitePreferences::Mode::ReadOnly) << cs::modeName(s.mode());
    // Checked before any write, so the warning came from opening alone.
    ASSERT_EQ(s.warnings().size(), 1u);
    EXPECT_NE(s.warnings()[0].find("cannot be written"), std::string::npos) << s.warnings()[0];
    EXPECT_EQ(s.getInt("Total_Cash"), 300);
    EXPECT_FALSE(s.movedAsidePath().has_value());
}

TEST_F(SqliteRecovery, EmptyFileIsAnEmptyDatabase) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    // SQLite takes a file of zero bytes as a new database, so there is nothing to recover or warn
    // about.
    prefs_test::writeFile(file, "");
    auto s = std::make_unique<SqlitePreferences>(file);
    EXPECT_TRUE(s->isPersistent());
    EXPECT_TRUE(s->warnings().empty());
    EXPECT_FALSE(s->movedAsidePath().has_value());
    expectFreshFileWorks(s, file);
}

TEST_F(SqliteRecovery, ANonRegularFileIsNeverMovedOrReplaced) {
    TempDir dir;
    const auto folder = dir / "prefs.sqlite";
    fs::create_directories(folder / "inside");
    const auto fifo = dir / "fifo.sqlite";
    // Opening a pipe that has no writer blocks a plain reader, so the kind of file must be known
    // before it is opened.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& file : {folder, fifo}) {
        SCOPED_TRACE(file.string());
        SqlitePreferences s(file);
        EXPECT_EQ(s.mode(), SqlitePreferences::Mode::MemoryOnly);
        ASSERT_EQ(s.warnings().size(), 1u);
        EXPECT_NE(s.warnings()[0].find("not a regular file"), std::string::npos) << s.warnings()[0];
        EXPECT_FALSE(s.movedAsidePath().has_value());
    }
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(prefs_test::filesIn(dir.path()).size(), 2u);
}

TEST_F(SqliteRecovery, TwoRecoveriesInOneSecondKeepBothFiles) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    prefs_test::writeFile(file, "first garbage, long enough to be no database at all............................");
    fs::path first, second;
    {
        // The block closes the store, so the second garbage can be written over the fresh file.
        SqlitePreferences s(file);
        ASSERT_TRUE(s.movedAsidePath());
        first = *s.movedAsidePath();
    }
    prefs_test::writeFile(file, "second garbage, long enough to be no database at all...........................");
    {
        SqlitePreferences s(file);
        ASSERT_TRUE(s.movedAsidePath());
        second = *s.movedAsidePath();
    }
    // The two recoveries follow at once, so an ending made from the time alone could repeat and
    // the second move would replace the first file.
    EXPECT_NE(first, second);
    EXPECT_EQ(prefs_test::readFile(first).substr(0, 5), "first");
    EXPECT_EQ(prefs_test::readFile(second).substr(0, 6), "second");
}

TEST_F(SqliteRecovery, StaleWalOfACorruptFileMovesAlong) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    prefs_test::writeFile(file, std::string(4096, 'G'));
    // Left behind, this log would sit beside the fresh prefs.sqlite under the name SQLite looks
    // for.
    prefs_test::writeFile(dir / "prefs.sqlite-wal", "wal bytes");
    auto s = std::make_unique<SqlitePreferences>(file);
    expectRecovered(*s, file, "not a database", std::string(4096, 'G'));
    EXPECT_EQ(prefs_test::readFile(s->movedAsidePath()->string() + "-wal"), "wal bytes");
    expectFreshFileWorks(s, file);
}

TEST_F(SqliteRecovery, UnreadableFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    {
        SqlitePreferences s(file);
        s.setInt("a", 1);
    }
    // Without any permission the file cannot be read, but moving it needs rights on the folder
    // alone.
    ASSERT_EQ(chmod(file.c_str(), 0), 0);
    auto s = std::make_unique<SqlitePreferences>(file);
    // No bytes to compare: the test cannot read the moved file either.
    expectRecovered(*s, file, "cannot be read", {});
}


}  // namespace
