#pragma once
// The count beside the percentage on the progress card ("27 / 28 mounds"), for a level whose
// task has one. The scene says what is counted: the children of `items`, each done once the
// task has used it up (hidden, destroyed, or its colliders switched off), or `doneChild`
// of each child, where the item itself stays; or, where the task has no such items, `total`
// steps of `percentEach` percent of the progress. With neither, the card shows no count.
#include <string>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class TextMesh;

class ProgressCount : public Behaviour {
  MW_CLASS(ProgressCount)
 public:
  static void describe(ClassBuilder<ProgressCount>& c);

  Ref<TextMesh> count{"count"};
  /// What is counted, in the plural ("mounds").
  std::string unit;
  Ref<GameObject> items{"items"};
  std::string doneChild;
  int total = 0;
  int percentEach = 0;

  void start() override;
  void update() override;

  /// Items done and items in all, as the card shows them (0 / 0 without a count).
  int done() const { return done_; }
  int of() const { return of_; }

 private:
  void countItems();
  int done_ = 0;
  int of_ = 0;
};

}  // namespace mw
