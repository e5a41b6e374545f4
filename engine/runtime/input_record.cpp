/*
 * Turns input events, time steps and screen sizes into one-line JSON objects that all start with
 * the frame number. inputLine picks the form from the event's kind and builds it with the small
 * helpers; the caller adds the line break and skips an empty result.
 */
#include "engine/runtime/input_record.h"

#include <cstdio>

namespace mw {

namespace {

// Nine significant digits bring a float back exactly.
std::string number(float v) {
  char s[32];
  // For example, 0.1f is written as 0.100000001; nine digits with sign, point and exponent fit
  // well within 32 bytes.
  std::snprintf(s, sizeof s, "%.9g", static_cast<double>(v));
  return s;
}

std::string at(vec2 p) { return "\"at\": [" + number(p.x) + ", " + number(p.y) + "]"; }

const char* phaseName(InputEvent::Kind k) {
  switch (k) {
    case InputEvent::Kind::TouchBegan: return "began";
    case InputEvent::Kind::TouchMoved: return "moved";
    case InputEvent::Kind::TouchStationary: return "stationary";
    default: return "ended";  // a canceled touch ends where it was
  }
}

}  // namespace

std::string inputLine(long long frame, const InputEvent& e) {
  const std::string head = "{\"frame\": " + std::to_string(frame) + ", ";
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::MouseDown:
    case K::MouseUp:
    case K::MouseMove:
      // Moves go through this test too, so one that carries a nonzero button is left out.
      if (e.button != 0) return "";
      return head + "\"mouse\": \"" + (e.kind == K::MouseDown ? "down" : e.kind == K::MouseUp ? "up" : "move") + "\", " +
             at(e.position) + "}";
    case K::TouchBegan:
    case K::TouchMoved:
    case K::TouchStationary:
    case K::TouchEnded:
    case K::TouchCanceled:
      // The finger number keeps touches that are down together apart.
      return head + "\"touch\": " + std::to_string(e.finger) + ", \"phase\": \"" + phaseName(e.kind) + "\", " +
             at(e.position) + "}";
    case K::KeyDown:
    case K::KeyUp:
      return head + "\"key\": \"" + keyName(e.key) + "\", \"state\": \"" + (e.kind == K::KeyDown ? "down" : "up") + "\"}";
    case K::Tilt:
      return head + "\"tilt\": [" + number(e.tilt.x) + ", " + number(e.tilt.y) + ", " + number(e.tilt.z) + "]}";
    case K::Quit:
      return "";
  }
  // Reached only by a kind value outside the cases above.
  return "";
}

std::string stepLine(long long frame, float dt) {
  return "{\"frame\": " + std::to_string(frame) + ", \"dt\": " + number(dt) + "}";
}

std::string screenLine(long long frame, int width, int height) {
  return "{\"frame\": " + std::to_string(frame) + ", \"screen\": [" + std::to_string(width) + ", " +
         std::to_string(height) + "]}";
}

}  // namespace mw
