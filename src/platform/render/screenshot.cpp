/*
 * Copies the finished frame out of OpenGL into memory and saves it as a PNG. Capture returns an
 * empty picture for a zero or negative size, and WritePng rejects that, or a buffer whose length
 * does not match its size.
 */
#include "platform/render/screenshot.hpp"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstring>
#include <system_error>

namespace engine {

Screenshot Screenshot::Capture(int width, int height) {
  Screenshot s;
  if (width <= 0 || height <= 0) return s;
  s.width = width;
  s.height = height;
  s.rgb.resize(static_cast<size_t>(width) * height * 3);
  glFinish();
  glReadBuffer(GL_BACK);
  // GL pads rows to 4 bytes by default, so a 5-pixel row would take 16 bytes instead of 15 and
  // outgrow the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, s.rgb.data());
  // GL reads bottom row first; pictures start at the top.
  const size_t row = static_cast<size_t>(width) * 3;
  std::vector<std::uint8_t> tmp(row);
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = s.rgb.data() + y * row;
    std::uint8_t* b = s.rgb.data() + (height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  return s;
}

std::optional<std::string> Screenshot::WritePng(const std::filesystem::path& file) const {
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3)
    return file.string() + ": no frame to write";
  std::error_code ec;
  // Passing ec keeps a failure here from throwing; the write below then reports it.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!stbi_write_png(file.c_str(), width, height, 3, rgb.data(), width * 3))
    return file.string() + ": the picture could not be written";
  return std::nullopt;
}

}  // namespace engine
