#include "engine/core/settings_store.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <set>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

#if defined(__unix__)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mw {
namespace fs = std::filesystem;

std::string formatSettings(const SettingsValues& values) {
  // Starting from an explicit object makes an empty map come out as {} and not as null, which
  // readSettings would refuse.
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values) j[k] = v;
  // Keys come from game code; a stray byte must not turn a save into an exception.
  return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

namespace {

std::string quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string lineAndColumn(std::string_view text, std::size_t byte) {
  std::size_t at = std::min(byte == 0 ? 0 : byte - 1, text.size());
  int line = 1, column = 1;
  for (std::size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') { ++line; column = 1; }
    else ++column;
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Whether the value of the `n`-th top-level key (from 1) is followed by its comma in `text`.
// Only asked of a value that was read whole as an integer.
bool followedByComma(std::string_view text, int n) {
  int depth = 0, colons = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '{' || c == '[') ++depth;
    else if (c == '}' || c == ']') --depth;
    else if (c == ':' && depth == 1 && ++colons == n) {
      std::size_t j = text.find_first_not_of(" \t\r\n", i + 1);
      j = text.find_first_not_of("+-.0123456789eE", j == std::string_view::npos ? text.size() : j);
      j = text.find_first_not_of(" \t\r\n", j == std::string_view::npos ? text.size() : j);
      return j != std::string_view::npos && text[j] == ',';
    }
  }
  return false;
}

// Walks the text once, keeping each top-level entry whose value is a 32-bit integer. An
// entry counts once the comma or the brace after it is read, so a file cut inside "12" never
// yields 1, and one cut just after "12," keeps it.
class SettingsSax {
 public:
  explicit SettingsSax(std::string_view text, SettingsRead& out) : text_(text), out_(out) {}

  bool null() { return scalar("is null, not an integer"); }
  bool boolean(bool) { return scalar("is a bool, not an integer"); }
  bool number_integer(std::int64_t v) {
    if (v < INT32_MIN || v > INT32_MAX) return scalar("is out of range for a 32-bit integer");
    return integer(static_cast<int>(v));
  }
  bool number_unsigned(std::uint64_t v) {
    if (v > static_cast<std::uint64_t>(INT32_MAX)) return scalar("is out of range for a 32-bit integer");
    return integer(static_cast<int>(v));
  }
  bool number_float(double, const std::string& s) { return scalar("is " + s + ", not an integer"); }
  bool string(std::string& s) { return scalar("is the string " + quote(s) + ", not an integer"); }
  bool binary(nlohmann::json::binary_t&) { return scalar("is not an integer"); }
  bool start_object(std::size_t) { return open("is an object, not an integer"); }
  bool start_array(std::size_t) {
    if (depth_ == 0) {
      out_.problems.push_back("not an object of keys");
      return false;
    }
    return open("is an array, not an integer");
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(std::string& k) {
    if (depth_ == 1) {
      commit();
      key_ = k;
      ++keys_;
      if (!seen_.insert(k).second &&
          std::find(out_.repeatedKeys.begin(), out_.repeatedKeys.end(), k) == out_.repeatedKeys.end())
        out_.repeatedKeys.push_back(k);
    }
    return true;
  }
  bool parse_error(std::size_t pos, const std::string&, const nlohmann::json::exception& e) {
    std::string what = e.what();
    if (auto p = what.find(": "); p != std::string::npos) what = what.substr(p + 2);
    if (auto p = what.find(": "); p != std::string::npos) what = what.substr(p + 2);
    if (pending_ && followedByComma(text_.substr(0, std::min(pos, text_.size())), keys_)) commit();
    pending_.reset();
    out_.problems.push_back("not valid JSON at " + lineAndColumn(text_, pos) + " (" + what + ")");
    return false;
  }

 private:
  static constexpr int kMaxDepth = 32;

  bool scalar(const std::string& why) {
    if (depth_ == 0) {
      out_.problems.push_back("not an object of keys");
      return false;
    }
    if (depth_ == 1) bad(why);
    return true;
  }
  // At the top level the reason is left empty, because scalar() reports a fixed text there and
  // does not use it.
  bool integer(int v) {
    if (depth_ == 0) return scalar("");
    if (depth_ == 1) pending_ = v;
    return true;
  }
  // depth_ counts the open containers, the outer object included. An entry is bad only at depth 1,
  // so a nested value is reported once, under its outer key. The 33rd level ends the parse.
  bool open(const std::string& why) {
    if (depth_ == 1) bad(why);
    if (++depth_ > kMaxDepth) {
      out_.problems.push_back("nested deeper than " + std::to_string(kMaxDepth) + " levels");
      return false;
    }
    return true;
  }
  // At depth 1 the container being closed is the outer object, so its last entry is committed and
  // the text counts as complete.
  bool close() {
    if (depth_ == 1) {
      commit();
      out_.complete = true;
    }
    --depth_;
    return true;
  }
  // A bad value also removes a good one read earlier under the same key. If a good one follows
  // later, it is stored, though the key stays listed in badKeys.
  void bad(const std::string& why) {
    pending_.reset();
    out_.values.erase(key_);
    if (std::find(out_.badKeys.begin(), out_.badKeys.end(), key_) == out_.badKeys.end()) out_.badKeys.push_back(key_);
    out_.problems.push_back("value of " + quote(key_) + " " + why);
  }
  // When a key appears twice with good values, the later one wins.
  void commit() {
    if (pending_) out_.values[key_] = *pending_;
    pending_.reset();
  }

  std::string_view text_;
  SettingsRead& out_;
  int depth_ = 0;
  std::string key_;
  int keys_ = 0;  // top-level keys read so far
  std::set<std::string, std::less<>> seen_;
  std::optional<int> pending_;
};

}  // namespace

SettingsRead readSettings(std::string_view text) {
  SettingsRead r;
  SettingsSax sax(text, r);
  bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &sax, nlohmann::json::input_format_t::json, true);
  // Text after the closing brace fails the parse after close() has already set complete, so the
  // flag is taken back.
  if (!ok) r.complete = false;
  if (r.values.empty() && r.badKeys.empty() && r.problems.empty() && !r.complete) r.problems.push_back("empty");
  return r;
}

