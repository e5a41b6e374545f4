// The pools that keep objects of one class side by side.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/slab_pool.h"

namespace mw::test {
namespace {

struct SlotCase {
  std::size_t size, align;
};

class SlabPoolSlots : public ::testing::TestWithParam<SlotCase> {};

// Enough slots to span several slabs; freed ones come back without overlapping live ones.
TEST_P(SlabPoolSlots, LiveSlotsNeverOverlapAndKeepTheirAlignment) {
  const SlotCase c = GetParam();
  detail::SlabPool pool(c.size, c.align);
  std::vector<unsigned char*> live;
  auto take = [&] {
    auto* p = static_cast<unsigned char*>(pool.allocate());
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % c.align, 0u);
    live.push_back(p);
  };
  for (int i = 0; i < 3000; ++i) take();
  for (std::size_t i = 0; i < live.size(); i += 2) pool.deallocate(live[i]);
  std::vector<unsigned char*> kept;
  for (std::size_t i = 1; i < live.size(); i += 2) kept.push_back(live[i]);
  live = kept;
  for (int i = 0; i < 2000; ++i) take();
  for (std::size_t i = 0; i < live.size(); ++i) std::memset(live[i], static_cast<int>(i % 251), c.size);
  for (std::size_t i = 0; i < live.size(); ++i)
    for (std::size_t b = 0; b < c.size; ++b) ASSERT_EQ(live[i][b], i % 251) << "slot " << i << " byte " << b;
  for (auto* p : live) pool.deallocate(p);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SlabPoolSlots,
                         ::testing::Values(SlotCase{1, 1}, SlotCase{12, 4}, SlotCase{24, 8}, SlotCase{100, 16},
                                           SlotCase{72, 64}));

struct Counted {
  static inline int alive = 0;
  int value;
  explicit Counted(int v) : value(v) { ++alive; }
  ~Counted() { --alive; }
};

TEST(MakePooled, SharesOwnershipLikeMakeShared) {
  std::weak_ptr<Counted> watch;
  {
    auto a = makePooled<Counted>(7);
    auto b = a;
    watch = a;
    a.reset();
    EXPECT_EQ(b->value, 7);
    EXPECT_EQ(Counted::alive, 1);
  }
  EXPECT_EQ(Counted::alive, 0);
  EXPECT_TRUE(watch.expired());
  auto again = makePooled<Counted>(8);  // the freed slot is reused, the weak count let go of it first
  EXPECT_EQ(again->value, 8);
}

}  // namespace
}  // namespace mw::test
