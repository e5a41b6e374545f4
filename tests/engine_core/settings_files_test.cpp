// The settings store against files it did not write: odd values, cut-off and hostile
// files, a second copy of the game on the same folder, and saves that cannot happen.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "tests/support/file_text.h"
#include "tests/support/native_only.h"

namespace mw {
namespace {
namespace fs = std::filesystem;

using test::slurp;
using test::spit;

// For a parameterized test this contains a slash, as in
// "KeepEveryKeyTheyCanGive/a_fifo_is_never_waited_on".
std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

// Gives each test a fresh folder with the paths of the settings file and its backup, and an empty
// log. The log is shared by the whole process, so counts of its lines are only right after the
// clear.
class SettingsFolder : public ::testing::Test {
 protected:
  SettingsFolder() {
    std::string name = testName();
    for (char& c : name)
      if (c == '/') c = '_';
    // The process id keeps test runs that go on at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("mw-settings-files-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "settings.json";
    bak = fs::path(file.string() + ".bak");
    Log::clear();
  }
  ~SettingsFolder() override {
    std::error_code ec;
    // A test may have taken away the write permission, without which the folder's contents cannot
    // be removed. The error_code forms keep the destructor from throwing.
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }
  static std::size_t logLinesWith(const std::string& part) {
    std::size_t n = 0;
    // Counts lines, not occurrences: a line that holds the part twice adds one.
    for (auto& l : Log::recent()) n += l.find(part) != std::string::npos;
    return n;
  }
  fs::path dir, file, bak;
};

// Runs `body` in a child process (a changed user or limit must not leak into the tests);
// the child's exit code is what `body` returns.
int inChild(const std::function<int()>& body) {
  // The child leaves through _exit, so it runs no destructors or exit handlers. Otherwise the
  // fixture's cleanup could delete the folder the parent is still testing.
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  // An exit code is at most 255, so 1000 and up can only mean a signal: signal 9 gives 1009.
  if (WIFSIGNALED(status)) return 1000 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

// ---------------------------------------------------------------- what a file gives

struct FileCase {
  const char* name;
  std::function<void(const fs::path& file)> make;
  const char* backup;     // nullptr: none
  // Also the list of what must be absent: a key that the test knows and that is not in here must
  // not exist after opening.
  SettingsValues kept;    // what the game starts with
  bool copiedAside;       // a .corrupt copy is kept
  const char* logged;     // part of the one line that reports it
};

void text(const fs::path& f, const std::string& t) { spit(f, t); }

class SettingsFiles : public SettingsFolder, public ::testing::WithParamInterface<FileCase> {};

TEST_P(SettingsFiles, KeepEveryKeyTheyCanGive) {
  const FileCase& c = GetParam();
  c.make(file);
  // A case can skip itself inside make, but that returns from the lambda only, so the test has to
  // look for itself.
  if (IsSkipped()) return;
  if (c.backup) spit(bak, c.backup);
  SettingsStore s;
  s.open(file);
  for (auto& [k, v] : c.kept) EXPECT_EQ(s.getInt(k, -1), v) << k;
  for (const char* k : {"LevelOpen", "myCash", "choice", "x"}) {
    if (!c.kept.count(k)) {
      EXPECT_FALSE(s.hasKey(k)) << k;
    }
  }
  EXPECT_EQ(fs::exists(fs::path(file.string() + ".corrupt")), c.copiedAside);
  // Counted before the save below, so that line comes from opening the file.
  EXPECT_EQ(logLinesWith(c.logged), 1u) << "reported once";
  // The next save keeps what was read and never replaces a folder.
  s.setInt("choice", 1);
  s.flush();
  // symlink_status does not follow links, so only a real folder takes this way out. There is no
  // file to read back in that case, just a reported problem.
  if (fs::is_directory(fs::symlink_status(file))) {
    EXPECT_FALSE(s.saveProblem().empty());
    return;
  }
  // A second store sees just what is on disk. For the FIFO and the device link this means that the
  // save has put a readable file in their place.
  SettingsStore again;
  again.open(file);
  for (auto& [k, v] : c.kept) EXPECT_EQ(again.getInt(k, -1), v) << k << " after a save";
  EXPECT_EQ(again.getInt("choice"), 1);
}

// The backup works key by key. A value that is set aside is taken from the backup if it has that
// key. A key that is simply not in a complete file stays absent, so the backup's x of 5 does not
// come back. A file that is cut off may have lost keys, so there the backup fills in all that is
// missing. In the cut-off case the text has 29 characters and the error is at column 30; the 12 at
// its end could be the start of a longer number, so the backup's 50 counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFiles,
    ::testing::Values(
        FileCase{"a_string_sets_aside_that_key_alone",
                 [](auto& f) { text(f, R"({"LevelOpen": 9, "myCash": "9"})"); }, nullptr, {{"LevelOpen", 9}},
                 true, "value of \"myCash\" is the string \"9\""},
        FileCase{"a_fraction_format_is_not_an_integer",
                 [](auto& f) { text(f, R"({"LevelOpen": 9.0, "myCash": 100})"); }, nullptr, {{"myCash", 100}}, true,
                 "value of \"LevelOpen\" is 9.0, not an integer"},
        FileCase{"the_backup_gives_only_the_set_aside_key",
                 [](auto& f) { text(f, R"({"LevelOpen": 9, "myCash": "9"})"); }, R"({"LevelOpen": 2, "myCash": 300})",
                 {{"LevelOpen", 9}, {"myCash", 300}}, true, "corrupt"},
        FileCase{"a_complete_file_keeps_a_key_it_dropped_dropped",
                 [](auto& f) { text(f, R"({"LevelOpen": 9, "myCash": true})"); }, R"({"LevelOpen": 2, "x": 5})",
                 {{"LevelOpen", 9}}, true, "corrupt"},
        FileCase{"cut_off_keeps_whole_entries_and_the_backup_fills_in",
                 [](auto& f) { text(f, R"({"LevelOpen": 7, "myCash": 12)"); }, R"({"LevelOpen": 3, "myCash": 50})",
                 {{"LevelOpen", 7}, {"myCash", 50}}, true, "not valid JSON at line 1, column 30"},
        FileCase{"binary_falls_back_to_the_backup",
                 [](auto& f) { text(f, std::string("\x7f" "ELF\x00\x01\x02", 7)); }, R"({"LevelOpen": 5})",
                 {{"LevelOpen", 5}}, true, "corrupt"},
        FileCase{"a_deep_value_is_refused_without_a_crash",
                 [](auto& f) { text(f, "{\"LevelOpen\": 4, \"x\": " + std::string(200000, '[')); }, nullptr,
                 {{"LevelOpen", 4}}, true, "nested deeper than"},
        FileCase{"a_fifo_is_never_waited_on",
                 [](auto& f) {
                   MW_NATIVE_ONLY("FIFOs");
                   // Opening a FIFO for reading normally blocks until someone opens it for
                   // writing, so a store that just opened it would hang the test.
                   ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0);
                 }, R"({"LevelOpen": 6})", {{"LevelOpen", 6}},
                 false, "is a FIFO, not a regular file"},
        FileCase{"a_link_to_an_endless_device_is_not_read",
                 [](auto& f) { fs::create_symlink("/dev/zero", f); }, nullptr, {}, false,
                 "is a device, not a regular file"},
        FileCase{"a_folder_is_left_alone",
                 [](auto& f) {
                   fs::create_directories(f);
                   // The file inside shows whether the folder was emptied or replaced.
                   spit(f / "keep", "mine");
                 },
                 nullptr, {}, false, "is a folder, not a regular file"},
        FileCase{"a_repeated_key_is_reported_and_the_last_counts",
                 [](auto& f) { text(f, R"({"LevelOpen": 3, "myCash": 100, "LevelOpen": 9})"); }, nullptr,
                 {{"LevelOpen", 9}, {"myCash", 100}}, false, "holds \"LevelOpen\" more than once; the last one counts"},
        FileCase{"a_huge_file_is_moved_aside_unread",
                 [](auto& f) {
                   spit(f, "{");
                   // Grows the file to 100 MB without writing that much, far above the 1024 KB
                   // limit.
                   fs::resize_file(f, 100u << 20);
                 },
                 R"({"LevelOpen": 8})", {{"LevelOpen", 8}}, true, "is larger than 1024 KB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFolder, AFolderInThePlaceOfTheFileKeepsItsContents) {
  fs::create_directories(file);
  spit(file / "keep", "mine");
  SettingsStore s;
  s.open(file);
  s.setInt("LevelOpen", 3);
  // Many flushes in a row stand for many frames with the same failure; the notice and the log line
  // must not repeat.
  for (int i = 0; i < 50; ++i) s.flush();
  EXPECT_EQ(slurp(file / "keep"), "mine");
  EXPECT_EQ(s.takeSaveNotice(), "Progress cannot be saved: settings.json is a folder");
  EXPECT_EQ(s.takeSaveNotice(), "") << "shown once";
  EXPECT_EQ(logLinesWith("cannot save"), 1u) << "logged once, not every frame";
  // Once the folder is gone the retry saves, without being asked again.
  fs::remove_all(file);
  // The value set before the failures is still waiting, and nothing sets it again. The loop ends
  // once the file appears and gives the retry at most 1200 flushes.
  for (int i = 0; i < 1200 && fs::exists(file) == false; ++i) s.flush();
  SettingsStore again;
  again.open(file);
  EXPECT_EQ(again.getInt("LevelOpen"), 3);
  EXPECT_EQ(logLinesWith("works again"), 1u);
}

// ---------------------------------------------------------------- cut off at every byte

// A file as the store writes it, and an older backup of it.
const SettingsValues kSaved{{"LevelOpen", 7}, {"choice", 1}, {"myCash", 2900}, {"rewardsPaid", 248}, {"soundOff", 0}};
// Each value but choice differs from kSaved, so a value read back tells which of the two files it
// came from.
const SettingsValues kOlder{{"LevelOpen", 5}, {"choice", 1}, {"myCash", 1300}, {"rewardsPaid", 48}, {"soundOff", 1}};

// The entries whose value and the comma (the brace, for the last) after it lie before `cut`.
SettingsValues wholeEntriesBefore(const std::string& text, std::size_t cut) {
  SettingsValues kept;
  for (auto& [k, v] : kSaved) {
    std::size_t at = text.find("\"" + k + "\": ");
    std::size_t end = text.find_first_of(",}", at);
    // The first `cut` bytes hold positions 0 to cut - 1, so the closing character is included only
    // if end is less than cut. With the comma after LevelOpen's 7 at position 18, a cut at 18
    // loses the entry and a cut at 19 keeps it. Without the comma the 7 could be the first digit
    // of a longer number.
    if (end < cut) kept[k] = v;
  }
  return kept;
}

TEST_F(SettingsFolder, ACutFileKeepsEveryEntryWhoseValueAndCommaAreInIt) {
  const std::string whole = formatSettings(kSaved);
  // Runs from the empty file to the one that lacks just the closing brace. The brace is never in
  // the text, so soundOff, the last entry, never counts as whole.
  for (std::size_t cut = 0; cut <= whole.rfind('}'); ++cut) {
    const std::string text = whole.substr(0, cut);
    const SettingsValues kept = wholeEntriesBefore(whole, cut);
    for (bool withBackup : {false, true}) {
      // Each round needs an empty folder, because a .corrupt copy or backup from the round before
      // would spoil the checks.
      fs::remove_all(dir);
      fs::create_directories(dir);
      spit(file, text);
      if (withBackup) spit(bak, formatSettings(kOlder));
      SettingsStore s;
      s.open(file);
      for (auto& [k, older] : kOlder) {
        auto it = kept.find(k);
        if (it != kept.end()) EXPECT_EQ(s.getInt(k, -1), it->second) << k << " cut at " << cut;
        else if (withBackup) EXPECT_EQ(s.getInt(k, -1), older) << k << " from the backup, cut at " << cut;
        else EXPECT_FALSE(s.hasKey(k)) << k << " cut at " << cut;
      }
      // The copy must hold the damaged bytes exactly, even when there are none, as with a cut at
      // 0.
      EXPECT_EQ(slurp(fs::path(file.string() + ".corrupt")), text) << "kept aside, cut at " << cut;
    }
  }
}

// ---------------------------------------------------------------- a file that cannot be read

TEST_F(SettingsFolder, AFileThatCannotBeReadIsLeftInPlaceAndNothingIsSavedOverItUntilItReads) {
  MW_NATIVE_ONLY("file owners and child processes");
  spit(file, R"({"LevelOpen": 6, "myCash": 1600})");
  spit(bak, R"({"LevelOpen": 4})");
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  // The player's own file, which the player cannot read for now.
  ASSERT_EQ(::chown(dir.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  // Giving a file to another user needs root's rights, and so does the change of user in the
  // child.
  ASSERT_EQ(::chown(file.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0), 0);
  // Each check returns its own number, so the exit code tells which one failed; 90 means that the
  // change of user did not work.
  int rc = inChild([&] {
    // Root can read a file whatever its mode, so the child has to become an ordinary user. The
    // group goes first, because after setuid the process may no longer change it.
    if (::geteuid() == 0 && (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)) return 90;
    // The child starts with a copy of the parent's log.
    Log::clear();
    SettingsStore s;
    s.open(file);
    if (logLinesWith("cannot be read (Permission denied); it is left in place") != 1) return 2;
    if (s.getInt("LevelOpen") != 4) return 3;  // played from the backup meanwhile
    if (s.takeSaveNotice() != "Progress cannot be saved: settings.json cannot be read (Permission denied); it is left as it is")
      return 4;
    s.setInt("choice", 1);
    // Made as a change to the current value and not as a fixed number. Once the file can be read,
    // the 500 goes on top of its 1600, which gives 2100, and not on top of the backup, which has
    // no myCash.
    s.update([](SettingsEdit& v) { v.setInt("myCash", v.getInt("myCash") + 500); });  // a reward
    for (int i = 0; i < 100; ++i) s.flush();
    // After 100 failed saves both changes must still be waiting, and the unreadable file must not
    // have been taken for a corrupt one.
    if (!s.dirty()) return 5;
    if (fs::exists(file.string() + ".corrupt")) return 6;
    ::chmod(file.c_str(), 0644);  // readable again
    // Nothing tells the store that the file is readable; it has to find out within 2000 flushes.
    for (int i = 0; i < 2000 && s.dirty(); ++i) s.flush();
    if (s.dirty()) return 7;
    // The file's 6 takes the place of the backup's 4, because LevelOpen was not changed during the
    // run.
    if (s.getInt("LevelOpen") != 6 || s.getInt("myCash") != 2100) return 8;
    return logLinesWith("reads again") == 1 ? 0 : 9;
  });
  EXPECT_EQ(rc, 0) << "1000 + n: killed by signal n";
  SettingsStore again;
  again.open(file);
  EXPECT_EQ(again.getInt("LevelOpen"), 6);
  EXPECT_EQ(again.getInt("myCash"), 2100) << "the reward is added to what the file held";
  EXPECT_EQ(again.getInt("choice"), 1);
}

// ---------------------------------------------------------------- two copies on one folder

TEST_F(SettingsFolder, TwoCopiesKeepEachOthersKeys) {
  // Two stores in one process stand for two running games; they know of each other's changes only
  // through the file.
  SettingsStore first, second;
  first.open(file);
  second.open(file);  // started before the first one saved anything
  first.setInt("LevelOpen", 4);
  first.flush();
  second.setInt("myCash", 500);
  // The second store opened before there was a file, so it has to read the first one's save before
  // it writes. Writing only what it knew would lose LevelOpen.
  second.flush();
  EXPECT_EQ(second.getInt("LevelOpen"), 4) << "the other copy's save is read in";
  first.flush();
  EXPECT_EQ(first.getInt("myCash"), 500) << "picked up at the end of a frame, with nothing of its own to save";
  SettingsStore disk;
  disk.open(file);
  EXPECT_EQ(disk.getInt("LevelOpen"), 4);
  EXPECT_EQ(disk.getInt("myCash"), 500);
}

TEST_F(SettingsFolder, OnTheSameKeyTheLaterChangeWinsAndTheRestSurvives) {
  SettingsStore first, second;
  first.open(file);
  second.open(file);
  first.setInt("LevelOpen", 4);
  first.setInt("myCash", 600);
  first.flush();
  // The second store has not yet seen the first one's save. Its own change counts for LevelOpen,
  // while myCash, which it did not touch, has to come from the file.
  second.setInt("LevelOpen", 5);
  second.flush();
  SettingsStore disk;
  disk.open(file);
  EXPECT_EQ(disk.getInt("LevelOpen"), 5);
  EXPECT_EQ(disk.getInt("myCash"), 600);
  EXPECT_EQ(second.getInt("myCash"), 600);
}

// A store writes the keys it changed, not all it holds. The second one still holds LevelOpen 1
// from opening, and its save must leave the 4 on disk alone.
TEST_F(SettingsFolder, AnUnchangedValueIsNotWrittenBackOverANewerOne) {
  spit(file, R"({"LevelOpen": 1})");
  SettingsStore first, second;
  first.open(file);
  second.open(file);
  second.setInt("myCash", 10);  // a change of its own, so it does write
  first.setInt("LevelOpen", 4);
  first.flush();
  second.flush();
  SettingsStore disk;
  disk.open(file);
  EXPECT_EQ(disk.getInt("LevelOpen"), 4) << "the second copy's stale 1 is not written over the win";
  EXPECT_EQ(disk.getInt("myCash"), 10);
}

TEST_F(SettingsFolder, TheLastSaveOfARunWaitsOutAnotherCopysSave) {
  MW_NATIVE_ONLY("file locks");
  SettingsStore s;
  s.open(file);
  s.setInt("LevelOpen", 4);
  s.setInt("myCash", 10);
  // This first save also creates the .lock file, which the open below needs because it does not
  // pass O_CREAT.
  s.flush();
  s.setInt("LevelOpen", 5);
  int held = ::open((file.string() + ".lock").c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  // A flock belongs to the open file, not to the process, so this descriptor shuts out the store
  // although both are in the same process.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  s.flush();  // a frame's save does not wait: the change stays for the next frame
  EXPECT_TRUE(s.dirty());
  // Closing the descriptor gives up the lock after 0.1 s, while flushBeforeExit is expected to be
  // waiting for it.
  std::thread release([held] {
    ::usleep(100000);
    ::close(held);
  });
  s.flushBeforeExit();
  release.join();
  SettingsStore again;
  again.open(file);
  EXPECT_EQ(again.getInt("LevelOpen"), 5);
}

// ---------------------------------------------------------------- saves that fail

TEST_F(SettingsFolder, AReadOnlyFolderSaysWhyOnceAndKeepsPlaying) {
  spit(file, R"({"LevelOpen": 3})");
  // Everyone may read and enter the folder but no one may write in it, so the file can be read and
  // no new one can be made beside it.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  int rc = inChild([&] {
    if (::geteuid() == 0) {  // root writes anywhere: play as an ordinary user
      const passwd* nobody = ::getpwnam("nobody");
      if (!nobody || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) return 90;
    }
    Log::clear();
    SettingsStore s;
    s.open(file);
    if (s.getInt("LevelOpen") != 3) return 2;
    s.setInt("LevelOpen", 4);
    for (int i = 0; i < 200; ++i) s.flush();
    // A failed save must not take back the value in memory, or the player would lose progress at
    // once.
    if (s.getInt("LevelOpen") != 4) return 3;  // the run goes on with the value
    if (s.takeSaveNotice() != "Progress cannot be saved: no permission to write in " + dir.string() + " (Permission denied)")
      return 4;
    if (!s.takeSaveNotice().empty()) return 5;
    if (logLinesWith("cannot save") != 1) return 6;
    return 0;
  });
  EXPECT_EQ(rc, 0);
  // Read in the parent: the failed saves have left the old file byte for byte.
  EXPECT_EQ(slurp(file), R"({"LevelOpen": 3})");
}

TEST_F(SettingsFolder, AFileSizeLimitFailsTheSaveInsteadOfKillingTheGame) {
  {
    // The second save is needed to get a backup: it keeps the 3 while the file gets the 4.
    SettingsStore s;
    s.open(file);
    s.setInt("LevelOpen", 3);
    s.flush();
    s.setInt("LevelOpen", 4);
    s.flush();
  }
  const std::string before = slurp(file), backupBefore = slurp(bak);
  int rc = inChild([&] {
    // Eight bytes is less than a settings file with one entry. Writing past this limit raises
    // SIGXFSZ, which ends a process by default; only if the signal is ignored or handled does the
    // write fail with "File too large". The limit stays in the child.
    rlimit limit{8, 8};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 90;
    SettingsStore s;
    s.open(file);
    s.setInt("myCash", 123456);
    s.flush();
    return s.saveProblem().find("File too large") != std::string::npos ? 0 : 2;
  });
  EXPECT_EQ(rc, 0) << "1000 + n: killed by signal n";
  EXPECT_EQ(slurp(file), before);
  EXPECT_EQ(slurp(bak), backupBefore) << "the backup stays whole";
  // The unfinished temporary file must be gone too, not just kept away from the real one.
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(SettingsFolder, ABackupThatCannotBeMadeLeavesTheOldOneWhole) {
  SettingsStore s;
  s.open(file);
  s.setInt("LevelOpen", 3);
  s.flush();
  s.setInt("LevelOpen", 4);
  s.flush();
  // A folder at the temporary path blocks the backup's copy but not the save of the settings file.
  fs::create_directories(file.string() + ".bak.tmp");  // the copy has nowhere to go
  s.setInt("LevelOpen", 5);
  s.flush();
  s.setInt("LevelOpen", 6);
  s.flush();
  // The backup was made when 4 replaced 3, so it holds 3. The saves of 5 and 6 could not renew it
  // and must not have damaged it, and together they log one line.
  EXPECT_EQ(slurp(bak), "{\n  \"LevelOpen\": 3\n}\n");
  EXPECT_EQ(logLinesWith("cannot keep a backup"), 1u);
  SettingsStore again;
  again.open(file);
  EXPECT_EQ(again.getInt("LevelOpen"), 6) << "the save itself goes on";
}

TEST_F(SettingsFolder, TheLogFileIsOpenedOnlyWhenRegular) {
  MW_NATIVE_ONLY("FIFOs");
  fs::path log = dir / "marlowick.log";
  // No one has this FIFO open for reading, so a plain open for writing would wait forever.
  ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0);
  Log::setFile(log);  // would block here on a FIFO
  mw::log("a line");
  EXPECT_EQ(logLinesWith("not a regular file; logging without a file"), 1u);
  // An empty path ends logging to a file, so the path can be removed and tried again as a regular
  // file.
  Log::setFile({});
  fs::remove(log);
  Log::setFile(log);
  mw::log("kept");
  Log::setFile({});
  // Just the second line is there: what was logged while the FIFO was refused is not written
  // later.
  EXPECT_EQ(slurp(log), "kept\n");
}

}  // namespace
}  // namespace mw
