/*
 * Checks the small front-end helpers one by one: coordinate mapping, object resizing, pointer
 * hits, the background sound and the store and mail links. Most tests build a fresh FrontendWorld,
 * set an object's fields, step a frame so its components act, and then read the result back from
 * transforms, opened URLs, the log or recorded bridge calls. The static helpers take no world
 * argument, so a world has to exist before they are called.
 */
#include <gtest/gtest.h>

#include "engine/core/settings_store.h"
#include "engine/render/renderers.h"
#include "fixture.h"
#include "recording_bridge.h"
#include "frontend/AdNetwork.h"
#include "frontend/BgSoundScript.h"
#include "frontend/GameManager.h"
#include "frontend/MultiResObject.h"
#include "frontend/Mybutton.h"
#include "levelflow/PublisherSettings.h"
#include "frontend/Utilsss.h"

namespace mw::test {
namespace {

// The reference layout is 800 by 480, so x is scaled by 1280 / 800 and y by 720 / 480: 400 becomes
// 640 and 240 becomes 360.
TEST(Utilsss, ReferenceLayoutToScreenPixels) {
  World w;
  w.setScreenSize(1280, 720);
  EXPECT_FLOAT_EQ(Utilsss::getX(400), 640);
  EXPECT_FLOAT_EQ(Utilsss::getY(240), 360);
  EXPECT_FLOAT_EQ(Utilsss::getX(800), 1280);
  EXPECT_FLOAT_EQ(Utilsss::getY(0), 0);
}

TEST(GameManager, FirstUseValues) {
  EXPECT_EQ(GameManager::Instance().i_isStory, 1);
  EXPECT_EQ(GameManager::Instance().TimerObject, 60);
  // Comparing addresses shows that both calls return the same object, not two equal copies.
  EXPECT_EQ(&GameManager::Instance(), &GameManager::Instance());
}

struct MultiResCase {
  int layoutW, layoutH;
  bool scale, position;
  vec3 startPos, startScale;
  vec3 wantPos, wantScale;
  // Kept last with a default, so only the row for the minimised window has to name it.
  int screenH = 720;
};

TEST(MultiResObject, AdaptsWidthToTheScreen) {
  // The factor is the screen's aspect ratio over the layout's: (1280 / 720) / (800 / 480) = 16 /
  // 15. An x of 3 therefore moves to 3.2, while y and z keep their values.
  const float f = 16.0f / 15.0f;  // 800 x 480 layout on 1280 x 720
  const MultiResCase cases[] = {
      {800, 480, false, true, {3, 1, 2}, {1, 1, 1}, {3.2f, 1, 2}, {1, 1, 1}},
      {800, 480, true, false, {3, 1, 2}, {2, 5, 7}, {3, 1, 2}, {2 * f, 5, 7}},
      {800, 480, true, true, {-3, 1, 2}, {2, 5, 7}, {-3.2f, 1, 2}, {2 * f, 5, 7}},
      {1280, 720, true, true, {3, 1, 2}, {2, 5, 7}, {3, 1, 2}, {2, 5, 7}},
      // An unset layout size leaves the object as laid out instead of dividing by zero.
      {0, 480, true, true, {3, 1, 2}, {2, 5, 7}, {3, 1, 2}, {2, 5, 7}},
      {800, 0, true, true, {3, 1, 2}, {2, 5, 7}, {3, 1, 2}, {2, 5, 7}},
      // Nor does a window with no height (minimised): no aspect ratio, no squashing to zero.
      {800, 480, true, true, {3, 1, 2}, {2, 5, 7}, {3, 1, 2}, {2, 5, 7}, 0},
  };
  for (const MultiResCase& c : cases) {
    FrontendWorld fw;
    fw.world.setScreenSize(1280, c.screenH);
    fw.addMainCamera();
    GameObject* o = fw.world.createObject("Sign");
    o->transform().setLocalPosition(c.startPos);
    o->transform().setLocalScale(c.startScale);
    auto* m = o->addComponent<MultiResObject>();
    // The fields are set after the component is added but before the first step, so the resizing
    // has to wait for that step to see them.
    m->DefaultScreenWidth = c.layoutW;
    m->DefaultScreenHeight = c.layoutH;
    m->MultiresScale = c.scale;
    m->MultiresPosition = c.position;
    fw.step();
    SCOPED_TRACE(std::to_string(c.layoutW) + "x" + std::to_string(c.layoutH) + " on height " + std::to_string(c.screenH));
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(o->transform().localPosition()[i], c.wantPos[i], 1e-5f);
      EXPECT_NEAR(o->transform().localScale()[i], c.wantScale[i], 1e-5f);
    }
  }
}

TEST(MultiResObject, BackgroundStretchesItsSpriteOverTheView) {
  FrontendWorld fw;
  fw.world.setScreenSize(1280, 720);
  Camera* cam = fw.addMainCamera();
  cam->orthographic = true;
  cam->orthographicSize = 5;
  GameObject* bg = fw.world.createObject("Background");
  // The starting scale of 3 differs from every expected result, so an axis that was never written
  // would show up.
  bg->transform().setLocalScale({3, 3, 3});
  bg->addComponent<SpriteRenderer>()->size = {4, 2};
  bg->addComponent<MultiResObject>()->isBackground = true;
  GameObject* blank = fw.world.createObject("Blank");
  blank->transform().setLocalScale({3, 3, 3});
  // A sprite of zero width has no usable ratio to the view; dividing by it would give an infinite
  // scale.
  blank->addComponent<SpriteRenderer>()->size = {0, 2};
  blank->addComponent<MultiResObject>()->isBackground = true;
  fw.step();
  // View: 10 high, 10 / 720 x 1280 wide.
  vec3 s = bg->transform().localScale();
  // The view is about 17.78 wide, so a sprite 4 wide needs a scale of about 4.44; its height of 2
  // needs 5 to fill 10.
  EXPECT_NEAR(s.x, 10.0f / 720 * 1280 / 4, 1e-4f);
  EXPECT_NEAR(s.y, 10.0f / 2, 1e-4f);
  EXPECT_EQ(s.z, 1.0f);
  EXPECT_EQ(blank->transform().localScale(), vec3(1, 1, 1));  // reset, then left alone
}

TEST(Mybutton, HitCheckerSeesTheFirstColliderUnderThePointer) {
  FrontendWorld fw;
  fw.addMainCamera();
  fw.world.createObject("Mybutton")->addComponent<Mybutton>();
  GameObject* button = fw.addBox("CameraButton", {0, 0, 0});
  // The cover starts off to the side, but at z -2 it is nearer to the camera at z -10 than the
  // button at z 0.
  GameObject* front = fw.addBox("Cover", {3, 0, -2});
  fw.step();
  Camera* cam = Camera::main();
  // HitChecker is given no position and works from the current pointer, so the move event must be
  // stepped through before it is asked.
  auto pointAt = [&](GameObject* o) {
    vec3 p = cam->worldToScreenPoint(o->transform().position());
    fw.input->push({InputEvent::Kind::MouseMove, {p.x, p.y}});
    fw.step();
  };
  pointAt(button);
  EXPECT_TRUE(Mybutton::HitChecker(button));
  EXPECT_TRUE(Mybutton::HitChecker(button, cam));
  // Something in front of the button takes the hit.
  front->transform().setPosition({0, 0, -2});
  // The pointer has not moved since the last check; only the cover has, so the changed answer
  // comes from which box is nearer.
  fw.step();
  EXPECT_FALSE(Mybutton::HitChecker(button));
  EXPECT_TRUE(Mybutton::HitChecker(front));
  fw.input->push({InputEvent::Kind::MouseMove, {5, 5}});  // the sky
  fw.step();
  EXPECT_FALSE(Mybutton::HitChecker(button));
  EXPECT_FALSE(Mybutton::HitChecker(front));
}

TEST(BgSoundScript, OnlyTheFirstInstanceSurvivesLoads) {
  FrontendWorld fw;
  auto make = [&] {
    GameObject* o = fw.world.createObject("BgSound");
    auto* a = o->addComponent<AudioSource>();
    a->loop = true;
    o->addComponent<BgSoundScript>();
    return o;
  };
  GameObject* first = make();
  // The first object must have run a frame before the unload below, because it is its script that
  // marks it to survive.
  fw.step();
  EXPECT_TRUE(first->survivesLoad());
  // The menu loaded again brings its own copy.
  fw.world.unloadScene();
  GameObject* again = make();
  // The duplicate may already be freed after the next step, so it is watched through a weak
  // pointer and the raw one is not used again.
  std::weak_ptr<GameObject> againAlive = again->sharedFromThis();
  fw.step();
  EXPECT_FALSE(first->isDestroyed());
  EXPECT_TRUE(againAlive.expired() || againAlive.lock()->isDestroyed());
  int sounds = 0;
  // Objects already marked destroyed can still be in the list, so they are left out of the count.
  for (auto& o : fw.world.objects())
    if (!o->isDestroyed() && o->getComponent<BgSoundScript>()) ++sounds;
  EXPECT_EQ(sounds, 1);
}

TEST(AdNetwork, StoreLinksOpenTheirAddresses) {
  FrontendWorld fw;
  AdNetwork::moreAppsLink();
  AdNetwork::rateUsLink();
  auto urls = fw.input->openedURLs();
  // Stops the test here if a link is missing, since the lines below index the list.
  ASSERT_EQ(urls.size(), 2u);
  EXPECT_EQ(urls[0], Publisher::kMoreAppsUrl);
  EXPECT_EQ(urls[1], std::string(Publisher::kStoreDetailsUrl) + "?id=org.marlowick.game&hl=en");
}

TEST(AdNetwork, FeedbackMailIsAMailtoLinkOffAndroid) {
  FrontendWorld fw;
  AdNetwork::SendFeedbackMail();
  auto urls = fw.input->openedURLs();
  ASSERT_EQ(urls.size(), 1u);
  // The body is percent-encoded: %3A is a colon, %20 a space, %2C a comma and %0A a line end,
  // giving one line for the package and one for the version.
  EXPECT_EQ(urls[0],
            "mailto:support@marlowick.example?subject=Marlowick"
            "&body=Package%3A%20org.marlowick.game%0AVersion%3A%201%20%2C%201.0%0A");
  EXPECT_EQ(Log::count("Feedback e-mail: no e-mail plug-in on this platform; opening a mailto: link to support@marlowick.example"), 1u);
}

TEST(AdNetwork, FeedbackMailGoesToThePluginOnAndroid) {
  FrontendWorld fw(kPlatformAndroid);
  // Created before the mail call so that it is in place to record both steps: fetching the
  // plug-in's instance, then calling sendEmail on the object returned. The arguments are plain
  // text here, not percent-encoded.
  RecordBridge bridge;
  AdNetwork::SendFeedbackMail();
  EXPECT_TRUE(fw.input->openedURLs().empty());
  const std::vector<BridgeCall> want{
      {std::string(Publisher::kEmailPluginClass), "instance", {}},
      {"object", "sendEmail", {"Marlowick", "org.marlowick.game", "1 , 1.0", "support@marlowick.example"}}};
  EXPECT_EQ(bridge.calls, want);
}

TEST(AdNetwork, MailtoFieldsCannotAddHeaders) {
  FrontendWorld fw;
  // The subject is static and outlives this test, so it is put back before the checks run.
  const std::string saved = AdNetwork::EMAIL_SUBJECT;
  AdNetwork::EMAIL_SUBJECT = "Hi&cc=someone@else\r\nBcc: x";
  std::string link = AdNetwork::feedbackMailto();
  AdNetwork::EMAIL_SUBJECT = saved;
  EXPECT_EQ(link.find("&cc="), std::string::npos);
  EXPECT_EQ(link.find('\n'), std::string::npos);
  // A raw & would start a new field of the link and a raw line break a new line, so they must
  // appear as %26 and %0D%0A inside the subject.
  EXPECT_NE(link.find("subject=Hi%26cc%3Dsomeone%40else%0D%0ABcc%3A%20x"), std::string::npos);
}

TEST(AdNetwork, StartUpLineOnlyOnAndroidWithoutAdFlag2) {
  struct Case {
    int platform;
    int adFlag;
    bool logged;
  };
  for (Case c : {Case{kPlatformAndroid, 0, true}, Case{kPlatformAndroid, 1, true}, Case{kPlatformAndroid, 2, false},
                 Case{kPlatformDesktop, 0, false}}) {
    // A new fixture clears the log, so a line written for one row cannot satisfy the next.
    FrontendWorld fw(c.platform);
    fw.world.settings().setInt("ad_flag", c.adFlag);
    AdNetwork::loadAdNetwork();
    EXPECT_EQ(Log::contains("Adnetworks Initialized "), c.logged) << c.platform << " " << c.adFlag;
  }
}

}  // namespace
}  // namespace mw::test
