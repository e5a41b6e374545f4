#pragma once
// Shared by the scene loader's own files only: the parsed form of a scene, one load, and the
// helpers every step reports errors with. Nothing outside engine/scene includes this.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/scene/bounded_json.h"
#include "engine/scene/scene_loader.h"

namespace mw::scenefile {

using json = nlohmann::json;

inline constexpr int kMaxDepth = 64;        // nesting of objects
inline constexpr int kMaxPrefabDepth = 16;  // prefabs inside prefabs
inline constexpr std::size_t kMaxErrors = 50;
inline constexpr std::uintmax_t kMaxFileBytes = 8u << 20;
// Beyond this a position or scale makes a world pose overflow to infinity.
inline constexpr float kMaxCoordinate = 1e7f;

// ---- text and messages

std::string qt(std::string_view s);
/// "a bool", "an array"... for "expected X, got Y" messages.
const char* typeName(const json& v);
bool readText(const std::filesystem::path& p, std::string& out, std::string& why);
/// A label such as "scenes/prefabs/vehicles/roller.json" for messages.
std::string labelFor(const std::filesystem::path& scenesDir, const std::filesystem::path& file);
/// Parses JSON text within the file limits, reporting the line and column of a syntax error.
bool parseJson(std::string_view text, json& out, std::string& why);
std::string joinErrors(const std::vector<SceneError>& errors);

// ---- the parsed form

struct Doc {
  std::string label;
  json root;
  DuplicateKeys duplicates;
};
bool parseJson(std::string_view text, Doc& doc, std::string& why);

struct NodeSpec;

struct FieldSpec {
  std::string name;
  const FieldInfo* info = nullptr;
  const json* value = nullptr;
  const Doc* doc = nullptr;     // where the value is written
  NodeSpec* base = nullptr;     // root for relative paths (a prefab instance); nullptr: scene root
};

struct CompSpec {
  std::string type;
  const ClassInfo* info = nullptr;
  bool enabled = true;
  std::vector<FieldSpec> fields;
  const Doc* doc = nullptr;
  Component* built = nullptr;
};

struct NodeSpec {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  vec3 position{0}, rotation{0}, scale{1};
  std::vector<CompSpec> comps;
  std::vector<std::unique_ptr<NodeSpec>> children;
  NodeSpec* parent = nullptr;
  GameObject* built = nullptr;

  std::string path() const { return parent ? parent->path() + "/" + name : name; }
  NodeSpec* child(std::string_view path);
};

using PrefabCache = std::map<std::string, std::shared_ptr<Doc>, std::less<>>;

// ---- one load, check or instantiate: the documents it read, the objects it made, its errors

class Load {
 public:
  Load(const std::filesystem::path& scenesDir, PrefabCache& cache, std::vector<SceneError>& errors)
      : scenesDir_(scenesDir), cache_(cache), errors_(errors) {}

  bool failed() const { return !errors_.empty(); }

  void error(const Doc* doc, std::string object, std::string field, std::string reason);
  /// The scene whose load this is, named in errors found in its prefabs.
  void setUser(std::string label) { user_ = std::move(label); }

  std::vector<std::unique_ptr<NodeSpec>> roots;

  // scene_form.cpp
  void parseSceneObjects(const Doc& doc, std::string_view expectedName);
  // scene_prefab.cpp: parses a prefab's object as a root (runtime instantiation).
  void parsePrefabRoot(std::string_view prefab);

  // scene_build.cpp
  /// Makes the objects and components, then fills every field. `sceneWorld` resolves "/" paths
  /// at run time (nullptr: the roots of this load).
  void build(World& w, GameObject* parent, World* sceneWorld);
  /// Resolves an object path written in a file whose relative root is `base`.
  GameObject* resolve(std::string_view path, NodeSpec* base, std::string& why) const;

 private:
  const std::filesystem::path& scenesDir_;
  PrefabCache& cache_;
  std::vector<SceneError>& errors_;
  std::vector<std::string> prefabStack_;
  std::string user_;
  World* sceneWorld_ = nullptr;

