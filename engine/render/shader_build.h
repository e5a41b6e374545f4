#pragma once
// Compiling and linking GL programs, for the world's renderer and the window UI's alike: a
// failure goes to the log with the driver's own message, named by who asked.

#include <string>

namespace mw {

/// One stage; one that fails is logged and still returned, so the link fails and says so too.
unsigned compileShader(unsigned kind, const std::string& source, const std::string& who);

/// Whether the program linked; if not, the log says why.
bool shaderLinked(unsigned program, const std::string& who);

/// A program of these two stages, which it then deletes (the program keeps them).
unsigned linkShaders(unsigned vertex, unsigned fragment, const std::string& who);

}  // namespace mw
