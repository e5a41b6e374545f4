#pragma once
// Sound on or off for the whole game: a button in the pause panel and the M key, kept in the
// settings store so the choice holds across runs.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace mw {

class SoundSwitch : public Behaviour {
  MW_CLASS(SoundSwitch)
 public:
  static void describe(ClassBuilder<SoundSwitch>& c);

  /// Shows "SOUND: ON" or "SOUND: OFF" (optional).
  Ref<Text> label{"label"};

  /// Applies the stored choice, so every scene that carries this starts right.
  void start() override;
  /// The M key.
  void update() override;

  /// Bound to the button: sound off when on, on when off.
  void Toggle();

 private:
  void apply(bool off);
};

}  // namespace mw