  // scene_form.cpp
  void reportDuplicates(const Doc& doc, const json& j, const std::string& path, const std::string& prefix);
  void checkSiblingNames(const Doc& doc, const std::vector<std::unique_ptr<NodeSpec>>& list,
                         const std::string& parentPath);
  void parseTransform(const json& t, const Doc& doc, const std::string& path, NodeSpec& n);
  bool parseCommon(const std::string& k, const json& v, const Doc& doc, NodeSpec& n);
  void parseComponents(const json& list, const Doc& doc, NodeSpec& n, NodeSpec* base);
  void setField(CompSpec& cs, const std::string& k, const json& v, const Doc& doc, NodeSpec* base,
                const std::string& path);
  std::unique_ptr<NodeSpec> parseObject(const json& j, const Doc& doc, NodeSpec* parent, NodeSpec* base,
                                        bool selfIsBase, int depth, int prefabDepth, const std::string& where,
                                        const std::optional<std::string>& nameOverride);
  static void rebase(NodeSpec& n, const Doc& doc, NodeSpec* base);
  void parseChildren(const json& list, const Doc& doc, NodeSpec& n, NodeSpec* base, int depth, int prefabDepth);

  // scene_prefab.cpp
  const Doc* prefabDoc(std::string_view name, const Doc* user, const std::string& object, const std::string& field);
  // A prefab use: `{ "prefab": ..., "name", "active", "tag", "layer", "transform", "override", "children", "components" }`.
  // An override names an object of the prefab by path ("Wheels/FL") for its common keys and for
  // components and children to add, or a component on it ("Wheels/FL:WheelCollider") for fields.
  // `use` is nullptr for a bare instantiation of `bareName`.
  std::unique_ptr<NodeSpec> parsePrefabUse(const json* use, std::string_view bareName, const Doc* doc,
                                           NodeSpec* parent, int depth, int prefabDepth, const std::string& where,
                                           NodeSpec* outerBase, const std::optional<std::string>& outerName = {});
  void applyOverrides(const json& o, const Doc& doc, NodeSpec& root, NodeSpec* base, int depth, int prefabDepth);

  // scene_build.cpp
  void create(World& w, NodeSpec& n, GameObject* parent);
  void fill(NodeSpec& n);
  void checkActiveAtLoad();
  void checkNames(const World& w, NodeSpec& n);
  void activate(NodeSpec& n);
};

// ---- json_field_reader.cpp

// Reads one field value from JSON; every failure is recorded with file, object and field.
class JsonFieldReader : public FieldReader {
 public:
  JsonFieldReader(Load& load, const json& v, const FieldSpec& spec, const NodeSpec& node, std::string field)
      : load_(load), v_(v), spec_(spec), node_(node), field_(std::move(field)) {}
  ~JsonFieldReader() override;

  bool failed() const { return failed_; }

  bool read(bool& out) override;
  bool read(int& out) override;
  bool read(float& out) override;
  bool read(std::string& out) override;
  bool read(vec2& out) override;
  bool read(vec3& out) override;
  bool read(vec4& out) override;
  bool readObject(GameObject*& out) override;
  bool readComponent(Component*& out, std::string_view wanted, const std::function<bool(Component&)>& test) override;
  bool fail(std::string_view reason) override;
  bool isNull() override;
  std::size_t arraySize(bool& ok) override;
  FieldReader& element(std::size_t i) override;
  Kind kind() override;
  std::vector<std::string> keys(bool& ok) override;
  FieldReader& member(std::string_view key) override;

 private:
  bool toFloat(const json& v, float& out);
  template <class V>
  bool readVec(V& out, std::size_t n, const char* shape);
  bool expected(std::string_view what);
  FieldReader& nested(const json& v, std::string field);

  Load& load_;
  const json& v_;
  const FieldSpec& spec_;
  const NodeSpec& node_;
  std::string field_;
  bool failed_ = false;
  JsonFieldReader* parent_ = nullptr;
  std::vector<std::unique_ptr<JsonFieldReader>> elements_;
};

}  // namespace mw::scenefile

namespace mw {
struct SceneLoader::Impl {
  scenefile::PrefabCache prefabCache;
};
}  // namespace mw
