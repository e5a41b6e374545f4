#pragma once
// The settings store: integers under string keys, durable without being asked.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace mw {

class SettingsStore {
 public:
  /// Opens `file` (missing: empty). A corrupt file falls back to the backup, is moved
  /// aside and reported; it is never overwritten with defaults.
  void open(const std::filesystem::path& file);
  /// In memory only (tests that do not persist).
  void openInMemory();

  int getInt(std::string_view key, int fallback = 0) const;
  void setInt(std::string_view key, int value);
  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);

  /// Writes the file if anything changed (temp file, flush, rename, backup kept).
  void flush();
  bool dirty() const { return dirty_; }
  /// False when the file on disk could not be read or set aside (it is then never written).
  bool writable() const { return writable_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  std::map<std::string, int, std::less<>> values_;
  std::filesystem::path file_;
  bool dirty_ = false;
  bool writable_ = true;
};

/// Serialises values as the store writes them; parse returns false on any corruption.
std::string formatSettings(const std::map<std::string, int, std::less<>>& values);
bool parseSettings(std::string_view text, std::map<std::string, int, std::less<>>& out, std::string& error);

}  // namespace mw
