#pragma once
// Whether the HUD hides what the player must reach or see: the goals that a level's guide
// arrows count and have not seen done, where they point (a pickup too), and goals of the
// level's own that no arrow points at, each projected through the camera that shows it and
// compared with the HUD pieces on screen. Top-down pixels, as hud_rects.h.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driving/Rotation.h"
#include "engine/core/world.h"
#include "levelflow/GuideArrow.h"
#include "levelflow/StepHint.h"
#include "tests/support/hud_rects.h"

namespace mw::test {

/// Every goal in play: the open goals (of goals in order, the next) and the targets of the
/// active guide arrows, and `own`
/// (object paths; a path ending in "/" stands for each active child of that object).
inline std::vector<GameObject*> goalsInPlay(World& w, const std::vector<const char*>& own) {
  std::vector<GameObject*> goals;
  auto add = [&](GameObject* g) {
    if (g && g->activeInHierarchy() && std::find(goals.begin(), goals.end(), g) == goals.end()) goals.push_back(g);
  };
  for (auto& obj : w.objects()) {
    if (obj->isDestroyed() || !obj->activeInHierarchy()) continue;
    if (auto* arrow = obj->getComponent<GuideArrow>(); arrow && arrow->enabled()) {
      if (!arrow->inOrder)  // goals in order come one at a time: the next is the target
        for (GameObject* g : arrow->openGoals()) add(g);
      add(arrow->target());
    }
  }
  for (std::string path : own) {
    if (!path.ends_with('/')) {
      add(w.findPathAny(path));
    } else if (GameObject* parent = w.findPathAny(path.substr(0, path.size() - 1))) {
      for (GameObject* child : parent->children()) add(child);
    }
  }
  return goals;
}

/// The HUD pieces on screen now, by path, with their rects: those of `paths` that are active,
/// the hint line while it shows and the steering wheel of each vehicle that draws one.
inline std::vector<std::pair<std::string, vec4>> hudOnScreen(World& w, const std::vector<const char*>& paths) {
  std::vector<std::pair<std::string, vec4>> pieces;
  for (const char* path : paths) {
    GameObject* o = w.findPathAny(path);
    if (!o || !o->activeInHierarchy()) continue;
    if (std::optional<vec4> r = hudRect(w, *o)) pieces.emplace_back(path, *r);
  }
  if (GameObject* hint = w.findPathAny(StepHint::kPath))
    if (auto* line = hint->getComponent<StepHint>(); line && line->showing())
      if (std::optional<vec4> r = hudRect(w, *hint)) pieces.emplace_back(StepHint::kPath, *r);
  for (auto& obj : w.objects()) {
    if (obj->isDestroyed() || !obj->activeInHierarchy()) continue;
    if (auto* wheel = obj->getComponent<Rotation>(); wheel && wheel->enabled() && Rotation::stopsteer) {
      const Gui::Rect r = wheel->drawnRect();
      pieces.emplace_back(obj->path() + " (its wheel)", vec4(r.x, r.y, r.width, r.height));
    }
  }
  return pieces;
}

/// "goal under piece" for each goal on screen that lies under a piece of the HUD.
inline std::vector<std::string> goalsUnderTheHud(World& w, const std::vector<GameObject*>& goals,
                                                 const std::vector<std::pair<std::string, vec4>>& hud) {
  std::vector<std::string> hidden;
  const float width = static_cast<float>(w.screenWidth()), height = static_cast<float>(w.screenHeight());
  for (GameObject* goal : goals) {
    Camera* cam = cameraDrawing(w, *goal);
    if (!cam) continue;
    const vec3 s = cam->worldToScreenPoint(goal->transform().position());
    if (s.z <= cam->nearClip || s.x < 0 || s.x > width || s.y < 0 || s.y > height) continue;  // not in view
    const vec2 at(s.x, height - s.y);
    for (const auto& [piece, r] : hud)
      if (at.x >= r.x && at.x <= r.x + r.z && at.y >= r.y && at.y <= r.y + r.w)
        hidden.push_back(goal->path() + " under " + piece);
  }
  return hidden;
}

/// `goalsUnderTheHud` at 800x480, 1280x720 and 1920x1080, each line led by the size; the
/// screen keeps the size it had.
inline std::vector<std::string> goalsHiddenAtEverySize(World& w, const std::vector<GameObject*>& goals,
                                                       const std::vector<const char*>& hudPaths) {
  const int width = w.screenWidth(), height = w.screenHeight();
  std::vector<std::string> hidden;
  for (glm::ivec2 size : {glm::ivec2(800, 480), glm::ivec2(1280, 720), glm::ivec2(1920, 1080)}) {
    w.setScreenSize(size.x, size.y);
    for (const std::string& h : goalsUnderTheHud(w, goals, hudOnScreen(w, hudPaths)))
      hidden.push_back(std::to_string(size.x) + "x" + std::to_string(size.y) + ": " + h);
  }
  w.setScreenSize(width, height);
  return hidden;
}

/// Watches a run for the moments a guide arrow turns to a new goal (the one before is reached)
/// and checks that goal where it lies ahead of the vehicle, within the follow camera's view
/// ahead: a goal beside or behind comes into view as the vehicle turns to it.
class NextGoalsInSight {
 public:
  static constexpr float kAhead = 0.7071f;  // cos 45 degrees off the heading
  explicit NextGoalsInSight(std::vector<const char*> hudPaths) : hud_(std::move(hudPaths)) {}

  void frame(World& w) {
    for (auto& obj : w.objects()) {
      if (obj->isDestroyed() || !obj->activeInHierarchy()) continue;
      auto* arrow = obj->getComponent<GuideArrow>();
      if (!arrow || !arrow->enabled()) continue;
      GameObject* goal = arrow->target();
      GameObject*& last = pointedAt_[arrow];
      if (goal == last) continue;
      last = goal;
      GameObject* vehicle = arrow->vehicle.get();
      if (!goal || !vehicle) continue;
      const vec3 f = vehicle->transform().forward(), to = goal->transform().position() - vehicle->transform().position();
      const vec2 heading(f.x, f.z), way(to.x, to.z);
      if (glm::length(way) < 1e-3f || glm::dot(glm::normalize(heading), glm::normalize(way)) < kAhead) continue;
      ++moments;
      for (std::string& h : goalsHiddenAtEverySize(w, {goal}, hud_))
        hidden.push_back("frame " + std::to_string(w.time().frameCount) + ", " + h);
    }
  }

  int moments = 0;
  std::vector<std::string> hidden;

 private:
  std::vector<const char*> hud_;
  std::map<const GuideArrow*, GameObject*> pointedAt_;
};

}  // namespace mw::test
