#include "engine/core/settings_store.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace mw {
namespace fs = std::filesystem;

std::string formatSettings(const std::map<std::string, int, std::less<>>& values) {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values) j[k] = v;
  // Keys come from game code; a stray byte must not turn a save into an exception.
  return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

namespace {
// Reads every well-formed entry into `out`; returns the first problem found ("" if none).
std::string readEntries(std::string_view text, std::map<std::string, int, std::less<>>& out) {
  nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) return "not valid JSON";
  if (!j.is_object()) return "not an object of keys";
  std::string problem;
  for (auto& [k, v] : j.items()) {
    std::string bad;
    if (v.is_number_unsigned()) {
      if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)) bad = "is out of range";
    } else if (v.is_number_integer()) {
      auto i = v.get<std::int64_t>();
      if (i < INT32_MIN || i > INT32_MAX) bad = "is out of range";
    } else {
      bad = "is not an integer";
    }
    if (bad.empty()) out[k] = static_cast<int>(v.get<std::int64_t>());
    else if (problem.empty()) problem = "value of \"" + k + "\" " + bad;
  }
  return problem;
}
}  // namespace

bool parseSettings(std::string_view text, std::map<std::string, int, std::less<>>& out, std::string& error) {
  std::map<std::string, int, std::less<>> values;
  error = readEntries(text, values);
  if (!error.empty()) return false;
  out = std::move(values);
  return true;
}

namespace {

bool readFile(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

void syncPath(const fs::path& p) {
#if defined(__unix__)
  int fd = ::open(p.c_str(), O_RDONLY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
#else
  (void)p;
#endif
}

fs::path backupOf(const fs::path& f) { return fs::path(f.string() + ".bak"); }

// "settings.json.corrupt", or ".corrupt.2", ... so an earlier bad file is never replaced.
fs::path asideName(const fs::path& f) {
  std::error_code ec;
  fs::path p(f.string() + ".corrupt");
  for (int n = 2; fs::exists(p, ec) && n < 1000; ++n) p = fs::path(f.string() + ".corrupt." + std::to_string(n));
  return p;
}

}  // namespace

void SettingsStore::openInMemory() {
  values_.clear();
  file_.clear();
  dirty_ = false;
  writable_ = true;
}

void SettingsStore::open(const fs::path& file) {
  values_.clear();
  file_ = file;
  dirty_ = false;
  writable_ = true;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (!fs::exists(file, ec)) {
    // A crash between rename steps can leave only the backup.
    std::string text, error;
    if (!readFile(backupOf(file), text)) return;  // a first run
    if (parseSettings(text, values_, error)) {
      log("Settings: " + file.string() + " missing, restored from its backup");
      dirty_ = true;
    } else {
      log("Settings: " + file.string() + " missing and its backup is corrupt (" + error + "); starting empty");
    }
    return;
  }
  std::string text, error;
  if (!readFile(file, text)) {
    // Present but unreadable (permissions, a folder): leave it alone and write nothing over it.
    log("Settings: cannot read " + file.string() + "; running without saving");
    writable_ = false;
    return;
  }
  if (parseSettings(text, values_, error)) return;
  fs::path aside = asideName(file);
  fs::rename(file, aside, ec);
  if (ec) {
    log("Settings: " + file.string() + " is corrupt (" + error + ") and cannot be moved aside (" + ec.message() +
        "); running without saving");
    writable_ = false;
  } else {
    log("Settings: " + file.string() + " is corrupt (" + error + "); kept aside as " + aside.string());
  }
  std::string backupText, backupError;
  if (readFile(backupOf(file), backupText) && parseSettings(backupText, values_, backupError)) {
    log("Settings: restored from " + backupOf(file).string());
    dirty_ = true;
  } else {
    readEntries(text, values_);  // what could be read
    log("Settings: no usable backup; kept " + std::to_string(values_.size()) + " readable values");
    dirty_ = !values_.empty();
  }
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void SettingsStore::setInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;  // only changes are written
  values_[std::string(key)] = value;
  dirty_ = true;
}

bool SettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void SettingsStore::flush() {
  if (!dirty_ || file_.empty() || !writable_) return;
  fs::path tmp = fs::path(file_.string() + ".tmp");
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) { log("Settings: cannot write " + tmp.string()); return; }
    out << formatSettings(values_);
    out.flush();
    if (!out) { log("Settings: cannot write " + tmp.string()); return; }
  }
  syncPath(tmp);
  std::error_code ec;
  // The current file is good (it was read or written by us): it becomes the backup.
  if (fs::exists(file_, ec)) {
    fs::copy_file(file_, backupOf(file_), fs::copy_options::overwrite_existing, ec);
    if (!ec) syncPath(backupOf(file_));
  }
  fs::rename(tmp, file_, ec);
  if (ec) { log("Settings: cannot replace " + file_.string() + ": " + ec.message()); return; }
  syncPath(file_.parent_path());
  dirty_ = false;
}

}  // namespace mw
