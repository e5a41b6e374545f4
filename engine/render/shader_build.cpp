/*
 * Turns shader source into a GL program: compileShader makes one stage at a time, and linkShaders
 * joins two and has shaderLinked log a failure. Ids come back even then, so a caller that must
 * know calls shaderLinked itself.
 */
#include "engine/render/shader_build.h"

#include "engine/core/log.h"
#include "engine/render/gl.h"

namespace mw {

unsigned compileShader(unsigned kind, const std::string& source, const std::string& who) {
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char msg[1024] = {};
    glGetShaderInfoLog(s, sizeof msg, nullptr, msg);
    log(who + " shader does not compile: " + msg);
  }
  return s;
}

bool shaderLinked(unsigned program, const std::string& who) {
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char msg[1024] = {};
    glGetProgramInfoLog(program, sizeof msg, nullptr, msg);
    log(who + " shader does not link: " + msg);
  }
  return ok != 0;
}

unsigned linkShaders(unsigned vertex, unsigned fragment, const std::string& who) {
  GLuint p = glCreateProgram();
  glAttachShader(p, vertex);
  glAttachShader(p, fragment);
  glLinkProgram(p);
  // GL only marks an attached shader for deletion, so the program keeps both, but the caller's ids
  // are spent.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  shaderLinked(p, who);
  return p;
}

}  // namespace mw
