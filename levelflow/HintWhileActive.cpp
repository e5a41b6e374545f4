/*
 * Passes itself to StepHint both times, with its text on enabling and an empty string on
 * disabling.
 */
#include "levelflow/HintWhileActive.h"

#include "levelflow/StepHint.h"

namespace mw {

void HintWhileActive::describe(ClassBuilder<HintWhileActive>& c) { c.field("text", &HintWhileActive::text); }

void HintWhileActive::onEnable() { StepHint::say(*this, text); }

void HintWhileActive::onDisable() { StepHint::say(*this, ""); }

}  // namespace mw
