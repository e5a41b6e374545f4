#pragma once
// A small HUD radar drawn in the GUI pass: tagged objects around the vehicle, its heading up.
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

  float range = 60;                 // world units from the centre to the rim
  float size = 120;                 // diameter in reference pixels (800 x 480 layout)
  vec2 position{670, 10};           // top-left corner in the reference layout
  std::vector<std::string> tags{"civilian"};  // objects with these tags show as blips
  vec4 backgroundColor{1, 1, 1, 0.8f};
  vec4 blipColor{0.9f, 0.15f, 0.1f, 1};

  void onGUI() override;

  /// Where this frame's blips were drawn (centres, top-down screen pixels).
  const std::vector<vec2>& blips() const { return blips_; }
  /// The radar's centre and radius on screen (top-down pixels).
  vec2 screenCentre() const;
  float screenRadius() const;
  /// Where a world position shows, relative to the centre in screen pixels (y down);
  /// false when it lies beyond the range.
  bool project(vec3 world, vec2& offset) const;

 private:
  std::vector<vec2> blips_;
};

void registerRadarClasses();

}  // namespace mw
