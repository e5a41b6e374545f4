#pragma once
// A small HUD radar drawn in the GUI pass: what lies around its object within its range,
// as dots of three kinds (goals, traffic, people), heading up or north up.
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mw {

class RadarSystem : public Behaviour {
  MW_CLASS(RadarSystem)
 public:
  static void describe(ClassBuilder<RadarSystem>& c);

  enum class Kind { Goal, Traffic, Person };
  struct Blip {
    vec2 at;  // centre, top-down screen pixels
    Kind kind;
  };

  float range = 60;                 // world units from the centre to the rim
  float size = 120;                 // diameter in reference pixels (800 x 480 layout)
  vec2 position{670, 10};           // top-left corner in the reference layout
  /// North (the world's +Z) up; otherwise the object's heading is up.
  bool northUp = false;
  // Objects with these tags show as dots of their kind's colour.
  std::vector<std::string> goalTags;
  std::vector<std::string> trafficTags{"traffic"};
  std::vector<std::string> peopleTags{"civilian"};
  vec4 goalColor{0.2f, 0.85f, 0.25f, 1};
  vec4 trafficColor{0.2f, 0.45f, 0.95f, 1};
  vec4 peopleColor{0.9f, 0.15f, 0.1f, 1};
  vec4 backgroundColor{1, 1, 1, 0.8f};

  void onGUI() override;

  /// This frame's dots.
  const std::vector<Blip>& blips() const { return blips_; }
  /// The radar's centre and radius on screen (top-down pixels).
  vec2 screenCentre() const;
  float screenRadius() const;
  /// Where a world position shows, relative to the centre in screen pixels (y down);
  /// false when it lies beyond the range.
  bool project(vec3 world, vec2& offset) const;

 private:
  /// The way that is up on the radar, on the ground (x, z), unit length.
  vec2 upOnRadar() const;
  void drawKind(const std::vector<std::string>& tags, Kind kind, vec4 color, vec2 centre);
  std::vector<Blip> blips_;
};

void registerRadarClasses();

}  // namespace mw
