/*
 * Keeps the most recent log lines in memory and copies each new line to stdout and to a
 * size-capped file when those are switched on. A single Sink, built on first use, holds all of
 * this state, and a public function that touches it takes its mutex first. The helpers that work
 * on the file get the Sink or its descriptor from the caller and do no locking of their own, so
 * they must run with the mutex held.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mw {
namespace {

constexpr std::size_t kCapacity = 20000;

struct Sink {
  std::mutex mutex;
  std::deque<std::string> lines;
  bool toStdout = false;
  std::filesystem::path file;
  std::size_t fileMax = 0;
  std::size_t fileSize = 0;
  int fd = -1;
};

Sink& sink() {
  static Sink s;
  return s;
}

// Opens the log file for appending only when it is a regular file (or absent): a FIFO in
// its place would block the game, a device would swallow it. "" or why not.
std::string openFile(Sink& s, bool truncate) {
  int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (truncate ? O_TRUNC : 0);
  int fd = ::open(s.file.c_str(), flags, 0644);
  struct stat st {};
  if (fd < 0) {
    // errno is saved at once, because the stat call below may overwrite it.
    int e = errno;
    if (::stat(s.file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return "not a regular file";
    return std::strerror(e);
  }
  // A FIFO that has a reader, or a device, opens without error, so the type is checked again on
  // the descriptor itself.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return "not a regular file";
  }
  ::fcntl(fd, F_SETFL, O_APPEND);
  s.fd = fd;
  // The size starts from what earlier runs left in the file, so the cap covers those bytes too.
  s.fileSize = static_cast<std::size_t>(st.st_size);
  return {};
}

void closeFile(Sink& s) {
  if (s.fd >= 0) ::close(s.fd);
  s.fd = -1;
}

// With fileMax 100 and fileSize 95, a line of 5 bytes still fits, while one of 6 rotates first.
// The rename replaces an older ".1", so one old file is kept at most.
void rotateIfFull(Sink& s, std::size_t adding) {
  if (s.file.empty() || s.fileSize + adding <= s.fileMax) return;
  closeFile(s);
  std::error_code ec;
  std::filesystem::rename(s.file, s.file.string() + ".1", ec);
  // Truncating keeps the cap even when the rename failed and the full file is still in place.
  openFile(s, true);
}

void writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a full disk or a size limit: the in-memory log goes on
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

void log(std::string_view line) {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  if (s.lines.size() == kCapacity) s.lines.pop_front();
  s.lines.emplace_back(line);
  if (s.toStdout) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  }
  if (s.fd >= 0) {
    rotateIfFull(s, line.size() + 1);
    // Checked again because the rotation closes the descriptor and may fail to open a new one.
    if (s.fd >= 0) {
      std::string text(line);
      text += '\n';
      writeAll(s.fd, text);
      s.fileSize += text.size();
    }
  }
}

namespace Log {

std::vector<std::string> recent() {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  return {s.lines.begin(), s.lines.end()};
}

void clear() {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
}

// Takes no lock here: count() locks the same mutex, which is not recursive.
bool contains(std::string_view line) { return count(line) > 0; }

std::size_t count(std::string_view line) {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  return static_cast<std::size_t>(std::count(s.lines.begin(), s.lines.end(), line));
}

void setStdout(bool on) {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  s.toStdout = on;
}

void setFile(const std::filesystem::path& file, std::size_t maxBytes) {
  // Declared outside the locked block, because log() takes the mutex itself and can report the
  // refusal only after it is released.
  std::string refused;
  {
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    closeFile(s);
    s.file = file;
    s.fileMax = maxBytes;
    s.fileSize = 0;
    if (file.empty()) return;
    // A size limit then fails a write instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    refused = openFile(s, false);
    if (!refused.empty()) s.file.clear();
  }
  if (!refused.empty()) log("Log: " + file.string() + ": " + refused + "; logging without a file");
}

std::size_t memoryCapacity() { return kCapacity; }

}  // namespace Log
}  // namespace mw
