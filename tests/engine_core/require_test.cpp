// Asking for what a step needs: a component, a list entry, an object by name or tag. What is
// missing is a missing reference that names the field and the type.
#include "support.h"

namespace mw::test {
namespace {

// What a require call names when it finds nothing.
template <class F>
std::string missingField(F&& f) {
  try {
    f();
  } catch (const MissingReference& e) {
    return e.field();
  }
  return "(nothing thrown)";
}

TEST_F(CoreTest, RequireNamesTheFieldAndTheTypeOfWhatIsMissing) {
  GameObject* holder = w.createObject("holder");
  GameObject* child = w.createObject("lamp", holder);
  Probe& p = *holder->addComponent<Probe>();
  p.target.setField("target");
  std::vector<Ref<GameObject>> row{Ref<GameObject>(child), Ref<GameObject>()};

  struct Case {
    const char* what;
    std::function<void()> ask;
    const char* names;
  };
  const Case cases[] = {
      {"empty field", [&] { p.target.require<Quiet>(); }, "target"},
      {"field without the component", [&] { p.target = child; p.target.require<Quiet>(); }, "target:Quiet"},
      {"object by path", [&] { child->require<Quiet>(); }, "holder/lamp:Quiet"},
      {"object named by the caller", [&] { child->require<Quiet>("doneSound"); }, "doneSound:Quiet"},
      {"nor in a parent", [&] { child->requireInParent<Quiet>(); }, "holder/lamp:Quiet"},
      {"empty list entry", [&] { requireAt(row, 1, "row"); }, "row[1]"},
      {"past the list's end", [&] { requireAt(row, 2, "row"); }, "row[2]"},
      {"no active object of that name", [&] { w.requireNamed("mud3"); }, "mud3"},
      {"no active object with that tag", [&] { w.requireTagged("MainCamera"); }, "object tagged \"MainCamera\""},
  };
  for (const Case& c : cases) EXPECT_EQ(missingField(c.ask), c.names) << c.what;
}

TEST_F(CoreTest, RequireReturnsWhatIsThere) {
  GameObject* holder = w.createObject("holder");
  GameObject* child = w.createObject("lamp", holder);
  Quiet* quiet = holder->addComponent<Quiet>();
  holder->tag = "MainCamera";
  Ref<GameObject> field(holder, "field");
  std::vector<Ref<GameObject>> row{Ref<GameObject>(child)};
  EXPECT_EQ(&field.require<Quiet>(), quiet);
  EXPECT_EQ(&child->requireInParent<Quiet>(), quiet);
  EXPECT_EQ(&requireAt(row, 0, "row"), child);
  EXPECT_EQ(&w.requireNamed("lamp"), child);
  EXPECT_EQ(&w.requireTagged("MainCamera").require<Quiet>(), quiet);
  w.destroy(quiet);
  run(1);
  EXPECT_EQ(missingField([&] { field.require<Quiet>(); }), "field:Quiet") << "a destroyed component is gone";
}

class Needy : public Behaviour {
  MW_CLASS(Needy)
 public:
  static void describe(ClassBuilder<Needy>& c) { c.field("target", &Needy::target); }
  Ref<GameObject> target;
  void update() override { target.require<Quiet>(); }
};

// The engine's catch turns it into the one line of the contract: class, method, field.
TEST_F(CoreTest, ARequireInACallbackLogsClassMethodAndField) {
  ClassRegistry::instance().add<Needy>();
  GameObject* o = w.createObject("holder");
  auto* needy = static_cast<Needy*>(o->attach(ClassRegistry::instance().create("Needy")));
  needy->target = w.createObject("gate");
  Log::clear();
  run(1);
  EXPECT_THAT(Log::recent(), testing::Contains("Needy.update: missing reference 'target:Quiet' on 'holder'"));
}

}  // namespace
}  // namespace mw::test
