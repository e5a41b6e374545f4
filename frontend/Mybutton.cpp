#include "frontend/Mybutton.h"

#include "engine/core/world.h"
#include "frontend/MenuInput.h"

namespace mw {

std::shared_ptr<Mybutton> Mybutton::mybutton;

void Mybutton::describe(ClassBuilder<Mybutton>& c) {
  c.classState(&Mybutton::mybutton, nullptr);
}

void Mybutton::start() {
  // Detached from any object: it only holds the ray and hit, and outlives scene loads.
  mybutton = std::make_shared<Mybutton>();
}

static Mybutton& shared() {
  if (!Mybutton::mybutton) throw MissingReference("mybutton");
  return *Mybutton::mybutton;
}

bool Mybutton::HitChecker(GameObject* button) {
  Mybutton& m = shared();
  return castPointerRay(m.ray, m.hit) && m.hit.gameObject() == button;
}

bool Mybutton::HitChecker(GameObject* button, const Ref<Camera>& camera) {
  Mybutton& m = shared();
  return castPointerRay(camera, m.ray, m.hit) && m.hit.gameObject() == button;
}

}  // namespace mw
