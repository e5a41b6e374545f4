/*
 * Reads keyframed clips from data and plays them on the transforms of an object and its children.
 * parseClips checks the data and sorts the keys by time, which sample relies on. play and
 * crossFade only choose clips and reset clocks, apart from the first pose that play applies;
 * advance then moves the clocks each update, and apply writes the sampled pose. Clips are kept by
 * name and looked up again whenever needed, so an empty playing_ means that nothing plays.
 */
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"

namespace mw {
namespace {
// Every key of an object reader must be one of `allowed`; false after naming the first that is not.
bool onlyKeys(FieldReader& r, std::initializer_list<std::string_view> allowed, std::string_view shape) {
  // Stays true unless keys() reports that the value could not be listed, so that failure is
  // returned even when the loop finds nothing to reject.
  bool ok = true;
  for (const std::string& k : r.keys(ok))
    if (std::find(allowed.begin(), allowed.end(), k) == allowed.end())
      return r.member(k).fail("unknown key (" + std::string(shape) + ")");
  return ok;
}

// A position or scale key: finite and small enough that the pose it makes stays finite.
bool readChannel(FieldReader& r, vec3& out, bool bounded) {
  if (!r.read(out)) return false;
  for (int i = 0; i < 3; ++i)
    if (bounded && std::fabs(out[i]) > 1e7f) return r.fail("number out of range (at most 1e7 either way)");
  return true;
}

// The clips of one Animation; every error names the clip, track and key through the reader.
bool parseClips(FieldReader& r, std::vector<Animation::Clip>& out) {
  bool ok = true;
  std::size_t nClips = r.arraySize(ok);
  if (!ok) return false;
  // Clips are collected here and moved to `out` only at the end, so a failed read leaves the
  // component's clips as they were.
  std::vector<Animation::Clip> clips;
  for (std::size_t ci = 0; ci < nClips; ++ci) {
    FieldReader& jc = r.element(ci);
    if (!onlyKeys(jc, {"name", "length", "loop", "tracks"}, "name, length, loop, tracks")) return false;
    Animation::Clip clip;
    FieldReader& name = jc.member("name");
    if (name.isNull()) return name.fail("required field left empty (the clip's name)");
    if (!name.read(clip.name)) return false;
    if (FieldReader& len = jc.member("length"); !len.isNull()) {
      if (!len.read(clip.length)) return false;
      if (clip.length < 0) return len.fail("a length in seconds must be 0 or more");
    }
    if (FieldReader& loop = jc.member("loop"); !loop.isNull() && !loop.read(clip.loop)) return false;
    FieldReader& tracks = jc.member("tracks");
    std::size_t nTracks = tracks.isNull() ? 0 : tracks.arraySize(ok);
    if (!ok) return false;
    for (std::size_t ti = 0; ti < nTracks; ++ti) {
      FieldReader& jt = tracks.element(ti);
      if (!onlyKeys(jt, {"path", "keys"}, "path, keys")) return false;
      Animation::Track track;
      if (FieldReader& path = jt.member("path"); !path.isNull() && !path.read(track.path)) return false;
      FieldReader& keys = jt.member("keys");
      std::size_t nKeys = keys.isNull() ? 0 : keys.arraySize(ok);
      if (!ok) return false;
      for (std::size_t ki = 0; ki < nKeys; ++ki) {
        FieldReader& jk = keys.element(ki);
        if (!onlyKeys(jk, {"time", "position", "rotation", "scale"}, "time, position, rotation, scale")) return false;
        Animation::Key key;
        FieldReader& time = jk.member("time");
        if (time.isNull()) return time.fail("required field left empty (the key's time in seconds)");
        if (!time.read(key.time)) return false;
        // Ties each channel's name to its value and flag in the key. A channel left out keeps its
        // flag unset, and sample then skips this key for it.
        struct Channel {
          const char* name;
          vec3* value;
          bool* has;
          bool bounded;
        } channels[] = {{"position", &key.position, &key.hasPosition, true},
                        {"rotation", &key.rotation, &key.hasRotation, false},
                        {"scale", &key.scale, &key.hasScale, true}};
        for (auto& ch : channels) {
          FieldReader& v = jk.member(ch.name);
          if (v.isNull()) continue;
          if (!readChannel(v, *ch.value, ch.bounded)) return false;
          *ch.has = true;
        }
        track.keys.push_back(key);
      }
      // sample needs rising times. A stable sort keeps keys of equal time in the order they were
      // written, so two keys at time 1 make a step: the first holds at 1, the second counts from
      // there on.
      std::stable_sort(track.keys.begin(), track.keys.end(),
                       [](const Animation::Key& a, const Animation::Key& b) { return a.time < b.time; });
      clip.tracks.push_back(std::move(track));
    }
    clips.push_back(std::move(clip));
  }
  out = std::move(clips);
  return true;
}

// The channel's value at `t` from the keys that carry it (held before the first and after the last).
template <class Get, class Mix, class V>
bool sample(const std::vector<Animation::Key>& keys, float t, bool Animation::Key::*has, Get get, Mix mix, V& out) {
  const Animation::Key* prev = nullptr;
  // Looks for the first key at or after `t` and mixes it with the one before. With keys 0 at time
  // 0 and 10 at time 2, t = 0.5 gives a factor of 0.25 and the value 2.5. Keys without the channel
  // are passed over, so the pair need not be neighbours.
  for (const auto& k : keys) {
    if (!(k.*has)) continue;
    if (k.time >= t) {
      if (!prev || k.time <= prev->time) out = get(k);
      else out = mix(get(*prev), get(k), (t - prev->time) / (k.time - prev->time));
      return true;
    }
    prev = &k;
  }
  // `t` lies past the last key, whose value holds. Without any key for the channel `out` stays
  // unset, so callers must test the result.
  if (prev) out = get(*prev);
  return prev != nullptr;
}
}  // namespace

void Animation::describe(ClassBuilder<Animation>& c) {
  c.customField("clips",
                [](Animation& a, FieldReader& r) { return parseClips(r, a.clips); })
      .field("defaultClip", &Animation::defaultClip)
      .field("playAutomatically", &Animation::playAutomatically);
}

const Animation::Clip* Animation::find(const std::string& name) const {
  for (const auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

void Animation::play(const std::string& clip) {
  // An unknown name is logged and leaves the current clip running.
  if (!find(clip)) {
    log("Animation: no clip \"" + clip + "\" on '" + gameObject().path() + "'");
    return;
  }
  playing_ = clip;
  time_ = 0;
  fadingFrom_.clear();
  fadeLength_ = 0;
  // Shows the first pose at once instead of waiting for the next update.
  apply(*find(clip), 0, 1);
}

void Animation::crossFade(const std::string& clip, float fadeLength) {
  if (!find(clip)) {
    log("Animation: no clip \"" + clip + "\" on '" + gameObject().path() + "'");
    return;
  }
  // Asking for the clip already playing neither restarts it nor disturbs a fade under way.
  if (playing_ == clip) return;
  if (fadeLength <= 0) {
    play(clip);
    return;
  }
  // From the clip playing now, or from the pose the objects hold.
  fadingFrom_ = playing_;
  // The old clip's clock must be saved before time_ is reset below, so the old clip moves on from
  // where it was. A clip that was itself still fading out is dropped.
  fromTime_ = time_;
  fadeTime_ = 0;
  fadeLength_ = fadeLength;
  playing_ = clip;
  time_ = 0;
}

void Animation::stop(const std::string& clip) {
  // An empty name stops everything. The objects keep the pose they have, as nothing here resets
  // it.
  if (clip.empty() || clip == playing_) {
    playing_.clear();
    fadingFrom_.clear();
    fadeLength_ = 0;
  } else if (clip == fadingFrom_) {
    // fadeLength_ stays set, so the new clip goes on fading in, now over the pose the objects
    // hold.
    fadingFrom_.clear();
  }
}

bool Animation::isPlaying(const std::string& clip) const {
  if (clip.empty()) return !playing_.empty();
  // A clip fading out counts as playing until its fade ends.
  return clip == playing_ || clip == fadingFrom_;
}

float Animation::clipLength(const std::string& clip) const {
  const Clip* c = find(clip);
  return c ? c->length : 0.0f;
}

void Animation::onEnable() {
  // A clip already set is not restarted when the component is enabled again.
  if (playAutomatically && playing_.empty() && !defaultClip.empty()) play(defaultClip);
}

void Animation::update() { advance(gameTime().deltaTime); }

void Animation::advance(float dt) {
  if (playing_.empty()) return;
  const Clip* clip = find(playing_);
  // The clips may have changed since play, so a name that no longer resolves ends playback.
  if (!clip) {
    playing_.clear();
    return;
  }
  time_ += dt;
  float t = time_;
  bool ended = false;
  // A looping clip of length 2 at time 5 shows t = 1. Other clips stop at their length, and so
  // does a loop of length 0, which fmod could not wrap.
  if (clip->loop && clip->length > 0) t = std::fmod(time_, clip->length);
  else if (t >= clip->length) t = clip->length, ended = true;

  float weight = 1;
  if (fadeLength_ > 0) {
    fadeTime_ += dt;
    fromTime_ += dt;
    // The old clip is laid down at full weight first and the new one mixed over it, so the order
    // matters. With a fade of 0.5 s, 0.2 s in, the weight is 0.4: 60% old pose and 40% new.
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
  // Cleared only after apply, so the clip's last pose is written before it stops.
  if (ended) {
    playing_.clear();
    fadingFrom_.clear();
    fadeLength_ = 0;
  }
}

void Animation::apply(const Clip& clip, float t, float weight) {
  for (const Track& track : clip.tracks) {
    // An empty path means the component's own object. A track whose child is not found is skipped,
    // and the others still play.
    GameObject* target = track.path.empty() ? &gameObject() : gameObject().findChild(track.path);
    if (!target) continue;
    Transform& tr = target->transform();
    vec3 p;
    // The transform is written only if the track has keys for the channel, so a track with
    // rotation keys alone leaves position and scale to other code.
    if (sample(track.keys, t, &Key::hasPosition, [](const Key& k) { return k.position; },
               [](vec3 a, vec3 b, float f) { return glm::mix(a, b, f); }, p))
      tr.setLocalPosition(glm::mix(tr.localPosition(), p, weight));
    quat q;
    // Angles become quaternions before mixing, and slerp takes the shorter way round: two keys a
    // full turn apart give no motion. A full spin needs keys in between.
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
