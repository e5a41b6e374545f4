// What refusing a hostile file costs: opening the settings store over files it must not
// read whole (100 MB, an endless device, a FIFO, a deep value) and rejecting scene and input
// text that is huge or deep. "peak_MB" is the process's peak resident memory so far.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scripted_input.h"
#include "engine/scene/scene_loader.h"

namespace {
namespace fs = std::filesystem;
using namespace mw;

// Linux gives ru_maxrss in kilobytes, hence the single division by 1024. The figure never goes
// down within a process, so a benchmark also shows the peak of those that ran before it; run one
// alone with a filter to see its own.
double peakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The process id in the name keeps two runs at the same time out of each other's files.
fs::path scratch() {
  fs::path d = fs::temp_directory_path() / ("mw-hostile-bench-" + std::to_string(::getpid()));
  fs::create_directories(d);
  return d;
}

// Times opening a settings store over whatever make puts at the path. The benchmark's Arg is not a
// size here: it only names the folder, so each caller needs a different number.
void openSettingsOver(benchmark::State& state, const std::function<void(const fs::path&)>& make) {
  fs::path dir = scratch() / std::to_string(state.range(0));
  fs::path file = dir / "settings.json";
  for (auto _ : state) {
    state.PauseTiming();
    // The folder is rebuilt for each iteration, so that nothing an earlier open left behind, such
    // as a changed or moved file, alters what the next one meets. This happens with the timer
    // paused.
    fs::remove_all(dir);
    fs::create_directories(dir);
    make(file);
    // Messages logged by earlier iterations are dropped outside the timing, so they do not pile up
    // in memory and distort the peak.
    Log::clear();
    state.ResumeTiming();
    SettingsStore s;
    s.open(file);
    benchmark::DoNotOptimize(s.getInt("LevelOpen"));
  }
  // remove_all deletes a symbolic link itself and does not follow it, so the /dev/zero case leaves
  // the device alone.
  fs::remove_all(dir);
  state.counters["peak_MB"] = peakMegabytes();
}

void BM_SettingsOver100MB(benchmark::State& state) {
  openSettingsOver(state, [](const fs::path& f) {
    std::ofstream(f) << "{";
    // Growing the file fills it with zero bytes up to 104,857,600 without writing them one by one,
    // which keeps the setup short.
    fs::resize_file(f, 100u << 20);
  });
}
BENCHMARK(BM_SettingsOver100MB)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SettingsOverDevZero(benchmark::State& state) {
  openSettingsOver(state, [](const fs::path& f) { fs::create_symlink("/dev/zero", f); });
}
BENCHMARK(BM_SettingsOverDevZero)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_SettingsOverFifo(benchmark::State& state) {
  // Nobody opens the other end of this FIFO, so an ordinary blocking open for reading would wait
  // for a writer without end.
  openSettingsOver(state, [](const fs::path& f) { ::mkfifo(f.c_str(), 0644); });
}
BENCHMARK(BM_SettingsOverFifo)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_SettingsWithADeepValue(benchmark::State& state) {
  openSettingsOver(state, [](const fs::path& f) {
    // A readable key comes first, followed by a million opening brackets that are never closed, so
    // the nesting is only met after parsing has begun.
    std::ofstream(f) << "{\"LevelOpen\": 4, \"x\": " << std::string(1000000, '[') << "}";
  });
}
BENCHMARK(BM_SettingsWithADeepValue)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_SettingsOfAMegabyte(benchmark::State& state) {
  openSettingsOver(state, [](const fs::path& f) {
    std::ofstream out(f);
    out << "{";
    // Well-formed and flat, unlike the deep value above: 50,000 short pairs, about 0.83 MB of
    // text.
    for (int i = 0; i < 50000; ++i) out << (i ? ", " : "") << "\"k" << i << "\": " << i;
    out << "}";
  });
}
BENCHMARK(BM_SettingsOfAMegabyte)->Arg(5)->Unit(benchmark::kMillisecond);

void rejectScene(benchmark::State& state, const std::string& text) {
  Runtime rt;
  for (auto _ : state) {
    bool ok = rt.loadSceneJson(text, "hostile.json");
    // Being accepted is an error, not just a slow result: the benchmark would otherwise report a
    // time for the wrong outcome.
    if (ok) state.SkipWithError("the hostile scene was accepted");
  }
  state.counters["peak_MB"] = peakMegabytes();
}

// A scene file of 60 MB is refused by its size before it is read.
void BM_RejectA60MBSceneFile(benchmark::State& state) {
  fs::path dir = scratch() / "scenes";
  fs::create_directories(dir);
  {
    // The braces around the stream close and flush it before the loader looks at the file's size.
    std::ofstream out(dir / "big.json");
    out << "{\"objects\": [], \"x\": [0";
    // Each piece is 8 characters, so n counts bytes: 62,914,560 / 8 gives 7,864,320 numbers.
    for (std::size_t n = 0; n < (60u << 20); n += 8) out << ",1234567";
    out << "]}";
  }
  Runtime rt;
  for (auto _ : state) {
    World w;
    SceneLoader loader(dir);
    std::string error;
    if (loader.loadFile(w, dir / "big.json", error)) state.SkipWithError("the 60 MB scene was accepted");
  }
  fs::remove_all(dir);
  state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_RejectA60MBSceneFile)->Unit(benchmark::kMillisecond);

// Just under the file limit, a million integers stop at the value count.
void BM_RejectAn8MBSceneOfIntegers(benchmark::State& state) {
  // The opening is 23 characters and each round adds 8, so the loop ends at 8,388,599. The two
  // closing characters make 8,388,601, which is 7 below 8 MiB (8,388,608).
  std::string text = "{\"objects\": [], \"x\": [0";
  while (text.size() < (8u << 20) - 16) text += ",1234567";
  text += "]}";
  rejectScene(state, text);
}
BENCHMARK(BM_RejectAn8MBSceneOfIntegers)->Unit(benchmark::kMillisecond);

void BM_RejectASceneWithADeepLayer(benchmark::State& state) {
  // The depth sits inside a field of an object, so it is reached while a scene entry is being read
  // rather than at the top level.
  rejectScene(state, "{\"objects\": [{\"name\": \"A\", \"layer\": " + std::string(1000000, '[') + "}]}");
}
BENCHMARK(BM_RejectASceneWithADeepLayer)->Unit(benchmark::kMillisecond);

void BM_RejectADeepInputLine(benchmark::State& state) {
  std::string line = "{\"frame\": 1, \"key\": " + std::string(1000000, '[') + "}";
  for (auto _ : state) {
    ScriptedInput s;
    std::string error;
    // The result is not checked, only kept from being optimised away, so this measures the cost of
    // the call whichever way it ends.
    benchmark::DoNotOptimize(parseInputLine(line, s, error));
  }
  state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_RejectADeepInputLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
