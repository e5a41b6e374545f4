/*
 * Registers one static member through describe and gives the registry a callback that resets
 * another.
 */
#include "tasks/Lifter.h"

namespace mw {

bool Lifter::armDown = false;

void Lifter::describe(ClassBuilder<Lifter>& c) { c.classState(&mw::Lifter::liftedSlabs, 0); }

void registerLifter(ClassRegistry& registry) {
  registry.addClassState("Lifter", [] { Lifter::banner.reset(); });
}

}  // namespace mw
