#include "engine/core/settings_store.h"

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
  return j.dump(2) + "\n";
}

bool parseSettings(std::string_view text, std::map<std::string, int, std::less<>>& out, std::string& error) {
  nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) { error = "not valid JSON"; return false; }
  if (!j.is_object()) { error = "not an object of keys"; return false; }
  std::map<std::string, int, std::less<>> values;
  for (auto& [k, v] : j.items()) {
    if (!v.is_number_integer()) { error = "value of \"" + k + "\" is not an integer"; return false; }
    auto i = v.get<long long>();
    if (i < INT32_MIN || i > INT32_MAX) { error = "value of \"" + k + "\" is out of range"; return false; }
    values[k] = static_cast<int>(i);
  }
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

}  // namespace

void SettingsStore::openInMemory() {
  values_.clear();
  file_.clear();
  dirty_ = false;
}

void SettingsStore::open(const fs::path& file) {
  values_.clear();
  file_ = file;
  dirty_ = false;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (!fs::exists(file, ec)) {
    // A crash between rename steps can leave only the backup.
    std::string text, error;
    if (readFile(backupOf(file), text) && parseSettings(text, values_, error)) {
      log("Settings: " + file.string() + " missing, restored from its backup");
      dirty_ = true;
    }
    return;
  }
  std::string text, error;
  if (readFile(file, text) && parseSettings(text, values_, error)) return;
  if (error.empty()) error = "unreadable";
  fs::path aside = fs::path(file.string() + ".corrupt");
  fs::rename(file, aside, ec);
  log("Settings: " + file.string() + " is corrupt (" + error + "); kept aside as " + aside.string());
  std::string backupText, backupError;
  if (readFile(backupOf(file), backupText) && parseSettings(backupText, values_, backupError)) {
    log("Settings: restored from " + backupOf(file).string());
    dirty_ = true;
  } else {
    log("Settings: no usable backup; starting with empty settings");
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
  if (!dirty_ || file_.empty()) {
    dirty_ = dirty_ && !file_.empty();
    return;
  }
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
  if (fs::exists(file_, ec)) fs::copy_file(file_, backupOf(file_), fs::copy_options::overwrite_existing, ec);
  fs::rename(tmp, file_, ec);
  if (ec) { log("Settings: cannot replace " + file_.string() + ": " + ec.message()); return; }
  syncPath(file_.parent_path());
  dirty_ = false;
}

}  // namespace mw
