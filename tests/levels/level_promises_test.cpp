// The promises every level makes, one row a level: it opens behind its mission panel; left
// alone it is not won, and after START its clock runs out with nothing stored; its bot wins
// well inside the limit; the first win pays the reward once and raises "LevelOpen".
// A later level adds its row; what only one level does stays in that level's own test.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bots/BotBase.h"
#include "frontend/checklistSelect.h"
#include "engine/core/settings_store.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include <glm/gtx/string_cast.hpp>

#include "levelflow/GameDialogs.h"
#include "levelflow/GuideArrow.h"
#include "levelflow/LevelWin.h"
#include "levelflow/StepHint.h"
#include "levelflow/TimeController.h"
#include "tasks/earthworks/smoothConcrete.h"
#include "tasks/earthworks/stoneRemover.h"
#include "tests/support/goals_in_sight.h"
#include "tests/support/hud_rects.h"
#include "tests/support/level_test.h"

namespace mw {
namespace {

/// What a row checks beyond the promises while its bot plays, and once it has won.
struct BotWatch {
  virtual ~BotWatch() = default;
  virtual void frame(Runtime&) {}
  virtual void won(Runtime&) {}
};

struct LevelRow {
  int level;
  const char* missionText;
  /// Hidden until START brings them in.
  std::vector<const char*> heldBack;
  float limit;        // seconds on the clock
  int reward;         // dollars of the first win
  double botWinsIn;   // the bot's win takes less than this many game seconds
  int idleProgress;   // progress left alone never reaches this
  const char* count;  // what the card counts, in all ("28 mounds")
  /// The level's own buttons and pads, which the hint line keeps clear of (with the HUD's).
  std::vector<const char*> buttons;
  std::function<std::unique_ptr<BotWatch>()> watch = [] { return std::make_unique<BotWatch>(); };
  /// What the hint line says while the bot plays, in this order (the start of each line):
  /// every step told on screen, so nobody needs the help to win.
  std::vector<const char*> stepsTold = {};
  int startingCash = 0;  // what the level itself gives a player who never had cash
};

std::unique_ptr<BotWatch> noWatch() { return std::make_unique<BotWatch>(); }

// Level 4: every mound flattened.
struct MoundsGone : BotWatch {
  void won(Runtime& rt) override {
    for (int n = 1; n <= 28; ++n) EXPECT_EQ(rt.world().find("mud" + std::to_string(n)), nullptr) << n;
  }
};

// Level 5: every patch wet.
struct PatchesWet : BotWatch {
  void won(Runtime& rt) override {
    for (int n = 1; n <= 50; ++n)
      EXPECT_FALSE(rt.find("Patches/patch" + std::to_string(n))->getComponent<MeshCollider>()->enabled()) << n;
  }
};

// Level 6: the guide arrow sends the driver to the heap while the bucket is empty and to
// the formwork while it is full; the slab grows in two steps.
struct GuideAndSlab : BotWatch {
  void frame(Runtime& rt) override {
    if (!rt.find("Loader")->activeInHierarchy() || TimeController::Percentage >= 100) return;
    const GameObject* target = rt.find("GuideArrow")->getComponent<GuideArrow>()->target();
    const bool loaded = rt.find("Loader/Arm/Wrist/Bucket/ConcreteLoad")->transform().localScale().x > 0;
    if (!target || target->name != (loaded ? "Bed" : "ConHeap")) ++elsewhere;
    else ++(loaded ? toBed : toHeap);
  }
  void won(Runtime& rt) override {
    EXPECT_GT(toHeap, 0);
    EXPECT_GT(toBed, 0);
    EXPECT_EQ(elsewhere, 0);
    EXPECT_NEAR(rt.find("MixerArea/ConcreteSlab")->transform().localScale().y, 0.01866709f, 1e-4f);
  }
  int toHeap = 0, toBed = 0, elsewhere = 0;
};

// Level 11: the robot hands over at the car and at the truck, once each and in that order,
// and the loaded truck stands stopped in its bay at the end.
struct CrewThenTruck : BotWatch {
  void frame(Runtime& rt) override {
    const bool car = !rt.find("Yard/des1/des1Cube")->activeSelf(), truck = !rt.find("Yard/des2/des2Cube")->activeSelf();
    if (truck && !car) ++outOfOrder;
    if (rt.find("LoadedTruck")->activeSelf() && !truck) ++outOfOrder;
  }
  void won(Runtime& rt) override {
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(rt.logCount("Car Collided with the box!"), 1u);
    EXPECT_EQ(rt.logCount("Car2 Collided with the box!"), 1u);
    GameObject* truck = rt.find("LoadedTruck");
    EXPECT_TRUE(truck->getComponent<Rigidbody>()->isKinematic()) << "stopped in the bay";
    const vec3 at = truck->transform().position(), bay = rt.find("TruckBay")->transform().position();
    EXPECT_LT(glm::length(vec2(at.x - bay.x, at.z - bay.z)), 6);
  }
  int outOfOrder = 0;
};

// Level 13: the driver boards before the bus moves, no one is run over, the bus stands in
// the last bay at the end and the three who boarded have left the street.
struct BusRoute : BotWatch {
  void frame(Runtime& rt) override {
    GameObject* bus = rt.find("Bus");
    if (rt.find("BusDoor")->activeSelf() && glm::length(bus->getComponent<Rigidbody>()->velocity()) > 1) ++movedEmpty;
  }
  void won(Runtime& rt) override {
    EXPECT_EQ(movedEmpty, 0) << "the bus drove off before the driver was aboard";
    EXPECT_EQ(rt.logCount("Bhai g dobara start karo"), 0u);
    EXPECT_TRUE(rt.find("controllers/FailReason")->getComponent<TextMesh>()->text.empty());
    for (const char* p : {"People/passanger4", "People/passanger5", "People/passanger6", "Bus/passanger1"})
      EXPECT_FALSE(rt.find(p)->activeSelf()) << p;
    EXPECT_TRUE(rt.find("Bus")->getComponent<Rigidbody>()->isKinematic()) << "stopped in the last bay";
  }
  int movedEmpty = 0;
};

// Level 14: the two cars are loaded one after the other, the carrier leaves only with both,
// and it stands stopped in the bay by the house at the end; no one went into the river.
struct CarsThenCarrier : BotWatch {
  void frame(Runtime& rt) override {
    const bool first = !rt.find("Yard/carDes1/des1Cube")->activeInHierarchy() && !rt.find("Car1")->activeSelf();
    if (rt.find("Car2")->activeSelf() && !first) ++outOfOrder;
    if (rt.find("finalTruck")->activeSelf() && (rt.find("Car2")->activeSelf() || !first)) ++outOfOrder;
  }
  void won(Runtime& rt) override {
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_FALSE(rt.find("Main Camera/Dialogs/Failed")->activeSelf()) << "kept out of the river";
    GameObject* truck = rt.find("finalTruck");
    EXPECT_TRUE(truck->getComponent<Rigidbody>()->isKinematic()) << "stopped in the bay";
    const vec3 at = truck->transform().position(), bay = rt.find("truckDes/TruckBay")->transform().position();
    EXPECT_LT(glm::length(vec2(at.x - bay.x, at.z - bay.z)), 6);
  }
  int outOfOrder = 0;
};

// Level 8: the craft machine has built the walls and then the roof of the ground floor.
struct WallsAndRoof : BotWatch {
  void won(Runtime& rt) override {
    for (const char* part : {"Walls", "Roof"})
      for (int n = 1; n <= 20; ++n)
        EXPECT_TRUE(rt.find(std::string("Panels/") + part + "/panel" + std::to_string(n))->activeSelf()) << part << n;
  }
};

// Level 9: while rods are being set, the overview camera shows them; in the end every frame
// piece is in its wall.
struct FramesSet : BotWatch {
  void frame(Runtime& rt) override {
    if (!rt.find("Lifter")->getComponent<Rigidbody>()->isKinematic() || TimeController::Percentage >= 100) return;
    const bool overview = rt.find("Main Camera")->getComponent<Camera>()->enabled() && !rt.find("CarCam")->activeSelf();
    ++(overview ? placingSeen : placingHidden);
  }
  void won(Runtime& rt) override {
    EXPECT_GT(placingSeen, 0);
    EXPECT_EQ(placingHidden, 0);
    for (int g = 1; g <= 3; ++g)
      for (GameObject* piece : rt.find("Frames/Frames" + std::to_string(g))->children())
        EXPECT_TRUE(piece->activeSelf()) << piece->path();
  }
  int placingSeen = 0, placingHidden = 0;
};

// Level 12: every slab laid and shown, the machine's stack down by 0.46.
struct SlabsLaid : BotWatch {
  void won(Runtime& rt) override {
    for (GameObject* slab : rt.find("Slabs")->children()) {
      EXPECT_TRUE(slab->getComponent<MeshRenderer>()->enabled()) << slab->name;
      EXPECT_EQ(slab->transform().localPosition().y, 0) << slab->name;
    }
    EXPECT_NEAR(rt.find("Machine/Stack")->transform().localScale().y, 0.54f, 1e-4f);
  }
};

// Level 10: every patch smoothed and, half a second on, in the finished material.
struct PatchesSmoothed : BotWatch {
  void won(Runtime& rt) override {
    for (int n = 1; n <= 49; ++n) {
      GameObject& p = *rt.find("Patches/patch" + std::to_string(n));
      EXPECT_FALSE(p.getComponent<BoxCollider>()->enabled()) << n;
      EXPECT_FALSE(p.child(0)->activeSelf()) << n;
      EXPECT_EQ(p.getComponent<MeshRenderer>()->material.color, rt.find("Roller")->getComponent<smoothConcrete>()->newMaterial.color) << n;
    }
  }
};

// Level 15: every stone counted once, and each of them lies in the skip.
struct StonesInTheSkip : BotWatch {
  void won(Runtime& rt) override {
    for (int n = 1; n <= 10; ++n) {
      GameObject& stone = *rt.find("Stones/stone" + std::to_string(n));
      EXPECT_FALSE(stone.getComponent<stoneRemover>()->enabled()) << n;
      EXPECT_GT(stone.transform().position().z, 26) << n;
    }
  }
};

// Level 16: the dumper went through the shop and home; design 3 is on the load and on the
// house's floor, and the bubbles rise over it.
struct TilesLaid : BotWatch {
  void won(Runtime& rt) override {
    EXPECT_EQ(rt.find("ShopBay"), nullptr);
    EXPECT_EQ(rt.find("Home/HomeBay"), nullptr);
    const vec4 design3 = rt.find("Choice/Design3")->getComponent<Image>()->color;
    EXPECT_EQ(rt.find("House/Tiles")->getComponent<MeshRenderer>()->material.color, design3);
    EXPECT_EQ(rt.find("Dumper/TileLoad")->getComponent<MeshRenderer>()->material.color, design3);
    EXPECT_GT(rt.find("Bubbles/Bubble0")->transform().position().y, 20) << "they rise";
  }
};

// Level 17: the pizzas ordered, the walker seated before the car reached the bay, and the
// car standing in the bay at the end.
struct DeliveredByCar : BotWatch {
  void frame(Runtime& rt) override {
    if (rt.find("DeliveryBay/Customer")->activeSelf() && rt.find("Character")->activeSelf()) ++onFoot;
  }
  void won(Runtime& rt) override {
    EXPECT_EQ(onFoot, 0);
    EXPECT_TRUE(rt.logged("Total Number of MediuumPizza1"));
    const vec3 at = rt.find("Sedan")->transform().position(), bay = rt.find("DeliveryBay")->transform().position();
    EXPECT_LT(glm::length(vec2(at.x - bay.x, at.z - bay.z)), 6);
  }
  int onFoot = 0;
};

const LevelRow kRows[] = {
    {3, "Unload the mud from dumper.", {"Excavators", "ExcavatorHUD", "controllers/Clock", "controllers/Cash"},
     300, 100, 0.6 * 300, 1, "1 load",
     {"ExcavatorHUD/Joystick", "HandOver/DumperButton", "HandOver/Pads/Gas", "HandOver/Pads/Brake",
      "HandOver/Pads/Gear", "HandOver/Pads/SteerLeft", "HandOver/Pads/SteerRight", "HandOver/Pads/CabView", "controllers/Views/btnLeft"},
     noWatch,
     {"Press DIG", "The excavator is loading the dumper: 13 s", "The excavator is loading the dumper: 1 s",
      "Drive to the flag", "Not on the flag: the load stays in", "Flag ",
      "On the flag: press TIP", "Tipping...", "Unloading: stay on the flag", "The plot is covered"}},
    {4, "Drive the roller and smooth the \nmud on the construction surface.",
     {"Roller", "Pads", "controllers/Views/btnLeft", "controllers/Clock", "controllers/Cash"}, 350, 500, 250, 1,
     "28 mounds", {"Pads/Gas", "Pads/Brake", "Pads/Gear", "Pads/SteerLeft", "Pads/SteerRight", "Pads/CabView", "controllers/Views/btnLeft"},
     [] { return std::make_unique<MoundsGone>(); },
     {"Drive over the mounds"}},
    {5, "Water the mud using another \nconstruction vehicle.",
     {"Tanker", "Pads", "controllers/Water", "controllers/Views/btnLeft", "controllers/Clock"}, 350, 800, 210, 1,
     "50 patches",
     {"Pads/Gas", "Pads/Brake", "Pads/Gear", "Pads/SteerLeft", "Pads/SteerRight", "Pads/CabView", "controllers/Views/btnLeft", "controllers/Water/btnOn"},
     [] { return std::make_unique<PatchesWet>(); },
     {"Press WATER ON", "The water is on"}},
    {6, "Spread a layer of concrete on \nthe mud for a strong base.",
     {"Loader", "Pads", "BucketButtons", "controllers/Views/btnLeft", "controllers/Clock"}, 300, 1200, 180, 1,
     "2 loads",
     {"Pads/Gas", "Pads/Brake", "Pads/Gear", "Pads/SteerLeft", "Pads/SteerRight", "Pads/CabView", "controllers/Views/btnLeft", "BucketButtons/curl",
      "BucketButtons/tip"},
     [] { return std::make_unique<GuideAndSlab>(); },
     {"Drive the bucket into", "Bucket full", "Drive the bucket into", "Bucket full"}},
    {7, "Pick up pillars using the crane \nand set them for building \nground floor.",
     {"Crane", "Pads", "CraneUI", "controllers/Clock"}, 500, 1600, 300, 50, "1 pillar",
     {"Pads/Gas", "Pads/Brake", "Pads/Gear", "Pads/SteerLeft", "Pads/SteerRight", "Pads/CabView", "controllers/Views/btnLeft", "CraneUI/Fix", "CraneUI/Rope",
      "CraneUI/Arm"},
     noWatch,
     {"Drive to the yellow mark", "Drag ARM to bring the hook", "Hooked"}},
    {8, "Carry the two slab bundles with\nthe lifter into the craft machine:\nit builds the walls and the roof.",
     {"Lifter", "Pads", "controllers/Views/btnLeft", "controllers/Clock", "controllers/Cash"}, 350, 1800, 0.6 * 350, 1,
     "2 bundles", {"Pads/Gas", "Pads/Brake", "Pads/Gear", "Pads/SteerLeft", "Pads/SteerRight", "Pads/CabView", "controllers/Views/btnLeft"},
     [] { return std::make_unique<WallsAndRoof>(); }},
    {9, "Build windows and doors for \nground floor.",
     {"Lifter", "Pads", "controllers/Views/btnLeft", "controllers/Clock", "controllers/Cash"}, 350, 2000, 0.6 * 350, 1,
     "3 frames", {"Pads/Gas", "Pads/Brake", "Pads/Gear", "Pads/SteerLeft", "Pads/SteerRight", "Pads/CabView", "controllers/Views/btnLeft"},
     [] { return std::make_unique<FramesSet>(); }},
    {10, "Smooth the fresh concrete of the\nfirst floor: drive the roller over\nall 49 orange patches.",
     {"Roller", "Pads", "Main Camera/CabSwitch", "controllers/Views/btnLeft", "controllers/Clock"}, 300, 2200,
     0.6 * 300, 1, "49 patches",
     {"Pads/Gas", "Pads/Brake", "Pads/Gear", "Pads/SteerLeft", "Pads/SteerRight", "Main Camera/CabSwitch", "controllers/Views/btnLeft"},
     [] { return std::make_unique<PatchesSmoothed>(); }},
    {11, "Walk the white robot to the car,\nthe yellow one up the ramp to the\ntruck, then drive the loaded\ntruck to the bay by the house.",
     {"Robot", "HUD11/robootbtn", "controllers/Controls/joystick1", "controllers/Clock", "controllers/Cash"}, 300, 2600,
     0.6 * 300, 1, "3 steps",
     {"controllers/Controls/joystick1", "controllers/Controls/Pedals/gas", "controllers/Controls/Pedals/brake",
      "controllers/Controls/Pedals/handbrake", "controllers/Controls/Pedals/left", "controllers/Controls/Pedals/right",
      "HUD11/robootbtn", "HUD11/rpm"},
     [] { return std::make_unique<CrewThenTruck>(); }},
    {12, "Drive the slab-laying machine\nalong the first floor's bed\nto lay all 92 slabs.",
     {"Machine", "Pads", "controllers/Views/btnLeft", "controllers/Clock", "controllers/Cash"}, 300, 2800, 0.6 * 300, 1,
     "92 slabs", {"Pads/Gas", "Pads/Brake", "Pads/Gear", "Pads/SteerLeft", "Pads/SteerRight", "Pads/CabView", "controllers/Views/btnLeft"},
     [] { return std::make_unique<SlabsLaid>(); }},
    {13, "Walk the driver to the bus, then\ndrive the route through town:\ndrop three workers at the bus\nstops and pick three up.",
     {"Driver", "controllers/Controls/joystick1", "HUD13/Lives", "controllers/Clock", "controllers/Cash"}, 300, 3000,
     0.6 * 300, 1, "5 steps",
     {"controllers/Controls/joystick1", "controllers/Controls/Pedals/gas", "controllers/Controls/Pedals/brake",
      "controllers/Controls/Pedals/handbrake", "controllers/Controls/Pedals/left", "controllers/Controls/Pedals/right",
      "HUD13/tiltControls/rpm", "HUD13/Lives/Life0", "HUD13/Lives/Life4"},
     [] { return std::make_unique<BusRoute>(); }},
    {14, "Drive two cars up the ramp onto\nthe car carrier, then drive the\ncarrier over the bridge to the\nbay by the house.",
     {"Car1", "controllers/Controls/Pedals", "HUD14/rpm", "controllers/Clock", "controllers/Cash"}, 350, 3100, 0.6 * 350, 1,
     "3 steps",
     {"controllers/Controls/Pedals/gas", "controllers/Controls/Pedals/brake", "controllers/Controls/Pedals/handbrake",
      "controllers/Controls/Pedals/left", "controllers/Controls/Pedals/right", "HUD14/rpm", "HUD14/truckLife"},
     [] { return std::make_unique<CarsThenCarrier>(); }},
    {15, "Clear the yard: push all ten\norange stones into the green skip\nwith the dozer's blade.",
     {"Dozer", "Pads", "controllers/Views/btnLeft", "controllers/Clock", "controllers/Cash"}, 350, 3200, 0.6 * 350, 1,
     "10 stones", {"Pads/Gas", "Pads/Brake", "Pads/Gear", "Pads/SteerLeft", "Pads/SteerRight", "Pads/CabView", "controllers/Views/btnLeft"},
     [] { return std::make_unique<StonesInTheSkip>(); }},
    {16, "Go to tile shop and select a Tile for \nyour home. And go back to the house \nand apply the tile. Use the dumper \nto drive.",
     {"Dumper", "Pads", "controllers/Views/btnLeft", "controllers/Clock", "controllers/Cash"}, 350, 3300, 0.6 * 350, 1,
     "2 trips",
     {"Pads/Gas", "Pads/Brake", "Pads/Gear", "Pads/SteerLeft", "Pads/SteerRight", "Pads/CabView", "controllers/Views/btnLeft", "Choice/Design1",
      "Choice/Design2", "Choice/Design3", "Choice/Design4", "Choice/Confirm", "Apply/ApplyTiles"},
     [] { return std::make_unique<TilesLaid>(); }},
    {17, "Lunch for the crew: order pizzas\nat the counter and pay, then take\nthe pizza car to the house and\npark in the green bay.",
     {"CounterHand", "controllers/Clock", "controllers/Cash"}, 200, 3400, 0.6 * 200, 1, "2 steps",
     {"controllers/Controls/joystick1", "controllers/Controls/Pedals/gas", "controllers/Controls/Pedals/brake",
      "controllers/Controls/Pedals/handbrake", "controllers/Controls/Pedals/left", "controllers/Controls/Pedals/right",
      "HUD17/kmh", "HUD17/rpm"},
     [] { return std::make_unique<DeliveredByCar>(); },
     {"Click a pizza", "Walk (W A S D", "Drive to the house", "Pizza delivered"}, checklistSelect::kStartingCash},
};

void PrintTo(const LevelRow& row, std::ostream* out) { *out << "level " << row.level; }

class LevelPromises : public test::LevelTest, public ::testing::WithParamInterface<LevelRow> {
 protected:
  void SetUp() override {
    test::LevelTest::SetUp();
    world().settings().setInt("LevelOpen", row().level - 1);
    load(row().level);
  }
  const LevelRow& row() const { return GetParam(); }
  bool shown(const std::string& path) { return rt().find(path)->activeSelf(); }
  void pressStart() {
    rt().press("Mission/MD/LSB");
    rt().stepFrames(10);
  }
  TimeController& clock() { return *rt().find("Main Camera")->getComponent<TimeController>(); }
  const std::string& earned() { return rt().find("Main Camera/Dialogs/Success/Earned")->getComponent<Text>()->text; }
  /// The pieces of the HUD that may hide a goal, where they are on screen (the hint line and
  /// the steering wheel come with them).
  std::vector<const char*> hudPieces() const {
    std::vector<const char*> pieces = {"controllers/HudCard", "controllers/pause", "controllers/settings",
                                       "Main Camera/HUD/Info"};
    pieces.insert(pieces.end(), row().buttons.begin(), row().buttons.end());
    return pieces;
  }
  const std::string& cardCount() { return rt().find("controllers/Count")->getComponent<TextMesh>()->text; }
  /// "0 / 28 mounds" (none done) or "28 / 28 mounds" (all done) for the row's "28 mounds".
  static std::string countOf(const std::string& all, bool done) {
    const std::string n = all.substr(0, all.find(' '));
    return (done ? n : "0") + " / " + all;
  }
  void expectNothingStored() {
    EXPECT_EQ(world().settings().getInt("LevelOpen"), row().level - 1);
    EXPECT_EQ(world().settings().getInt("myCash"), row().startingCash);
    EXPECT_EQ(world().settings().getInt("rewardsPaid"), 0);
  }
};

TEST_P(LevelPromises, OpensBehindItsMissionPanelUntilStartIsPressed) {
  TimeController::Percentage = 100;  // the level played before was won
  load(row().level);
  rt().stepFrames(800);  // the text is typed a letter at a time
  EXPECT_TRUE(shown("Mission/MD"));
  EXPECT_EQ(cardCount(), countOf(row().count, false)) << "the card counts this level, not the last one";
  EXPECT_EQ(rt().find("controllers/Cash")->getComponent<TextMesh>()->text, std::to_string(row().reward) + "$");
  EXPECT_EQ(rt().find("Mission/MD/MissionText")->getComponent<TextMesh>()->text, row().missionText);
  for (const char* held : row().heldBack) EXPECT_FALSE(shown(held)) << held;
  EXPECT_FALSE(clock().enabled());
  EXPECT_EQ(clock().timeToCompleteLevel, 0);
  rt().press("controllers/pause");
  rt().stepFrames(2);
  EXPECT_FALSE(shown("Main Camera/Dialogs/Paused")) << "no pause before the level runs";

  pressStart();
  EXPECT_FALSE(shown("Mission/MD"));
  EXPECT_FALSE(shown("Mission/Loading"));
  for (const char* held : row().heldBack) EXPECT_TRUE(shown(held)) << held;
  EXPECT_TRUE(clock().enabled());
  EXPECT_LT(clock().timeToCompleteLevel, row().limit);
  EXPECT_GT(clock().timeToCompleteLevel, row().limit - 0.2f);
  rt().stepFrames(2);
  EXPECT_EQ(rt().find("controllers/Cash")->getComponent<TextMesh>()->text, std::to_string(row().reward) + "$");
}

TEST_P(LevelPromises, LeftAloneBehindItsPanelNothingIsWon) {
  rt().stepFrames(static_cast<int>(row().limit + 1) * 60);
  EXPECT_TRUE(shown("Mission/MD"));
  EXPECT_FALSE(shown("Main Camera/Dialogs/Success"));
  EXPECT_EQ(TimeController::Percentage, 0);
  expectNothingStored();
}

TEST_P(LevelPromises, AfterStartWithNoInputTheClockRunsOutAndNothingIsStored) {
  pressStart();
  rt().stepFrames(static_cast<int>(row().limit + 1) * 60);
  EXPECT_TRUE(TimeController::isTimeOver);
  EXPECT_TRUE(shown("Main Camera/Dialogs/TimesUp"));
  EXPECT_FALSE(shown("Main Camera/Dialogs/Success"));
  EXPECT_LT(TimeController::Percentage, row().idleProgress);
  expectNothingStored();
}

TEST_P(LevelPromises, ItsBotWinsAndTheFirstWinPaysOnce) {
  auto bot = makeLevelBot("level" + std::to_string(row().level));
  ASSERT_NE(bot, nullptr);
  auto* player = dynamic_cast<BotBase*>(bot.get());
  ASSERT_NE(player, nullptr) << "bots derive from the bot base";
  rt().setBot(std::move(bot));
  std::unique_ptr<BotWatch> watch = row().watch();
  test::NextGoalsInSight nextGoals(hudPieces());
  const int limitFrames = static_cast<int>(row().limit * 60);
  const StepHint& hint = *rt().find(StepHint::kPath)->getComponent<StepHint>();
  std::vector<std::string> told;
  for (int frame = 0; frame < limitFrames && !player->finished(); ++frame) {
    rt().step();
    watch->frame(rt());
    nextGoals.frame(world());
    if (hint.showing() && (told.empty() || told.back() != hint.text())) told.push_back(hint.text());
  }
  for (const std::string& hidden : nextGoals.hidden) ADD_FAILURE() << "the next goal, as the arrow turned to it: " << hidden;
  ASSERT_TRUE(player->finished()) << "progress " << TimeController::Percentage;
  EXPECT_GE(TimeController::Percentage, 100);
  EXPECT_LT(player->secondsToWin(), row().botWinsIn) << "a person needs well under the limit";
  watch->won(rt());
  EXPECT_EQ(cardCount(), countOf(row().count, true));
  auto next = told.begin();
  for (const std::string step : row().stepsTold) {
    next = std::find_if(next, told.end(), [&](const std::string& t) { return t.starts_with(step); });
    EXPECT_NE(next, told.end()) << "the hint line never said \"" << step << "...\" in its place";
    if (next == told.end()) break;
    ++next;
  }
  std::cout << "level " << row().level << " won by its bot in " << player->secondsToWin() << " s of game time ("
            << player->framesToWin() << " frames)\n";

  SettingsStore& store = world().settings();
  EXPECT_EQ(store.getInt("LevelOpen"), row().level);
  const int cash = row().startingCash + row().reward;
  EXPECT_EQ(store.getInt("myCash"), cash) << "the first win pays the level's reward";
  const int seconds = store.getInt("bestTime" + std::to_string(row().level));
  EXPECT_NEAR(seconds, player->secondsToWin(), 1.5) << "the bot's time is the best time";
  EXPECT_GE(store.getInt("stars" + std::to_string(row().level)), 2) << "a win under 60 % of the limit";
  EXPECT_EQ(earned(), "Time " + clockText(seconds) + "   Best " + clockText(seconds) + "\n" +
                          starsText(starsFor(seconds, static_cast<int>(row().limit))) + "\n+" +
                          std::to_string(row().reward) + " $");
  EXPECT_TRUE(rt().logged("Reward " + std::to_string(row().reward) + "$ paid for level " +
                          std::to_string(row().level) + ": cash " + std::to_string(cash) + "$"));

  // Played again and won again: nothing more is paid, and "LevelOpen" stays.
  load(row().level);
  pressStart();
  GameDialogs::ofMainCamera(world()).Dia_Success();
  rt().stepFrames(2);
  EXPECT_EQ(store.getInt("myCash"), cash);
  EXPECT_EQ(store.getInt("LevelOpen"), row().level);
  EXPECT_TRUE(earned().ends_with("\nReward already paid")) << earned();
}

// After START the hint line says what to do and the card counts from none; at every screen
// size the line keeps clear of the card, the pads and the buttons, and the help covers none
// of the HUD's buttons (?, SET, II and the steering modes SET opens).
TEST_P(LevelPromises, TheHintLineAndTheCountShowAndCoverNothing) {
  pressStart();
  auto& hint = *rt().find(StepHint::kPath)->getComponent<StepHint>();
  EXPECT_TRUE(hint.showing());
  EXPECT_FALSE(hint.text().empty());
  EXPECT_EQ(cardCount(), countOf(row().count, false));

  const std::vector<const char*> hud = {"controllers/HudCard", "controllers/pause", "controllers/settings",
                                        "controllers/tilt",    "controllers/steer", "controllers/button",
                                        "Main Camera/HUD/Info"};
  const std::vector<const char*> helpKeepsClear = {"controllers/pause", "controllers/settings", "controllers/tilt",
                                                   "controllers/steer", "controllers/button", "Main Camera/HUD/Info"};
  // The pieces that come later in the task (the dumper's pads, the crane's sliders) are
  // brought in, for their places.
  std::vector<const char*> clearOf = hud;
  clearOf.insert(clearOf.end(), row().buttons.begin(), row().buttons.end());
  for (const char* path : clearOf)
    for (GameObject* o = rt().find(path); o; o = o->parent()) o->setActive(true);
  for (glm::ivec2 size : {glm::ivec2(800, 480), glm::ivec2(1280, 720), glm::ivec2(1920, 1080)}) {
    world().setScreenSize(size.x, size.y);
    const std::string at = std::to_string(size.x) + "x" + std::to_string(size.y) + ": ";
    const vec4 line = *test::hudRect(world(), *rt().find(StepHint::kPath));
    for (const char* path : clearOf) {
      std::optional<vec4> r = test::hudRect(world(), *rt().find(path));
      ASSERT_TRUE(r) << at << path;
      EXPECT_FALSE(test::overlap(line, *r)) << at << "the hint line over " << path;
    }
    const vec4 help = *test::hudRect(world(), *rt().find("Main Camera/Dialogs/Info"));
    for (const char* path : helpKeepsClear)
      EXPECT_FALSE(test::overlap(help, *test::hudRect(world(), *rt().find(path)))) << at << "the help over " << path;
  }
}

// Pieces that are never on screen together: the walker's joystick, then the car's pedals; the
// tile choice, then the button that applies the tiles; the excavator's stick, then the dumper's
// steering pads; the crane's ARM slider on its jacks, its steering pads while it drives.
bool takeTurns(int level, std::string_view a, std::string_view b) {
  struct Turns {
    int level;
    std::string_view first, then;
  };
  static constexpr Turns kTurns[] = {{11, "controllers/Controls/joystick1", "controllers/Controls/Pedals/"},
                                     {13, "controllers/Controls/joystick1", "controllers/Controls/Pedals/"},
                                     {17, "controllers/Controls/joystick1", "controllers/Controls/Pedals/"},
                                     {16, "Choice/", "Apply/"},
                                     {3, "ExcavatorHUD/", "HandOver/Pads/Steer"},
                                     {7, "CraneUI/Arm", "Pads/Steer"}};
  for (const Turns& t : kTurns)
    if (t.level == level && ((a.starts_with(t.first) && b.starts_with(t.then)) || (b.starts_with(t.first) && a.starts_with(t.then))))
      return true;
  return false;
}

// At every screen size no piece of the HUD lies over another: the card, the top buttons and
// the level's own pads and buttons each stay where a finger or a glance finds them whole.
TEST_P(LevelPromises, NoPieceOfTheHudCoversAnother) {
  pressStart();
  std::vector<const char*> pieces = {"controllers/HudCard", "controllers/pause", "controllers/settings",
                                     "Main Camera/HUD/Info"};
  pieces.insert(pieces.end(), row().buttons.begin(), row().buttons.end());
  for (const char* path : pieces)
    for (GameObject* o = rt().find(path); o; o = o->parent()) o->setActive(true);
  for (glm::ivec2 size : {glm::ivec2(800, 480), glm::ivec2(1280, 720), glm::ivec2(1920, 1080)}) {
    world().setScreenSize(size.x, size.y);
    const std::string at = std::to_string(size.x) + "x" + std::to_string(size.y) + ": ";
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const std::optional<vec4> a = test::hudRect(world(), *rt().find(pieces[i]));
      ASSERT_TRUE(a) << at << pieces[i];
      EXPECT_GE(a->x, 0) << at << pieces[i] << " leaves the screen";
      EXPECT_GE(a->y, 0) << at << pieces[i] << " leaves the screen";
      EXPECT_LE(a->x + a->z, size.x) << at << pieces[i] << " leaves the screen";
      EXPECT_LE(a->y + a->w, size.y) << at << pieces[i] << " leaves the screen";
      for (std::size_t j = i + 1; j < pieces.size(); ++j) {
        if (takeTurns(row().level, pieces[i], pieces[j])) continue;
        const vec4 b = *test::hudRect(world(), *rt().find(pieces[j]));
        EXPECT_FALSE(test::overlap(*a, b)) << at << pieces[i] << " " << glm::to_string(*a) << " and " << pieces[j]
                                           << " " << glm::to_string(b);
      }
    }
  }
}

// Goals that the player must see and no guide arrow points at.
std::vector<const char*> goalsOfItsOwn(int level) {
  if (level == 15) return {"Stones/"};
  if (level == 16) return {"ShopBay", "Home/HomeBay"};
  if (level == 17) return {"PizzaShop/Counter"};
  return {};
}

// Nothing of the HUD hides a goal: at every screen size, every goal in view lies clear of the
// card, the buttons, the pads, the wheel and the hint line, in the view the level opens with
// and in its top view, where the level has one. (The next goal ahead, each time the arrow turns
// to one, is checked in the bot's run above.)
TEST_P(LevelPromises, NoGoalLiesUnderTheHud) {
  pressStart();
  auto expectClear = [&](const char* view) {
    const std::vector<GameObject*> goals = test::goalsInPlay(world(), goalsOfItsOwn(row().level));
    EXPECT_FALSE(goals.empty()) << view;
    for (const std::string& hidden : test::goalsHiddenAtEverySize(world(), goals, hudPieces()))
      ADD_FAILURE() << view << ", " << hidden;
  };
  rt().stepFrames(180);  // the follow camera comes round behind the vehicle
  expectClear("the view at the start");
  if (!clock().upCube) return;
  for (const char* view : {"controllers/Views/btnLeft", "controllers/Views/btnRight", "controllers/Views/btnUp"}) {
    rt().press(view);
    rt().stepFrames(5);
  }
  rt().stepFrames(240);
  ASSERT_TRUE(rt().find("controllers/Views/btnFront")->activeSelf()) << "in the top view";
  expectClear("the top view");
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPromises, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<LevelRow>& info) {
                           return "level" + std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace mw
