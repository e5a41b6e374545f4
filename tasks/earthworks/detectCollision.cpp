/*
 * Turns particle hits into level progress: the tag of the object hit selects whether the road sand
 * heap grows, the concrete rises or mud lands on the plot. `update` reads the sand heap's height
 * back into `fillCounter`, which picks the next growth target and at stage 3 hands the level over
 * to the dumper. In level 3 the progress comes from `percet`, which the plot hits raise; elsewhere
 * the hits write it directly.
 */
#include "tasks/earthworks/detectCollision.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/packages/car/vehicle_follow_camera.h"
#include "engine/physics/physics.h"
#include "levelflow/GameDialogs.h"
#include "levelflow/TaskKit.h"
#include "levelflow/TimeController.h"
#include "tasks/earthworks/fillSand.h"

namespace mw {

namespace {

constexpr int kLevelWithUnloading = 3;
constexpr float kPlotHeapFullWidth = 0.7f;
constexpr float kPlotHeapTopHeight = 80;
// A heap widens by 0.001 a hit, so one growing from zero width to 0.7 takes about 700 hits, worth
// 700 * 0.036 = 25.2 percent.
constexpr float kPercentPerPlotHit = 0.036f;
const vec3 kConcreteHalf{0.001807123f, 0.01020148f, 0.001807124f};
const vec3 kConcreteFull{0.001807123f, 0.01866709f, 0.001807123f};

// Given a speed and not a time, so a heap already close to its target arrives sooner.
void startScaleTween(GameObject& object, vec3 target, float speed) {
  startTween(object, scaleTo(target).atSpeed(speed).easing(Ease::Linear).inLocalSpace());
}

void startCloseTween(GameObject& object) { startTween(object, rotateTo(vec3(0)).time(5).inLocalSpace()); }

}  // namespace

void detectCollision::describe(ClassBuilder<detectCollision>& c) {
  c.field("roadSand", &detectCollision::roadSand, Field::Required)
      .field("sandIndicator", &detectCollision::sandIndicator)
      .field("carCam", &detectCollision::carCam)
      .field("mainCam", &detectCollision::mainCam)
      .field("Exavator", &detectCollision::Exavator)
      .field("dummyDumper", &detectCollision::dummyDumper)
      .field("Dumper", &detectCollision::Dumper)
      .field("destination", &detectCollision::destination)
      .field("finalDes", &detectCollision::finalDes)
      .field("concrete", &detectCollision::concrete, Field::Required)
      .field("sand", &detectCollision::sand)
      .field("con", &detectCollision::con)
      .field("dumperMud", &detectCollision::dumperMud)
      .field("dumperDoor", &detectCollision::dumperDoor)
      .field("DumperBack", &detectCollision::DumperBack)
      .field("tag", &detectCollision::tag, Range::atLeast(0))
      .field("percet", &detectCollision::percet)
      .routine("closeAnimation", &detectCollision::closeAnimation)
      .routine("delay", &detectCollision::delay)
      .routine("levelComplete", &detectCollision::levelComplete)
      // The hits clear the sand task's flag, so it is reset with the classes that touch it.
      .classState(&fillSand::isfilled, false);
}

// The target height of one row is the threshold of the next (6.9, 9.3, 12), so finishing a growth
// step opens the following stage. The last row repeats the target before it, which keeps a full
// heap at its size. Change a height in both places.
const std::array<detectCollision::Stage, 4>& detectCollision::stages() {
  static const std::array<Stage, 4> table = {{
      {0, {1.7f, 6.9f, 0.9f}, 1, 25},
      {6.9f, {2.3f, 9.3f, 1.2f}, 1, 50},
      {9.3f, {3.0f, 12.0f, 1.52f}, 2, 75},
      {12, {3.0f, 12.0f, 1.52f}, 2, 75},
  }};
  return table;
}

bool detectCollision::inLevel3() const { return world().scenes().activeIndex() == kLevelWithUnloading; }

// ---------------------------------------------------------------- creation and frame

void detectCollision::start() {
  // Kept because `plotMudTest` blanks the stream's colour and needs this one to bring it back.
  orColor = gameObject().require<ParticleSystem>().startColor;
  fillCounter = 0;
  isDone = false;
}

void detectCollision::update() {
  if (inLevel3()) {
    task::setProgress(static_cast<int>(std::floor(percet)));
    // Progress stays at 100 once reached, so `isDone` keeps the routine from starting again each
    // frame.
    if (task::progress() >= 100 && !isDone) {
      isDone = true;
      startRoutine(levelComplete(), "levelComplete");
    }
  }

  // Every stage the heap has passed logs again in every frame.
  const float height = roadSand->transform().localScale().y;
  // The highest stage passed wins: at height 9.5 the loop sets 1, then 2, and leaves 3 alone since
  // 9.5 is below 12.
  for (int stage = 1; stage <= 3; ++stage) {
    if (height >= stages()[static_cast<std::size_t>(stage)].reachedAtHeight) {
      fillCounter = stage;
      log("its working...." + std::to_string(stage));
    }
  }
  if (fillCounter >= 3) handOverToDumper();
}

// The load is full: the excavator is put away and the drivable dumper takes the camera.
void detectCollision::handOverToDumper() {
  GameDialogs& dialogs = mainCam.require<GameDialogs>();
  dialogs.joyStick1->setActive(false);
  dialogs.joyStick2->setActive(false);
  task::freeze(Exavator);
  destination->setActive(false);
  finalDes->setActive(true);
  sandIndicator->setActive(false);
  Exavator->setActive(false);
  dummyDumper->setActive(false);
  Dumper->setActive(true);
  VehicleFollowCamera& follow = carCam.require<VehicleFollowCamera>();
  // Target and body change together, so the camera does not pair the dumper with another vehicle's
  // body.
  follow.target = Dumper.get();
  follow.targetRigidbody = &Dumper.require<Rigidbody>();
}

// ---------------------------------------------------------------- particle hits

void detectCollision::onParticleCollision(GameObject& other) {
  // The tag is read afresh for each test: a handler may change it.
  rodTest(other);
  mixerTest(other);
  mixer2Test(other);
  plotMudTest(other);
  if (other.tag == "plot") startRoutine(closeAnimation(), "closeAnimation");
}

// Level 3's progress is the unloading alone, written once a frame in `update`: a hit that
// wrote it too would show on the card for a frame (25 % while loading, a "+25 %" pop).
void detectCollision::setHitProgress(int percent) {
  if (!inLevel3()) task::setProgress(percent);
}

// A hit on some other object clears the progress just while the heap's X scale is exactly 0, that
// is, before it has begun to grow.
void detectCollision::resetIfEmpty(const Ref<GameObject>& heap) {
  if (heap->transform().localScale().x == 0) {
    fillSand::isfilled = false;
    setHitProgress(0);
  }
}

void detectCollision::rodTest(GameObject& other) {
  if (other.tag != "rod") {
    resetIfEmpty(roadSand);
    return;
  }
  // Clamped to the table's rows 0..3. With `fillCounter` at 1 the heap grows towards height 9.3
  // and the progress is 50.
  const int row = fillCounter < 0 ? 0 : fillCounter > 3 ? 3 : fillCounter;
  const Stage& stage = stages()[static_cast<std::size_t>(row)];
  startScaleTween(*roadSand, stage.target, stage.speed);
  setHitProgress(stage.progress);
}

void detectCollision::mixerTest(GameObject& other) {
  if (other.tag != "mixer") {
    resetIfEmpty(concrete);
    return;
  }
  startScaleTween(*concrete, kConcreteHalf, 1);
  task::addProgress(50);
  // `tag` here is this component's own number, not the tag of the object hit: 2 hides `con`, 1
  // hides `sand`, and other values hide nothing.
  const Ref<GameObject>* poured = tag == 2 ? &con : tag == 1 ? &sand : nullptr;
  if (poured) {
    poured->require<MeshCollider>().setEnabled(false);
    (*poured)->requireChild(0).setActive(false);
  }
  // Stored because `delay` takes no argument and needs the object after its wait.
  mixer = &other;
  startRoutine("delay");
  log("its working....");
}

void detectCollision::mixer2Test(GameObject& other) {
  if (other.tag != "mixer2") {
    resetIfEmpty(concrete);
    return;
  }
  task::addProgress(50);
  startScaleTween(*concrete, kConcreteFull, 1);
  startRoutine("levelComplete");
}

void detectCollision::plotMudTest(GameObject& other) {
  ParticleSystem& particles = gameObject().require<ParticleSystem>();
  if (other.tag != "plotMud") {
    // Level 3 hides the stream once it lands off the plot, until it lands on a heap again.
    if (inLevel3()) particles.startColor = vec4(0);
    return;
  }
  log("its working....");
  if (TimeController::isDroping) particles.startColor = orColor;
  Transform& heap = other.requireChild(0).transform();
  // The width is read before this hit widens the heap below, so the order matters: at 0.6995 the
  // hit still counts and brings it to 0.7005, and the next hit hides child 1.
  if (task::progress() <= 99 && heap.localScale().x < kPlotHeapFullWidth) percet += kPercentPerPlotHit;
  if (heap.localScale().x >= kPlotHeapFullWidth) other.requireChild(1).setActive(false);
  Transform& load = dumperMud->transform();
  if (load.localScale().x > 0 && heap.localScale().x < kPlotHeapFullWidth)
    load.setLocalScale(load.localScale() - vec3(0.00105f, 0.004f, 0));
  if (heap.localScale().x < kPlotHeapFullWidth) heap.setLocalScale(heap.localScale() + vec3(0.001f, 0, 0.001f));
  // Height has its own limit: from zero, 80 / 0.2 is about 400 hits, so a heap reaches full height
  // well before full width.
  if (heap.localScale().y < kPlotHeapTopHeight) heap.setLocalScale(heap.localScale() + vec3(0, 0.2f, 0));
}

// ---------------------------------------------------------------- routines

Routine detectCollision::closeAnimation() {
  co_await wait(0);
  // Switches off the object that carries the particle stream; the closing tweens are started on
  // the door and the back instead, and no further wait follows.
  gameObject().setActive(false);
  startCloseTween(*dumperDoor);
  startCloseTween(*DumperBack);
  TimeController::isDroping = false;
}

Routine detectCollision::delay() {
  co_await wait(3);
  // The new tag sends later hits on this object to `mixer2Test`, which raises the concrete to its
  // full height and ends the level.
  mixer->tag = "mixer2";
}

Routine detectCollision::levelComplete() {
  co_await wait(3);
  task::showSuccess();
}

}  // namespace mw
