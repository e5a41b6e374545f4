#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"

namespace mw {
namespace {
using json = nlohmann::json;

bool readVec3(const json& j, vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!j[static_cast<std::size_t>(i)].is_number()) return false;
    out[i] = j[static_cast<std::size_t>(i)].get<float>();
  }
  return true;
}

// Parses the clips of one Animation; `error` names the clip, track and key at fault.
bool parseClips(const std::string& text, std::vector<Animation::Clip>& out, std::string& error) {
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) {
    error = "clips must be an array of {name, length, loop, tracks}";
    return false;
  }
  out.clear();
  for (std::size_t ci = 0; ci < doc.size(); ++ci) {
    const json& jc = doc[ci];
    std::string where = "clip " + std::to_string(ci);
    if (!jc.is_object() || !jc.contains("name") || !jc["name"].is_string()) {
      error = where + ": needs a \"name\"";
      return false;
    }
    Animation::Clip clip;
    clip.name = jc["name"].get<std::string>();
    where = "clip \"" + clip.name + "\"";
    if (jc.contains("length")) {
      if (!jc["length"].is_number() || jc["length"].get<float>() < 0) {
        error = where + ": length must be a number of seconds >= 0";
        return false;
      }
      clip.length = jc["length"].get<float>();
    }
    if (jc.contains("loop")) {
      if (!jc["loop"].is_boolean()) {
        error = where + ": loop must be true or false";
        return false;
      }
      clip.loop = jc["loop"].get<bool>();
    }
    const json tracks = jc.value("tracks", json::array());
    if (!tracks.is_array()) {
      error = where + ": tracks must be an array";
      return false;
    }
    for (std::size_t ti = 0; ti < tracks.size(); ++ti) {
      const json& jt = tracks[ti];
      std::string twhere = where + " track " + std::to_string(ti);
      if (!jt.is_object()) {
        error = twhere + ": must be {path, keys}";
        return false;
      }
      Animation::Track track;
      if (jt.contains("path")) {
        if (!jt["path"].is_string()) {
          error = twhere + ": path must be a child path string";
          return false;
        }
        track.path = jt["path"].get<std::string>();
      }
      const json keys = jt.value("keys", json::array());
      if (!keys.is_array()) {
        error = twhere + ": keys must be an array";
        return false;
      }
      for (std::size_t ki = 0; ki < keys.size(); ++ki) {
        const json& jk = keys[ki];
        std::string kwhere = twhere + " key " + std::to_string(ki);
        if (!jk.is_object() || !jk.contains("time") || !jk["time"].is_number()) {
          error = kwhere + ": needs a \"time\"";
          return false;
        }
        Animation::Key key;
        key.time = jk["time"].get<float>();
        struct Channel {
          const char* name;
          vec3* value;
          bool* has;
        } channels[] = {{"position", &key.position, &key.hasPosition},
                        {"rotation", &key.rotation, &key.hasRotation},
                        {"scale", &key.scale, &key.hasScale}};
        for (auto& ch : channels) {
          if (!jk.contains(ch.name)) continue;
          if (!readVec3(jk[ch.name], *ch.value)) {
            error = kwhere + ": " + ch.name + " must be [x, y, z]";
            return false;
          }
          *ch.has = true;
        }
        track.keys.push_back(key);
      }
      std::stable_sort(track.keys.begin(), track.keys.end(),
                       [](const Animation::Key& a, const Animation::Key& b) { return a.time < b.time; });
      clip.tracks.push_back(std::move(track));
    }
    out.push_back(std::move(clip));
  }
  return true;
}

// The channel's value at `t` from the keys that carry it (held before the first and after the last).
template <class Get, class Mix, class V>
bool sample(const std::vector<Animation::Key>& keys, float t, bool Animation::Key::*has, Get get, Mix mix, V& out) {
  const Animation::Key* prev = nullptr;
  for (const auto& k : keys) {
    if (!(k.*has)) continue;
    if (k.time >= t) {
      if (!prev || k.time <= prev->time) out = get(k);
      else out = mix(get(*prev), get(k), (t - prev->time) / (k.time - prev->time));
      return true;
    }
    prev = &k;
  }
  if (prev) out = get(*prev);
  return prev != nullptr;
}
}  // namespace