// All or nothing, unlike readSettings: a single problem refuses the whole text and leaves `out` as
// it was.
bool parseSettings(std::string_view text, SettingsValues& out, std::string& error) {
  SettingsRead r = readSettings(text);
  if (!r.problems.empty() || !r.complete) {
    error = r.problems.empty() ? "incomplete" : r.problems.front();
    return false;
  }
  out = std::move(r.values);
  return true;
}

namespace {

std::string errnoText(int e) { return std::strerror(e); }

// What a failed write means to a player, with the system's own words after it.
std::string writeFailure(const fs::path& p, int e) {
  // A bare file name has no parent path, and the message then names the current folder.
  std::string folder = p.parent_path().empty() ? std::string(".") : p.parent_path().string();
  std::string what;
  switch (e) {
    case EACCES:
    case EPERM: what = "no permission to write in " + folder; break;
    case EROFS: what = folder + " is on a read-only disk"; break;
    case ENOSPC: what = "the disk is full"; break;
    case EDQUOT: what = "the disk quota is used up"; break;
    case EFBIG: what = "a file-size limit stops the write"; break;
    default: what = "cannot write " + p.filename().string(); break;
  }
  return what + " (" + errnoText(e) + ")";
}

const char* kindOf(mode_t m) {
  if (S_ISDIR(m)) return "a folder";
  if (S_ISFIFO(m)) return "a FIFO";
  if (S_ISCHR(m) || S_ISBLK(m)) return "a device";
  if (S_ISSOCK(m)) return "a socket";
  return "not a regular file";
}

}  // namespace

