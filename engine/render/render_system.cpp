/*
 * Runs the render stage and flattens the world into the list of things to draw. Collecting walks
 * the objects in scene order, skips what is destroyed, inactive or disabled, and turns each
 * drawing component into entries that carry their own world matrix and material. The matrices come
 * from a cache that lives for one collection, so siblings share their parent's work.
 */
#include "engine/render/render_system.h"

#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/fx/particle_system.h"

namespace mw {

void RenderSystem::render(World& world) {
  // Counted before drawing, so a backend that asks during the first frame sees 1.
  ++frames_;
  backend_->renderFrame(world);
}

// Calling it again returns the system already there, with whatever backend it has.
RenderSystem& installRenderer(World& world) {
  if (auto* r = world.system<RenderSystem>()) return *r;
  return *world.addSystem<RenderSystem>();
}

namespace {

// Each object's matrix once, from its parent's: walking up from every object instead costs
// a product per ancestor per object. Plain arithmetic, as the templated kind is slow enough
// in a debug build to show in its frame rate.
glm::mat4 localMatrix(const Transform& t) {
  const quat q = t.localRotation();
  const vec3 s = t.localScale(), p = t.localPosition();
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  glm::mat4 m;
  // The columns are the rotated axes, each multiplied by its scale, so a point is scaled, then
  // turned, then moved. This form expects a unit quaternion. A quarter turn about Y (y and w about
  // 0.707) sends X to (0, 0, -1).
  m[0] = vec4(1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y), 0) * s.x;
  m[1] = vec4(2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x), 0) * s.y;
  m[2] = vec4(2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y), 0) * s.z;
  m[3] = vec4(p, 1);
  return m;
}

// Gives a * b with columns stored one after another, so b acts on a point first. Callers pass the
// parent as a.
glm::mat4 product(const glm::mat4& a, const glm::mat4& b) {
  const float* pa = &a[0][0];
  const float* pb = &b[0][0];
  glm::mat4 c;
  float* pc = &c[0][0];
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row)
      pc[col * 4 + row] = pa[row] * pb[col * 4] + pa[4 + row] * pb[col * 4 + 1] + pa[8 + row] * pb[col * 4 + 2] +
                          pa[12 + row] * pb[col * 4 + 3];
  return c;
}

// Keyed by object address and never refreshed, so it must not outlive the objects or a change to
// their transforms.
class WorldMatrices {
 public:
  explicit WorldMatrices(std::size_t objects) { known_.reserve(objects); }
  const glm::mat4& of(const GameObject& o) {
    if (auto it = known_.find(&o); it != known_.end()) return it->second;
    glm::mat4 m = localMatrix(o.transform());
    if (o.parent()) m = product(of(*o.parent()), m);
    // Stored only after the parent's call has returned, since that call may insert too. References
    // into an unordered_map survive later inserts, which lets the caller hold on to them.
    return known_.emplace(&o, m).first->second;
  }

 private:
  std::unordered_map<const GameObject*, glm::mat4> known_;
};

}  // namespace

std::vector<Drawable> collectDrawables(const World& world) {
  std::vector<Drawable> out;
  WorldMatrices matrices(world.objects().size());
  for (auto& o : world.objects()) {
    if (o->isDestroyed() || !o->activeInHierarchy()) continue;
    const GameObject& obj = *o;
    const glm::mat4* known = nullptr;  // only objects that draw need theirs
    auto toWorld = [&]() -> const glm::mat4& { return known ? *known : *(known = &matrices.of(obj)); };
    for (auto& c : o->components()) {
      if (c->isDestroyed() || !c->enabled()) continue;
      Drawable d;
      d.source = c.get();
      d.layer = o->layer;
      if (auto* m = dynamic_cast<const MeshRenderer*>(c.get())) {
        d.kind = Drawable::Kind::Mesh;
        d.mesh = m->mesh;
        d.material = m->material;
        // The size applies first and the offset second, so the offset is in the object's own units
        // and does not grow with the size.
        d.model = glm::scale(glm::translate(toWorld(), m->offset), m->size);
      } else if (auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) {
        // Each particle is a small unlit cube of its own colour (world space).
        for (const ParticleSystem::Particle& p : ps->particles()) {
          Drawable q;
          q.source = c.get();
          q.layer = o->layer;
          q.kind = Drawable::Kind::Mesh;
          q.mesh = "box";
          q.material.color = p.color;
          q.material.lit = false;
          q.model = glm::scale(glm::translate(glm::mat4(1), p.position), vec3(ps->size));
          out.push_back(std::move(q));
        }
        // The particles have added their own entries, and going on would push the unfilled d as
        // well.
        continue;
      } else if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) {
        d.kind = Drawable::Kind::Sprite;
        d.mesh = "quad";
        d.material.color = s->color;
        d.material.texture = s->sprite;
        d.material.lit = false;
        d.material.transparent = true;
        d.model = glm::scale(toWorld(), vec3(s->size, 1));
      } else if (auto* t = dynamic_cast<const TextMesh*>(c.get())) {
        // Empty text adds no entry, so its matrix is not worked out either.
        if (t->text.empty()) continue;
        d.kind = Drawable::Kind::Text;
        d.material.color = t->color;
        d.material.lit = false;
        d.material.transparent = true;
        d.model = toWorld();
        d.text = t->text;
        d.characterSize = t->characterSize;
        d.anchor = t->anchor;
      } else {
        continue;
      }
      out.push_back(std::move(d));
    }
  }
  return out;
}

const Light* findLight(const World& world) {
  for (auto& o : world.objects()) {
    if (o->isDestroyed() || !o->activeInHierarchy()) continue;
    for (Light* l : o->getComponents<Light>())
      if (l->enabled()) return l;
  }
  return nullptr;
}

}  // namespace mw
