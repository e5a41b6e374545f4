#pragma once
// The progress of a level whose task is a row of steps (walk here, then there, then drive
// there): the share of its goals done, where a goal is done once its object is switched
// off or gone, which is what a hand-over does to the cube it was touched at.
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class StageProgress : public Behaviour {
  MW_CLASS(StageProgress)
 public:
  static void describe(ClassBuilder<StageProgress>& c);

  std::vector<Ref<GameObject>> goals;

  void start() override;
  void update() override;

  /// Goals done so far.
  int done() const;

 private:
  int shown_ = -1;
};

}  // namespace mw
