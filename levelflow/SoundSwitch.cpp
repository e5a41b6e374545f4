/*
 * Keeps the mute choice in the settings store and mirrors it to the audio system and the label.
 * start() and Toggle() both go through apply().
 */
#include "levelflow/SoundSwitch.h"

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "levelflow/SettingsKeys.h"

namespace mw {

void SoundSwitch::describe(ClassBuilder<SoundSwitch>& c) {
  c.field("label", &SoundSwitch::label).method("Toggle", &SoundSwitch::Toggle);
}

void SoundSwitch::start() { apply(world().settings().getInt(SettingsKeys::soundOff) != 0); }

void SoundSwitch::update() {
  if (Input::get().keyDown(Key::M)) Toggle();
}

void SoundSwitch::Toggle() {
  // This is the new state: a stored 0 means sound is on, so off becomes true and 1 is stored.
  const bool off = world().settings().getInt(SettingsKeys::soundOff) == 0;
  world().settings().setInt(SettingsKeys::soundOff, off ? 1 : 0);
  log(off ? "Sound off" : "Sound on");
  apply(off);
}

void SoundSwitch::apply(bool off) {
  if (auto* audio = world().system<AudioSystem>()) audio->setMuted(off);
  if (Text* t = label.get()) t->text = off ? "SOUND: OFF" : "SOUND: ON";
}

}  // namespace mw
