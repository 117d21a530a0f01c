/*
 * Builds a GL program from two GLSL sources and hands failures back as text. Build compiles both
 * stages through Compile, links them and keeps only the program, which the destructor deletes, so
 * a GL context must be current for both.
 */
#include "platform/render/gl_shader.hpp"

#include <vector>

namespace engine {
namespace {

GLuint Compile(GLenum stage, const char* source, std::string& error) {
  GLuint s = glCreateShader(stage);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The vector starts zeroed and holds at least one char, so an empty log still reads as an
    // empty string.
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlShader::~GlShader() {
  if (m_Program) glDeleteProgram(m_Program);
}

std::optional<std::string> GlShader::Build(const char* name, const char* vertexSource,
                                           const char* fragmentSource) {
  std::string error;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return std::string(name) + " vertex shader: " + error;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return std::string(name) + " fragment shader: " + error;
  }
  m_Program = glCreateProgram();
  glAttachShader(m_Program, vs);
  glAttachShader(m_Program, fs);
  glLinkProgram(m_Program);
  // The linked program no longer needs the shader objects; GL frees them once the program that
  // holds them goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(m_Program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(m_Program, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetProgramInfoLog(m_Program, len, nullptr, log.data());
    glDeleteProgram(m_Program);
    // Zero keeps the destructor from deleting the program a second time.
    m_Program = 0;
    return std::string(name) + " link: " + log.data();
  }
  return std::nullopt;
}

}  // namespace engine
