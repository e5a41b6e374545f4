#include "frontend/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"

namespace mw {
namespace {

constexpr vec4 kFrameColour{1.0f, 0.85f, 0.1f, 1.0f};
constexpr int kFrameDepth = -1000;  // over everything else of the GUI pass
// A step sideways costs this much more than a step ahead: up means up, not far to the side.
constexpr float kSidewaysCost = 2.0f;

Button* buttonOf(GameObject& o) {
  Button* b = o.getComponent<Button>();
  return b && b->enabled() && b->interactable && o.getComponent<RectTransform>() ? b : nullptr;
}

BoxCollider* boxOf(GameObject& o) {
  BoxCollider* box = o.getComponent<BoxCollider>();
  return box && box->enabled() ? box : nullptr;
}

vec2 centre(vec4 r) { return {r.x + r.z * 0.5f, r.y + r.w * 0.5f}; }

}  // namespace

void MenuFocus::describe(ClassBuilder<MenuFocus>& c) {
  c.field("items", &MenuFocus::items).field("first", &MenuFocus::first).field("back", &MenuFocus::back);
}

void MenuFocus::update() { settle(); }

GameObject* MenuFocus::selected() {
  settle();
  return shown_ ? selected_.get() : nullptr;
}

GameObject* MenuFocus::pressed() {
  settle();
  return pressed_;
}

void MenuFocus::settle() {
  const long long frame = world().time().frameCount;
  if (settledFrame_ == frame) return;
  settledFrame_ = frame;
  pressed_ = nullptr;
  Input& in = Input::get();
  if (in.pointerPressed()) shown_ = false;  // the pointer's turn

  const std::vector<GameObject*> now = selectable();
  GameObject* current = selected_.get();
  if (current && std::find(now.begin(), now.end(), current) == now.end()) current = nullptr;
  if (!current) current = firstOf(first, now);
  if (!current && !now.empty()) current = now.front();
  selected_ = current;
  if (!current) return;

  struct Move {
    Key key;
    vec2 direction;  // top-down screen pixels
  };
  static constexpr Move kMoves[] = {
      {Key::PadUp, {0, -1}}, {Key::PadDown, {0, 1}}, {Key::PadLeft, {-1, 0}}, {Key::PadRight, {1, 0}}};
  for (const Move& m : kMoves) {
    if (!in.keyDown(m.key)) continue;
    // The first push only shows where the selection is.
    if (shown_)
      if (GameObject* next = nearestToward(m.direction, now)) selected_ = next;
    shown_ = true;
  }
  if (in.keyDown(Key::PadA)) {
    if (shown_) pressed_ = press(selected_.get());
    shown_ = true;
  }
  if (in.keyDown(Key::PadB) && world().platform() != kPlatformAndroid)
    if (GameObject* way = firstOf(back, now)) pressed_ = press(way);
}

GameObject* MenuFocus::press(GameObject* item) {
  if (!item) return nullptr;
  if (Button* b = buttonOf(*item)) {
    b->click();
    return nullptr;
  }
  return item;
}

std::vector<GameObject*> MenuFocus::selectable() const {
  std::vector<GameObject*> out;
  for (const Ref<GameObject>& entry : items)
    if (GameObject* o = entry.get()) collect(*o, true, out);
  return out;
}

// A listed object is an item itself when it can be pressed; otherwise its canvas buttons are.
void MenuFocus::collect(GameObject& o, bool root, std::vector<GameObject*>& out) const {
  if (!o.activeInHierarchy()) return;
  if (buttonOf(o) || (root && boxOf(o))) {
    if (std::find(out.begin(), out.end(), &o) == out.end()) out.push_back(&o);
    return;
  }
  if (root && o.getComponent<Button>()) return;  // a listed button that cannot be pressed now
  for (GameObject* child : o.children())
    if (child) collect(*child, false, out);
}

GameObject* MenuFocus::firstOf(const std::vector<Ref<GameObject>>& list, const std::vector<GameObject*>& now) const {
  for (const Ref<GameObject>& entry : list)
    if (GameObject* o = entry.get(); o && std::find(now.begin(), now.end(), o) != now.end()) return o;
  return nullptr;
}

GameObject* MenuFocus::nearestToward(vec2 direction, const std::vector<GameObject*>& now) {
  const vec2 from = centre(screenRect(*selected_.get()));
  GameObject* best = nullptr;
  float bestCost = std::numeric_limits<float>::max();
  for (GameObject* o : now) {
    if (o == selected_.get()) continue;
    const vec2 d = centre(screenRect(*o)) - from;
    const float ahead = glm::dot(d, direction);
    if (ahead < 1) continue;
    const float cost = ahead + kSidewaysCost * std::abs(d.x * direction.y - d.y * direction.x);
    if (cost < bestCost) {
      bestCost = cost;
      best = o;
    }
  }
  return best;
}

vec4 MenuFocus::screenRect(GameObject& item) const {
  if (buttonOf(item)) return item.getComponent<RectTransform>()->screenRect();
  BoxCollider* box = boxOf(item);
  const Camera* camera = Camera::main();
  if (!box || !camera) return {0, 0, 0, 0};
  // The box's eight corners as the camera sees them.
  vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  const float h = static_cast<float>(world().screenHeight());
  for (int i = 0; i < 8; ++i) {
    const vec3 corner = box->center + box->size * vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    const vec3 s = camera->worldToScreenPoint(item.transform().transformPoint(corner));
    const vec2 topDown(s.x, h - s.y);
    lo = glm::min(lo, topDown);
    hi = glm::max(hi, topDown);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void MenuFocus::onGUI() {
  GameObject* item = selected();
  if (!item) return;
  const vec4 r = screenRect(*item);
  const float t = std::max(3.0f, 4.0f * referenceToScreenScale(world()).y);
  const vec4 saved = Gui::color();
  const int savedDepth = Gui::depth();
  Gui::setColor(kFrameColour);
  Gui::setDepth(kFrameDepth);
  const Gui::Rect bars[] = {{r.x - t, r.y - t, r.z + 2 * t, t},
                            {r.x - t, r.y + r.w, r.z + 2 * t, t},
                            {r.x - t, r.y, t, r.w},
                            {r.x + r.z, r.y, t, r.w}};
  for (const Gui::Rect& bar : bars) Gui::drawTexture(bar, std::string());
  Gui::setColor(saved);
  Gui::setDepth(savedDepth);
}

}  // namespace mw
