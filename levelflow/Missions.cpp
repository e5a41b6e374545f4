/*
 * Types a level's briefing into a text mesh one character at a time, with a sound at each step.
 * The start of the level looks up the text by active scene index and hands it to a routine that
 * does a single step and then starts itself again. The steps share two members: the position
 * reached in the text, and a flag that ends the chain.
 */
#include "levelflow/Missions.h"

#include <iterator>

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"

namespace mw {

void Missions::describe(ClassBuilder<Missions>& c) {
  c.field("missionText", &Missions::missionText, Field::Required)
      .field("clip", &Missions::clip, Names::Sound)
      .field("audioSource", &Missions::audioSource, Field::Required);
}

// The table begins at level 2, so the index is the level minus 2: level 5 reads entry 3, watering
// the mud. With 15 texts the last level served is 16. A text added at the end extends the range by
// itself.
const char* Missions::missionFor(int level) {
  static const char* const texts[] = {
      "Operate the excavator and put all \nthe mud in the dumper. Drive the \ndumper to construction site.",
      "Unload the mud from dumper.",
      "Drive the roller and smooth the \nmud on the construction surface.",
      "Water the mud using another \nconstruction vehicle.",
      "Spread a layer of concrete on \nthe mud for a strong base.",
      "Pick up pillars using the crane \nand set them for building \nground floor.",
      "Pick up planes of walls and roofs \nusing the crane and build walls \nand roofs on ground floor.",
      "Build windows and doors for \nground floor.",
      "Bring up pillars for 1st floor using \nthe crane and spread them.",
      "Build walls for 1st floor, operate \nthe crane.",
      "Set up windows and AC on 1st floor. \nOperate the crane.",
      "Build roof over the 1st floor and use \ncrane to lift up roof planes.",
      "Create the front of home; build a \nskeleton for stairs fence and roof.",
      "Build stairs and shade for home to \ncomplete home front.",
      "Go to tile shop and select a Tile for \nyour home. And go back to the house \nand apply the tile. Use the dumper \nto drive.",
  };
  constexpr int first = 2;
  constexpr int last = first + static_cast<int>(std::size(texts)) - 1;
  return level >= first && level <= last ? texts[level - first] : nullptr;
}

// Each level shows the text of its own number.
void Missions::start() {
  const char* text = missionFor(world().scenes().activeIndex());
  // A scene without a mission leaves the text mesh and the routines untouched.
  if (!text) return;
  mission1 = text;
  startTyping(0.1f);
}

void Missions::startTyping(float stepTime) {
  stopAllRoutines();
  missionText->gameObject().setActive(true);
  isMissionTyping = false;
  startRoutine(typing(stepTime, mission1), "typing");
}

// One character per step; the step after the last one types nothing and ends the typing.
Routine Missions::typing(float stepTime, std::string text) {
  // The step that finds the text finished still starts one more routine, and that one stops here.
  // The text is passed by value because the routine needs its own copy across the wait.
  if (isMissionTyping) co_return;
  co_await wait(stepTime);
  audioSource->playOneShot(clip);
  if (static_cast<std::size_t>(l) < text.size()) {
    missionText->text += text[static_cast<std::size_t>(l)];
    ++l;
  } else {
    isMissionTyping = true;
  }
  startRoutine(typing(stepTime, text), "typing");
}

}  // namespace mw
