#pragma once
// Types the level's mission text into a text mesh, one character per step, with a typing sound.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/render/renderers.h"

namespace mw {

class Missions : public Behaviour {
  MW_CLASS(Missions)
 public:
  static void describe(ClassBuilder<Missions>& c);

  /// The mission text of a level number, or nullptr for a level that has none.
  static const char* missionFor(int level);

  Ref<TextMesh> missionText;
  std::string clip;
  Ref<AudioSource> audioSource;
  std::string mission1;
  int l = 0;
  bool isMissionTyping = false;

  void start() override;

 private:
  void startTyping(float stepTime);
  Routine typing(float stepTime, std::string text);
};

}  // namespace mw
