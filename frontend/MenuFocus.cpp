#include "frontend/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/packages/ads/local_ads.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"

namespace mw {
namespace {

// White inside dark: seen on the yellow buttons, the sky and the grass alike.
constexpr vec4 kFrameColour{0.08f, 0.08f, 0.1f, 1.0f};
constexpr vec4 kFrameInside{1.0f, 1.0f, 1.0f, 1.0f};
constexpr int kFrameDepth = -1000;  // over everything else of the GUI pass
// A step sideways costs this much more than a step ahead: up means up, not far to the side.
constexpr float kSidewaysCost = 2.0f;
constexpr float kWithinPush = 0.5f;

Button* buttonOf(GameObject& o) {
  Button* b = o.getComponent<Button>();
  return b && b->enabled() && b->interactable && o.getComponent<RectTransform>() ? b : nullptr;
}

BoxCollider* boxOf(GameObject& o) {
  BoxCollider* box = o.getComponent<BoxCollider>();
  return box && box->enabled() ? box : nullptr;
}

vec2 centre(vec4 r) { return {r.x + r.z * 0.5f, r.y + r.w * 0.5f}; }

// A full-screen advertisement covers the screen's own items until it is closed.
GameObject* shownAdvertisement() {
  auto* ads = dynamic_cast<ads::LocalAds*>(ads::sdk());
  GameObject* panel = ads ? ads->panel() : nullptr;
  return panel && panel->activeInHierarchy() ? panel : nullptr;
}

GameObject* closeOf(GameObject& advertisement) {
  const std::string_view path = ads::kAdPanelCloseButton;
  return advertisement.findChild(path.substr(path.find('/') + 1));
}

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
  GameObject* advertisement = shownAdvertisement();
  GameObject* current = selected_.get();
  if (current && std::find(now.begin(), now.end(), current) == now.end()) current = nullptr;
  if (!current) current = advertisement ? closeOf(*advertisement) : firstOf(first, now);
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
    if (GameObject* way = advertisement ? closeOf(*advertisement) : firstOf(back, now)) pressed_ = press(way);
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
  if (GameObject* advertisement = shownAdvertisement()) {
    collect(*advertisement, false, out);
    return out;
  }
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
    const float sideways = std::abs(d.x * direction.y - d.y * direction.x);
    // Within about 60 degrees of the push: the button below is not "left" for being a pixel so.
    if (ahead < 1 || ahead < kWithinPush * sideways) continue;
    const float cost = ahead + kSidewaysCost * sideways;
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
  const float t = std::max(2.0f, 3.0f * referenceToScreenScale(world()).y);
  const vec4 saved = Gui::color();
  const int savedDepth = Gui::depth();
  Gui::setDepth(kFrameDepth);
  // A ring `t` wide at `out` pixels outside the rectangle.
  auto ring = [&](float out, vec4 colour) {
    Gui::setColor(colour);
    const float x = r.x - out - t, y = r.y - out - t, w = r.z + 2 * (out + t), h = r.w + 2 * (out + t);
    const Gui::Rect bars[] = {{x, y, w, t}, {x, y + h - t, w, t}, {x, y + t, t, h - 2 * t}, {x + w - t, y + t, t, h - 2 * t}};
    for (const Gui::Rect& bar : bars) Gui::drawTexture(bar, std::string());
  };
  ring(t, kFrameColour);
  ring(0, kFrameInside);
  Gui::setColor(saved);
  Gui::setDepth(savedDepth);
}

}  // namespace mw
