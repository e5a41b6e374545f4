#pragma once
// The vehicle shop: two excavators, the second locked below 2500 cash.
#include "engine/core/class_registry.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/ui/ui.h"

namespace mw {

class excavatorselectionscript : public Behaviour {
  MW_CLASS(excavatorselectionscript)
 public:
  static void describe(ClassBuilder<excavatorselectionscript>& c);

  /// The cash from which the second excavator may be selected.
  static constexpr int kSecondExcavatorPrice = 2500;

  static bool sel;  // the excavator on show may be selected
  static int bus;   // copy of `exnumber` for the log lines

  int exnumber = 1;
  Ref<GameObject> textLocked{"textLocked"};
  Ref<GameObject> prizeObj{"prizeObj"};
  Ref<TextMesh> prices{"prices"};
  Ref<TextMesh> totalSCore{"totalSCore"};
  Ref<GameObject> yellow{"yellow"};
  Ref<GameObject> red{"red"};
  Ref<GameObject> three{"three"};
  Ref<GameObject> four{"four"};
  Ref<GameObject> left{"left"};
  Ref<GameObject> right{"right"};
  /// Says why a press did nothing ("Not enough cash"); optional.
  Ref<Text> notice{"notice"};
  Ray ray;
  RaycastHit hit;

  void start() override;
  void update() override;

  /// Bound to the on-screen back button: the main menu, as the Android back key does.
  void backButton();
};

}  // namespace mw
