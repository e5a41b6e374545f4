#include "tasks/earthworks/fillSand.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "levelflow/StepHint.h"
#include "levelflow/TaskKit.h"

namespace mw {

namespace {
bool isHeap(const Collider& c) { return c.gameObject().tag == "sand" || c.gameObject().tag == "con"; }

}  // namespace

void fillSand::describe(ClassBuilder<fillSand>& c) {
  c.field("canFill", &fillSand::canFill)
      .field("canDrop", &fillSand::canDrop)
      .field("hand", &fillSand::hand)
      .field("stone", &fillSand::stone)
      .field("stoneParticle", &fillSand::stoneParticle)
      .field("sandDes", &fillSand::sandDes)
      .field("angle", &fillSand::angle)
      .field("inHeapHint", &fillSand::inHeapHint)
      .field("fullHint", &fillSand::fullHint)
      .field("missedHint", &fillSand::missedHint)
      .classState(&fillSand::isfilled, false);
}

void fillSand::start() {
  startTween(*sandDes, scaleTo({4.999116f, 2, 9.216847f}).time(0.5f).easing(Ease::Linear).looping(Loop::PingPong).inLocalSpace());
  if (world().scenes().activeIndex() == kGuideLevel) {
    startTween(world().requireNamed("conIndicator"),
               scaleTo({70, 19.3528f, 70}).time(1).easing(Ease::Linear).looping(Loop::PingPong).inLocalSpace());
    startTween(world().requireNamed("arrow"),
               moveAxisTo(1, 1202.2f).atSpeed(5).easing(Ease::Linear).looping(Loop::PingPong).inLocalSpace());
  }
  canFill = false;
  canDrop = false;
  isfilled = false;
}

// Child 0 is the load for "sand" and child 1 the one for "con"; the load's own first child is its
// emitter. Both are fetched before any field is written, so stone and stoneParticle change as a
// pair.
void fillSand::chooseLoad(std::size_t child) {
  GameObject& load = gameObject().requireChild(child);
  GameObject& emitter = load.requireChild(0);
  stone = &load;
  stoneParticle = &emitter;
  canFill = true;
}

void fillSand::onTriggerEnter(Collider& other) {
  const std::string& tag = other.gameObject().tag;
  if (tag == "sand") {
    log("it's Sand......");
    chooseLoad(0);
  } else if (tag == "con") {
    chooseLoad(1);
    log("it's Sand......");
  }
}

void fillSand::onTriggerExit(Collider& other) {
  if (!isHeap(other)) return;
  log("it's Sand......");
  canFill = false;
  canDrop = true;
}

void fillSand::update() {
  angle = hand->transform().localRotation().x;
  if (canFill && curledUp(angle)) {
    stoneParticle->setActive(false);
    log(" Hurra! Sand is filled......");
    stone->transform().setLocalScale(vec3(8));
    isfilled = true;
    full_ = true;
    missed_ = false;
    sincePour_ = -1;
  }
  if (canDrop && tippedDown(angle) && isfilled) {
    canDrop = false;
    log(" Hurra! Sand has droped......");
    stone->transform().setLocalScale(vec3(0));
    stoneParticle->setActive(true);
    full_ = false;
    sincePour_ = 0;
    progressAtPour_ = task::progress();
  }
  watchThePour();
  tellStep();
}

// A pour that lands on the target raises the progress within a moment; one that adds nothing
// went beside it, and the player is told so rather than left with the empty-bucket hint.
void fillSand::watchThePour() {
  if (sincePour_ < 0) return;
  if (task::progress() > progressAtPour_) {
    sincePour_ = -1;
    return;
  }
  sincePour_ += gameTime().deltaTime;
  if (sincePour_ < kMissedAfter) return;
  missed_ = true;
  sincePour_ = -1;
}

void fillSand::tellStep() {
  if (canFill) missed_ = false;
  std::string now = full_ ? fullHint : canFill ? inHeapHint : missed_ ? missedHint : std::string();
  if (now == told_) return;
  told_ = now;
  StepHint::say(*this, std::move(now));
}

}  // namespace mw
