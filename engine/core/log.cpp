#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>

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
  std::ofstream out;
};

Sink& sink() {
  static Sink s;
  return s;
}

void rotateIfFull(Sink& s, std::size_t adding) {
  if (s.file.empty() || s.fileSize + adding <= s.fileMax) return;
  s.out.close();
  std::error_code ec;
  std::filesystem::rename(s.file, s.file.string() + ".1", ec);
  s.out.open(s.file, std::ios::trunc);
  s.fileSize = 0;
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
  if (s.out.is_open()) {
    rotateIfFull(s, line.size() + 1);
    s.out << line << '\n';
    s.out.flush();
    s.fileSize += line.size() + 1;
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
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  s.out.close();
  s.file = file;
  s.fileMax = maxBytes;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  s.fileSize = std::filesystem::exists(file, ec) ? std::filesystem::file_size(file, ec) : 0;
  s.out.open(file, std::ios::app);
}

std::size_t memoryCapacity() { return kCapacity; }

}  // namespace Log
}  // namespace mw
