// The settings store: visible at once, written at the end of the frame only when
// something changed, durable across a crash, and careful with corrupt files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "tests/support/file_text.h"
#include "engine/core/world.h"

namespace mw {
namespace {
namespace fs = std::filesystem;

using test::slurp;
using test::spit;

// Gives each test its own folder under the system's temporary directory and an empty log, so
// neither files nor log lines leak from one test into the next. The folder goes with the fixture.
class Settings : public ::testing::Test {
 protected:
  // The name of a parameterized test contains a slash, so its folder is nested one level deeper
  // and create_directories has to make the parent as well. remove_all comes first because an
  // earlier process with the same id may have left files behind.
  Settings() {
    dir = fs::temp_directory_path() /
          ("mw-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));  // two test runs at once (a sanitizer build beside) share no folder
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "settings.json";
    Log::clear();
  }
  ~Settings() override { fs::remove_all(dir); }
  // Reads the file into a new store, so what a test gets from it has really reached the disk and
  // does not come from the memory of the store that was written to.
  SettingsStore reopen() {
    SettingsStore s;
    s.open(file);
    return s;
  }
  static bool logHas(const std::string& part) {
    for (auto& l : Log::recent())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  fs::path dir, file;
};

// No file exists yet and nothing is flushed: reads give the caller's fallback, or 0 without one,
// and then whatever was set in memory.
TEST_F(Settings, ReadsDefaultAndWritesAreVisibleAtOnce) {
  SettingsStore s = reopen();
  EXPECT_EQ(s.getInt("cash"), 0);
  EXPECT_EQ(s.getInt("steer", 15), 15);
  s.setInt("cash", 250);
  EXPECT_EQ(s.getInt("cash"), 250);
  s.setInt("steer", 0);
  EXPECT_EQ(s.getInt("steer", 15), 0) << "a stored 0 is not the default";
}

TEST_F(Settings, WrittenAtTheEndOfTheFrameWithoutBeingAsked) {
  World w;
  w.settings().open(file);
  w.settings().setInt("LevelOpen", 4);
  // Setting a value must not touch the disk by itself; the step below does the writing, with no
  // flush call here.
  EXPECT_FALSE(fs::exists(file));
  w.step(0.02f);
  EXPECT_EQ(reopen().getInt("LevelOpen"), 4);
}

TEST_F(Settings, OnlyChangedValuesAreWritten) {
  World w;
  w.settings().open(file);
  w.settings().setInt("cash", 10);
  w.step(0.02f);
  // Our marker shows whether the store rewrote the file.
  spit(file, "{\"cash\": 10, \"marker\": 1}");
  w.settings().setInt("cash", 10);  // the same value, as the shop writes it every frame
  w.step(0.02f);
  // The store opened before the marker was put in the file, so a rewrite from its own values would
  // have lost it.
  EXPECT_EQ(reopen().getInt("marker"), 1);
  w.settings().setInt("cash", 11);
  w.step(0.02f);
  EXPECT_EQ(reopen().getInt("cash"), 11);
  // The save of 11 has to merge with what is on disk at that moment: this store never set the
  // marker, yet both keys are there afterwards.
  EXPECT_EQ(reopen().getInt("marker"), 1) << "a key another copy of the game saved is kept";
}

// A win's update is made again every frame its dialog shows; only the first has anything to save.
TEST_F(Settings, AnUpdateThatChangesNothingSavesNothing) {
  SettingsStore s = reopen();
  // On a new store this gives max(0, 5) = 5, a change; run again it gives max(5, 5) = 5, which is
  // none.
  auto raiseToFive = [](SettingsEdit& v) { v.setInt("LevelOpen", std::max(v.getInt("LevelOpen"), 5)); };
  s.update(raiseToFive);
  EXPECT_TRUE(s.dirty());
  s.flush();
  // Fatal, because the check after the second update would mean nothing if the flush had left the
  // store dirty.
  ASSERT_FALSE(s.dirty());
  s.update(raiseToFive);
  EXPECT_FALSE(s.dirty()) << "nothing changed, so nothing is written";
  // The edit reads the current value inside the update: a missing myCash reads as 0, so 100 is
  // stored.
  s.update([](SettingsEdit& v) { v.setInt("myCash", v.getInt("myCash") + 100); });
  EXPECT_TRUE(s.dirty());
  s.flush();
  EXPECT_EQ(reopen().getInt("LevelOpen"), 5);
  EXPECT_EQ(reopen().getInt("myCash"), 100);
}

// The first flush creates the file with 1; the second keeps that file as .bak before 2 takes its
// place. The backup is itself a settings file, so a second store can open it directly.
TEST_F(Settings, PreviousGoodFileIsKeptAsBackup) {
  SettingsStore s = reopen();
  s.setInt("a", 1);
  s.flush();
  s.setInt("a", 2);
  s.flush();
  SettingsStore backup;
  backup.open(fs::path(file.string() + ".bak"));
  EXPECT_EQ(backup.getInt("a"), 1);
  EXPECT_EQ(reopen().getInt("a"), 2);
}

TEST_F(Settings, CrashBeforeTheRenameLeavesTheOldFileInForce) {
  {
    SettingsStore s = reopen();
    s.setInt("cash", 100);
    s.flush();
  }
  // The process died while writing the temporary file.
  spit(fs::path(file.string() + ".tmp"), "{\"cash\": 99");
  // The unfinished .tmp is neither loaded nor reported as corrupt. The flush further down must
  // also succeed with that leftover lying in its way.
  SettingsStore s = reopen();
  EXPECT_EQ(s.getInt("cash"), 100);
  EXPECT_FALSE(logHas("corrupt"));
  s.setInt("cash", 101);
  s.flush();
  EXPECT_EQ(reopen().getInt("cash"), 101);
}

// Only the .bak exists, as it would after the old file was moved aside and before the new one took
// its name.
TEST_F(Settings, CrashBetweenBackupAndRenameRestoresTheBackup) {
  spit(fs::path(file.string() + ".bak"), "{\"cash\": 40, \"LevelOpen\": 6}");
  SettingsStore s = reopen();
  EXPECT_EQ(s.getInt("cash"), 40);
  EXPECT_EQ(s.getInt("LevelOpen"), 6);
  EXPECT_TRUE(logHas("backup"));
  // No value was set here, so restoring from the backup must itself count as a change to save, or
  // this flush would write nothing.
  s.flush();
  EXPECT_TRUE(fs::exists(file)) << "the restored values are written back";
  EXPECT_EQ(reopen().getInt("LevelOpen"), 6);
}

TEST_F(Settings, MissingFileWithACorruptBackupStartsEmptyAndSaysSo) {
  fs::path bak(file.string() + ".bak");
  spit(bak, "{\"cash\": ");
  SettingsStore s = reopen();
  EXPECT_EQ(s.getInt("cash"), 0);
  EXPECT_TRUE(logHas("backup is corrupt"));
  // A backup that can't be read is left where it is, unchanged.
  EXPECT_EQ(slurp(bak), "{\"cash\": ");
}

// One damaged file and what should be rescued from it. The name becomes part of the test's name,
// so it has to be unique and made of letters, digits and underscores.
struct CorruptCase {
  const char* name;
  const char* text;
  const char* backup;  // nullptr: none
  int cash;            // what the game goes on with
};

class CorruptSettings : public Settings, public ::testing::WithParamInterface<CorruptCase> {};

// Opening alone sets the damaged text aside. The later set and flush then write a good file under
// the normal name, and the copy must still hold the original bytes.
TEST_P(CorruptSettings, IsSetAsideReportedAndNeverOverwritten) {
  const CorruptCase& c = GetParam();
  spit(file, c.text);
  if (c.backup) spit(fs::path(file.string() + ".bak"), c.backup);
  SettingsStore s = reopen();
  EXPECT_EQ(s.getInt("cash"), c.cash);
  EXPECT_TRUE(logHas("corrupt")) << "reported";
  fs::path aside(file.string() + ".corrupt");
  ASSERT_TRUE(fs::exists(aside));
  EXPECT_EQ(slurp(aside), c.text) << "kept byte for byte";
  s.setInt("cash", 5);
  s.flush();
  EXPECT_EQ(slurp(aside), c.text);
  EXPECT_EQ(reopen().getInt("cash"), 5);
}

// An entry counts only when what follows proves it complete. In the text cut after \"LevelOpen\":
// 3, the comma after 12 saves cash, while a bare 12 at the end could be the start of 123 and is
// dropped. 4294967296 is 2 to the 32nd and would wrap to 0, so there only the logged report shows
// that it was rejected. A readable backup is preferred to salvaging.
INSTANTIATE_TEST_SUITE_P(
    Files, CorruptSettings,
    ::testing::Values(CorruptCase{"garbage", "\x01\x02not json", nullptr, 0},
                      CorruptCase{"empty", "", nullptr, 0},
                      CorruptCase{"cut_inside_the_next_key", "{\"cash\": 12, \"Lev", nullptr, 12},
                      CorruptCase{"truncated_keeps_the_whole_entries", "{\"cash\": 12, \"LevelOpen\": 3", nullptr, 12},
                      CorruptCase{"cut_inside_a_number_keeps_none_of_it", "{\"cash\": 12", nullptr, 0},
                      CorruptCase{"not_an_object", "[1, 2, 3]", nullptr, 0},
                      CorruptCase{"one_bad_value_keeps_the_rest", "{\"cash\": 12, \"LevelOpen\": \"x\"}", nullptr, 12},
                      CorruptCase{"fraction", "{\"cash\": 1.5}", nullptr, 0},
                      CorruptCase{"too_big_for_32_bits", "{\"cash\": 4294967296}", nullptr, 0},
                      CorruptCase{"too_big_unsigned", "{\"cash\": 18446744073709551615}", nullptr, 0},
                      CorruptCase{"backup_wins", "{\"cash\": ", "{\"cash\": 77}", 77}),
    [](const auto& info) { return std::string(info.param.name); });

// Opening is enough to move a corrupt file away, so the returned stores are ignored. The second
// file finds .corrupt taken and gets a numbered name.
TEST_F(Settings, ASecondCorruptFileDoesNotReplaceTheFirst) {
  spit(file, "first");
  reopen();
  spit(file, "second");
  reopen();
  EXPECT_EQ(slurp(fs::path(file.string() + ".corrupt")), "first");
  EXPECT_EQ(slurp(fs::path(file.string() + ".corrupt.2")), "second");
}

// Covers both ends of the int range and a key whose quotes and backslash have to be escaped on
// writing and restored on reading.
TEST(SettingsFormat, RoundTripsEveryInt) {
  std::map<std::string, int, std::less<>> values{{"min", INT32_MIN}, {"max", INT32_MAX}, {"zero", 0},
                                                 {"with \"quotes\" and \\", -3}};
  std::map<std::string, int, std::less<>> back;
  std::string error;
  ASSERT_TRUE(parseSettings(formatSettings(values), back, error)) << error;
  EXPECT_EQ(back, values);
}

}  // namespace
}  // namespace mw
