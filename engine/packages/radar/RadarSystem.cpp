/*
 * Draws the radar afresh in each GUI pass and records the dots it drew. The background comes
 * first, then the tagged objects kind by kind, then the object's own marker and tick, so later
 * draws cover earlier ones. Each dot's place comes from projecting the ground offset onto the
 * radar's up direction and scaling it so that the range meets the rim. Height plays no part, and
 * nothing is drawn or recorded while the game holds the controls.
 */
#include "engine/packages/radar/RadarSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/packages/game_hold.h"
#include "engine/ui/ui.h"

namespace mw {
namespace {
constexpr float kBlipPixels = 8;
constexpr float kGoalPixels = 11;  // goals a little larger: they are what the player looks for
}  // namespace

void RadarSystem::describe(ClassBuilder<RadarSystem>& c) {
  c.field("range", &RadarSystem::range)
      .field("size", &RadarSystem::size)
      .field("position", &RadarSystem::position)
      .field("northUp", &RadarSystem::northUp)
      .field("goalTags", &RadarSystem::goalTags)
      .field("trafficTags", &RadarSystem::trafficTags)
      .field("peopleTags", &RadarSystem::peopleTags)
      .field("goalColor", &RadarSystem::goalColor)
      .field("trafficColor", &RadarSystem::trafficColor)
      .field("peopleColor", &RadarSystem::peopleColor)
      .field("backgroundColor", &RadarSystem::backgroundColor);
}

void registerRadarClasses() { ClassRegistry::instance().add<RadarSystem>(); }

// Round on any screen: the smaller of the two reference scales.
static float uniformScale(const World& w) {
  vec2 s = referenceToScreenScale(w);
  return std::min(s.x, s.y);
}

vec2 RadarSystem::screenCentre() const {
  vec2 s = referenceToScreenScale(world());
  // The corner follows each axis's own scale but the half size uses the smaller one, so the disc
  // stays round. With scales (2, 1) the defaults give (670 * 2 + 60, 10 + 60) = (1400, 70).
  return position * s + vec2(size / 2) * uniformScale(world());
}

float RadarSystem::screenRadius() const { return size / 2 * uniformScale(world()); }

vec2 RadarSystem::upOnRadar() const {
  if (northUp) return {0, 1};
  vec3 f = transform().forward();
  vec2 heading(f.x, f.z);
  // Normalizing a heading of almost no length would give unusable numbers, so north stands in for
  // it.
  if (glm::length(heading) < 1e-6f) return {0, 1};  // pointing straight up or down
  return glm::normalize(heading);
}

bool RadarSystem::project(vec3 target, vec2& offset) const {
  vec3 d = target - transform().position();
  vec2 up = upOnRadar();
  // Two dot products turn the offset into the radar's own axes. Facing +X, up is (1, 0), so a
  // target 30 units to the north has ahead 0 and right -30: it shows on the left.
  float ahead = d.x * up.x + d.z * up.y;
  float right = d.x * up.y - d.z * up.x;
  // Testing the range for 0 first also guards the division below; a radar without a positive range
  // shows no dots.
  if (range <= 0 || ahead * ahead + right * right > range * range) return false;
  offset = vec2(right, -ahead) / range * screenRadius();
  return true;
}

void RadarSystem::drawKind(const std::vector<std::string>& tags, Kind kind, vec4 color, vec2 centre) {
  const float px = kind == Kind::Goal ? kGoalPixels : kBlipPixels;
  Gui::setColor(color);
  for (const std::string& tag : tags)
    for (GameObject* o : world().findAllWithTag(tag)) {
      // The radar's own object may carry one of the tags, but it gets its marker separately at the
      // centre.
      if (o == &gameObject()) continue;
      vec2 off;
      if (!project(o->transform().position(), off)) continue;
      vec2 at = centre + off;
      blips_.push_back({at, kind});
      Gui::drawTexture(Gui::Rect{at.x - px / 2, at.y - px / 2, px, px}, "blip");
    }
}

void RadarSystem::onGUI() {
  // Cleared before the hold check, so blips() is empty while the game holds the controls and does
  // not keep an older pass's dots.
  blips_.clear();
  if (controlsHeldByGame()) return;  // not over the game's dialogs
  const vec4 previous = Gui::color();
  const vec2 c = screenCentre();
  const float r = screenRadius();
  Gui::setColor(backgroundColor);
  Gui::drawTexture(Gui::Rect{c.x - r, c.y - r, 2 * r, 2 * r}, "radar");
  // People over traffic over goals: the dot nearest to harm is the one seen.
  drawKind(goalTags, Kind::Goal, goalColor, c);
  drawKind(trafficTags, Kind::Traffic, trafficColor, c);
  drawKind(peopleTags, Kind::Person, peopleColor, c);
  // The object itself, and a tick the way it faces (straight up when heading up).
  Gui::setColor(vec4(1));
  Gui::drawTexture(Gui::Rect{c.x - kBlipPixels / 2, c.y - kBlipPixels / 2, kBlipPixels, kBlipPixels}, "blip");
  vec2 tick(0, -kBlipPixels);
  if (northUp) {
    vec3 f = transform().forward();
    // Screen y grows downwards, so the north part is negated: facing +Z gives (0, -8), straight
    // up. A vertical heading keeps the default tick.
    if (vec2 h(f.x, f.z); glm::length(h) > 1e-6f) tick = glm::normalize(vec2(h.x, -h.y)) * kBlipPixels;
  }
  const float t = kBlipPixels / 2;
  Gui::drawTexture(Gui::Rect{c.x + tick.x - t / 2, c.y + tick.y - t / 2, t, t}, "blip");
  Gui::setColor(previous);
}

}  // namespace mw
