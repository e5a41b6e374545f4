// class_state_check ROOT: fails when a game class has a class-wide (static) data member that is
// not declared as class state, so the one reset of the level state (resetLevelState) misses it.
// Declared means `classState(&Class::member, ...)` in a describe, or `Class::member` inside a
// `ClassRegistry::addClassState("Class", ...)` call. Constants (const, constexpr) are no state.
// Game code is every C++ file under ROOT outside the engine, tests, tools, benchmarks and builds.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Token {
  std::string text;
  int line = 0;
  bool isString = false;
};

bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Identifiers, numbers, string and character literals, "::" and single punctuation; comments
// and preprocessor lines dropped.
std::vector<Token> tokenize(const std::string& s) {
  std::vector<Token> out;
  int line = 1;
  bool lineStart = true;
  for (std::size_t i = 0; i < s.size();) {
    char c = s[i];
    if (c == '\n') { ++line; ++i; lineStart = true; continue; }
    if (std::isspace(static_cast<unsigned char>(c))) { ++i; continue; }
    if (lineStart && c == '#') {  // a directive, with its continuation lines
      while (i < s.size() && s[i] != '\n') i += (s[i] == '\\' && i + 1 < s.size()) ? 2 : 1;
      continue;
    }
    lineStart = false;
    if (s.compare(i, 2, "//") == 0) { while (i < s.size() && s[i] != '\n') ++i; continue; }
    if (s.compare(i, 2, "/*") == 0) {
      std::size_t end = s.find("*/", i + 2);
      end = end == std::string::npos ? s.size() : end + 2;
      for (std::size_t k = i; k < end; ++k) line += s[k] == '\n';
      i = end;
      continue;
    }
    if (c == '"' || c == '\'') {
      std::size_t k = i + 1;
      std::string text;
      while (k < s.size() && s[k] != c) {
        if (s[k] == '\\' && k + 1 < s.size()) text += s[k++];
        text += s[k++];
      }
      out.push_back({text, line, c == '"'});
      i = k + 1;
      continue;
    }
    if (identStart(c) || std::isdigit(static_cast<unsigned char>(c))) {
      std::size_t k = i;
      while (k < s.size() && identChar(s[k])) ++k;
      out.push_back({s.substr(i, k - i), line});
      i = k;
      continue;
    }
    if (s.compare(i, 2, "::") == 0) { out.push_back({"::", line}); i += 2; continue; }
    out.push_back({std::string(1, c), line});
    ++i;
  }
  return out;
}

struct Static {
  std::string cls, member, file;
  int line = 0;
};

bool is(const std::vector<Token>& t, std::size_t i, const char* text) {
  return i < t.size() && !t[i].isString && t[i].text == text;
}

// The index just past the statement that starts at `i`: its `;`, or the `}` closing a body.
std::size_t statementEnd(const std::vector<Token>& t, std::size_t i) {
  int depth = 0;
  for (; i < t.size(); ++i) {
    const std::string& x = t[i].isString ? std::string() : t[i].text;
    if (x == "(" || x == "[" || x == "{") ++depth;
    if (x == ")" || x == "]" || x == "}") {
      if (--depth == 0 && x == "}" && !is(t, i + 1, ";") && !is(t, i + 1, ",")) return i + 1;
    }
    if (x == ";" && depth == 0) return i + 1;
  }
  return i;
}

// Reads the static member declaration that starts at `i` (just past `static`); records it
// when it is data that can change.
void readStatic(const std::vector<Token>& t, std::size_t i, const std::string& cls, const std::string& file,
                std::vector<Static>& out) {
  int angle = 0;
  std::string name;
  int line = t[i].line;
  for (; i < t.size(); ++i) {
    const Token& x = t[i];
    if (x.isString) continue;
    if (x.text == "const" || x.text == "constexpr" || x.text == "consteval") return;
    if (x.text == "<") ++angle;
    if (x.text == ">") --angle;
    if (angle > 0) continue;
    if (x.text == "(") return;  // a function (its name is the identifier before)
    if (x.text == ";" || x.text == "=" || x.text == "{" || x.text == "[") break;
    if (identStart(x.text[0])) {
      name = x.text;
      line = x.line;
    }
  }
  if (!name.empty()) out.push_back({cls, name, file, line});
}