FileRead readRegularFile(const fs::path& p, std::uintmax_t maxBytes, std::string& out, std::string& why) {
  // Non-blocking, so a FIFO in the file's place is refused instead of waited on.
  int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return FileRead::Absent;
    why = errnoText(errno);
    return FileRead::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = std::string("is ") + kindOf(st.st_mode) + ", not a regular file";
    ::close(fd);
    return FileRead::Refused;
  }
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    why = "is larger than " + std::to_string(maxBytes / 1024) + " KB (" + std::to_string(st.st_size) + " bytes)";
    ::close(fd);
    return FileRead::Refused;
  }
  out.clear();
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = errnoText(errno);
      ::close(fd);
      return FileRead::Failed;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
    if (out.size() > maxBytes) {  // it grew while we read
      why = "is larger than " + std::to_string(maxBytes / 1024) + " KB";
      ::close(fd);
      return FileRead::Refused;
    }
  }
  ::close(fd);
  return FileRead::Ok;
}

namespace {

// A rename is recorded in the folder, so the folder needs its own flush for the new name to last
// through a power cut. Errors are ignored here.
void syncPath(const fs::path& p) {
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

fs::path withSuffix(const fs::path& f, const char* suffix) { return fs::path(f.string() + suffix); }

// "settings.json.corrupt", or ".corrupt.2", ... so an earlier bad file is never replaced.
fs::path asideName(const fs::path& f) {
  std::error_code ec;
  fs::path p = withSuffix(f, ".corrupt");
  // symlink_status looks at the link itself, so a link that leads nowhere still counts as a name
  // in use.
  for (int n = 2; fs::exists(fs::symlink_status(p, ec)) && n < 1000; ++n)
    p = fs::path(f.string() + ".corrupt." + std::to_string(n));
  return p;
}

// Writes `text` to `p` and flushes it to the disk; false with the reason on any failure.
bool writeDurably(const fs::path& p, std::string_view text, std::string& why) {
  // O_TRUNC lets a leftover file from an interrupted save be reused, and O_NOFOLLOW makes the open
  // fail on a symbolic link instead of writing through it.
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) {
    why = writeFailure(p, errno);
    return false;
  }
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so it is reported as a full disk.
      why = writeFailure(p, n < 0 ? errno : ENOSPC);
      ::close(fd);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the caller renames the file; otherwise the final name
  // could point at contents that were not yet written when the power went.
  if (::fsync(fd) != 0) {
    why = writeFailure(p, errno);
    ::close(fd);
    return false;
  }
  // Some file systems report a failed write only at close, so this result counts as well.
  if (::close(fd) != 0) {
    why = writeFailure(p, errno);
    return false;
  }
  return true;
}

// An advisory lock beside the file, so two copies of the game save one after the other.
class SaveLock {
 public:
  // `patienceMs`: how long to wait for another copy's save (never forever).
  SaveLock(const fs::path& file, int patienceMs) {
    fd_ = ::open(withSuffix(file, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd_ < 0) return;  // a read-only folder: the save itself will say why it fails
    // A patience of 0 makes one try. With 2000, it tries about every 10 ms and gives up after
    // roughly two seconds.
    for (int waited = 0;; waited += 10) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        busy_ = false;
        return;
      }
      // Only a lock held elsewhere counts as busy. After another error, such as a file system
      // without flock, the save goes on without the lock.
      busy_ = errno == EWOULDBLOCK;
      if (!busy_ || waited >= patienceMs) break;
      ::usleep(10000);
    }
    ::close(fd_);
    fd_ = -1;
  }
  ~SaveLock() {
    // Closing the descriptor releases the lock. The lock file stays, since removing it would let
    // two copies lock different files under one name.
    if (fd_ >= 0) ::close(fd_);
  }
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;
  bool busy() const { return busy_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
};

}  // namespace