void Animation::describe(ClassBuilder<Animation>& c) {
  c.customField("clips",
                [](Animation& a, FieldReader& r) {
                  std::string text, error;
                  if (!r.readRaw(text)) return false;
                  if (!parseClips(text, a.clips, error)) return r.fail(error);
                  return true;
                })
      .field("defaultClip", &Animation::defaultClip)
      .field("playAutomatically", &Animation::playAutomatically);
}

const Animation::Clip* Animation::find(const std::string& name) const {
  for (const auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

void Animation::play(const std::string& clip) {
  if (!find(clip)) {
    log("Animation: no clip \"" + clip + "\" on '" + gameObject().path() + "'");
    return;
  }
  playing_ = clip;
  time_ = 0;
  fadingFrom_.clear();
  fadeLength_ = 0;
  apply(*find(clip), 0, 1);
}

void Animation::crossFade(const std::string& clip, float fadeLength) {
  if (!find(clip)) {
    log("Animation: no clip \"" + clip + "\" on '" + gameObject().path() + "'");
    return;
  }
  if (playing_ == clip) return;
  if (fadeLength <= 0) {
    play(clip);
    return;
  }
  // From the clip playing now, or from the pose the objects hold.
  fadingFrom_ = playing_;
  fromTime_ = time_;
  fadeTime_ = 0;
  fadeLength_ = fadeLength;
  playing_ = clip;
  time_ = 0;
}

void Animation::stop(const std::string& clip) {
  if (clip.empty() || clip == playing_) {
    playing_.clear();
    fadingFrom_.clear();
    fadeLength_ = 0;
  } else if (clip == fadingFrom_) {
    fadingFrom_.clear();
  }
}

bool Animation::isPlaying(const std::string& clip) const {
  if (clip.empty()) return !playing_.empty();
  return clip == playing_ || clip == fadingFrom_;
}

float Animation::clipLength(const std::string& clip) const {
  const Clip* c = find(clip);
  return c ? c->length : 0.0f;
}

void Animation::onEnable() {
  if (playAutomatically && playing_.empty() && !defaultClip.empty()) play(defaultClip);
}

void Animation::update() { advance(gameTime().deltaTime); }

void Animation::advance(float dt) {
  if (playing_.empty()) return;
  const Clip* clip = find(playing_);
  if (!clip) {
    playing_.clear();
    return;
  }
  time_ += dt;
  float t = time_;
  bool ended = false;
  if (clip->loop && clip->length > 0) t = std::fmod(time_, clip->length);
  else if (t >= clip->length) t = clip->length, ended = true;

  float weight = 1;
  if (fadeLength_ > 0) {
    fadeTime_ += dt;
    fromTime_ += dt;
    if (const Clip* from = fadingFrom_.empty() ? nullptr : find(fadingFrom_)) {
      float ft = from->loop && from->length > 0 ? std::fmod(fromTime_, from->length) : std::min(fromTime_, from->length);
      apply(*from, ft, 1);
    }
    weight = std::min(1.0f, fadeTime_ / fadeLength_);
    if (weight >= 1) {
      fadingFrom_.clear();
      fadeLength_ = 0;
    }
  }
  apply(*clip, t, weight);
  if (ended) {
    playing_.clear();
    fadingFrom_.clear();
    fadeLength_ = 0;
  }
}

void Animation::apply(const Clip& clip, float t, float weight) {
  for (const Track& track : clip.tracks) {
    GameObject* target = track.path.empty() ? &gameObject() : gameObject().findChild(track.path);
    if (!target) continue;
    Transform& tr = target->transform();
    vec3 p;
    if (sample(track.keys, t, &Key::hasPosition, [](const Key& k) { return k.position; },
               [](vec3 a, vec3 b, float f) { return glm::mix(a, b, f); }, p))
      tr.setLocalPosition(glm::mix(tr.localPosition(), p, weight));
    quat q;
    if (sample(track.keys, t, &Key::hasRotation, [](const Key& k) { return quatFromEuler(k.rotation); },
               [](quat a, quat b, float f) { return glm::slerp(a, b, f); }, q))
      tr.setLocalRotation(glm::slerp(tr.localRotation(), q, weight));
    vec3 s;
    if (sample(track.keys, t, &Key::hasScale, [](const Key& k) { return k.scale; },
               [](vec3 a, vec3 b, float f) { return glm::mix(a, b, f); }, s))
      tr.setLocalScale(glm::mix(tr.localScale(), s, weight));
  }
}

}  // namespace mw
