#pragma once
// The engine log: fixed texts as the game writes them. Thread-safe, bounded.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

/// Writes one line to the engine log (any thread).
void log(std::string_view line);

namespace Log {
/// Lines kept in memory (newest last), at most `memoryCapacity()`.
std::vector<std::string> recent();
/// Drops the in-memory lines (tests start from an empty log).
void clear();
/// True when some kept line equals `line` exactly.
bool contains(std::string_view line);
/// How many kept lines equal `line` exactly.
std::size_t count(std::string_view line);
/// Echo every line to stdout (headless runs).
void setStdout(bool on);
/// Append lines to a size-capped file that rotates to FILE.1 (windowed game).
void setFile(const std::filesystem::path& file, std::size_t maxBytes = 4u << 20);
std::size_t memoryCapacity();
}  // namespace Log

}  // namespace mw
