#pragma once
// The settings store: integers under string keys, durable without being asked.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

using SettingsValues = std::map<std::string, int, std::less<>>;

/// The values an update reads and writes: those in memory, or those on disk under the save lock.
class SettingsEdit {
 public:
  explicit SettingsEdit(SettingsValues& values) : values_(values) {}
  int getInt(std::string_view key, int fallback = 0) const;
  void setInt(std::string_view key, int value);
  /// Whether some value differs from what it was.
  bool changed() const { return changed_; }

 private:
  SettingsValues& values_;
  bool changed_ = false;
};
using SettingsUpdate = std::function<void(SettingsEdit&)>;

class SettingsStore {
 public:
  /// Only regular files up to this size are read; anything else counts as absent.
  static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

  /// Opens `file` (missing: empty). A key the file cannot give (a wrong type, a cut-off
  /// file) comes from the backup; a damaged file is copied aside and reported, never
  /// overwritten with defaults. A file that cannot be read (no permission, an I/O error) is
  /// tried again, reported and left where it is: nothing is saved over it until it reads.
  void open(const std::filesystem::path& file);
  /// In memory only (tests that do not persist).
  void openInMemory();

  int getInt(std::string_view key, int fallback = 0) const;
  void setInt(std::string_view key, int value);
  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  /// A change worked out from the stored values, such as a win ("LevelOpen" raised, a reward
  /// paid once). It runs now on the values in memory and again at the save, under the lock,
  /// on what is on disk then, so what another copy of the game saved in between is built on
  /// instead of undone. `apply` must work from the values it is given alone: they may already
  /// hold the same change made by another copy (a level won in both pays once).
  void update(SettingsUpdate apply);

  /// End of frame: takes in what another copy of the game saved, puts our changes on top
  /// (updates worked out again) and writes the result (under a lock; temp file, flush,
  /// rename, backup kept). A failed save is retried later.
  void flush();
  /// The last save of a run: no retry pause, and a short wait for another copy's lock.
  void flushBeforeExit();
  bool dirty() const { return !pending_.empty(); }
  /// False while a folder stands in the file's place (it is left alone).
  bool writable() const;
  const std::filesystem::path& file() const { return file_; }

  /// Why saving fails now ("" while it works).
  const std::string& saveProblem() const { return problem_; }
  /// "Progress cannot be saved: <reason>" once per run of failures, then "" until saving
  /// has worked again and failed anew.
  std::string takeSaveNotice();

  /// Tests: runs once, in the next save that holds the lock, before it reads the file, so that
  /// the order of two copies' saves can be forced.
  void whileSaveLocked(std::function<void()> hook) { whileLocked_ = std::move(hook); }

 private:
  struct Stamp {
    std::uintmax_t dev = 0, ino = 0, size = 0;
    std::int64_t mtimeNs = 0;
    bool exists = false;
    bool operator==(const Stamp&) const = default;
  };
  // A change since the last save: a value set (nullopt: deleted), or an update to replay.
  struct Edit {
    std::string key;
    std::optional<int> value;
    SettingsUpdate update;
  };
  Stamp stampNow() const;
  void record(std::string_view key, std::optional<int> value);
  void replayPending();
  bool mergeFromDisk();
  bool write(std::string& why);
  void backup();
  void failed(const std::string& why);
  void save(bool waitForLock);

  SettingsValues values_;  // what the game reads: `stored_` with `pending_` applied
  SettingsValues stored_;  // as last read from or written to the file
  std::vector<Edit> pending_;
  std::filesystem::path file_;
  Stamp seen_;
  bool diskGood_ = false;  // the file in place read clean: it may become the backup
  bool unread_ = false;    // the file is there but cannot be read: never written over
  std::function<void()> whileLocked_;
  std::string problem_;
  bool noticeDue_ = false;
  bool backupReported_ = false;
  int failures_ = 0;
  int waitFrames_ = 0;
  int lockBusyFrames_ = 0;
};

/// What a settings text holds: every well-formed entry, and what was wrong with the rest.
struct SettingsRead {
  SettingsValues values;
  std::vector<std::string> badKeys;  // present with a value the store cannot use
  std::vector<std::string> problems;
  std::vector<std::string> repeatedKeys;  // given more than once: the last one counts
  bool complete = false;  // read to its end: a key it lacks is absent, not lost
};
SettingsRead readSettings(std::string_view text);

/// Serialises values as the store writes them; parse returns false on any problem.
std::string formatSettings(const SettingsValues& values);
bool parseSettings(std::string_view text, SettingsValues& out, std::string& error);

/// Called after each save that reached the settings file (the browser copies the data
/// folder into its own storage then). One hook for the process; empty: none.
void setSettingsSavedHook(std::function<void()> hook);

/// Refused: not a regular file, or too large. Failed: the read itself failed (a permission,
/// an I/O error), which says nothing about what the file holds.
enum class FileRead { Ok, Absent, Refused, Failed };
/// Reads a regular file of at most `maxBytes` without waiting on it: FIFOs, devices, folders
/// and larger files are refused, with `why` saying why.
FileRead readRegularFile(const std::filesystem::path& p, std::uintmax_t maxBytes, std::string& out, std::string& why);

}  // namespace mw
