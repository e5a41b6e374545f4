/*
 * Turns mouse and touch input into button clicks and slider changes, and the same components into
 * a back-to-front list of things to draw. Both halves take their objects from uiObjects, drawing
 * it forwards and hit-testing it backwards, so the element drawn last is tried first. uiPresses
 * feeds pointerDown, pointerMove and pointerUp, which share a list of weak handles to the control
 * each pointer id holds. Rects are kept in reference units with y running down, while pointer
 * positions have y running up, so hit tests flip y. Clicks and value changes go out as messages to
 * the control's target, or to its own object.
 */
#include "engine/ui/ui.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace mw {
namespace {

// A button or slider argument as the scene writes it: a number, a bool or a string.
bool readArg(FieldReader& r, Arg& out) {
  using K = FieldReader::Kind;
  // Asking for the kind first lets the argument keep the type it was written with. Null clears it,
  // and `out` is changed only once a read has succeeded.
  switch (r.kind()) {
    case K::Null: out = {}; return true;
    case K::Integer: { int i = 0; if (!r.read(i)) return false; out = i; return true; }
    case K::Number: { float f = 0; if (!r.read(f)) return false; out = f; return true; }
    case K::Bool: { bool b = false; if (!r.read(b)) return false; out = b; return true; }
    case K::String: { std::string t; if (!r.read(t)) return false; out = std::move(t); return true; }
    default: return r.fail("expected a number, true/false or a string");
  }
}

// A target that is unset or no longer resolves falls back to the component's own object, so the
// result is never null.
GameObject* receiver(const Component& c, const Ref<GameObject>& target) {
  if (target.get()) return target.get();
  return &c.gameObject();
}

// The nearest enabled canvas decides alone: orders of nested canvases are not added up, and a
// disabled canvas is passed over in favour of one further up.
int canvasOrder(const GameObject* o) {
  for (; o; o = o->parent())
    if (auto* c = o->getComponent<Canvas>(); c && c->enabled()) return c->sortOrder;
  return 0;
}

// Objects with a rect, back to front: canvas sort order, then scene order.
std::vector<GameObject*> uiObjects(const World& world) {
  std::vector<GameObject*> out;
  // Callers dereference the RectTransform of these objects without a check, so this filter must
  // keep requiring one.
  for (auto& o : world.objects())
    if (!o->isDestroyed() && o->activeInHierarchy() && o->getComponent<RectTransform>()) out.push_back(o.get());
  // The sort has to be stable: objects of equal order would otherwise change places, and a
  // background could cover its own label.
  std::stable_sort(out.begin(), out.end(),
                   [](GameObject* a, GameObject* b) { return canvasOrder(a) < canvasOrder(b); });
  return out;
}

// Looks through all components of the type, so a disabled first one does not hide an enabled
// second. It does not ask whether the object is active.
template <class T>
T* enabledOn(const GameObject* o) {
  for (T* t : o->getComponents<T>())
    if (t->enabled()) return t;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- components

vec2 referenceToScreenScale(const World& world) {
  // The axes scale separately, so a screen of another shape stretches the layout. Twice the
  // reference width at the same height gives {2, 1}.
  return {static_cast<float>(world.screenWidth()) / kReferenceWidth,
          static_cast<float>(world.screenHeight()) / kReferenceHeight};
}

void RectTransform::describe(ClassBuilder<RectTransform>& c) { c.field("rect", &RectTransform::rect); }

// The rect is left, top, width, height. At a scale of {2, 1}, {10, 20, 100, 50} becomes {20, 20,
// 200, 50}.
vec4 RectTransform::screenRect() const {
  vec2 s = referenceToScreenScale(gameObject().world());
  return {rect.x * s.x, rect.y * s.y, rect.z * s.x, rect.w * s.y};
}

// The result has y running up, like pointer positions. On a screen 600 high, a rect with top 100
// and height 50 has its centre at 600 - 125 = 475.
vec2 RectTransform::screenCentre() const {
  vec4 r = screenRect();
  return {r.x + r.z / 2, static_cast<float>(gameObject().world().screenHeight()) - (r.y + r.w / 2)};
}

// `p` has y running up: on a screen 600 high, 480 becomes 120 from the top. Edges count as inside,
// so two touching rects both contain their shared edge.
bool RectTransform::contains(vec2 p) const {
  vec4 r = screenRect();
  float y = static_cast<float>(gameObject().world().screenHeight()) - p.y;
  return p.x >= r.x && p.x <= r.x + r.z && y >= r.y && y <= r.y + r.w;
}

void Canvas::describe(ClassBuilder<Canvas>& c) { c.field("sortOrder", &Canvas::sortOrder); }

void Image::describe(ClassBuilder<Image>& c) {
  c.field("sprite", &Image::sprite).field("color", &Image::color).field("fillAmount", &Image::fillAmount);
}

void Text::describe(ClassBuilder<Text>& c) {
  c.field("text", &Text::text).field("color", &Text::color).field("fontSize", &Text::fontSize);
  c.customField("alignment", [](Text& t, FieldReader& r) {
    int a = 0;
    if (!r.read(a)) return false;
    // Checked before assigning, so a value out of range leaves the old alignment in place.
    if (a < 0 || a > 8) return r.fail("alignment must be 0..8");
    t.alignment = a;
    return true;
  });
}

void Button::describe(ClassBuilder<Button>& c) {
  c.field("interactable", &Button::interactable)
      .field("target", &Button::target)
      .field("onClick", &Button::onClick)
      .customField("argument", [](Button& b, FieldReader& r) { return readArg(r, b.argument); });
}

// Does not look at `interactable`; pointerUp tests that before calling.
void Button::click() {
  if (onClick.empty()) return;
  sendMessage(receiver(*this, target), onClick, argument);
}

// "value" is read straight into value_, so loading neither clamps it to the range nor sends
// onValueChanged.
void Slider::describe(ClassBuilder<Slider>& c) {
  c.field("interactable", &Slider::interactable)
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .customField("value", [](Slider& s, FieldReader& r) { return r.read(s.value_); })
      .field("target", &Slider::target)
      .field("onValueChanged", &Slider::onValueChanged);
  c.customField("direction", [](Slider& s, FieldReader& r) {
    std::string d;
    if (!r.read(d)) return false;
    static const std::pair<const char*, Slider::Direction> names[] = {
        {"LeftToRight", Slider::Direction::LeftToRight},
        {"RightToLeft", Slider::Direction::RightToLeft},
        {"BottomToTop", Slider::Direction::BottomToTop},
        {"TopToBottom", Slider::Direction::TopToBottom}};
    for (auto& [name, value] : names)
      if (d == name) {
        s.direction = value;
        return true;
      }
    return r.fail("expected LeftToRight, RightToLeft, BottomToTop or TopToBottom, got \"" + d + "\"");
  });
}

void Slider::setValueWithoutNotify(float v) {
  // std::clamp needs its low bound first, and a slider may run backwards: with minValue 10 and
  // maxValue 0, setting 12 gives 10.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  value_ = std::clamp(v, lo, hi);
}

// Compares after clamping, so dragging on past the end of a 0..10 slider already at 10 sends
// nothing. The new value is stored before the message, so a receiver that reads the slider sees
// it.
void Slider::setValue(float v) {
  float before = value_;
  setValueWithoutNotify(v);
  if (value_ != before && !onValueChanged.empty()) sendMessage(receiver(*this, target), onValueChanged, value_);
}

float Slider::normalizedValue() const {
  // Equal ends would divide by zero. A reversed range needs no special case: from 10 to 0, a value
  // of 7.5 gives -2.5 / -10 = 0.25.
  if (maxValue == minValue) return 0;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

// Finds the value under a pointer, clamped to the ends of the track. For a 0..10 slider starting
// at x 100 and 200 wide, x 150 gives t 0.25 and so 2.5, or 7.5 when it runs right to left.
float Slider::valueAt(vec2 p) const {
  auto* rt = gameObject().getComponent<RectTransform>();
  if (!rt) return value_;
  vec4 r = rt->screenRect();  // top-down
  float y = static_cast<float>(gameObject().world().screenHeight()) - p.y;
  auto along = [](float at, float start, float length) {
    // A track without length yields 0 instead of dividing by zero, which the two reversed
    // directions turn into 1.
    return length > 0 ? std::clamp((at - start) / length, 0.0f, 1.0f) : 0.0f;
  };
  float t = 0;
  switch (direction) {
    case Direction::LeftToRight: t = along(p.x, r.x, r.z); break;
    case Direction::RightToLeft: t = 1 - along(p.x, r.x, r.z); break;
    case Direction::TopToBottom: t = along(y, r.y, r.w); break;
    // `y` already counts down from the top, so the subtraction puts the minimum at the bottom
    // edge.
    case Direction::BottomToTop: t = 1 - along(y, r.y, r.w); break;
  }
  return minValue + t * (maxValue - minValue);
}

// A horizontal knob is a square as high as the track, centred on the value. For a rect {100, 50,
// 200, 20} at 0.25 it spans x 140 to 160. At either end half of it hangs outside the rect.
vec4 Slider::knobRect() const {
  auto* rt = gameObject().getComponent<RectTransform>();
  if (!rt) return vec4(0);
  const vec4 r = rt->screenRect();
  const float k = normalizedValue();
  if (!vertical()) {
    const float at = direction == Direction::LeftToRight ? r.z * k : r.z * (1 - k);
    return {r.x + at - r.w / 2, r.y, r.w, r.w};
  }
  const float at = direction == Direction::TopToBottom ? r.w * k : r.w * (1 - k);
  // A vertical knob is as wide as the track and half that high, so a quarter of the width centres
  // it on the value.
  return {r.x, r.y + at - r.z / 4, r.z, r.z / 2};
}

// The second test is for the half of the knob that hangs over the end of the track, which the rect
// alone would miss.
bool Slider::reaches(vec2 p) const {
  auto* rt = gameObject().getComponent<RectTransform>();
  if (!rt) return false;
  if (rt->contains(p)) return true;
  const vec4 k = knobRect();
  const float y = static_cast<float>(gameObject().world().screenHeight()) - p.y;
  return p.x >= k.x && p.x <= k.x + k.z && y >= k.y && y <= k.y + k.w;
}

void registerUiClasses() {
  auto& r = ClassRegistry::instance();
  r.add<RectTransform>();
  r.add<Canvas>();
  r.add<Image>();
  r.add<Text>();
  r.add<Button>();
  r.add<Slider>();
}

// ---------------------------------------------------------------- presses

UiSystem& installUi(World& world) {
  // A second call returns the system already there, so one press is not handled by two of them.
  if (auto* u = world.system<UiSystem>()) return *u;
  return *world.addSystem<UiSystem>();
}

GameObject* uiElementAt(const World& world, vec2 p) {
  auto objects = uiObjects(world);
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    GameObject* o = *it;
    // Objects with only a rect or text let the press through to what lies behind. An enabled image
    // stops it, even with no button on it.
    if (!enabledOn<Image>(o) && !enabledOn<Button>(o) && !enabledOn<Slider>(o)) continue;
    const Slider* slider = enabledOn<Slider>(o);
    if (slider ? slider->reaches(p) : o->getComponent<RectTransform>()->contains(p)) return o;
  }
  return nullptr;
}

namespace {
void dragSlider(Slider& s, vec2 at) {
  // A press on a child element can reach a slider that has no rect. There is then no position to
  // read a value from, so nothing is set.
  if (s.gameObject().getComponent<RectTransform>()) s.setValue(s.valueAt(at));
}

// A locked handle proves only that the memory is still there; the component may be marked
// destroyed or have been switched off since the press.
bool usable(const Component* c) { return c && !c->isDestroyed() && c->isActiveAndEnabled(); }
}  // namespace

void UiSystem::pointerDown(World& world, int id, vec2 at) {
  pointerUp(id, at, true);  // a second down without an up: forget the first
  GameObject* hit = uiElementAt(world, at);
  // The press goes to the first button or slider from the element up through its parents.
  for (GameObject* o = hit; o; o = o->parent()) {
    if (auto* b = enabledOn<Button>(o)) {
      // A control that is not interactable swallows the press instead of passing it on to a
      // parent.
      if (!b->interactable) return;
      b->pressed_ = true;
      pointers_.push_back({id, b->weak_from_this()});
      return;
    }
    if (auto* s = enabledOn<Slider>(o)) {
      if (!s->interactable) return;
      // Recorded before the first drag, because that drag can send a message and `s` is not
      // touched once it returns.
      pointers_.push_back({id, s->weak_from_this()});
      world.guarded(*s, "onValueChanged", [&] { dragSlider(*s, at); });
      return;
    }
  }
}

// The drag goes on outside the slider's rect, with valueAt holding it to the ends. A held button
// fails the cast and ignores movement.
void UiSystem::pointerMove(int id, vec2 at) {
  for (auto& p : pointers_) {
    if (p.id != id) continue;
    auto c = p.held.lock();
    if (auto* s = dynamic_cast<Slider*>(c.get()); s && usable(s) && s->interactable)
      s->world().guarded(*s, "onValueChanged", [&] { dragSlider(*s, at); });
  }
}

void UiSystem::pointerUp(int id, vec2 at, bool cancelled) {
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (it->id != id) {
      ++it;
      continue;
    }
    // This lock keeps the button in memory until the step ends, even if its own click handler lets
    // go of it.
    auto c = it->held.lock();
    it = pointers_.erase(it);
    auto* b = dynamic_cast<Button*>(c.get());
    if (!b) continue;
    // Cleared before the tests below, so a cancelled press or a button disabled meanwhile does not
    // stay drawn as pressed.
    b->pressed_ = false;
    if (cancelled || !usable(b) || !b->interactable) continue;
    auto* rt = b->gameObject().getComponent<RectTransform>();
    // A click needs the release inside the button's rect as well, so sliding off before letting go
    // calls it off.
    if (rt && rt->contains(at)) b->world().guarded(*b, "onClick", [&] { b->click(); });
  }
}

void UiSystem::uiPresses(World& world) {
  Input* in = world.system<Input>();
  if (!in) return;
  if (world.platform() == kPlatformAndroid) {
    for (const Touch& t : in->touches()) {
      switch (t.phase) {
        case TouchPhase::Began: pointerDown(world, t.fingerId, t.position); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: pointerMove(t.fingerId, t.position); break;
        case TouchPhase::Ended: pointerUp(t.fingerId, t.position, false); break;
        case TouchPhase::Canceled: pointerUp(t.fingerId, t.position, true); break;
      }
    }
    return;
  }
  vec2 at = in->mousePosition();
  // The mouse uses pointer id -1. Down, move and up are handled in this order so that a press and
  // release seen in the same frame still make a whole click.
  if (in->mouseButtonDown(0)) pointerDown(world, -1, at);
  if (in->mouseButton(0)) pointerMove(-1, at);
  if (in->mouseButtonUp(0)) pointerUp(-1, at, false);
}

// ---------------------------------------------------------------- drawing

std::vector<UiDraw> collectUiDraws(const World& world) {
  // Later entries cover earlier ones, so each object adds its images, then its slider parts, then
  // its text.
  std::vector<UiDraw> out;
  vec2 scale = referenceToScreenScale(world);
  for (GameObject* o : uiObjects(world)) {
    vec4 r = o->getComponent<RectTransform>()->screenRect();
    auto* button = enabledOn<Button>(o);
    vec4 tint(1);
    // Not being interactable wins over being pressed. The tint multiplies image and slider
    // colours, while text keeps its own.
    if (button && !button->interactable) tint = vec4(0.78f, 0.78f, 0.78f, 0.5f);
    else if (button && button->pressed()) tint = vec4(0.78f, 0.78f, 0.78f, 1);
    for (Image* img : o->getComponents<Image>()) {
      if (!img->enabled()) continue;
      UiDraw d;
      d.rect = r;
      d.texture = img->sprite;
      d.color = img->color * tint;
      d.fillAmount = std::clamp(img->fillAmount, 0.0f, 1.0f);
      out.push_back(d);
    }
    if (auto* s = enabledOn<Slider>(o)) {  // track, fill from the minimum's end, knob
      auto quad = [&](vec4 rect, vec4 colour) {
        UiDraw d;
        d.rect = rect;
        d.color = colour * tint;
        out.push_back(d);
      };
      const vec4 track(0.25f, 0.25f, 0.25f, 0.9f), fill(0.95f, 0.7f, 0.1f, 1), knob(1);
      float k = s->normalizedValue();
      if (!s->vertical()) {
        // The bar takes 30% of the rect's height but at least 4 pixels, and is centred: a height
        // of 20 gives a bar of 6 starting 7 down.
        float h = std::max(4.0f, r.w * 0.3f), y = r.y + (r.w - h) / 2;
        // `at` is measured from the left edge in both directions. Right to left at 0.25 on a width
        // of 200 puts it at 150, and the fill covers the last 50.
        float at = s->direction == Slider::Direction::LeftToRight ? r.z * k : r.z * (1 - k);
        quad({r.x, y, r.z, h}, track);
        if (s->direction == Slider::Direction::LeftToRight) quad({r.x, y, at, h}, fill);
        else quad({r.x + at, y, r.z - at, h}, fill);
        quad(s->knobRect(), knob);
      } else {
        float w = std::max(4.0f, r.z * 0.3f), x = r.x + (r.z - w) / 2;
        // The same along y, measured from the top edge.
        float at = s->direction == Slider::Direction::TopToBottom ? r.w * k : r.w * (1 - k);
        quad({x, r.y, w, r.w}, track);
        if (s->direction == Slider::Direction::TopToBottom) quad({x, r.y, w, at}, fill);
        else quad({x, r.y + at, w, r.w - at}, fill);
        quad(s->knobRect(), knob);
      }
    }
    for (Text* t : o->getComponents<Text>()) {
      if (!t->enabled() || t->text.empty()) continue;
      UiDraw d;
      d.kind = UiDraw::Kind::Text;
      d.rect = r;
      d.color = t->color;
      d.text = t->text;
      // Scaled by height alone, so a wider screen does not enlarge the letters.
      d.fontSize = t->fontSize * scale.y;
      d.alignment = t->alignment;
      out.push_back(d);
    }
  }
  return out;
}

// Resets the colour, depth and matrix along with the recorded draws, so a behaviour's settings do
// not carry over into the next pass.
void UiSystem::beginGui(World&) { Gui::beginFrame(); }
void UiSystem::endGui(World&) {}

}  // namespace mw
