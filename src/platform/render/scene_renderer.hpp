#pragma once

#include <epoxy/gl.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/anim/camera.hpp"
#include "platform/anim/gradient_sky.hpp"
#include "platform/anim/mesh_renderer.hpp"
#include "platform/anim/particle_effect.hpp"
#include "platform/anim/sprite_renderer.hpp"
#include "platform/anim/water_surface.hpp"
#include "platform/anim/world_text.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/gl_shader.hpp"
#include "platform/render/mesh_cache.hpp"

namespace engine {

// What one walk of the scene found to draw this frame.
struct SceneDrawList {
  std::vector<MeshRenderer*> meshes;
  std::vector<WaterSurface*> waters;
  std::vector<SpriteRenderer*> sprites;
  std::vector<WorldText*> texts;
  std::vector<ParticleEffect*> particles;
  GradientSky* sky = nullptr;

  void Clear();
  // Every visible drawable of the active hierarchy, in hierarchy order, that `camera` sees
  // (its culling mask against the object's layer).
  void Collect(const Scene& scene, const Camera* camera);
};

// The 3D forward renderer: the sky, flat-shaded vertex-coloured meshes with fog, the sea's
// moving waves, world sprites and particles, all through Camera::main(). World texts are
// left to the UI pass, which has the font.
class SceneRenderer {
 public:
  struct Stats {
    int meshes = 0;
    int sprites = 0;
    int particles = 0;
  };

  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Needs the GL context current. The error names the shader that failed.
  std::optional<std::string> Init();
  // Draws into the current framebuffer of width x height pixels; `seconds` drives the waves.
  void Render(const Scene& scene, int width, int height, float seconds);

  const SceneDrawList& drawList() const { return m_List; }
  const Camera* camera() const { return m_Camera; }
  const Stats& stats() const { return m_Stats; }
  std::size_t cachedMeshes() const { return m_Meshes.size(); }

 private:
  void DrawSky(const GradientSky& sky, int height);
  void DrawMeshes(const Matrix4& viewProj, const Vector3& camPos, float seconds);
  // The sprites of one kind: depth-tested ones, or those drawn over everything (`onTop`).
  void DrawSprites(const Matrix4& viewProj, const Vector3& camPos, bool onTop);
  void DrawParticles(const Matrix4& viewProj, const Camera& camera);
  void SetFog(GLuint program, const Vector3& camPos);

  GlShader m_MeshShader;
  GlShader m_SkyShader;
  GlShader m_SpriteShader;
  GlShader m_ParticleShader;
  GLuint m_EmptyVao = 0;
  GLuint m_QuadVao = 0, m_QuadVbo = 0;
  GLuint m_ParticleVao = 0, m_ParticleVbo = 0;
  std::vector<float> m_ParticleVertices;
  MeshCache m_Meshes;
  SceneDrawList m_List;
  const Camera* m_Camera = nullptr;
  Color m_FogColor{0.7f, 0.8f, 0.9f, 1.0f};
  float m_FogStart = 100.0f, m_FogEnd = 800.0f;
  Stats m_Stats;
  int m_Frame = 0;
  bool m_Ready = false;
};

}  // namespace engine
