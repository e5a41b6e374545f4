#pragma once
// The level's dialogs: success, failed, game over, times up and pause over a common
// background; the in-level control panel; the dialog buttons; the interstitial.
#include <string>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/render/renderers.h"
#include "engine/ui/ui.h"

namespace mw {

struct WinRecord;

class GameDialogs : public Behaviour {
  MW_CLASS(GameDialogs)
 public:
  static void describe(ClassBuilder<GameDialogs>& c);

  // ---- level state (class-wide) ----
  static inline bool isCar = false;
  static inline bool restartcar = false;

  /// The GameDialogs of the object tagged "MainCamera"; throws MissingReference when there is none.
  static GameDialogs& ofMainCamera(World& world);

  Ref<GameObject> success;
  Ref<GameObject> failed;
  Ref<GameObject> timesup;
  Ref<GameObject> gameover;
  Ref<GameObject> paused;
  Ref<GameObject> allBG;
  Ref<GameObject> joyStick1;
  Ref<GameObject> joyStick2;
  Ref<GameObject> gas;
  Ref<GameObject> brake;
  Ref<GameObject> handbrake;
  Ref<GameObject> right;
  Ref<GameObject> left;
  Ref<GameObject> btnLeft;
  Ref<GameObject> btnRight;
  Ref<GameObject> btnUp;
  Ref<GameObject> btnFront;
  Ref<GameObject> btnView;
  Ref<GameObject> btnOn;
  Ref<GameObject> btnOff;
  Ref<GameObject> btnWater;
  Ref<GameObject> dailog;
  Ref<TextMesh> tmcash;
  /// The success panel's line of what the win earned: time, best time, stars, reward.
  Ref<Text> earned;
  Ref<GameObject> btn_Paused;  // found at creation by its path
  Ref<GameObject> car;
  Ref<GameObject> joystickcontrols;
  Ref<GameObject> loading;

  void start() override;
  void update() override;

  void ShowAdd();
  void Dia_Success();
  void Dia_Failed();
  void Dia_GameOver();
  void Dia_TimesUp();
  void Dia_Paused(bool a);
  /// true shows the control panel, false hides it.
  void DisableVehControls(bool a);
  /// The help: shown over the level with the clock held; a second call closes it.
  void Info();
  void Cross();
  bool helpShown() const;
  void Btn_Main();
  void Btn_Restart();
  void Btn_Next();
  void Btn_Resume();

  /// What the success panel says a win earned: "Time 1:05   Best 0:58", its stars, "+500 $"
  /// or "Reward already paid".
  static std::string earnedText(const WinRecord& won);

  /// Path of the pause button, looked up at creation.
  static constexpr const char* kPauseButtonPath = "controllers/pause";

 private:
  void showResult(Ref<GameObject>& panel);
  void closeSteeringModes();

  // A level that has shown a failure has not been won by a later success call.
  bool failureShown_ = false;
  // A result dialog has been shown in this level.
  bool levelEnded_ = false;
  // The win is recorded and the panel says what it earned: the tasks repeat their success
  // call while the dialog is up.
  bool winRecorded_ = false;
  // The help holds the clock (it was running when the help opened).
  bool helpHolds_ = false;
  // The panel is hidden by a dialog; which of its parts were shown before.
  bool panelHidden_ = false;
  bool shownBeforeDialog_[4] = {};
};

}  // namespace mw
