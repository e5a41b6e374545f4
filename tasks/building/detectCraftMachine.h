#pragma once
// A slab bundle: carried into the craft machine ("craft"), it is set down in the machine and
// its twenty slabs are fed in one by one; two bundles (50 percent each) finish the task.
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class detectCraftMachine : public Behaviour {
  MW_CLASS(detectCraftMachine)
 public:
  static void describe(ClassBuilder<detectCraftMachine>& c);

  Ref<GameObject> waitLifter;
  std::vector<Ref<GameObject>> slapsBundle1;
  std::vector<Ref<GameObject>> slapsBundle2;

  static constexpr int kSlabs = 20;
  static constexpr std::size_t kMarker = 20;

  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;

  Routine placeSalps1();
  Routine placeSalps2();
  Routine levelComplete();

  /// True from the drop on: the bundle is in the machine and can be neither carried nor dropped again.
  bool dropped() const { return dropped_; }

 private:
  Routine place(std::vector<Ref<GameObject>> copies, bool first);

  bool dropped_ = false;
};

}  // namespace mw
