// Numbered scene fields and routines: one declaration for `piece1` .. `pieceN`.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

namespace mw {
namespace {

// Declares one array of three references and one routine, and checks that scene text and messages
// see them as piece1 to piece3 and hide1 to hide3. The fixture loads a small scene with a Row in
// it, and the tests then read the array or send a numbered message. Numbers outside the declared
// range must not exist at all.
class Row : public Component {
  MW_CLASS(Row)
 public:
  static void describe(ClassBuilder<Row>& c) {
    c.numberedFields("piece", &Row::piece).numberedRoutines("hide", 3, &Row::hide);
  }
  std::array<Ref<GameObject>, 3> piece;
  Routine hide(int n) {
    // Numbers start at 1 and the array at 0, so hide3 switches off piece[2]. An empty slot fails
    // here, when the reference is used.
    piece[static_cast<std::size_t>(n - 1)]->setActive(false);
    co_return;
  }
};

class NumberedFields : public ::testing::Test {
 protected:
  void SetUp() override {
    ClassRegistry::instance().add<Row>();
    Log::clear();
    loader_ = &installSceneLoader(w_, MW_SCENE_FIXTURES);
  }
  bool load(const std::string& rowFields, std::string& error) {
    // The extra fields are pasted straight after the type, so rowFields must be empty or begin
    // with a comma.
    return loader_->loadText(w_, R"({"scene": "t", "objects": [
      {"name": "P1"}, {"name": "P3"},
      {"name": "Row", "components": [{"type": "Row")" + rowFields + "}]}]}",
                             "scenes/t.json", error);
  }
  World w_;
  SceneLoader* loader_ = nullptr;
};

TEST_F(NumberedFields, EachNumberIsItsOwnFieldAndRoutine) {
  std::string error;
  ASSERT_TRUE(load(R"(, "piece1": "P1", "piece3": "P3")", error)) << error;
  GameObject* row = w_.findPathAny("Row");
  auto* r = row->getComponent<Row>();
  EXPECT_EQ(r->piece[0].get(), w_.findPathAny("P1"));
  EXPECT_EQ(r->piece[1].get(), nullptr);
  EXPECT_EQ(r->piece[2].get(), w_.findPathAny("P3"));

  sendMessage(row, "hide3");
  EXPECT_FALSE(w_.findPathAny("P3")->activeSelf());
  EXPECT_TRUE(w_.findPathAny("P1")->activeSelf());

  // An empty numbered reference is named by its own number when used.
  sendMessage(row, "hide2");
  bool named = false;
  // SetUp cleared the log, so a match comes from this test.
  for (auto& l : Log::recent()) named = named || l.find("piece2") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST_F(NumberedFields, NumbersPastTheLastAreUnknownFields) {
  std::string error;
  EXPECT_FALSE(load(R"(, "piece4": "P1")", error));
  EXPECT_NE(error.find("piece4"), std::string::npos) << error;
  EXPECT_EQ(ClassRegistry::instance().find("Row")->routines.count("hide4"), 0u);
}

}  // namespace
}  // namespace mw