// A missing file, or a store without a file, counts as writable; only a folder at the path does
// not.
bool SettingsStore::writable() const {
  struct stat st {};
  return file_.empty() || ::stat(file_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
}

void SettingsStore::openInMemory() { *this = SettingsStore(); }

// A file replaced by a rename has another inode than the one it replaced, so the change shows even
// when size and time agree.
SettingsStore::Stamp SettingsStore::stampNow() const {
  Stamp s;
  struct stat st {};
  if (::stat(file_.c_str(), &st) != 0) return s;
  s.exists = true;
  s.dev = st.st_dev;
  s.ino = st.st_ino;
  s.size = static_cast<std::uintmax_t>(st.st_size);
  s.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return s;
}

namespace {
// One failed read is often passing (a file another program holds, a slow disk): try again
// before calling it unreadable.
FileRead readSettingsFile(const fs::path& file, std::string& text, std::string& why) {
  constexpr int kTries = 3;
  FileRead r = FileRead::Failed;
  for (int i = 0; i < kTries && r == FileRead::Failed; ++i) {
    if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    r = readRegularFile(file, SettingsStore::kMaxFileBytes, text, why);
  }
  return r;
}

std::string unreadable(const fs::path& file, const std::string& why) {
  return file.filename().string() + " cannot be read (" + why + "); it is left as it is";
}

void reportRepeats(const std::string& name, const SettingsRead& read) {
  for (auto& k : read.repeatedKeys) log("Settings: " + name + " holds \"" + k + "\" more than once; the last one counts");
}

std::function<void()>& savedHook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

void setSettingsSavedHook(std::function<void()> hook) { savedHook() = std::move(hook); }

void SettingsStore::open(const fs::path& file) {
  *this = SettingsStore();
  file_ = file;
  // Over a file-size limit a write fails with a reason instead of killing the game.
  std::signal(SIGXFSZ, SIG_IGN);
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const std::string name = file.string();

  // Taken before the read: a save by another copy in between then shows as a change.
  seen_ = stampNow();
  std::string text, why;
  FileRead main = readSettingsFile(file, text, why);
  SettingsRead read;
  if (main == FileRead::Failed) {
    unread_ = true;
    problem_ = unreadable(file, why);
    noticeDue_ = true;
    log("Settings: " + name + " cannot be read (" + why + "); it is left in place, and nothing is saved over it until it reads");
  } else if (main == FileRead::Refused) {
    struct stat st {};
    bool isStat = ::stat(file.c_str(), &st) == 0;
    if (isStat && S_ISDIR(st.st_mode)) {
      log("Settings: " + name + " " + why + "; read as absent and left alone");
    } else if (isStat && S_ISREG(st.st_mode)) {
      // Too large to be ours, but it may still be someone's: moved, never replaced.
      fs::path aside = asideName(file);
      fs::rename(file, aside, ec);
      log("Settings: " + name + " " + why + "; read as absent" +
          (ec ? ", and it cannot be moved aside (" + ec.message() + ")" : ", moved aside as " + aside.string()));
    } else {
      log("Settings: " + name + " " + why + "; read as absent");
    }
  } else if (main == FileRead::Ok) {
    read = readSettings(text);
    reportRepeats(name, read);
    stored_ = read.values;
    diskGood_ = read.problems.empty() && read.complete;
    if (!diskGood_) {
      fs::path aside = asideName(file);
      std::string problem = read.problems.empty() ? "incomplete" : read.problems.back();
      for (std::size_t i = read.problems.size() - 1; i-- > 0 && read.problems.size() - i <= 3;)
        problem += "; " + read.problems[i];
      if (read.problems.size() > 3) problem += "; and " + std::to_string(read.problems.size() - 3) + " more";
      std::string copyWhy;
      std::string kept = std::to_string(stored_.size()) + " values kept";
      if (writeDurably(aside, text, copyWhy))
        log("Settings: " + name + " is corrupt (" + problem + "); " + kept + ", the file copied aside as " + aside.string());
      else
        log("Settings: " + name + " is corrupt (" + problem + "); " + kept + ", and it cannot be copied aside (" + copyWhy + ")");
    }
  }
  values_ = stored_;
  if (diskGood_) return;

  // The backup gives only what the main file cannot: its set-aside keys, or everything it
  // lacks when it was cut off, missing, refused or unreadable.
  std::string btext, bwhy;
  fs::path bak = withSuffix(file, ".bak");
  FileRead b = readRegularFile(bak, kMaxFileBytes, btext, bwhy);
  if (b == FileRead::Absent) return;
  if (b != FileRead::Ok) {
    log("Settings: backup " + bak.string() + " " + bwhy + "; not used");
    return;
  }
  SettingsRead backup = readSettings(btext);
  const bool onlyBadKeys = main == FileRead::Ok && read.complete;
  int restored = 0;
  for (auto& [k, v] : backup.values) {
    if (values_.count(k)) continue;
    if (onlyBadKeys && std::find(read.badKeys.begin(), read.badKeys.end(), k) == read.badKeys.end()) continue;
    ++restored;
    // An unreadable file may hold newer values: the backup's are played with, not saved.
    if (unread_) stored_[k] = v;
    else record(k, v);
  }
  replayPending();
  bool backupBad = !backup.problems.empty() || !backup.complete;
  if (main == FileRead::Absent) {
    if (backupBad && restored == 0)
      log("Settings: " + name + " missing and its backup is corrupt (" +
          (backup.problems.empty() ? std::string("incomplete") : backup.problems.front()) + "); starting empty");
    else
      log("Settings: " + name + " missing, restored from its backup (" + std::to_string(restored) + " values)");
  } else if (unread_) {
    log("Settings: playing from the backup " + bak.string() + " (" + std::to_string(restored) + " values) meanwhile");
  } else if (restored > 0) {
    log("Settings: restored " + std::to_string(restored) + " values from " + bak.string());
  }
}

int SettingsEdit::getInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void SettingsEdit::setInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (it->second == value) return;
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  changed_ = true;
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void SettingsStore::setInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;  // only changes are written
  values_[std::string(key)] = value;
  record(key, value);
}

bool SettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  record(key, std::nullopt);
}

