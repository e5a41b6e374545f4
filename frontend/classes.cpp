#include "frontend/classes.h"

#include "engine/core/class_registry.h"
#include "frontend/AdNetwork.h"
#include "frontend/BgSoundScript.h"
#include "frontend/CollisionDetection.h"
#include "frontend/LevelSelection.h"
#include "frontend/LevelSelection1.h"
#include "frontend/MenuFocus.h"
#include "frontend/MultiResObject.h"
#include "frontend/Mybutton.h"
#include "frontend/checklistSelect.h"
#include "frontend/excavatorselectionscript.h"
#include "frontend/mainmenu.h"
#include "frontend/loadingbar.h"

namespace mw {

void registerFrontendClasses() {
  ClassRegistry& r = ClassRegistry::instance();
  r.add<BgSoundScript>();
  r.add<Mybutton>();
  r.add<MultiResObject>();
  r.add<LevelSelection>();
  r.add<LevelSelection1>();
  r.add<loadingbar>();
  r.add<excavatorselectionscript>();
  r.add<AdNetwork>();
  r.add<mainmenu>();
  r.add<checklistSelect>();
  r.add<CollisionDetection>();
  r.add<MenuFocus>();
}

}  // namespace mw
