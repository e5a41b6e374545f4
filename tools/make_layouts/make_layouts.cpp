// Writes the scene files that are repeated layouts (fence posts, rows of patches and markers)
// from the few numbers that define them. Their output is committed under scenes/; a test
// runs `make_layouts --check` so a hand edit of a generated file, or a generator change not
// written out, fails `make test`.
//
//   make_layouts [SCENES_DIR]          rewrite the generated files
//   make_layouts --check [SCENES_DIR]  list the generated files that differ, exit 1 if any
//
// A new layout: a function returning its file below, and a line in `layouts()`.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/scene_format/canonical_json.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

struct Layout {
  std::string file;  // under scenes/
  json content;
};

json box(const char* colour, json size) {
  return {{"type", "MeshRenderer"}, {"color", colour}, {"mesh", "box"}, {"size", std::move(size)}};
}

json object(std::string name, json position, json components) {
  json o = {{"name", std::move(name)}, {"components", std::move(components)}};
  if (!position.is_null()) o["transform"] = {{"position", std::move(position)}};
  return o;
}

json use(const char* prefab, std::string name, json position) {
  return {{"prefab", prefab}, {"name", std::move(name)}, {"transform", {{"position", std::move(position)}}}};
}

Layout prefab(std::string name, json object) {
  return {"prefabs/" + name + ".json", {{"prefab", name}, {"object", std::move(object)}}};
}

// ---- the site fence: two rails, a post every 8 m from the west corner, a wall to drive into

struct Fence {
  std::string name;  // prefab name
  float west, east, south, north;
  bool eastCornerPosts = false;       // when the east corner is off the 8 m grid
  float gateFrom = 0, gateTo = -1;    // no south posts in [from, to]: the way in
};

Layout fence(const Fence& f) {
  const float width = f.east - f.west, depth = f.north - f.south, midX = (f.west + f.east) / 2,
              midZ = (f.south + f.north) / 2;
  json children = json::array();
  const char* colours[] = {"#F4F4F4", "#FF6A00"};
  for (int rail = 0; rail < 2; ++rail) {
    float y = rail == 0 ? 0.5f : 1.0f;
    std::string n = std::to_string(rail);
    children.push_back(object("RailS" + n, {midX, y, f.south}, {box(colours[rail], {width, 0.12, 0.06})}));
    children.push_back(object("RailN" + n, {midX, y, f.north}, {box(colours[rail], {width, 0.12, 0.06})}));
    children.push_back(object("RailW" + n, {f.west, y, midZ}, {box(colours[rail], {0.06, 0.12, depth})}));
    children.push_back(object("RailE" + n, {f.east, y, midZ}, {box(colours[rail], {0.06, 0.12, depth})}));
  }
  int post = 0;
  auto add = [&](float x, float z) {
    children.push_back(use("site/fence_post", "Post" + std::to_string(post++), {x, 0.6, z}));
  };
  float x = f.west;
  for (; x <= f.east; x += 8) {
    if (!(x >= f.gateFrom && x <= f.gateTo)) add(x, f.south);
    add(x, f.north);
  }
  if (f.eastCornerPosts && x - 8 < f.east) {
    add(f.east, f.south);
    add(f.east, f.north);
  }
  for (float z = f.south + 8; z < f.north; z += 8) {
    add(f.west, z);
    add(f.east, z);
  }
  auto wall = [&](const char* name, json centre, json size) {
    children.push_back(object(name, nullptr, {{{"type", "BoxCollider"}, {"center", centre}, {"size", size}}}));
  };
  wall("WallS", {midX, 0.6, f.south}, {width, 1.2, 0.3});
  wall("WallN", {midX, 0.6, f.north}, {width, 1.2, 0.3});
  wall("WallW", {f.west, 0.6, midZ}, {0.3, 1.2, depth});
  wall("WallE", {f.east, 0.6, midZ}, {0.3, 1.2, depth});
  return prefab(f.name, {{"name", "Fence"}, {"children", children}});
}

// ---- rows of task pieces: one prefab use per cell, numbered row by row from 1

struct Grid {
  std::string name;    // prefab name
  std::string root;    // the group's object name
  const char* piece;   // prefab of each cell
  std::string stem;    // "mud" gives mud1, mud2, ...
  std::vector<float> xs, zs;
  float y = 0;
  json override = nullptr;  // the same for every cell
};

Layout grid(const Grid& g) {
  json children = json::array();
  int n = 0;
  for (float z : g.zs)
    for (float x : g.xs) {
      json cell = use(g.piece, g.stem + std::to_string(++n), {x, g.y, z});
      if (!g.override.is_null()) cell["override"] = g.override;
      children.push_back(std::move(cell));
    }
  return prefab(g.name, {{"name", g.root}, {"children", children}});
}

std::vector<float> steps(float from, float step, int count) {
  std::vector<float> v;
  for (int i = 0; i < count; ++i) v.push_back(from + step * float(i));
  return v;
}

std::vector<Layout> layouts() {
  const auto level4Columns = steps(-18, 12, 4), level4Rows = steps(-30, 9, 7);
  return {
      fence({"site/fence_68x116", -34, 34, -64, 52}),
      fence({"site/fence_68x126", -34, 34, -64, 62, true}),
      fence({"site/fence_56x80_gate", -28, 28, -58, 22, false, -4, 4}),
      grid({"layouts/level4_mounds", "Mounds", "earthworks/mound", "mud", level4Columns, level4Rows, 0}),
      grid({"layouts/level4_markers", "Markers", "earthworks/marker", "indi", level4Columns, level4Rows, 4.6f,
            {{"Number", {{"active", false}}}}}),
      grid({"layouts/level4_patches", "Patches", "earthworks/patch", "patch", level4Columns, level4Rows, 0.015f}),
      grid({"layouts/level5_patches", "Patches", "earthworks/dry_patch", "patch", steps(-13, 6.5, 5), steps(-37, 7, 10),
            0.02f}),
  };
}

bool readFile(const fs::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  fs::path scenes = MARLOWICK_SCENES_DIR;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--check") check = true;
    else scenes = arg;
  }
  int differ = 0;
  for (const Layout& l : layouts()) {
    fs::path file = scenes / l.file;
    std::string wanted = scenefmt::canonical(l.content), text;
    if (readFile(file, text) && text == wanted) continue;
    if (check) {
      std::cerr << file.string() << ": not what make_layouts writes (run build/tools/make_layouts/make_layouts)\n";
      ++differ;
      continue;
    }
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << wanted;
    std::cout << "wrote " << file.string() << "\n";
  }
  return differ ? 1 : 0;
}
