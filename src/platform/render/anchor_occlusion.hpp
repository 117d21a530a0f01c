#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <vector>

#include "platform/anim/camera.hpp"
#include "platform/core/math.hpp"

namespace engine {

// Tells which world points the scene in the depth buffer hides from the camera: the anchors
// of UI elements that float over world objects (a ship's HP number behind another ship).
// One depth read per point, all of a frame's reads in one batch with a single wait.
class AnchorOcclusion {
 public:
  // A point hides behind a surface nearer the camera by more than this share of its distance
  // (at least kMinMargin units): a label just above its own deck still shows.
  static constexpr float kMarginShare = 0.02f;
  static constexpr float kMinMargin = 0.5f;

  AnchorOcclusion() = default;
  ~AnchorOcclusion();
  AnchorOcclusion(const AnchorOcclusion&) = delete;
  AnchorOcclusion& operator=(const AnchorOcclusion&) = delete;

  // Whether a scene surface at `sceneDistance` from the camera covers a point at
  // `anchorDistance` (both along the view direction).
  static bool Covers(float sceneDistance, float anchorDistance);

  // Forgets the previous frame's points.
  void Clear() { m_Points.clear(); }
  // Queues a world point; its answer comes at the same index. Surfaces up to `ownReach` nearer
  // the camera than the point belong to the point's own object and do not hide it.
  std::size_t Add(const Vector3& world, float ownReach = 0.0f);
  // Reads the depth buffer of the current framebuffer (width x height pixels, after the
  // scene pass) under every queued point as `camera` sees it. Needs the GL context current.
  void Resolve(const Camera& camera, int width, int height);
  // After Resolve: false for a point behind the camera or hidden by nearer geometry. A point
  // off the screen has nothing to read and counts as visible.
  bool Visible(std::size_t index) const { return index < m_Points.size() && m_Points[index].visible; }

  std::size_t size() const { return m_Points.size(); }

 private:
  struct Point {
    Vector3 world{0.0f};
    int x = 0, y = 0;       // pixel read, when `read`
    float distance = 0.0f;  // along the view direction
    float ownReach = 0.0f;
    bool read = false;
    bool visible = true;
  };
  std::vector<Point> m_Points;
  std::vector<float> m_Depths;
  GLuint m_Buffer = 0;
  std::size_t m_BufferFloats = 0;
};

}  // namespace engine