// Every class body's static data members, innermost class named.
void findStatics(const std::vector<Token>& t, const std::string& file, std::vector<Static>& out) {
  struct Scope {
    std::string cls;  // empty: a block, namespace, enum or function body
  };
  std::vector<Scope> scopes;
  std::string pendingClass;
  bool atStatementStart = true;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const Token& x = t[i];
    if (x.isString) { atStatementStart = false; continue; }
    const bool inClassBody = !scopes.empty() && !scopes.back().cls.empty();
    if (inClassBody && atStatementStart && (x.text == "static" || (x.text == "inline" && is(t, i + 1, "static")))) {
      readStatic(t, x.text == "static" ? i + 1 : i + 2, scopes.back().cls, file, out);
      i = statementEnd(t, i) - 1;
      atStatementStart = true;
      continue;
    }
    if ((x.text == "class" || x.text == "struct" || x.text == "union") && !(i > 0 && is(t, i - 1, "enum")) &&
        i + 1 < t.size() && identStart(t[i + 1].text[0])) {
      // A definition only when its body follows: not `template <class T>`, not a forward declaration.
      std::size_t k = i + 1;
      while (k < t.size() && !is(t, k, "{") && !is(t, k, ";") && !is(t, k, ">") && !is(t, k, ",") &&
             !is(t, k, "=") && !is(t, k, ")"))
        ++k;
      if (is(t, k, "{")) pendingClass = t[i + 1].text;
    }
    if (x.text == "{") {
      scopes.push_back({pendingClass});
      pendingClass.clear();
      atStatementStart = true;
      continue;
    }
    if (x.text == "}") {
      if (!scopes.empty()) scopes.pop_back();
      atStatementStart = true;
      continue;
    }
    if (x.text == ";") { atStatementStart = true; continue; }
    // `public:` and the like begin a statement too.
    if (x.text == ":" && i > 0 && (is(t, i - 1, "public") || is(t, i - 1, "private") || is(t, i - 1, "protected"))) {
      atStatementStart = true;
      continue;
    }
    atStatementStart = false;
  }
}

// (class, member) pairs declared as class state.
void findDeclared(const std::vector<Token>& t, std::set<std::pair<std::string, std::string>>& out) {
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (is(t, i, "classState") && is(t, i + 1, "(")) {
      // &[ns::]Class::member, up to the comma
      std::vector<std::string> names;
      for (std::size_t k = i + 2; k < t.size() && !is(t, k, ",") && !is(t, k, ")"); ++k)
        if (!t[k].isString && identStart(t[k].text[0])) names.push_back(t[k].text);
      if (names.size() >= 2) out.insert({names[names.size() - 2], names.back()});
    }
    if (is(t, i, "addClassState") && is(t, i + 1, "(") && i + 2 < t.size() && t[i + 2].isString) {
      const std::string cls = t[i + 2].text;
      int depth = 0;
      for (std::size_t k = i + 1; k < t.size(); ++k) {
        if (is(t, k, "(")) ++depth;
        if (is(t, k, ")") && --depth == 0) break;
        if (is(t, k, cls.c_str()) && is(t, k + 1, "::") && k + 2 < t.size()) out.insert({cls, t[k + 2].text});
      }
    }
  }
}

bool isGameFile(const fs::path& root, const fs::path& p) {
  const std::string ext = p.extension().string();
  if (ext != ".h" && ext != ".cpp") return false;
  const std::string top = fs::relative(p, root).begin()->string();
  static const std::set<std::string> notGame = {"engine", "tests", "tools", "bench", "samples", "cmake"};
  return !notGame.count(top) && top.rfind("build", 0) != 0 && top[0] != '.';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: class_state_check ROOT\n";
    return 2;
  }
  const fs::path root = argv[1];
  std::vector<Static> statics;
  std::set<std::pair<std::string, std::string>> declared;
  std::size_t files = 0;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_directory()) {
      const std::string name = it->path().filename().string();
      if (it.depth() == 0 && (name[0] == '.' || name.rfind("build", 0) == 0)) it.disable_recursion_pending();
      continue;
    }
    if (!isGameFile(root, it->path())) continue;
    std::ifstream in(it->path());
    std::stringstream text;
    text << in.rdbuf();
    const std::vector<Token> tokens = tokenize(text.str());
    findStatics(tokens, fs::relative(it->path(), root).string(), statics);
    findDeclared(tokens, declared);
    ++files;
  }
  int undeclared = 0;
  for (const Static& s : statics) {
    if (declared.count({s.cls, s.member})) continue;
    ++undeclared;
    std::cerr << s.file << ":" << s.line << ": class " << s.cls << " has the class-wide static '" << s.member
              << "' but does not declare it as class state: add c.classState(&" << s.cls << "::" << s.member
              << ", firstUse) to its describe (or ClassRegistry::addClassState for a class that is no component)\n";
  }
  if (undeclared > 0) return 1;
  std::cout << "class state: " << statics.size() << " class-wide statics in " << files
            << " game files, each declared\n";
  return 0;
}
