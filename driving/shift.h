#pragma once
// Does nothing: a prop's leftover with two fields the scenes may still name.
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/render/renderers.h"

namespace mw {

class shift : public Behaviour {
  MW_CLASS(shift)
 public:
  static void describe(ClassBuilder<shift>& c);
  Ref<GameObject> t{"t"};
  std::vector<Material> materials;
};

}  // namespace mw
