// Writes the scene files that are repeated layouts (fence posts, rows of patches and markers,
// the lugs of a tyre) from the few numbers that define them. Their output is committed under
// scenes/; a test runs `make_layouts --check`, so a hand edit of a generated file, or a
// generator change not written out, fails `make test`.
//
//   make_layouts [SCENES_DIR]          rewrite the generated files
//   make_layouts --check [SCENES_DIR]  list the generated files that differ, exit 1 if any
//
// A new layout: a function returning its file below, and a line in `layouts()`.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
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
  double west, east, south, north;
  bool eastCornerPosts = false;     // when the east corner is off the 8 m grid
  double gateFrom = 0, gateTo = -1;  // no south posts in [from, to]: the way in
};

Layout fence(const Fence& f) {
  const double width = f.east - f.west, depth = f.north - f.south, midX = (f.west + f.east) / 2,
              midZ = (f.south + f.north) / 2;
  json children = json::array();
  const char* colours[] = {"#F4F4F4", "#FF6A00"};
  for (int rail = 0; rail < 2; ++rail) {
    double y = rail == 0 ? 0.5 : 1.0;
    std::string n = std::to_string(rail);
    children.push_back(object("RailS" + n, {midX, y, f.south}, {box(colours[rail], {width, 0.12, 0.06})}));
    children.push_back(object("RailN" + n, {midX, y, f.north}, {box(colours[rail], {width, 0.12, 0.06})}));
    children.push_back(object("RailW" + n, {f.west, y, midZ}, {box(colours[rail], {0.06, 0.12, depth})}));
    children.push_back(object("RailE" + n, {f.east, y, midZ}, {box(colours[rail], {0.06, 0.12, depth})}));
  }
  int post = 0;
  auto add = [&](double x, double z) {
    children.push_back(use("site/fence_post", "Post" + std::to_string(post++), {x, 0.6, z}));
  };
  double x = f.west;
  for (; x <= f.east; x += 8) {
    if (!(x >= f.gateFrom && x <= f.gateTo)) add(x, f.south);
    add(x, f.north);
  }
  if (f.eastCornerPosts && x - 8 < f.east) {
    add(f.east, f.south);
    add(f.east, f.north);
  }
  for (double z = f.south + 8; z < f.north; z += 8) {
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

// ---- a tyre: rubber, rim, spoke and eight lugs round the tread, turned by CarController

struct Tyre {
  std::string name;  // prefab name
  double radius, width;
  const char* rimColour;
  double rimSize, rimOffset, spokeOffset, spokeLength, lugWidth;
  bool left;  // the rim faces out, on the vehicle's side
};

double fourPlaces(double v) { return std::round(v * 10000) / 10000; }

Layout tyre(const Tyre& t) {
  const double out = t.left ? -1.0 : 1.0;
  json rubber = object("Rubber", nullptr, {box("#303030", {2 * t.radius, t.width, 2 * t.radius})});
  rubber["components"][0]["mesh"] = "cylinder";
  rubber["transform"] = {{"rotation", {0, 0, 90}}};
  json rim = object("Rim", {out * t.rimOffset, 0, 0}, {box(t.rimColour, {t.rimSize, 0.02, t.rimSize})});
  rim["components"][0]["mesh"] = "cylinder";
  rim["transform"]["rotation"] = {0, 0, 90};
  json children = {rubber, rim, object("Spoke", {out * t.spokeOffset, 0, 0}, {box("#2B2B2B", {0.02, t.spokeLength, 0.1})})};
  for (int i = 0; i < 8; ++i) {
    double angle = i * std::numbers::pi / 4;
    json lug = object("Lug" + std::to_string(i),
                      {0, fourPlaces(t.radius * std::cos(angle)), fourPlaces(t.radius * std::sin(angle))},
                      {box("#1A1A1A", {t.lugWidth, 0.06, 0.14})});
    lug["transform"]["rotation"] = {-45 * i, 0, 0};
    children.push_back(std::move(lug));
  }
  return prefab(t.name, {{"name", "Tyre"}, {"children", children}});
}

// ---- rows of task pieces: one prefab use per cell, numbered row by row from 1

struct Grid {
  std::string name;    // prefab name
  std::string root;    // the group's object name
  const char* piece;   // prefab of each cell
  std::string stem;    // "mud" gives mud1, mud2, ...
  std::vector<double> xs, zs;
  double y = 0;
  json override = nullptr;  // the same for every cell
};

Layout grid(const Grid& g) {
  json children = json::array();
  int n = 0;
  for (double z : g.zs)
    for (double x : g.xs) {
      json cell = use(g.piece, g.stem + std::to_string(++n), {x, g.y, z});
      if (!g.override.is_null()) cell["override"] = g.override;
      children.push_back(std::move(cell));
    }
  return prefab(g.name, {{"name", g.root}, {"children", children}});
}

std::vector<double> steps(double from, double step, int count) {
  std::vector<double> v;
  for (int i = 0; i < count; ++i) v.push_back(from + step * double(i));
  return v;
}


// ---- the lifter levels: bundles with their pieces and marker, the copies they show

std::string nth(const std::string& stem, int n) { return stem + std::to_string(n); }

json paths(const std::string& group, const std::string& stem, int from, int to) {
  json list = json::array();
  for (int n = from; n <= to; ++n) list.push_back(group + "/" + nth(stem, n));
  return list;
}

json unlit(const char* colour, const char* mesh, json size) {
  return {{"type", "MeshRenderer"}, {"color", colour}, {"lit", false}, {"mesh", mesh}, {"size", std::move(size)}};
}

json inactive(json o) {
  o["active"] = false;
  return o;
}

// Children 0..7 the rods (in placing order), 8 the marker; the pallet comes after them.
Layout rodBundle() {
  json children = json::array();
  for (int i = 0; i < 8; ++i)
    children.push_back(object(nth("rod", i + 1), {-0.35 + 0.1 * (i % 8), -0.2 + 0.12 * (i / 4), 0},
                              {box(i % 2 ? "#4A4E56" : "#6A707A", {0.09, 0.09, 2.4})}));
  children.push_back(object("Marker", {0, 1.5, 0}, {unlit("#3CFF6A", "sphere", {0.6, 0.6, 0.6})}));
  children.push_back(object("Pallet", {0, -0.4, 0}, {box("#A0703C", {1.4, 0.2, 2.6})}));
  json bundle = {
      {"name", "RodBundle"},
      {"tag", "pizza3"},
      {"components",
       {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
        {{"type", "BoxCollider"}, {"center", {0, -0.1, 0}}, {"size", {3.0, 1.0, 2.8}}},
        {{"type", "detectGreenLight"},
         {"waitLifter", "/Lifter"},
         {"trackRodsBundle1", paths("/Frames/Frames1", "rod", 1, 8)},
         {"trackRodsBundle2", paths("/Frames/Frames2", "rod", 1, 8)},
         {"trackRodsBundle3", [] {
            json l = {"/Frames/Frames3/side1", "/Frames/Frames3/side2"};
            for (auto& p : paths("/Frames/Frames3", "rod", 1, 8)) l.push_back(p);
            return l;
          }()},
         {"carCam", "/CarCam"},
         {"mainCam", "/Main Camera"}}}},
      {"children", children}};
  return prefab("building/rod_bundle", bundle);
}

// A window frame set in the wall west of each drop point (a door with its two sides at the
// third), in the frame of the bundle at that drop point: 1.2 m above the ground.
Layout rodFrames() {
  const double x = -5.5;
  struct Piece {
    double y, z;
    json size;
  };
  const Piece window[] = {{0.6, -1.2, {0.12, 1.9, 0.12}}, {0.6, 1.2, {0.12, 1.9, 0.12}}, {1.5, 0, {0.12, 0.12, 2.5}},
                          {-0.3, 0, {0.12, 0.12, 2.5}},   {0.6, -0.4, {0.08, 1.8, 0.08}}, {0.6, 0.4, {0.08, 1.8, 0.08}},
                          {0.2, 0, {0.08, 0.08, 2.4}},    {1.0, 0, {0.08, 0.08, 2.4}}};
  const double drops[] = {-913.0172, -735.1, -595.8};
  json groups = json::array();
  for (int g = 1; g <= 3; ++g) {
    json copies = json::array();
    if (g == 3) {
      copies.push_back(inactive(object("side1", {x, 0.3, -1.5}, {box("#2F6DB5", {0.14, 2.9, 0.14})})));
      copies.push_back(inactive(object("side2", {x, 0.3, 1.5}, {box("#2F6DB5", {0.14, 2.9, 0.14})})));
    }
    for (int i = 0; i < 8; ++i)
      copies.push_back(inactive(object(nth("rod", i + 1), {x, window[i].y, window[i].z}, {box("#2F6DB5", window[i].size)})));
    groups.push_back({{"name", nth("Frames", g)},
                      {"transform", {{"position", {-1071.6, 1198.2, drops[g - 1]}}}},
                      {"children", copies}});
  }
  return prefab("layouts/level9_frames", {{"name", "Frames"}, {"children", groups}});
}

// Children 0..19 the slabs (in feeding order), 20 the marker.
Layout slabBundle() {
  json children = json::array();
  for (int i = 0; i < 20; ++i)
    children.push_back(object(nth("slab", i + 1), {0, -0.86 + 0.09 * i, 0},
                              {box(i % 2 ? "#C9C4BA" : "#B3AEA4", {1.4, 0.08, 2.4})}));
  children.push_back(object("Marker", {0, 1.5, 0}, {unlit("#3CFF6A", "sphere", {0.6, 0.6, 0.6})}));
  children.push_back(object("Pallet", {0, -1.0, 0}, {box("#A0703C", {1.5, 0.16, 2.6})}));
  json bundle = {{"name", "SlabBundle"},
                 {"tag", "pizza3"},
                 {"components",
                  {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                   {{"type", "BoxCollider"}, {"center", {0, -0.1, 0}}, {"size", {3.0, 2.0, 2.8}}},
                   {{"type", "detectCraftMachine"},
                    {"waitLifter", "/Lifter"},
                    {"slapsBundle1", paths("/Panels/Walls", "panel", 1, 20)},
                    {"slapsBundle2", paths("/Panels/Roof", "panel", 1, 20)}},
                   {{"type", "dropSlaps"}}}},
                 {"children", children}};
  return prefab("building/slab_bundle", bundle);
}

// The ground floor the craft machine builds: 20 wall panels round a 10 x 8 m floor, then
// 20 roof panels over it. Positions from the floor's middle, on the ground.
Layout slabPanels() {
  json walls = json::array(), roof = json::array();
  int n = 0;
  auto wall = [&](double x, double z, bool alongX) {
    json size = alongX ? json{1.96, 2.8, 0.16} : json{0.16, 2.8, 1.96};
    walls.push_back(inactive(object(nth("panel", ++n), {x, 1.4, z}, {box("#E8E2D0", size)})));
  };
  for (int i = 0; i < 5; ++i) wall(-4 + 2 * i, -4, true);
  for (int i = 0; i < 5; ++i) wall(5, -3.2 + 1.6 * i, false);
  for (int i = 0; i < 5; ++i) wall(4 - 2 * i, 4, true);
  for (int i = 0; i < 5; ++i) wall(-5, 3.2 - 1.6 * i, false);
  n = 0;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c)
      roof.push_back(inactive(object(nth("panel", ++n), {-4 + 2 * c, 2.88, -3 + 2 * r}, {box("#B5542F", {1.98, 0.16, 1.98})})));
  return prefab("layouts/level8_panels",
                {{"name", "Panels"},
                 {"children", {{{"name", "Walls"}, {"children", walls}}, {{"name", "Roof"}, {"children", roof}}}}});
}

// The 92 first-floor slabs, hidden until the machine passes over them: one straight bed
// down the middle of the plot, so holding the gas lays them all, with room at the north
// end to turn back for any missed. Each slab is far wider than the machine, to forgive a
// drift of two metres either way, and sits a little above the bed so the machine's ray
// meets it first.
Layout layingSlabs() {
  json children = json::array();
  for (int i = 0; i < 92; ++i) {
    json slab = object(nth("slab", i + 1), {0, 0.4, -36.4 + 0.8 * i},
                       {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {6.0, 0.2, 0.8}}},
                        {{"type", "MeshRenderer"}, {"color", "#BDB8AE"}, {"enabled", false}, {"mesh", "box"},
                         {"size", {5.96, 0.12, 0.78}}}});
    slab["tag"] = "slap";
    children.push_back(std::move(slab));
  }
  return prefab("layouts/level12_slabs", {{"name", "Slabs"}, {"transform", {{"position", {0, 0.06, 0}}}}, {"children", children}});
}

