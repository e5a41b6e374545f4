#pragma once
// The level clock: resets the level state, counts the time down, shows time, progress and
// reward, and takes the presses on the pause, settings and control-mode buttons.
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"

namespace mw {

class GameDialogs;

class TimeController : public Behaviour {
  MW_CLASS(TimeController)
 public:
  static void describe(ClassBuilder<TimeController>& c);

  // ---- level state (class-wide; reset at each level start) ----
  static inline bool isTimeOver = false;
  static inline bool isGamePaused = false;
  static inline bool controlltilt = false;
  static inline bool controllbutton = false;
  static inline bool controllsteer = false;
  static inline bool isfirsttime = true;
  static inline bool isDroping = false;
  static inline int stoneCounter = 0;
  static inline int Percentage = 0;

  /// Time limit in seconds per level number, used where the scene stores none.
  static const std::vector<int>& defaultTimeToCompleteLevels();
  /// Cash reward text of a level number, or nullptr where the scene's text stays.
  static const char* cashText(int level);
  /// The dollars of that text (500 for "500$"), or 0.
  static int reward(int level);

  // ---- clock, progress and reward ----
  Ref<TextMesh> timeTM;
  Ref<TextMesh> percentage;
  std::vector<int> timeToCompleteLevels = defaultTimeToCompleteLevels();
  float timeToCompleteLevel = 0;
  Ref<TextMesh> cash;
  Ref<GameObject> Car;
  Ref<Camera> cam;
  Ray ray;
  RaycastHit hit;
  Ref<GameObject> buttonPaused;
  Ref<GameObject> settings;
  Ref<GameObject> cartilt;
  Ref<GameObject> carsteer;
  Ref<GameObject> carbutton;
  Ref<GameObject> gas;
  Ref<GameObject> brake;
  Ref<GameObject> handbrake;
  Ref<GameObject> left;
  Ref<GameObject> right;

  // ---- camera views and machine buttons ----
  Ref<GameObject> carCam;
  Ref<GameObject> leftCube;
  Ref<GameObject> rightCube;
  Ref<GameObject> upCube;
  Ref<GameObject> btnLeft;
  Ref<GameObject> btnRight;
  Ref<GameObject> btnUp;
  Ref<GameObject> btnFront;
  Ref<GameObject> btnOn;
  Ref<GameObject> btnOff;
  Ref<GameObject> water;
  Ref<GameObject> DumperBack;
  Ref<GameObject> dumperDoor;
  Ref<GameObject> conRoadParticle;

  /// The level's load, while the mission panel is up: its progress starts from none and the
  /// card shows its reward, before START starts the clock.
  void awake() override;
  /// Level start: at creation, or when the scene enables the behaviour later.
  void start() override;
  void update() override;

  Routine levelComplete();
  Routine buttons();

  /// The level's limit in seconds, once the clock has started (0 before).
  int limitSeconds() const { return limitSeconds_; }
  /// Game seconds the level has taken so far on its clock.
  float secondsTaken() const { return static_cast<float>(limitSeconds_) - timeToCompleteLevel; }

  /// What a press on the pause button does: the pause panel, the clock held, time stopped.
  void pauseLevel();

  /// SET: the steering modes come up with the clock and the world held, as the pause and the
  /// help hold them (pressed on the pause panel, they take its place). A second press on SET,
  /// a mode chosen, the pause, the help or Escape closes them, and the level runs on.
  void openSteeringModes();
  void closeSteeringModes();
  bool steeringModesOpen() const { return modesOpen_; }

  // The view buttons cycle left, right, up, front: each hides itself and shows the next.
  void leftView();
  void rightView();
  void upView();
  void frontView();
  void onWater();
  void offWater();
  /// The dumper button: tips the dumper, or closes it once it is tipped.
  void dropMud();
  Routine dumperAnimation();
  Routine closeAnimation();

  /// The vehicle controller's side of the control-mode requests, called in its GUI pass
  /// when it accepts control with its on-screen and mobile controls on: applies and clears
  /// each pending request to its two steering settings.
  static void consumeControlRequests(bool& steerByAccelerometer, bool& steerByWheel);

 private:
  int levelNumber() const;
  /// The limit for `level`; a scene array too short for it falls back to the default.
  int timeLimit(int level, bool report);
  void hideControlModeButtons();
  bool isHudButton(const GameObject* pressed) const;
  GameDialogs& ownDialogs() const;
  void holdDumper(bool hold);
  void pointCamera(float distance, float height, const Ref<GameObject>& target);

  bool modesOpen_ = false;
  bool modesHold_ = false;  // the modes hold the clock (it was running when they opened)
  RoutineId modesRoutine_{};
  bool reportedShortLimits_ = false;
  int sceneLimit_ = 0;
  int limitSeconds_ = 0;
};

}  // namespace mw
