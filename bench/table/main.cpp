// `make bench`: every workload beside its floor, in one table with the goal and whether it
// holds. Figures are CPU time of this (pinned) thread, min / median / max of three rounds (five
// for the pairs against plain Bullet); pairs run turn about, and the spread of their ratios shows
// how far one run may stray. An argument runs only the rows whose name contains it.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/table/core_load.h"
#include "bench/table/level_load.h"
#include "bench/table/measure.h"
#include "bench/table/physics_load.h"
#include "bench/table/window_run.h"
#include "engine/core/log.h"

namespace bench {
namespace {

struct Row {
  std::string name, unit;
  Spread ours, floor, ratio;
  int rounds = 0;  // of a pair
  bool hasFloor = false;
  std::string goal;
  std::string note;  // in place of the figures when the row could not be measured
  double measured = 0;  // what the goal is judged on
  bool holds = true;
  bool judged = false;
};

// The format must take exactly one double, since the same string is applied to min, median and max
// in turn.
std::string cell(const Spread& s, const char* fmt) {
  char a[32], b[32], c[32];
  std::snprintf(a, sizeof a, fmt, s.min);
  std::snprintf(b, sizeof b, fmt, s.median);
  std::snprintf(c, sizeof c, fmt, s.max);
  return std::string(a) + " / " + b + " / " + c;
}

const char* formatFor(const Spread& s) {
  if (s.max >= 1000) return "%.0f";
  if (s.max >= 10) return "%.1f";
  if (s.max >= 0.1) return "%.3f";
  return "%.4f";
}

void print(const std::vector<Row>& rows, int cpu) {
  std::printf("\nMarlowick benchmarks: CPU time of one thread pinned to processor %d; min / median / max of 3 rounds\n"
              "(or as many as the ratio column says); a pair's rounds alternate (ours, floor, ours, ...), its ratio\n"
              "is ours / floor pair by pair, and the goal is judged on their median.\n\n",
              cpu);
  std::printf("%-54s %-10s %-30s %-30s %-28s %-16s %-8s\n", "measure", "unit", "ours", "floor", "ratio (rounds)", "goal",
              "holds");
  std::printf("%s\n", std::string(186, '-').c_str());
  bool all = true;
  for (const Row& r : rows) {
    std::string floor = r.hasFloor ? cell(r.floor, formatFor(r.floor)) : "-";
    std::string ratio = r.rounds > 0 ? cell(r.ratio, "%.3f") + " (" + std::to_string(r.rounds) + ")" : "-";
    char judged[48];
    std::snprintf(judged, sizeof judged, "%.3f", r.measured);
    std::string goal = r.goal.empty() ? "-" : r.goal;
    std::string holds = !r.judged ? "" : r.holds ? std::string("yes (") + judged + ")" : std::string("NO (") + judged + ")";
    if (!r.note.empty()) {
      std::printf("%-54s %s\n", r.name.c_str(), r.note.c_str());
      continue;
    }
    std::printf("%-54s %-10s %-30s %-30s %-28s %-16s %s\n", r.name.c_str(), r.unit.c_str(),
                cell(r.ours, formatFor(r.ours)).c_str(), floor.c_str(), ratio.c_str(), goal.c_str(), holds.c_str());
    if (r.judged && !r.holds) all = false;
  }
  std::printf("\n%s\n", all ? "Every goal holds." : "Some goals do not hold (NO above).");
}

// The match is a case-sensitive substring search, and an empty filter lets everything through.
bool wanted(const std::string& name, const std::string& filter) {
  return filter.empty() || name.find(filter) != std::string::npos;
}

Row pairRow(std::string name, std::string unit, const PairResult& p, std::string goal, bool atMost, double bound) {
  Row r;
  r.name = std::move(name);
  r.unit = std::move(unit);
  r.ours = p.ours;
  r.floor = p.floor;
  r.ratio = p.ratio;
  r.rounds = p.rounds;
  r.hasFloor = true;
  r.goal = std::move(goal);
  r.measured = p.ratio.median;
  r.judged = true;
  r.holds = atMost ? r.measured <= bound : r.measured >= bound;
  return r;
}

// A row judged on the median of its own figures against a bound, e.g. "<= 50 ms", ">= 60 fps".
Row boundRow(std::string name, std::string unit, std::vector<double> figures, bool atMost, double bound, int decimals,
             const char* boundUnit) {
  Row r;
  r.name = std::move(name);
  r.unit = std::move(unit);
  r.ours = spreadOf(std::move(figures));
  char goal[32];
  std::snprintf(goal, sizeof goal, "%s %.*f %s", atMost ? "<=" : ">=", decimals, bound, boundUnit);
  r.goal = goal;
  r.measured = r.ours.median;
  r.judged = true;
  r.holds = atMost ? r.measured <= bound : r.measured >= bound;
  return r;
}

Row fpsRow(std::string name, std::vector<double> fps, double bound) {
  return boundRow(std::move(name), "fps", std::move(fps), false, bound, 0, "fps");
}

// Wall-clock rows: the game's window on two processors (these are not CPU time of one thread),
// at 1920x1080: level 4 with its bot, and the three screens before a level, each left standing
// for its frames; the cold start with Mesa's shader cache off, from the launch of the process.
void windowRows(std::vector<Row>& rows, const std::string& filter) {
  struct Screen {
    std::string name;
    int scene;
    bool bot;
  };
  const Screen screens[] = {{"window 1920x1080, level 4 bot", 4, true},
                            {"window 1920x1080, menu", 0, false},
                            {"window 1920x1080, level selection", 2, false},
                            {"window 1920x1080, shop", 1, false}};
  const std::string cold = "cold start to the first menu frame";
  const bool wantCold = wanted(cold, filter);
  bool wantWindow = false;
  for (const Screen& s : screens) wantWindow = wantWindow || wanted(s.name, filter);
  if (!wantWindow && !wantCold) return;
  if (!haveDisplay()) {
    auto skipped = [&rows](const std::string& name) {
      Row r;
      r.name = name;
      r.note = "skipped: no display (run under Xvfb with DISPLAY set)";
      rows.push_back(r);
    };
    for (const Screen& s : screens)
      if (wanted(s.name, filter)) skipped(s.name);
    if (wantCold) skipped(cold);
    return;
  }
  for (const Screen& s : screens) {
    if (!wanted(s.name, filter)) continue;
    std::vector<double> median, slow;
    std::string error;
    for (int round = 0; round < 3; ++round) {
      WindowFigures f = windowRun(s.scene, s.bot, 600, "1920x1080", false);
      if (!f.ran) {
        error = f.error;
        break;
      }
      median.push_back(f.medianFps);
      slow.push_back(f.slowFps);
    }
    if (!error.empty()) {
      Row r;
      r.name = s.name;
      r.note = "failed: " + error;
      rows.push_back(r);
    } else {
      rows.push_back(fpsRow(s.name + ", median", median, 60));
      rows.push_back(fpsRow(s.name + ", 95th pct", slow, 60));
    }
  }
  if (wantCold) {
    std::vector<double> ms;
    std::string error;
    for (int round = 0; round < 5; ++round) {
      WindowFigures f = windowRun(0, false, 1, "1920x1080", true);
      if (!f.ran) {
        error = f.error;
        break;
      }
      ms.push_back(f.firstFrameMs);
    }
    Row r;
    if (!error.empty()) {
      r.name = cold;
      r.note = "failed: " + error;
    } else {
      r = boundRow(cold, "ms", ms, true, 250, 0, "ms");
    }
    rows.push_back(r);
  }
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  using namespace bench;
  std::string filter = argc > 1 ? argv[1] : "";
  int cpu = pinToCurrentProcessor();
  mw::Log::setStdout(false);
  std::vector<Row> rows;

  if (wanted("engine core 1k", filter)) {
    CoreLoad load;
    auto p = measurePair([&] { return engineCoreFrameMs(load); }, [&] { return plainArrayFrameMs(load); });
    rows.push_back(pairRow("engine core 1k each (frame)", "ms", p, "ratio <= 2.00", true, 2.0));
  }

  // The routines alone, each waiting half a second in a loop, against a loop over wake times.
  if (wanted("engine core waiting routines", filter)) {
    CoreLoad load;
    load.behaviours = load.tweens = 0;
    load.frames = 30000;  // a frame is a microsecond
    auto p = measurePair([&] { return engineCoreFrameMs(load) * 1000; }, [&] { return plainArrayFrameMs(load) * 1000; }, 5);
    rows.push_back(pairRow("engine core waiting routines, 1k (frame)", "us", p, "ratio <= 1.50", true, 1.5));
  }

  struct PhysicsRow {
    const char* name;
    bool rays;
    int colliders;
  };
  for (const PhysicsRow& row : {PhysicsRow{"physics step, no rays", false, 1000},
                                PhysicsRow{"physics step, no rays, 10k colliders", false, 10000},
                                PhysicsRow{"physics step, 1,000 rays", true, 1000}}) {
    const bool rays = row.rays;
    const std::string name = row.name;
    if (!wanted(name, filter) && !(rays && wanted("rays in the physics world", filter))) continue;
    PhysicsLoad load;
    load.rays = rays;
    load.colliders = row.colliders;
    std::vector<double> ourRays, plainRays, rayRatio;
    auto p = measurePair(
        [&] {
          PhysicsFigures f = layerPhysics(load);
          ourRays.push_back(f.raysPerSec);
          return f.stepMs;
        },
        [&] {
          PhysicsFigures f = plainBulletPhysics(load);
          plainRays.push_back(f.raysPerSec);
          rayRatio.push_back(plainRays.back() > 0 ? ourRays.back() / plainRays.back() : 0);
          return f.stepMs;
        },
        5);
    // Without rays the layer adds only its bookkeeping to Bullet's step: it must cost none.
    if (rays) rows.push_back(pairRow(name + " vs plain Bullet", "ms", p, "ratio <= 1.10", true, 1.10));
    else rows.push_back(pairRow(name + " vs plain Bullet", "ms", p, "ratio <= 1.00", true, 1.00));
    if (rays) {
      PairResult r{spreadOf(ourRays), spreadOf(plainRays), spreadOf(rayRatio), static_cast<int>(rayRatio.size())};
      for (Spread* s : {&r.ours, &r.floor}) s->min /= 1000, s->median /= 1000, s->max /= 1000;
      rows.push_back(pairRow("rays in the physics world vs plain Bullet", "k rays/s", r, "ratio >= 1.00", false, 1.0));
    }
  }

  for (int colliders : {1000, 10000}) {
    std::string name = "rays against " + std::to_string(colliders / 1000) + "k colliders vs plain Bullet";
    if (!wanted(name, filter)) continue;
    // Five rounds, as the other pairs against plain Bullet: one round strays by a tenth.
    auto p = measurePair([&] { return layerRaysPerSec(colliders) / 1000; },
                         [&] { return plainBulletRaysPerSec(colliders) / 1000; }, 5);
    rows.push_back(pairRow(name, "k rays/s", p, "ratio >= 1.00", false, 1.0));
  }

  if (wanted("engine core scaling", filter)) {
    double perObjectAt10k = 0;
    for (int objects : {10000, 100000, 300000}) {
      CoreLoad load;
      load.behaviours = load.routines = load.tweens = objects / 3;
      load.frames = std::max(30, 3000 * 3000 / objects);
      load.warmupFrames = std::min(60, load.frames);
      const double toNs = 1e6 / load.objects();
      auto p = measurePair([&] { return engineCoreFrameMs(load) * toNs; }, [&] { return plainArrayFrameMs(load) * toNs; });
      Row r;
      r.name = "engine core scaling, " + std::to_string(objects / 1000) + "k objects";
      r.unit = "ns/object";
      r.ours = p.ours;
      r.floor = p.floor;
      r.hasFloor = true;
      if (objects == 10000) perObjectAt10k = p.ours.median;
      if (objects == 300000 && perObjectAt10k > 0) {
        r.goal = "<= 1.50 x 10k";
        r.measured = p.ours.median / perObjectAt10k;
        r.judged = true;
        r.holds = r.measured <= 1.5;
      }
      rows.push_back(r);
    }
  }

  // Every level runs from the end of its load to the bot's win (without a bot, to the end of
  // its clock). Bounds in ms a frame where a level is held tighter than the rest.
  const std::map<int, double> wholeRuns = {{4, 0.04}, {8, 0.05}, {9, 0.05}, {10, 0.05}, {11, 0.05}, {12, 0.05}, {13, 0.05}, {14, 0.05}, {15, 0.05}, {16, 0.05}, {17, 0.05}};
  constexpr double kLevelBound = 0.05;
  constexpr int kMaxLevelFrames = 60 * 60 * 30;  // half an hour of play: a bot that never wins
  for (int index = 3; index <= 17; ++index) {
    std::string name = "level " + std::to_string(index);
    if (!wanted(name + " with its bot", filter) && !wanted(name + " (no bot)", filter) && !wanted("levels", filter)) continue;
    const auto tighter = wholeRuns.find(index);
    const double bound = tighter != wholeRuns.end() ? tighter->second : kLevelBound;
    std::vector<double> ms, loads;
    LevelFigures last;
    for (int round = 0; round < 3; ++round) {
      last = levelFrames(index, kMaxLevelFrames);
      if (!last.loaded) break;
      ms.push_back(last.frameMs);
      loads.push_back(last.loadMs);
    }
    if (!last.loaded) continue;  // not landed yet
    Row r = boundRow(name + (last.bot ? " with its bot" : " (no bot)") + ", " + std::to_string(last.frames) + " frames" +
                         (last.finished ? "" : last.bot ? ", NOT WON" : ", clock still running"),
                     "ms/frame", ms, true, bound, 2, "ms");
    r.holds = r.holds && last.finished;
    rows.push_back(r);
    rows.push_back(boundRow(name + " loads (and makes its first frame)", "ms", loads, true, 50, 0, "ms"));
  }

  windowRows(rows, filter);

  print(rows, cpu);
  return 0;
}