// The first floor's 49 concrete patches in four lanes side by side, 12 m apart, so that a
// U-turn at full lock leads from the end of one lane into the next and a roller anywhere in
// a lane smooths it: 13 in the first lane, 12 in the others, each lane centred on one row.
Layout concreteLanes() {
  json children = json::array();
  int n = 0;
  const int counts[] = {13, 12, 12, 12};
  for (int lane = 0; lane < 4; ++lane) {
    const double x = -18 + 12 * lane, pitch = 3.2, first = -2.8 - pitch * (counts[lane] - 1) / 2;
    for (int i = 0; i < counts[lane]; ++i)
      children.push_back(use("earthworks/concrete_patch", nth("patch", ++n), {x, 0.02, first + pitch * i}));
  }
  return prefab("layouts/level10_patches", {{"name", "Patches"}, {"children", children}});
}

// ---- the town's traffic: cars round the inner lanes of the ring road (each from its own
// corner onward, so they keep apart) and people crossing at the zebras, each with its path

json pathOf(std::string name, const std::vector<std::pair<double, double>>& points, double y) {
  json children = json::array();
  int n = 0;
  for (auto [x, z] : points) children.push_back(object(nth("p", n++), {x, y, z}, json::array()));
  json o = {{"name", std::move(name)}, {"children", children}};
  return o;
}

