/*
 * Draws a round radar in the GUI pass: a background, a blip for each tagged object in range and a
 * marker for the owner at the centre. onGUI() passes object positions to project(), which rotates
 * them into the owner's heading and scales them to the screen radius. The list of blips is rebuilt
 * on each pass.
 */
#include "engine/packages/radar/RadarSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace mw {
namespace {
constexpr float kBlipPixels = 8;
}

void RadarSystem::describe(ClassBuilder<RadarSystem>& c) {
  c.field("range", &RadarSystem::range)
      .field("size", &RadarSystem::size)
      .field("position", &RadarSystem::position)
      .field("tags", &RadarSystem::tags)
      .field("backgroundColor", &RadarSystem::backgroundColor)
      .field("blipColor", &RadarSystem::blipColor);
}

void registerRadarClasses() { ClassRegistry::instance().add<RadarSystem>(); }

// Round on any screen: the smaller of the two reference scales.
static float uniformScale(const World& w) {
  vec2 s = referenceToScreenScale(w);
  return std::min(s.x, s.y);
}

vec2 RadarSystem::screenCentre() const {
  vec2 s = referenceToScreenScale(world());
  // The corner scales per axis but the radius by the smaller scale. With scales 2 and 1 the
  // default layout gives (1340 + 60, 10 + 60).
  return position * s + vec2(size / 2) * uniformScale(world());
}

float RadarSystem::screenRadius() const { return size / 2 * uniformScale(world()); }

bool RadarSystem::project(vec3 target, vec2& offset) const {
  vec3 d = target - transform().position();
  vec3 f = transform().forward();
  vec2 heading(f.x, f.z);
  if (glm::length(heading) < 1e-6f) heading = vec2(0, 1);  // pointing straight up or down
  heading = glm::normalize(heading);
  float ahead = d.x * heading.x + d.z * heading.y;
  float right = d.x * heading.y - d.z * heading.x;
  // The range test also keeps the division below away from zero; on false, offset is left
  // untouched.
  if (range <= 0 || ahead * ahead + right * right > range * range) return false;
  // Screen y runs down, so ahead is negative: at range 60 and radius 60, a target 30 ahead lands
  // at (0, -30).
  offset = vec2(right, -ahead) / range * screenRadius();
  return true;
}

void RadarSystem::onGUI() {
  blips_.clear();
  const vec4 previous = Gui::color();
  const vec2 c = screenCentre();
  const float r = screenRadius();
  Gui::setColor(backgroundColor);
  Gui::drawTexture(Gui::Rect{c.x - r, c.y - r, 2 * r, 2 * r}, "radar");
  Gui::setColor(blipColor);
  for (const std::string& tag : tags)
    for (GameObject* o : world().findAllWithTag(tag)) {
      if (o == &gameObject()) continue;
      vec2 off;
      if (!project(o->transform().position(), off)) continue;
      vec2 at = c + off;
      blips_.push_back(at);
      Gui::drawTexture(Gui::Rect{at.x - kBlipPixels / 2, at.y - kBlipPixels / 2, kBlipPixels, kBlipPixels}, "blip");
    }
  Gui::setColor(vec4(1));
  Gui::drawTexture(Gui::Rect{c.x - kBlipPixels / 2, c.y - kBlipPixels / 2, kBlipPixels, kBlipPixels}, "blip");
  // The GUI colour is shared state, so the caller's value is put back.
  Gui::setColor(previous);
}

}  // namespace mw
