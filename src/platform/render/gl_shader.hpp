#pragma once

#include <epoxy/gl.h>

#include <optional>
#include <string>

namespace engine {

// One linked GLSL program. Compile errors come back as text naming the stage.
class GlShader {
 public:
  GlShader() = default;
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  std::optional<std::string> Build(const char* name, const char* vertexSource, const char* fragmentSource);
  void Use() const { glUseProgram(m_Program); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(m_Program, name); }
  GLuint id() const { return m_Program; }

 private:
  GLuint m_Program = 0;
};

}  // namespace engine
