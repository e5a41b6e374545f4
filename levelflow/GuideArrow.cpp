#include "levelflow/GuideArrow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "levelflow/StepHint.h"
#include "levelflow/TaskItem.h"

namespace mw {

namespace {
float flatDistance(vec3 a, vec3 b) { return glm::length(vec2(a.x - b.x, a.z - b.z)); }
}  // namespace

void GuideArrow::describe(ClassBuilder<GuideArrow>& c) {
  c.field("vehicle", &GuideArrow::vehicle)
      .field("height", &GuideArrow::height, Range::atLeast(0))
      .field("goals", &GuideArrow::goals)
      .field("goalTag", &GuideArrow::goalTag, Names::Tag)
      .field("goalPrefix", &GuideArrow::goalPrefix, Names::NumberedObject)
      .field("goalCount", &GuideArrow::goalCount, Range::atLeast(0))
      .field("inOrder", &GuideArrow::inOrder)
      .field("load", &GuideArrow::load)
      .field("pickup", &GuideArrow::pickup)
      .field("arrow", &GuideArrow::arrow)
      .field("puff", &GuideArrow::puff)
      .field("puffTime", &GuideArrow::puffTime)
      .field("puffSize", &GuideArrow::puffSize)
      .field("doneSound", &GuideArrow::doneSound, Names::Sound)
      .field("switchMargin", &GuideArrow::switchMargin)
      .field("turnCost", &GuideArrow::turnCost, Range::atLeast(0))
      .field("faceCamera", &GuideArrow::faceCamera)
      .field("behindHint", &GuideArrow::behindHint)
      .field("behindAngle", &GuideArrow::behindAngle, Range{0, 180});
}

void GuideArrow::start() {
  collectGoals();
  if (GameObject* p = puff.get()) p->setActive(false);
}

void GuideArrow::collectGoals() {
  goals_.clear();
  // Skips nulls and duplicates, so a goal that is both listed and tagged is counted once, at its
  // first place.
  auto add = [this](GameObject* g) {
    if (!g) return;
    for (const Goal& known : goals_)
      if (known.object.get() == g) return;
    goals_.push_back({Ref<GameObject>(g, "goal '" + g->name + "'"), g->transform().position(), State::Waiting});
  };
  // The list comes first, then the tagged objects, then the numbered names. With inOrder set, this
  // is the order in which the goals are visited.
  for (const Ref<GameObject>& g : goals) add(g.get());
  if (!goalTag.empty())
    for (GameObject* g : world().findAllWithTag(goalTag)) add(g);
  // Numbers start at 1: a goalCount of 3 looks up the prefix followed by 1, 2 and 3.
  if (!goalPrefix.empty())
    for (int n = 1; n <= goalCount; ++n) add(world().find(goalPrefix + std::to_string(n)));
}

int GuideArrow::goalsLeft() const {
  // Goals still Waiting are not counted, so the number can rise when a later goal appears.
  return static_cast<int>(std::count_if(goals_.begin(), goals_.end(), [](const Goal& g) { return g.state == State::Open; }));
}

std::vector<GameObject*> GuideArrow::openGoals() const {
  std::vector<GameObject*> open;
  for (const Goal& g : goals_)
    if (g.state == State::Open) open.push_back(g.object.get());
  return open;
}

float GuideArrow::costTo(const Transform& from, vec3 goal) const {
  vec3 p = from.position();
  float d = flatDistance(p, goal);
  if (turnCost == 0 || d < 1e-3f) return d;
  vec3 f = from.forward();
  float heading = std::atan2(f.x, f.z);
  float bearing = std::atan2(goal.x - p.x, goal.z - p.z);
  float turn = std::fabs(std::remainder(bearing - heading, 2 * glm::pi<float>()));
  return d + turnCost * turn;
}

GameObject* GuideArrow::nearestOpen(const Transform& from) const {
  if (inOrder) {
    for (const Goal& g : goals_)
      if (g.state != State::Done) return g.state == State::Open ? g.object.get() : nullptr;
    return nullptr;
  }
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  float nowDistance = -1;  // the goal pointed at so far, if it is still open
  for (const Goal& g : goals_) {
    if (g.state != State::Open) continue;
    float d = costTo(from, g.lastPosition);
    if (g.object.get() == current_.get()) nowDistance = d;
    if (d < bestDistance) {
      bestDistance = d;
      best = g.object.get();
    }
  }
  // Only an open goal holds on: neither a spent one still in view nor the pickup does.
  if (nowDistance >= 0 && nowDistance < bestDistance + switchMargin) return current_.get();
  return best;
}

// An empty bucket or fork is a load scaled to nothing, or one not shown at all.
bool GuideArrow::mustFetchLoad() const {
  const GameObject* l = load.get();
  const GameObject* p = pickup.get();
  if (!l || !p || !p->activeInHierarchy()) return false;
  vec3 s = l->transform().localScale();
  bool shows = l->activeInHierarchy() && std::abs(s.x * s.y * s.z) > 1e-6f;
  return !shows && goalsLeft() > 0;
}

// Late, so the goals the tasks finished this frame are already hidden.
void GuideArrow::lateUpdate() {
  bool doneNow = false;
  for (Goal& g : goals_) {
    if (g.state == State::Done) continue;
    GameObject* o = g.object.get();
    if (!taskItemDone(o)) {
      g.lastPosition = o->transform().position();
      g.state = State::Open;
    } else if (g.state == State::Open) {
      g.state = State::Done;
      startPuff(g.lastPosition);
      doneNow = true;
    } else if (!o) {
      g.state = State::Done;  // gone before it ever counted: no cue
    }
  }

  GameObject* car = vehicle.get();
  if (car && !car->activeInHierarchy()) car = nullptr;  // not brought in yet
  current_ = !car ? nullptr : mustFetchLoad() ? pickup.get() : nearestOpen(car->transform());
  GameObject* goal = current_.get();
  if (GameObject* a = arrow.get()) a->setActive(goal != nullptr);
  if (goal) {
    vec3 from = car->transform().position();
    vec3 to = goal->transform().position();
    transform().setPosition(from + vec3(0, height, 0));
    // Yaw from +Z toward +X, the way a vehicle's heading is measured.
    float yaw = std::atan2(to.x - from.x, to.z - from.z) * kRad2Deg;
    transform().setEulerAngles(vec3(0, yaw, 0));
    if (faceCamera) turnFaceToCamera();
    tellIfBehind(car->transform(), to);
  } else {
    tellIfBehind(transform(), transform().position());
  }
  // After the arrow has moved, since the puff is its child.
  growPuff(gameTime().deltaTime);
  if (doneNow) playDoneSound();
}

void GuideArrow::onDisable() {
  if (toldBehind_) StepHint::say(*this, "");
  toldBehind_ = false;
}

// Said when it changes, so what the level's steps say stays on the line meanwhile.
void GuideArrow::tellIfBehind(const Transform& from, vec3 goal) {
  vec3 heading = from.forward(), way = goal - from.position();
  heading.y = way.y = 0;
  const float lengths = glm::length(heading) * glm::length(way);
  const bool behind = !behindHint.empty() && lengths > 1e-6f &&
                      glm::dot(heading, way) / lengths < std::cos(behindAngle * kDeg2Rad);
  if (behind == toldBehind_) return;
  toldBehind_ = behind;
  StepHint::say(*this, behind ? behindHint : std::string());
}

// Rolls the flat arrow about its own heading so its face turns to the camera: seen edge-on
// from a low follow camera it would be a thin line.
void GuideArrow::turnFaceToCamera() {
  GameObject* camera = world().findWithTag("MainCamera");
  if (!camera) return;
  vec3 heading = transform().forward();
  vec3 toCamera = camera->transform().position() - transform().position();
  // Takes out the part along the heading and leaves the sideways direction to the camera. For
  // heading (0, 0, 1) and toCamera (3, 4, -10) the result is (3, 4, 0).
  vec3 face = toCamera - heading * glm::dot(toCamera, heading);
  // With the camera almost in line with the heading there is nothing left to normalise, and with
  // the camera level or below the face would tip over. In both cases the plain yaw stays.
  if (glm::length(face) < 1e-3f || face.y <= 0) return;
  transform().lookAt(transform().position() + heading, glm::normalize(face));
}

void GuideArrow::startPuff(vec3 at) {
  GameObject* p = puff.get();
  if (!p) return;
  // There is one puff object, so a goal finished while it is still running restarts it at the new
  // place.
  puffAt_ = at;
  puffAge_ = 0;
  p->setActive(true);
}

void GuideArrow::playDoneSound() {
  if (doneSound.empty()) return;
  gameObject().require<AudioSource>("doneSound").playOneShot(doneSound);
}

void GuideArrow::growPuff(float dt) {
  // kNoPuff marks an idle puff. It is assigned directly and not computed, so the exact comparison
  // holds.
  if (puffAge_ == kNoPuff) return;
  GameObject* p = puff.get();
  if (!p) return;
  puffAge_ += dt;
  // The lower bound on puffTime prevents a division by zero; a puffTime of 0 simply ends the puff
  // on its first step.
  float t = std::clamp(puffAge_ / std::max(puffTime, 1e-3f), 0.0f, 1.0f);
  if (puffAge_ >= puffTime) {
    p->setActive(false);
    puffAge_ = kNoPuff;
    return;
  }
  // Grows from 0.4 to puffSize while rising from 0.5 to 2 above the goal. With a puffSize of 2.4,
  // half way through gives size 1.4 at height 1.25.
  float size = 0.4f + (puffSize - 0.4f) * t;
  p->transform().setPosition(puffAt_ + vec3(0, 0.5f + 1.5f * t, 0));
  p->transform().setLocalScale(vec3(size));
}

}  // namespace mw