json mover(const std::string& path, double speed, int number, json offset) {
  json m = {{"type", "CharterScript"}, {"frontoffSets", std::move(offset)}, {"pathsGiven", path}, {"speed", speed}};
  if (number > 0) m["tag"] = number;
  return m;
}

Layout townTraffic() {
  // The inner lanes, driven clockwise: north-east, south-east, south-west, north-west corners.
  const std::vector<std::pair<double, double>> ring = {{19.5, 33.5}, {19.5, -43.5}, {-19.5, -43.5}, {-19.5, 33.5}};
  const char* colours[] = {"#2F6FB0", "#C0392B", "#27AE60", "#8E44AD"};
  json paths = json::array(), cars = json::array();
  for (int car = 0; car < 4; ++car) {
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 4; ++i) points.push_back(ring[(car + i) % 4]);
    const auto from = ring[(car + 3) % 4];
    const std::string name = nth("Path", car + 1);
    paths.push_back(pathOf(name, points, 0));
    json c = use("missions/traffic_car", nth("TrafficCar", car + 1), {from.first, 0, from.second});
    c["components"] = {mover("Paths/" + name, 7, car + 1, {0, 0.8, 0})};
    c["override"] = {{"Body:MeshRenderer", {{"color", colours[car]}}}};
    cars.push_back(std::move(c));
  }
  // People: two at the zebras, walking across and back; two along the pavements.
  struct Walk {
    const char* name;
    std::vector<std::pair<double, double>> points;
  };
  const std::vector<Walk> walks = {{"Zebra1", {{16, 15}, {30, 15}}},
                                   {"Zebra2", {{-10, 30}, {-10, 44}}},
                                   {"Stroller1", {{29, -40}, {29, 28}}},
                                   {"Stroller2", {{-29, 28}, {-29, -40}}}};
  json people = json::array();
  for (const Walk& w : walks) {
    paths.push_back(pathOf(std::string(w.name) + "Path", w.points, 0));
    json p = use("missions/civilian", w.name, {w.points[0].first, 0, w.points[0].second});
    p["components"] = {mover(std::string("Paths/") + w.name + "Path", 1.3, 0, {0, 0.9, 0})};
    people.push_back(std::move(p));
  }
  return prefab("layouts/level13_traffic",
                {{"name", "Traffic"},
                 {"children", {{{"name", "Paths"}, {"children", paths}}, {{"name", "Cars"}, {"children", cars}},
                               {{"name", "People"}, {"children", people}}}}});
}

