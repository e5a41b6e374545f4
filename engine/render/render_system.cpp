#include "engine/render/render_system.h"

#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/fx/particle_system.h"

namespace mw {

void RenderSystem::render(World& world) {
  ++frames_;
  backend_->renderFrame(world);
}

RenderSystem& installRenderer(World& world) {
  if (auto* r = world.system<RenderSystem>()) return *r;
  return *world.addSystem<RenderSystem>();
}

namespace {

// Each object's matrix once, from its parent's: walking up from every object instead costs
// a product per ancestor per object, which deep vehicles and a slow build feel.
class WorldMatrices {
 public:
  explicit WorldMatrices(std::size_t objects) { known_.reserve(objects); }
  const glm::mat4& of(const GameObject& o) {
    if (auto it = known_.find(&o); it != known_.end()) return it->second;
    const Transform& t = o.transform();
    glm::mat4 local = glm::translate(glm::mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                      glm::scale(glm::mat4(1), t.localScale());
    glm::mat4 m = o.parent() ? of(*o.parent()) * local : local;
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
