/*
 * Each frame a ray looks ahead of the forks; the first bundle found while nothing is carried loses
 * its marker child and is hung on the carrying point.
 */
#include "tasks/building/fixRods.h"

#include "engine/core/log.h"
#include "levelflow/TaskKit.h"
#include "tasks/building/forkPickup.h"

namespace mw {

void fixRods::describe(ClassBuilder<fixRods>& c) {
  c.field("frontoffSets", &fixRods::frontoffSets)
      .field("obj", &fixRods::obj, Field::Required)
      .field("slap", &fixRods::slap)
      .classState(&fixRods::isPicked, false);
}

void fixRods::start() {
  task::setProgress(0);
  isPicked = false;
}

void fixRods::update() {
  GameObject* bundle = fork::bundleAhead(transform(), frontoffSets, hit);
  // The ray refreshes `hit` even while carrying.
  if (!bundle || isPicked) return;
  log("it is working....");
  isPicked = true;
  slap = bundle;
  bundle->requireChild(kMarker).setActive(false);
  fork::carry(*bundle, *obj);
}

}  // namespace mw
