/*
 * Parses JSON through the library's event interface into an ordinary document, stopping as soon as
 * a limit is passed. parseBoundedJson runs a BoundedBuilder, whose callbacks store each value and
 * return false to end the parse; its flags or stored error then say why. Repeated keys are filed
 * by the address of the object that holds them, so duplicatesOf works on the parsed document, also
 * after a move, but not on a copy.
 */
#include "engine/scene/bounded_json.h"

#include <algorithm>
#include <deque>

namespace mw {
using json = nlohmann::json;

namespace {

std::string lineAndColumn(std::string_view text, std::size_t at) {
  at = std::min(at, text.size());
  int line = 1, column = 1;
  for (std::size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') { ++line; column = 1; }
    else ++column;
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where nesting first passes `maxDepth`: brackets outside strings and comments. Only run
// once the parse has been stopped for depth.
std::size_t tooDeepAt(std::string_view t, int maxDepth) {
  // A parse stopped by a callback gives no position, so the text is scanned again. With maxDepth
  // 2, "[[[" returns offset 2, the third bracket.
  int depth = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (c == '"') {
      for (++i; i < t.size() && t[i] != '"'; ++i)
        if (t[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '/') {
      while (i < t.size() && t[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
      auto end = t.find("*/", i + 2);
      // Leaves i on the closing slash, and the loop's own step moves past it.
      i = end == std::string_view::npos ? t.size() : end + 1;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return t.size();
}

// Builds the document like the library's own builder, with the limits and duplicate keys.
class BoundedBuilder {
 public:
  BoundedBuilder(json& root, DuplicateKeys& dups, const JsonLimits& limits) : root_(root), dups_(dups), limits_(limits) {}

  // Each value callback passes on whether add stored the value; false makes the library stop at
  // once.
  bool null() { return add(nullptr) != nullptr; }
  bool boolean(bool v) { return add(v) != nullptr; }
  bool number_integer(json::number_integer_t v) { return add(v) != nullptr; }
  bool number_unsigned(json::number_unsigned_t v) { return add(v) != nullptr; }
  bool number_float(json::number_float_t v, const std::string&) { return add(v) != nullptr; }
  bool string(std::string& v) { return add(std::move(v)) != nullptr; }
  bool binary(json::binary_t& v) { return add(std::move(v)) != nullptr; }
  bool start_object(std::size_t) { return open(json::value_t::object); }
  bool start_array(std::size_t) { return open(json::value_t::array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  // Only chooses where the next value goes; the value itself arrives in the following callback.
  // Map nodes keep their address, so slot_ and the pointers in stack_ survive later insertions.
  bool key(std::string& k) {
    json& top = *stack_.back();
    auto* obj = top.get_ptr<json::object_t*>();
    if (obj->count(k)) {
      // The first value stays; the repeat is parsed into a spare and reported.
      auto& list = dups_[obj];
      // A key written three times is still listed once.
      if (std::find(list.begin(), list.end(), k) == list.end()) list.push_back(k);
      // A deque keeps earlier elements in place when it grows, so a spare that is itself an open
      // container stays valid on stack_. In {"a": 1, "a": {"b": 2}} the document keeps 1 and the
      // object is built in a spare.
      slot_ = &spares_.emplace_back();
    } else {
      slot_ = &(*obj)[k];
    }
    return true;
  }
  bool parse_error(std::size_t pos, const std::string&, const json::exception& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
    if (auto p = what.find("]"); p != std::string::npos) what = what.substr(p + 1);
    // The library's own position is cut off because lineAndColumn supplies one. Messages without
    // "parse error", such as a number overflow, keep their full text.
    if (auto p = what.find(": "); p != std::string::npos && what.find("parse error") != std::string::npos)
      what = what.substr(p + 2);
    while (!what.empty() && what.front() == ' ') what.erase(what.begin());
    error_ = "bad JSON at " + lineAndColumn(textForPositions, pos == 0 ? 0 : pos - 1) + ": " + what;
    return false;
  }

  std::string_view textForPositions;
  bool tooDeep = false;
  bool tooMany = false;
  const std::string& error() const { return error_; }

 private:
  template <class V>
  json* add(V&& v) {
    // Counted before storing: with a limit of 64 the 64th value is kept and the 65th stops the
    // parse. Values of repeated keys count too.
    if (++values_ > limits_.maxValues) {
      tooMany = true;
      return nullptr;
    }
    if (stack_.empty()) {
      root_ = json(std::forward<V>(v));
      return &root_;
    }
    json& top = *stack_.back();
    if (top.is_array()) {
      top.get_ptr<json::array_t*>()->emplace_back(std::forward<V>(v));
      // Growing the array may move its elements, but a child container has been closed and popped
      // by the time its next sibling is added, so no pointer on stack_ goes stale.
      return &top.get_ptr<json::array_t*>()->back();
    }
    *slot_ = json(std::forward<V>(v));
    return slot_;
  }
  bool open(json::value_t kind) {
    // With maxDepth 2, two containers may be open and a third is refused, the same bound that
    // tooDeepAt uses.
    if (static_cast<int>(stack_.size()) >= limits_.maxDepth) {
      tooDeep = true;
      return false;
    }
    json* j = add(kind);
    if (!j) return false;
    stack_.push_back(j);
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }

  json& root_;
  DuplicateKeys& dups_;
  const JsonLimits& limits_;
  std::vector<json*> stack_;
  json* slot_ = nullptr;
  std::deque<json> spares_;
  std::size_t values_ = 0;
  std::string error_;
};

}  // namespace

bool parseBoundedJson(std::string_view text, json& out, DuplicateKeys& duplicates, std::string& why,
                      const JsonLimits& limits) {
  out = json();
  duplicates.clear();
  BoundedBuilder b(out, duplicates, limits);
  b.textForPositions = text;
  bool ok = false;
  try {
    // The true before the comment flag is strict mode: text left over after the value is an error.
    ok = json::sax_parse(text.begin(), text.end(), &b, json::input_format_t::json, true, /*ignore_comments=*/true);
  } catch (const std::exception& e) {
    why = std::string("bad JSON: ") + e.what();
    out = json();
    return false;
  }
  if (ok) return true;
  // The flags come first, since a parse stopped by a callback leaves no message in error().
  if (b.tooDeep)
    why = "values nested deeper than " + std::to_string(limits.maxDepth) + " levels at " +
          lineAndColumn(text, tooDeepAt(text, limits.maxDepth));
  else if (b.tooMany)
    why = "more than " + std::to_string(limits.maxValues) + " values";
  else
    why = b.error().empty() ? std::string("bad JSON") : b.error();
  out = json();
  // Its keys are addresses of objects that the line above has just destroyed.
  duplicates.clear();
  return false;
}

// The reference points into d or at a shared empty list, so it must not outlive d or a change to
// it.
const std::vector<std::string>& duplicatesOf(const DuplicateKeys& d, const json& j) {
  static const std::vector<std::string> kNone;
  if (!j.is_object()) return kNone;
  auto it = d.find(j.get_ptr<const json::object_t*>());
  return it == d.end() ? kNone : it->second;
}

}  // namespace mw
