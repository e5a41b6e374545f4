#pragma once
// Whole-file reads and writes for tests that look at what the game stored.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace mw::test {

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void spit(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

}  // namespace mw::test
