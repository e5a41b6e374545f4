#pragma once
// The step-hint line of every level's HUD: one short line on a dark band that says what to
// do now, or what the game is doing while the player waits. It shows while the clock runs.
//
// What it says comes from the level: the scene's `idle` text when no step says otherwise;
// a `HintWhileActive` on an object that is there only during a step (the scene says it);
// or a behaviour, with `StepHint::say(*this, "The excavator is loading the dumper")` and
// `StepHint::say(*this, "")` when the step is over. The latest to speak is shown; a text
// taken back and said again with nothing new said in between (a panel the pause hid and
// the resume brought back) keeps its old place.
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class Image;
class Text;
class TimeController;

class StepHint : public Behaviour {
  MW_CLASS(StepHint)
 public:
  static void describe(ClassBuilder<StepHint>& c);

  /// Where the line is in every level (the controllers prefab).
  static constexpr const char* kPath = "controllers/Hint";

  /// Puts `text` on the line for `source`, over what others said before; "" takes it back.
  /// Nothing happens in a scene without the line.
  static void say(const Component& source, std::string text);

  Ref<Text> line{"line"};
  Ref<Image> band{"band"};
  /// The level's clock: the line shows while it runs.
  Ref<TimeController> clock{"clock"};
  /// Shown when no step says anything.
  std::string idle;

  void lateUpdate() override;
  /// What the line says now, shown or not.
  const std::string& text() const;
  /// Whether the line is on screen.
  bool showing() const;

 private:
  void put(const Component* source, std::string text);
  /// Files `text` for `source` in the order the line shows the texts.
  void keep(const Component* source, std::string text);
  void refresh();

  struct Said {
    const Component* source;  // only compared, never used: a source may be gone
    std::string text;
    unsigned long order;  // when it was first said
  };
  std::vector<Said> said_;  // oldest first
  /// Taken back since the last new text: said again, each goes back to its place.
  std::vector<Said> takenBack_;
  unsigned long saidCount_ = 0;
};

}  // namespace mw
