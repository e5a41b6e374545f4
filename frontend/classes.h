#pragma once
// The front end's component classes.

namespace mw {

/// Registers every front-end class the scenes may name.
void registerFrontendClasses();

}  // namespace mw
