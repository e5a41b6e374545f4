// The kind of a UI quad travels in its ImGui texture id: what goes in must come out, and
// ids that are not ours (the font, the overlays) must read as plain blended sprites.
#include <gtest/gtest.h>

#include "engine/platform/ui_renderer.h"

namespace mw {
namespace {

using uiTexture::Kind;

TEST(UiTextureId, CarriesTheKindOfQuadBesideTheTexture) {
  struct Case {
    const char* what;
    ImTextureID id;
    Kind want;
  };
  const Case cases[] = {
      {"opaque colour", uiTexture::flat(true), {0, true, true, false}},
      {"see-through colour", uiTexture::flat(false), {0, true, false, false}},
      {"sprite drawn small", uiTexture::sprite(7, true), {7, false, false, false}},
      {"sprite drawn large", uiTexture::sprite(7, false), {7, false, false, true}},
      {"a plain GL name", reinterpret_cast<ImTextureID>(std::uintptr_t{12}), {12, false, false, false}},
      {"a name too large for the kind", uiTexture::sprite(0x01000001u, false), {0x01000001u, false, false, false}},
      {"a plain name with high bits", reinterpret_cast<ImTextureID>(std::uintptr_t{0x03000005}), {0x03000005u, false, false, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(uiTexture::kindOf(c.id), c.want) << c.what;
}

TEST(UiTextureId, QuadsOfOneColourKindShareOneIdSoTheyMergeIntoOneDraw) {
  EXPECT_EQ(uiTexture::flat(true), uiTexture::flat(true));
  EXPECT_NE(uiTexture::flat(true), uiTexture::flat(false));
  EXPECT_NE(uiTexture::sprite(3, true), uiTexture::sprite(3, false));
}

}  // namespace
}  // namespace mw
