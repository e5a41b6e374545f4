#include "tasks/building/fixBlocks.h"

#include <algorithm>

#include "driving/Rotation.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/ui/ui.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/TaskKit.h"

namespace mw {

namespace {

constexpr vec3 kFixedWait{0, 1.4f, 6.6f};
constexpr vec3 kFreeWait{0, 1.62f, 6.6f};

// Shows or hides what the player sees of a control: a UI image, a pad's sprite on the pad
// camera, or the steering wheel a vehicle draws (its left and right).
void showControl(const Ref<GameObject>& control, bool on) {
  GameObject& o = *control;
  if (auto* image = o.getComponent<Image>()) return image->setEnabled(on);
  if (auto* sprite = o.getComponent<SpriteRenderer>()) return sprite->setEnabled(on);
  if (auto* wheel = o.getComponent<Rotation>()) return wheel->setEnabled(on);
  throw MissingReference(control.field() + ":Image");
}

}  // namespace

void fixBlocks::describe(ClassBuilder<fixBlocks>& c) {
  c.field("emptyObj", &fixBlocks::emptyObj, Field::Required)
      .field("mainCam", &fixBlocks::mainCam, Field::Required)
      .field("craneWait", &fixBlocks::craneWait, Field::Required)
      .field("crain", &fixBlocks::crain, Field::Required)
      .field("slider1", &fixBlocks::slider1, Field::Required)
      .field("slider2", &fixBlocks::slider2, Field::Required)
      .field("gas", &fixBlocks::gas, Field::Required)
      .field("brake", &fixBlocks::brake, Field::Required)
      .field("left", &fixBlocks::left, Field::Required)
      .field("right", &fixBlocks::right, Field::Required)
      .field("handBrake", &fixBlocks::handBrake, Field::Required)
      .field("craneCam", &fixBlocks::craneCam, Field::Required)
      .field("arrow", &fixBlocks::arrow)
      .field("btnFix", &fixBlocks::btnFix, Field::Required)
      .field("fixImage", &fixBlocks::fixImage, Names::Image)
      .field("unFixImage", &fixBlocks::unFixImage, Names::Image)
      .field("waitHandler", &fixBlocks::waitHandler)
      .customField("finalPillars", [](fixBlocks& f, FieldReader& r) { return f.readRow(r, f.finalPillars, f.finalRead_); })
      .customField("dummyPillars", [](fixBlocks& f, FieldReader& r) { return f.readRow(r, f.dummyPillars, f.dummyRead_); })
      .method("dropWait", &fixBlocks::dropWait)
      .method("toggleUI", &fixBlocks::toggleUI)
      .routine("AnimateAndPlacePillars", &fixBlocks::AnimateAndPlacePillars);
}

// ---------------------------------------------------------------- load and creation

// Each final pose needs a pillar to fill it. A short row is reported as the scene loads (the
// hook may sit on a vehicle that appears only later); the row is placed as far as both go.
bool fixBlocks::readRow(FieldReader& r, std::vector<Ref<GameObject>>& row, bool& read) {
  if (!detail::readValue(r, row)) return false;
  read = true;
  if (finalRead_ && dummyRead_ && dummyPillars.size() < finalPillars.size())
    log("fixBlocks on '" + gameObject().path() + "': dummyPillars has " + std::to_string(dummyPillars.size()) +
        " entries for " + std::to_string(finalPillars.size()) + " finalPillars; only " +
        std::to_string(dummyPillars.size()) + " pillars will be placed");
  return true;
}

void fixBlocks::start() {
  waitHandler = true;
  if (GameObject* a = arrow.get())
    startTween(*a, moveAxisTo(1, 3).time(0.3f).easing(Ease::Linear).looping(Loop::PingPong).inLocalSpace());
}

GameDialogs& fixBlocks::dialogs() const { return mainCam.require<GameDialogs>(); }

// ---------------------------------------------------------------- the fix button

void fixBlocks::dropWait() {
  // From the drop on the crane stays where it set the pillar.
  if (dropped_) return;
  if (waitHandler) fix();
  else release();
}

void fixBlocks::fix() {
  waitHandler = false;
  btnFix.require<Image>().sprite = unFixImage;
  craneWait->transform().setLocalPosition(kFixedWait);
  crain.require<Rigidbody>().setKinematic(true);
  for (const Ref<GameObject>* pad : {&gas, &brake, &left, &right, &handBrake}) showControl(*pad, false);
  slider1->setActive(true);
  slider2->setActive(true);
  GameDialogs& d = dialogs();
  for (Ref<GameObject>* slot : {&d.gas, &d.brake, &d.handbrake, &d.left, &d.right}) *slot = emptyObj;
}

void fixBlocks::release() {
  waitHandler = true;
  btnFix.require<Image>().sprite = fixImage;
  craneWait->transform().setLocalPosition(kFreeWait);
  crain.require<Rigidbody>().setKinematic(false);
  for (const Ref<GameObject>* pad : {&gas, &brake, &left, &right, &handBrake}) showControl(*pad, true);
  slider1->setActive(false);
  slider2->setActive(false);
  GameDialogs& d = dialogs();
  d.gas = gas;
  d.brake = brake;
  d.handbrake = handBrake;
  d.left = left;
  d.right = right;
}

// ---------------------------------------------------------------- the hook

void fixBlocks::onTriggerEnter(Collider& other) {
  // Once the row is being set, the crane's work is done: a late contact must not undo it.
  if (dropped_) return;
  GameObject& touched = other.gameObject();
  if (touched.tag == "pillar") hook(touched);
  if (touched.tag == "des1Cube" && gameObject().childCount() > 0) drop(touched);
}

void fixBlocks::hook(GameObject& pillar) {
  world().destroy(arrow.get());
  task::setProgress(50);
  crain->requireChild(kCarryLamp).setActive(true);
  pillar.require<BoxCollider>().setEnabled(false);
  pillar.setParent(&gameObject(), true);
}

void fixBlocks::drop(GameObject& cube) {
  dropped_ = true;
  task::setProgress(75);
  crain->requireChild(kCarryLamp).setActive(false);
  cube.setActive(false);
  toggleUI();
  task::freeze(crain);
  mainCam.require<Camera>().setEnabled(true);
  craneCam->setActive(false);
  gameObject().requireChild(0).setActive(false);
  // An empty row still gets its closing routine, which ends the level as far as it can.
  if (!dummyPillars.empty())
    if (GameObject* row = dummyPillars.front()->parent()) row->setActive(true);
  startRoutine(AnimateAndPlacePillars(), "AnimateAndPlacePillars");
}

void fixBlocks::toggleUI() {
  GameDialogs& d = dialogs();
  // A level without one of these (say, no pause button) still hides the rest of its panel.
  for (const Ref<GameObject>* o : {&d.btn_Paused, &d.btnView, &d.joyStick1, &d.joyStick2})
    if (GameObject* g = o->get()) g->setActive(false);
  for (const Ref<GameObject>* pad : {&d.gas, &d.brake, &d.left, &d.right, &d.handbrake}) showControl(*pad, false);
}

// ---------------------------------------------------------------- the pillar row

Routine fixBlocks::AnimateAndPlacePillars() {
  co_await wait(1);
  if (finalPillars.empty()) co_return;
  const std::size_t n = std::min(finalPillars.size(), dummyPillars.size());
  for (std::size_t i = 0; i < n; ++i) {
    {
      GameObject& pillar = *dummyPillars[i];
      const Transform& pose = finalPillars[i]->transform();
      pillar.transform().setLocalScale(pose.localScale());
      startTween(pillar, moveTo(pose.localPosition()).time(0.5f).easing(Ease::Linear).inLocalSpace());
    }
    co_await wait(0.5f);
    // The pose's world angles, applied as local ones.
    vec3 angles = finalPillars[i]->transform().eulerAngles();
    startTween(*dummyPillars[i], rotateTo(angles).time(0.3f).easing(Ease::Linear).inLocalSpace());
  }
  task::setProgress(100);
  co_await wait(2);
  dialogs().Dia_Success();
}

}  // namespace mw