void SettingsStore::update(SettingsUpdate apply) {
  SettingsEdit now(values_);
  apply(now);
  // One that changes nothing here has nothing to save: a win shown every frame would
  // otherwise rewrite the file every frame.
  if (!now.changed()) return;
  pending_.push_back(Edit{{}, std::nullopt, std::move(apply)});
}

// A later value of a key replaces an earlier one, unless an update in between may read it.
void SettingsStore::record(std::string_view key, std::optional<int> value) {
  for (auto it = pending_.rbegin(); it != pending_.rend() && !it->update; ++it) {
    if (it->key == key) {
      pending_.erase(std::next(it).base());
      break;
    }
  }
  pending_.push_back(Edit{std::string(key), value, {}});
}

void SettingsStore::replayPending() {
  values_ = stored_;
  SettingsEdit edit(values_);
  for (const Edit& e : pending_) {
    if (e.update) e.update(edit);
    else if (e.value) edit.setInt(e.key, *e.value);
    else values_.erase(e.key);
  }
}

// Gives the message once for each run of failures; failed() arms it again only after a save has
// worked in between.
std::string SettingsStore::takeSaveNotice() {
  if (!noticeDue_) return {};
  noticeDue_ = false;
  return "Progress cannot be saved: " + problem_;
}

// Another copy of the game saved: its values come in, and our changes since the last save
// are worked out again on top of them. False while the file cannot be read.
bool SettingsStore::mergeFromDisk() {
  std::string text, why;
  diskGood_ = false;
  // One try a save: the frames between saves are the retries.
  FileRead r = readRegularFile(file_, kMaxFileBytes, text, why);
  if (r == FileRead::Failed) {
    unread_ = true;
    failed(unreadable(file_, why));
    return false;
  }
  if (unread_) {
    log("Settings: " + file_.string() + " reads again; saving goes on");
    unread_ = false;
    problem_.clear();
    failures_ = 0;
  }
  if (r != FileRead::Ok) return true;
  SettingsRead read = readSettings(text);
  reportRepeats(file_.string(), read);
  diskGood_ = read.problems.empty() && read.complete;
  if (!diskGood_) {
    fs::path aside = asideName(file_);
    std::string copyWhy;
    if (writeDurably(aside, text, copyWhy))
      log("Settings: " + file_.string() + " was changed into a corrupt file; copied aside as " + aside.string());
  }
  for (auto& [k, v] : read.values) stored_[k] = v;
  replayPending();
  return true;
}

