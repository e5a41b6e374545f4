#pragma once
// An arrow over the vehicle that points to the nearest goal of the level not yet done,
// with a puff and a short sound where a goal gets done.
//
// Usage: add the prefab "guide_arrow" to a level scene and fill in its GuideArrow:
//   { "prefab": "guide_arrow", "override": { "GuideArrow": {
//       "vehicle": "Roller", "goalPrefix": "mud", "goalCount": 28 } } }
// Goals come from any mix of `goals` (object paths, also of objects inactive at the
// start), `goalTag` (every active object with that tag at the start) and `goalPrefix` with
// `goalCount` (active objects named prefix1..prefixN at the start). A goal counts once its
// object is active (so a listed goal inactive at the start waits for its stage) and is done
// once its object is inactive or destroyed again, which is what the tasks do to a finished
// mound, marker or bundle, or once every collider on it is switched off, which is how a
// task spends a trigger that stays in view; for a goal that stays visible and touchable
// when done, list its marker instead. With `inOrder` the goals come one after another:
// the arrow points only at the first listed goal not yet done. A level that hands over to
// another vehicle sets `vehicle` to it. A level where a load is fetched before it is
// delivered names the load in `load` and where to fetch it in `pickup`: while the load does
// not show (inactive, or scaled to nothing), the arrow points at `pickup` instead of the
// goals. With no goal left, the arrow hides. `height` puts it above the vehicle's origin.
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class GuideArrow : public Behaviour {
  MW_CLASS(GuideArrow)
 public:
  static void describe(ClassBuilder<GuideArrow>& c);

  Ref<GameObject> vehicle{"vehicle"};
  float height = 4.5f;
  std::vector<Ref<GameObject>> goals;
  std::string goalTag;
  std::string goalPrefix;
  int goalCount = 0;
  /// Point only at the first goal (in the order collected) not yet done, for a level whose
  /// goals are steps rather than a field to clear in any order.
  bool inOrder = false;
  /// What the vehicle carries to the goals, and where it takes it up (both optional).
  Ref<GameObject> load{"load"};
  Ref<GameObject> pickup{"pickup"};
  /// The visible arrow (a child, so hiding it leaves this behaviour running).
  Ref<GameObject> arrow{"arrow"};
  /// Shown at a goal when it is done, growing for `puffTime` seconds.
  Ref<GameObject> puff{"puff"};
  float puffTime = 0.6f;
  float puffSize = 2.5f;
  /// Played once on this object's audio source when a goal is done.
  std::string doneSound;
  /// Another goal takes over only when it is this much nearer than the one pointed at,
  /// so the arrow does not flicker between two goals at about the same distance.
  float switchMargin = 1.5f;
  /// Metres a goal counts farther per radian the vehicle must turn to face it: about the
  /// vehicle's turning radius makes the arrow lead to the goal nearest by the way there
  /// (the next one ahead rather than one beside). 0: nearest as the crow flies.
  float turnCost = 0;
  /// Roll the arrow about its heading to show its face to the main camera.
  bool faceCamera = true;
  /// Said on the hint line while the goal pointed at lies behind the vehicle (more than
  /// `behindAngle` degrees off its heading), where the arrow points at the camera and reads
  /// badly; "" says nothing.
  std::string behindHint;
  float behindAngle = 110;

  void start() override;
  void lateUpdate() override;
  void onDisable() override;

  /// The goal pointed at, or nullptr when none is left.
  GameObject* target() const { return current_.get(); }
  /// Goals not yet done.
  int goalsLeft() const;
  /// The goals counting and not yet done, in the order collected.
  std::vector<GameObject*> openGoals() const;

 private:
  void collectGoals();
  void startPuff(vec3 at);
  void playDoneSound();
  void turnFaceToCamera();
  void tellIfBehind(const Transform& from, vec3 goal);
  void growPuff(float dt);
  GameObject* nearestOpen(const Transform& from) const;
  float costTo(const Transform& from, vec3 goal) const;
  bool mustFetchLoad() const;

  enum class State { Waiting, Open, Done };
  struct Goal {
    Ref<GameObject> object;
    vec3 lastPosition{0};
    State state = State::Waiting;
  };
  std::vector<Goal> goals_;
  Ref<GameObject> current_;
  static constexpr float kNoPuff = -1;
  float puffAge_ = kNoPuff;
  vec3 puffAt_{0};
  bool toldBehind_ = false;
};

}  // namespace mw
