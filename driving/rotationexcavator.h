#pragma once
// Turns the shop's turntable at 18 degrees a game second about its local y axis.
#include <string>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class rotationexcavator : public Behaviour {
  MW_CLASS(rotationexcavator)
 public:
  static void describe(ClassBuilder<rotationexcavator>& c);
  // Kept for the scenes that name them; nothing reads them.
  std::string trexdifuse1;
  std::string t2;
  static constexpr float kDegreesPerSecond = 18;
  void update() override;
};

}  // namespace mw
