/*
 * Turns the text of an input script into `ScriptedInput` records, one for each line that is
 * neither blank nor a '#' line. `parseInputScript` cuts the text into lines and hands them one by
 * one to `parseInputLine`, which demands a frame and exactly one kind key, then reads the fields
 * that kind needs through the small readers above it. Both fill a local value and move it to the
 * caller's `out` at the very end, so a failure sets `error` and leaves `out` as it was. Records
 * keep the file's order; nothing here sorts them by frame.
 */
#include "engine/runtime/scripted_input.h"

#include <cfloat>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/game_time.h"
#include "engine/scene/bounded_json.h"

namespace mw {
using json = nlohmann::json;

// The lookup is done by the one-argument overload, which returns an optional. `out` is written
// only when the name is known.
bool keyFromName(std::string_view name, Key& out) {
  // "Back" is the Android back key's own name for Escape.
  if (auto k = name == "Back" ? std::optional<Key>(Key::Escape) : mw::keyFromName(name)) {
    out = *k;
    return true;
  }
  return false;
}

namespace {
// Needs exactly `n` numbers. On failure `out` may be half written: [1, "x"] stores 1 and then
// returns false, which is why the callers pass a local array and copy it only on success.
bool readVec(const json& v, std::size_t n, float* out) {
  if (!v.is_array() || v.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!v[i].is_number()) return false;
    double d = v[i].get<double>();
    // Checked as a double first: a value beyond the float range must not reach the cast, where the
    // result would be undefined.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
    out[i] = static_cast<float>(d);
  }
  return true;
}

// "at" wins over "on": when both are written, "on" is not even looked at. With `required` false
// and neither key given, it returns true and leaves both unset, so the event carries no position
// of its own.
bool readWhere(const json& j, ScriptedInput& out, std::string& error, bool required) {
  if (auto at = j.find("at"); at != j.end()) {
    float p[2];
    if (!readVec(*at, 2, p)) { error = "\"at\" must be [x, y] pixels"; return false; }
    out.at = vec2(p[0], p[1]);
  } else if (auto on = j.find("on"); on != j.end()) {
    if (!on->is_string() || on->get<std::string>().empty()) { error = "\"on\" must be an object path"; return false; }
    out.on = on->get<std::string>();
  } else if (required) {
    error = "needs \"at\": [x, y] or \"on\": \"object/path\"";
    return false;
  }
  return true;
}
}  // namespace