std::vector<Layout> layouts() {
  const auto level4Columns = steps(-18, 12, 4), level4Rows = steps(-30, 9, 7);
  std::vector<Layout> all = {
      fence({"site/fence_68x116", -34, 34, -64, 52}),
      fence({"site/fence_68x126", -34, 34, -64, 62, true}),
      fence({"site/fence_56x80_gate", -28, 28, -58, 22, false, -4, 4}),
      grid({"layouts/level3_plot_heaps", "Heaps", "earthworks/plot_mud", "plotMud", steps(-1.3, 1.3, 3),
            steps(0, -1.3, 3), 0}),
      grid({"layouts/level4_mounds", "Mounds", "earthworks/mound", "mud", level4Columns, level4Rows, 0}),
      grid({"layouts/level4_markers", "Markers", "earthworks/marker", "indi", level4Columns, level4Rows, 4.6,
            {{"Number", {{"active", false}}}}}),
      grid({"layouts/level4_patches", "Patches", "earthworks/patch", "patch", level4Columns, level4Rows, 0.015}),
      grid({"layouts/level5_patches", "Patches", "earthworks/dry_patch", "patch", steps(-13, 6.5, 5), steps(-37, 7, 10),
            0.02}),
  };
  for (Layout l : {concreteLanes(), rodBundle(), rodFrames(), slabBundle(), slabPanels(), layingSlabs(), townTraffic()})
    all.push_back(std::move(l));
  for (bool left : {true, false}) {
    const std::string side = left ? "_left" : "_right";
    all.push_back(tyre({"vehicles/tyres/roller" + side, 0.64, 0.48, "#F2B705", 0.7, 0.245, 0.25, 0.62, 0.5, left}));
    all.push_back(tyre({"vehicles/tyres/tanker" + side, 0.55, 0.42, "#E85D1A", 0.605, 0.22, 0.225, 0.55, 0.4368, left}));
    all.push_back(tyre({"vehicles/tyres/loader" + side, 0.75, 0.6, "#F2B705", 0.825, 0.31, 0.315, 0.75, 0.624, left}));
  }
  return all;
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
