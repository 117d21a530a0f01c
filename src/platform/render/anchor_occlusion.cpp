/*
 * Projects queued world points to pixels, reads the scene depth under them in one batch, and hides
 * those with a nearer surface in front. A frame runs Clear, Add for each point, Resolve, then
 * Visible with the indices Add returned.
 */
#include "platform/render/anchor_occlusion.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

AnchorOcclusion::~AnchorOcclusion() {
  if (m_Buffer) glDeleteBuffers(1, &m_Buffer);
}

bool AnchorOcclusion::Covers(float sceneDistance, float anchorDistance) {
  // At distance 100 the margin is 2, so a surface at 97 covers and one at 98.5 does not. Below 25
  // units the fixed 0.5 takes over.
  return sceneDistance < anchorDistance - std::max(kMinMargin, anchorDistance * kMarginShare);
}

std::size_t AnchorOcclusion::Add(const Vector3& world, float ownReach) {
  Point p;
  p.world = world;
  p.ownReach = std::max(ownReach, 0.0f);
  m_Points.push_back(p);
  return m_Points.size() - 1;
}

void AnchorOcclusion::Resolve(const Camera& camera, int width, int height) {
  if (m_Points.empty() || width <= 0 || height <= 0) return;
  const Matrix4 view = camera.worldToCameraMatrix();
  const Matrix4 projection = camera.projectionMatrix();
  const Matrix4 viewProj = projection * view;
  std::size_t reads = 0;
  for (Point& p : m_Points) {
    p.read = false;
    p.distance = -(view * Vector4(p.world, 1.0f)).z;
    p.visible = p.distance > camera.nearClipPlane;
    if (!p.visible) continue;
    const Vector4 clip = viewProj * Vector4(p.world, 1.0f);
    const float sx = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width);
    const float sy = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height);
    // Written as a negated test so that NaN fails it too and never reaches the integer casts.
    if (!(sx >= 0.0f && sy >= 0.0f && sx < static_cast<float>(width) && sy < static_cast<float>(height)))
      continue;
    p.x = static_cast<int>(sx);
    p.y = static_cast<int>(sy);
    p.read = true;
    ++reads;
  }
  if (reads == 0) return;

  // Every read goes into one pack buffer; mapping it is the frame's only wait.
  if (!m_Buffer) glGenBuffers(1, &m_Buffer);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, m_Buffer);
  if (m_BufferFloats < reads) {
    m_BufferFloats = std::max<std::size_t>(reads, 16);
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(m_BufferFloats * sizeof(float)), nullptr,
                 GL_STREAM_READ);
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  std::size_t slot = 0;
  for (const Point& p : m_Points) {
    if (!p.read) continue;
    // With a pack buffer bound, the pointer is a byte offset: the third read lands at 8.
    glReadPixels(p.x, p.y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, reinterpret_cast<void*>(slot * sizeof(float)));
    ++slot;
  }
  m_Depths.resize(reads);
  const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0,
                                        static_cast<GLsizeiptr>(reads * sizeof(float)), GL_MAP_READ_BIT);
  if (mapped) {
    std::memcpy(m_Depths.data(), mapped, reads * sizeof(float));
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  if (!mapped) return;  // nothing read: everything stays visible

  // Window depth back to a distance along the view direction, through the projection.
  const Matrix4 unproject = glm::inverse(projection);
  slot = 0;
  // Must skip the same points in the same order as the read loop, or depths go to the wrong
  // points.
  for (Point& p : m_Points) {
    if (!p.read) continue;
    const float depth = m_Depths[slot++];
    if (depth >= 1.0f) continue;  // the sky: nothing drawn there
    // Window depth 0..1 becomes -1..1 first, so 0.75 gives 0.5.
    const Vector4 eye = unproject * Vector4(0.0f, 0.0f, depth * 2.0f - 1.0f, 1.0f);
    // A point at 50 with a reach of 5 is tested as 45: surfaces nearer than 44.1 hide it.
    p.visible = !Covers(-eye.z / eye.w, p.distance - p.ownReach);
  }
}

}  // namespace engine