bool parseInputLine(std::string_view text, ScriptedInput& out, std::string& error) {
  json j;
  DuplicateKeys dups;
  // One event is small: a deep or huge line is refused while it is read.
  if (!parseBoundedJson(text, j, dups, error, JsonLimits{16, 64})) return false;
  if (!j.is_object()) { error = "not a JSON object"; return false; }
  if (auto& d = duplicatesOf(dups, j); !d.empty()) { error = "key \"" + d.front() + "\" written twice"; return false; }
  ScriptedInput s;
  auto f = j.find("frame");
  // A number written as 3.0 is a float to the JSON library and is refused here; only whole numbers
  // such as 3 pass.
  if (f == j.end() || !f->is_number_integer() || f->get<long long>() < 0) {
    error = "needs \"frame\": a frame number (0 or more)";
    return false;
  }
  s.frame = f->get<long long>();
  int kinds = 0;
  // A line with both "key" and "pad" counts 2 and one with neither counts 0; both are refused.
  // Since exactly one key is present past this check, the last branch below can take "tilt" for
  // granted.
  for (const char* k : {"press", "mouse", "touch", "key", "tilt", "pad", "dt", "screen"}) kinds += j.contains(k) ? 1 : 0;
  if (kinds != 1) {
    error = "needs exactly one of \"press\", \"mouse\", \"touch\", \"key\", \"tilt\", \"pad\", \"dt\", \"screen\"";
    return false;
  }

  if (auto p = j.find("press"); p != j.end()) {
    if (!p->is_string() || p->get<std::string>().empty()) { error = "\"press\" must be an object path"; return false; }
    s.kind = ScriptedInput::Kind::Press;
    s.on = p->get<std::string>();
  } else if (auto m = j.find("mouse"); m != j.end()) {
    s.kind = ScriptedInput::Kind::Pointer;
    // A value that is not a string becomes "", which matches no action and so ends in the same
    // error as an unknown word.
    std::string a = m->is_string() ? m->get<std::string>() : std::string();
    if (a == "down") s.event = InputEvent::Kind::MouseDown;
    else if (a == "up") s.event = InputEvent::Kind::MouseUp;
    else if (a == "move") s.event = InputEvent::Kind::MouseMove;
    else { error = "\"mouse\" must be \"down\", \"up\" or \"move\""; return false; }
    // Only "up" may leave out its position; "ended" does the same for touches.
    if (!readWhere(j, s, error, s.event != InputEvent::Kind::MouseUp)) return false;
  } else if (auto t = j.find("touch"); t != j.end()) {
    s.kind = ScriptedInput::Kind::Touch;
    // The range is tested on the wide integer before the narrowing to int below. The ten fingers
    // 0..9 match the ten slots of `Runtime::lastTouch_`.
    if (!t->is_number_integer() || t->get<long long>() < 0 || t->get<long long>() > 9) {
      error = "\"touch\" must be a finger number 0..9";
      return false;
    }
    s.finger = t->get<int>();
    auto ph = j.find("phase");
    std::string a = ph != j.end() && ph->is_string() ? ph->get<std::string>() : std::string();
    if (a == "began") s.event = InputEvent::Kind::TouchBegan;
    else if (a == "moved") s.event = InputEvent::Kind::TouchMoved;
    else if (a == "stationary") s.event = InputEvent::Kind::TouchStationary;
    else if (a == "ended") s.event = InputEvent::Kind::TouchEnded;
    else { error = "\"phase\" must be \"began\", \"moved\", \"stationary\" or \"ended\""; return false; }
    if (!readWhere(j, s, error, s.event != InputEvent::Kind::TouchEnded)) return false;
  } else if (auto k = j.find("key"); k != j.end()) {
    s.kind = ScriptedInput::Kind::Key;
    if (!k->is_string() || !keyFromName(k->get<std::string>(), s.key)) {
      error = k->is_string() ? "unknown key \"" + k->get<std::string>() + "\"" : "\"key\" must be a key name";
      return false;
    }
    auto st = j.find("state");
    std::string a = st != j.end() && st->is_string() ? st->get<std::string>() : std::string();
    if (a == "down") s.event = InputEvent::Kind::KeyDown;
    else if (a == "up") s.event = InputEvent::Kind::KeyUp;
    else { error = "\"state\" must be \"down\" or \"up\""; return false; }
  } else if (auto pad = j.find("pad"); pad != j.end()) {
    s.kind = ScriptedInput::Kind::Pad;
    const std::string name = pad->is_string() ? pad->get<std::string>() : std::string();
    // The assignments are meant: each lookup gives an optional that is true when the name was
    // found. A button name is tried first, so on success exactly one of `padButton` and `padAxis`
    // is set.
    if ((s.padButton = padButtonFromName(name))) {
      auto st = j.find("state");
      std::string a = st != j.end() && st->is_string() ? st->get<std::string>() : std::string();
      if (a != "down" && a != "up") { error = "a pad button's \"state\" must be \"down\" or \"up\""; return false; }
      s.padDown = a == "down";
    } else if ((s.padAxis = padAxisFromName(name))) {
      auto v = j.find("value");
      if (v == j.end() || !v->is_number() || !std::isfinite(v->get<double>()) || std::fabs(v->get<double>()) > 1) {
        error = "a pad axis needs \"value\": a number from -1 to 1";
        return false;
      }
      s.padValue = v->get<float>();
    } else {
      error = "unknown pad control \"" + name + "\" (a, b, y, start, dpleft, dpright, dpup, dpdown, leftx, lefty, lefttrigger, righttrigger)";
      return false;
    }
  } else if (auto dt = j.find("dt"); dt != j.end()) {
    s.kind = ScriptedInput::Kind::Step;
    // The limit is read from a default `GameTime`, so a script's step follows that default if it
    // changes.
    const double maxDt = GameTime{}.maximumDeltaTime;
    if (!dt->is_number() || !(dt->get<double>() > 0) || dt->get<double>() > maxDt) {
      error = "\"dt\" must be a number of seconds above 0 and at most " + std::to_string(maxDt);
      return false;
    }
    s.dt = dt->get<float>();
  } else if (auto sc = j.find("screen"); sc != j.end()) {
    s.kind = ScriptedInput::Kind::Screen;
    constexpr long long kMaxSide = 16384;
    // The size test comes before the indexing and the range tests before the cast to int. [1280,
    // 720] passes; [0, 720], [1280.5, 720] and [20000, 720] do not.
    const bool ok = sc->is_array() && sc->size() == 2 && (*sc)[0].is_number_integer() && (*sc)[1].is_number_integer() &&
                    (*sc)[0].get<long long>() > 0 && (*sc)[1].get<long long>() > 0 &&
                    (*sc)[0].get<long long>() <= kMaxSide && (*sc)[1].get<long long>() <= kMaxSide;
    if (!ok) { error = "\"screen\" must be [width, height] in whole pixels, 1 to 16384"; return false; }
    s.width = (*sc)[0].get<int>();
    s.height = (*sc)[1].get<int>();
  } else {
    s.kind = ScriptedInput::Kind::Tilt;
    float v[3];
    if (!readVec(j["tilt"], 3, v)) { error = "\"tilt\" must be [x, y, z]"; return false; }
    s.tilt = vec3(v[0], v[1], v[2]);
  }
  out = std::move(s);
  return true;
}

bool parseInputScript(std::string_view text, std::vector<ScriptedInput>& out, std::string& error) {
  std::vector<ScriptedInput> list;
  int lineNo = 0;
  std::size_t start = 0;
  // `<=` rather than `<`: after a final newline `start` equals the size, `substr` gives an empty
  // line, and the missing newline ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Counted before blank and '#' lines are skipped, so the number in a message matches the one
    // an editor shows.
    ++lineNo;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!line.empty() && line.front() != '#') {
      ScriptedInput s;
      std::string why;
      if (!parseInputLine(line, s, why)) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
      }
      s.line = lineNo;
      list.push_back(std::move(s));
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  out = std::move(list);
  return true;
}

}  // namespace mw