void SettingsStore::failed(const std::string& why) {
  // problem_ is empty while saving works, so only the first failure in a row is logged and raises
  // the notice.
  if (problem_.empty()) {
    log("Settings: cannot save " + file_.string() + ": " + why + " (will retry)");
    noticeDue_ = true;
  }
  problem_ = why;
  // Counted before the wait is worked out: the first failure waits 2 frames, the ninth 512, and
  // from the tenth on the limit of 600 holds. The inner min keeps the shift within an int.
  ++failures_;
  // About 1, 2, 4 ... frames between tries, at most about 10 s at 60 frames a second.
  waitFrames_ = std::min(1 << std::min(failures_, 10), 600);
}

// Runs before the new file is renamed into place, so what it copies is the previous save. Going
// through a temporary file means that .bak is replaced whole or not at all.
void SettingsStore::backup() {
  std::string text, why;
  fs::path bak = withSuffix(file_, ".bak");
  fs::path tmp = withSuffix(file_, ".bak.tmp");
  FileRead r = readRegularFile(file_, kMaxFileBytes, text, why);
  if (r == FileRead::Absent) return;
  bool ok = r == FileRead::Ok && writeDurably(tmp, text, why);
  std::error_code ec;
  if (ok) {
    fs::rename(tmp, bak, ec);
    if (ec) why = "cannot replace " + bak.filename().string() + ": " + ec.message();
    ok = !ec;
  }
  if (!ok) {
    ::unlink(tmp.c_str());  // not remove(): a folder put there is not ours
    // The old backup stays whole; the save goes on without a new one.
    if (!backupReported_) log("Settings: cannot keep a backup of " + file_.string() + ": " + why);
    // Keeps a lasting fault from being logged at every save; a backup that works clears it.
    backupReported_ = true;
  } else {
    backupReported_ = false;
  }
}

// The order matters: the new contents are on the disk before the backup or the main file is
// touched, so a failure up to the rename leaves the old main file as it was.
bool SettingsStore::write(std::string& why) {
  fs::path tmp = withSuffix(file_, ".tmp");
  if (!writeDurably(tmp, formatSettings(values_), why)) {
    ::unlink(tmp.c_str());
    return false;
  }
  // A file that was corrupt or could not be read must not replace a good backup.
  if (diskGood_) backup();
  std::error_code ec;
  fs::rename(tmp, file_, ec);
  if (ec) {
    why = "cannot replace " + file_.filename().string() + ": " + ec.message();
    ::unlink(tmp.c_str());
    return false;
  }
  syncPath(file_.parent_path().empty() ? fs::path(".") : file_.parent_path());
  return true;
}

void SettingsStore::flush() {
  if (file_.empty()) return;
  // Each call during a pause counts one frame down, so the length of the pause depends on flush()
  // being called once a frame.
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  save(false);
}

void SettingsStore::flushBeforeExit() {
  if (file_.empty()) return;
  // There are no later frames to retry in, so the pause is dropped and the save may wait for the
  // lock.
  waitFrames_ = 0;
  save(true);
}

void SettingsStore::save(bool waitForLock) {
  Stamp now = stampNow();
  const bool external = !(now == seen_);
  if (pending_.empty() && !external && !unread_) return;
  if (!writable()) {
    if (!pending_.empty()) failed(file_.filename().string() + " is a folder");
    return;
  }
  SaveLock lock(file_, waitForLock ? 2000 : 0);
  if (lock.busy()) {
    // Another copy is saving this very moment; after a long wait, say so and go on trying.
    if (++lockBusyFrames_ == 300 || waitForLock) failed("the settings file stays locked by another program");
    return;
  }
  lockBusyFrames_ = 0;
  if (auto hook = std::exchange(whileLocked_, {})) hook();
  if (unread_ || !(stampNow() == seen_)) {
    Stamp before = stampNow();
    if (!mergeFromDisk()) return;
    seen_ = before;
  }
  if (pending_.empty()) return;
  std::string why;
  if (!write(why)) {
    seen_ = stampNow();
    failed(why);
    return;
  }
  seen_ = stampNow();
  diskGood_ = true;
  stored_ = values_;
  pending_.clear();
  if (!problem_.empty()) log("Settings: saving " + file_.string() + " works again");
  problem_.clear();
  failures_ = 0;
  if (savedHook()) savedHook()();
}

}  // namespace mw
