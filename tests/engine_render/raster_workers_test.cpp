/*
 * Checks how rasterBindings pairs a software renderer's worker threads with processors. It takes
 * the renderer's name, the threads with their ids and names, and the processor list, and returns
 * pairs of thread id and processor. When its conditions are not met the answer is an empty list,
 * not a partial one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/raster_workers.h"

namespace mw {
namespace {

const char* kSoftware = "llvmpipe (LLVM 15.0.6, 256 bits)";

TEST(RasterWorkers, EachWorkerGetsTheProcessorOfItsNumber) {
  // The main thread and others are left free; workers are matched by their number, not by the
  // order the kernel lists them in.
  std::vector<RasterThread> threads{{100, "marlowick"}, {104, "llvmpipe-1"}, {101, "SDLTimer"}, {103, "llvmpipe-0"}};
  // Worker 0 is thread 103 and takes the first processor, 9; worker 1 is thread 104 and takes 10.
  // The result follows worker numbers, although 104 is listed before 103.
  EXPECT_EQ(rasterBindings(kSoftware, threads, {9, 10}), (std::vector<RasterBinding>{{103, 9}, {104, 10}}));
}

TEST(RasterWorkers, NoBindingUnlessOneWorkerToEachOfAFewProcessors) {
  struct Case {
    const char* what;
    std::string renderer;
    std::vector<RasterThread> threads;
    std::vector<int> processors;
  };
  const std::vector<RasterThread> two{{7, "llvmpipe-0"}, {8, "llvmpipe-1"}};
  // Six workers on six processors match one to one, so that case can fail on the number alone.
  const std::vector<RasterThread> six{{1, "llvmpipe-0"}, {2, "llvmpipe-1"}, {3, "llvmpipe-2"},
                                      {4, "llvmpipe-3"}, {5, "llvmpipe-4"}, {6, "llvmpipe-5"}};
  // Each case breaks one condition. The hardware case, for instance, has two workers and two
  // processors and differs from a good input in the renderer's name.
  for (const Case& c : {
           Case{"a hardware renderer", "Mesa Intel(R) UHD Graphics", two, {0, 1}},
           Case{"more workers than processors", kSoftware, two, {3}},
           Case{"fewer workers than processors", kSoftware, two, {0, 1, 2}},
           Case{"many processors", kSoftware, six, {0, 1, 2, 3, 4, 5}},
           Case{"no workers", kSoftware, {{1, "marlowick"}}, {0, 1}},
           Case{"a worker named twice", kSoftware, {{1, "llvmpipe-0"}, {2, "llvmpipe-0"}}, {0, 1}},
           Case{"no processors", kSoftware, two, {}},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(rasterBindings(c.renderer, c.threads, c.processors).empty());
  }
}

TEST(RasterWorkers, NamesThatOnlyLookLikeWorkersAreLeftAlone) {
  std::vector<RasterThread> threads{{1, "llvmpipe-0"}, {2, "llvmpipe-1"}, {3, "llvmpipe-x"}, {4, "llvmpipe-"},
                                    {5, "llvmpipe-1a"}, {6, "llvmpipe--1"}};
  // If a lookalike counted as a worker there would be more workers than the two processors, and
  // the result would be empty.
  EXPECT_EQ(rasterBindings(kSoftware, threads, {4, 6}), (std::vector<RasterBinding>{{1, 4}, {2, 6}}));
}

}  // namespace
}  // namespace mw
