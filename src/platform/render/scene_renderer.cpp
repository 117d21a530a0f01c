/*
 * Draws a scene with OpenGL through the main camera. Each frame SceneDrawList walks the object
 * tree and sorts the visible components into lists, which Render then draws as sky, water, meshes,
 * depth-tested sprites, particles and finally the sprites that ignore depth. Init must succeed
 * first, with the GL context current, because it builds the shaders and buffers the drawing relies
 * on. The fog values worked out in Render are shared by the mesh, sprite and particle shaders, and
 * the lists point into the scene without owning anything.
 */
#include "platform/render/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/log/log.hpp"
#include "platform/render/builtin_meshes.hpp"
#include "platform/render/insertion_sort.hpp"
#include "platform/render/sprite_shapes.hpp"
#include "platform/ui/sprite_pictures.hpp"

namespace engine {
namespace {

// Must equal the array sizes of uKeyTime and uKeyColor in kSkyFs.
constexpr int kMaxSkyKeys = 8;

// The light every surface shares: a warm sun high over the stern, a bluish sky fill from
// above and a darker bounce from the sea below.
const Vector3 kSunDirection = glm::normalize(Vector3(0.35f, 0.85f, -0.45f));
const Vector3 kSunColor{0.78f, 0.74f, 0.66f};
const Vector3 kSkyAmbient{0.50f, 0.56f, 0.66f};
const Vector3 kGroundAmbient{0.26f, 0.27f, 0.30f};

// A macro rather than a constant, so that the literal joins onto the neighbouring ones at compile
// time. The last line of ApplyFog is a smoothstep: a quarter of the way from start to end gives
// about 0.16 fog, halfway 0.5. The 1e-3 floor avoids dividing by zero when start and end meet.
#define SK_FOG_GLSL                                                                  \
  "uniform vec3 uCamPos; uniform vec3 uFogColor;\n"                                  \
  "uniform float uFogStart; uniform float uFogEnd;\n"                                \
  "vec3 ApplyFog(vec3 col, vec3 world) {\n"                                          \
  "  float d = length(uCamPos - world);\n"                                           \
  "  float f = clamp((d - uFogStart) / max(uFogEnd - uFogStart, 1e-3), 0.0, 1.0);\n" \
  "  return mix(col, uFogColor, f * f * (3.0 - 2.0 * f));\n"                         \
  "}\n"

// Serves both solid meshes and water. Waves are added in world space after uModel, so their height
// and length do not depend on the object's scale. The three weights 0.62, 0.28 and 0.10 add up to
// 1, which keeps crest between -1 and 1 and makes uWaveHeight the largest possible rise or fall.
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec4 uTint;
uniform int uWater;
uniform float uTime;
uniform float uWaveHeight;
uniform float uWaveK;
uniform float uWaveSpeed;
out vec3 vWorld;
out vec4 vColor;
out float vCrest;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  float crest = 0.0;
  if (uWater == 1) {
    // Three crossing swells: the long one travels at the wave speed, the short ones chop.
    vec2 p = w.xz;
    float k = uWaveK;
    float a = dot(p, vec2(0.80, 0.60)) * k - uTime * uWaveSpeed * k;
    float b = dot(p, vec2(-0.42, 0.91)) * k * 1.9 - uTime * uWaveSpeed * k * 1.5;
    float c = dot(p, vec2(0.96, -0.28)) * k * 3.7 - uTime * uWaveSpeed * k * 2.1;
    crest = sin(a) * 0.62 + sin(b) * 0.28 + sin(c) * 0.10;
    w.y += uWaveHeight * crest;
  }
  vWorld = w.xyz;
  vColor = aColor * uTint;
  vCrest = crest;
  gl_Position = uViewProj * w;
}
)";

// The normal is turned towards the camera, so a surface seen from behind is lit as well. Ambient
// light blends by the normal's height: straight up takes all sky, straight down all ground, and a
// vertical wall half of each. Water adds a sun glint, brighter crests and some fog colour at
// grazing angles.
const char* kMeshFs = "#version 330 core\n" SK_FOG_GLSL R"(
in vec3 vWorld;
in vec4 vColor;
in float vCrest;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uWater;
out vec4 frag;
void main() {
  // Face normals from the screen-space slope: every triangle shades flat, waves included.
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  vec3 toCam = normalize(uCamPos - vWorld);
  if (dot(n, toCam) < 0.0) n = -n;
  float diffuse = max(dot(n, uSunDir), 0.0);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 col = vColor.rgb * (ambient + uSunColor * diffuse);
  float alpha = vColor.a;
  if (uWater == 1) {
    float glint = pow(max(dot(reflect(-uSunDir, n), toCam), 0.0), 24.0);
    float fresnel = pow(1.0 - max(dot(n, toCam), 0.0), 3.0);
    col += uSunColor * glint * 0.45 + vec3(0.10, 0.12, 0.12) * max(vCrest, 0.0) + uFogColor * fresnel * 0.25;
  }
  frag = vec4(ApplyFog(col, vWorld), alpha);
}
)";

// Needs no vertex buffer: ids 0, 1 and 2 become (-1,-1), (3,-1) and (-1,3), one triangle large
// enough to cover the whole screen.
const char* kSkyVs = R"(#version 330 core
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Time runs from 0 at the bottom of the screen to 1 at the top. Below the first key and above the
// last the colour stays constant. The loop takes the first key at or above t, so the keys must
// arrive in ascending order.
const char* kSkyFs = R"(#version 330 core
uniform float uHeight;
uniform int uKeyCount;
uniform float uKeyTime[8];
uniform vec4 uKeyColor[8];
out vec4 frag;
void main() {
  float t = gl_FragCoord.y / uHeight;
  vec4 c = uKeyColor[0];
  if (t > uKeyTime[0]) {
    c = uKeyColor[uKeyCount - 1];
    for (int i = 1; i < uKeyCount; ++i) {
      if (t <= uKeyTime[i]) {
        float span = uKeyTime[i] - uKeyTime[i - 1];
        c = span > 0.0 ? mix(uKeyColor[i - 1], uKeyColor[i], (t - uKeyTime[i - 1]) / span) : uKeyColor[i];
        break;
      }
    }
  }
  frag = vec4(c.rgb, 1.0);
}
)";

// Corners run from -0.5 to 0.5, so the sprite is centred on its object and adding 0.5 gives
// texture coordinates from 0 to 1.
const char* kSpriteVs = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec2 vUv;
out vec3 vWorld;
void main() {
  vec4 w = uModel * vec4(aCorner, 0.0, 1.0);
  vUv = aCorner + 0.5;
  vWorld = w.xyz;
  gl_Position = uViewProj * w;
}
)";

// Shapes are computed per pixel instead of read from textures, and the numbers must match
// SpriteShapes. Values without a branch, such as 0, fill the whole quad. Inside softens an edge
// over about one pixel by using fwidth, so circles stay smooth at any distance. Nearly invisible
// pixels are discarded.
const char* kSpriteFs = "#version 330 core\n" SK_FOG_GLSL R"(
in vec2 vUv;
in vec3 vWorld;
uniform vec4 uColor;
uniform int uShape;
out vec4 frag;
float Inside(float d, float edge) { float w = fwidth(d) + 1e-4; return 1.0 - smoothstep(edge - w, edge, d); }
void main() {
  vec2 p = vUv * 2.0 - 1.0;
  float r = length(p);
  float a = 1.0;
  vec3 shade = vec3(1.0);
  if (uShape < 0) discard;  // a name without a drawing
  if (uShape == 1) {
    a = Inside(r, 1.0);
  } else if (uShape == 2) {
    a = Inside(r, 1.0) * (1.0 - Inside(r, 0.72));
  } else if (uShape == 3) {
    float ring = Inside(r, 0.98) * (1.0 - Inside(r, 0.86));
    float ax = abs(p.x), ay = abs(p.y);
    float cross = max(step(ax, 0.035) * step(0.22, ay) * step(ay, 0.75), step(ay, 0.035) * step(0.22, ax) * step(ax, 0.75));
    a = max(max(ring, cross), Inside(r, 0.07));
  } else if (uShape == 4) {
    // A pin pointing down at what it marks.
    float y = vUv.y;
    float halfWidth = (y - 0.05) * 0.5 / 0.9;
    a = step(0.05, y) * step(y, 0.95) * step(abs(vUv.x - 0.5), halfWidth);
  } else if (uShape == 5) {
    a = Inside(r, 1.0);
    shade = r > 0.8 ? vec3(0.72) : (abs(r - 0.55) < 0.05 ? vec3(0.82) : vec3(1.0));
    shade += vec3(0.25) * max(0.0, 1.0 - length(p - vec2(-0.35, 0.35)) * 2.2);
  }
  if (a * uColor.a < 0.01) discard;
  frag = vec4(ApplyFog(uColor.rgb * shade, vWorld), uColor.a * a);
}
)";

// Positions arrive already in world space, because DrawParticles places the corners on the CPU;
// hence no model matrix.
const char* kParticleVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// A soft round puff: full strength out to 0.35 of the radius, then fading to nothing at the rim,
// so the quad's corners never show.
const char* kParticleFs = "#version 330 core\n" SK_FOG_GLSL R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
out vec4 frag;
void main() {
  float r = length(vUv * 2.0 - 1.0);
  float a = (1.0 - smoothstep(0.35, 1.0, r)) * vColor.a;
  if (a < 0.005) discard;
  frag = vec4(ApplyFog(vColor.rgb, vWorld), a);
}
)";

// GL_FALSE means no transposing: glm stores matrices by column, as GL expects.
void SetMat(GLint loc, const Matrix4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m)); }
void SetVec3(GLint loc, const Vector3& v) { glUniform3f(loc, v.x, v.y, v.z); }
void SetVec4(GLint loc, const Color& c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }

}  // namespace

void SceneDrawList::Clear() {
  // Clearing keeps the vectors' capacity, so later frames can refill them without allocating.
  meshes.clear();
  waters.clear();
  sprites.clear();
  texts.clear();
  particles.clear();
  sky = nullptr;
}

namespace {
// Walks the tree depth first, parents before children. An inactive or dying object hides its whole
// subtree, whereas a layer outside the mask hides only that object's own components and the
// children are still visited.
void CollectFrom(const Transform* t, std::uint32_t mask, SceneDrawList& out) {
  const GameObject* go = t->gameObject();
  if (!go || !go->activeSelf() || go->IsDestroyRequested()) return;
  // Masking the layer with 31 keeps the shift within the 32 bits. Layer 5 is seen when bit 0x20 of
  // the mask is set.
  const bool seen = (mask >> (go->layer() & 31)) & 1u;
  for (const auto& c : go->components()) {
    Component* comp = c.get();
    if (comp->IsDestroyRequested()) continue;
    if (auto* sky = dynamic_cast<GradientSky*>(comp)) {
      // The first enabled sky met in the walk wins. This comes before the layer test, so the
      // culling mask does not affect the sky.
      if (!out.sky && sky->enabled()) out.sky = sky;
      continue;
    }
    if (!seen) continue;
    if (auto* m = dynamic_cast<MeshRenderer*>(comp)) {
      if (m->enabled()) out.meshes.push_back(m);
    } else if (auto* w = dynamic_cast<WaterSurface*>(comp)) {
      if (w->enabled()) out.waters.push_back(w);
    } else if (auto* s = dynamic_cast<SpriteRenderer*>(comp)) {
      if (s->enabled()) out.sprites.push_back(s);
    } else if (auto* x = dynamic_cast<WorldText*>(comp)) {
      if (x->enabled() && !x->text.empty()) out.texts.push_back(x);
    } else if (auto* p = dynamic_cast<ParticleEffect*>(comp)) {
      if (p->enabled() && p->particleCount() > 0) out.particles.push_back(p);
    }
  }
  for (const Transform* child : t->children()) CollectFrom(child, mask, out);
}
}  // namespace

void SceneDrawList::Collect(const Scene& scene, const Camera* camera) {
  Clear();
  // Without a camera every layer is collected.
  const std::uint32_t mask = camera ? camera->cullingMask : 0xFFFFFFFFu;
  for (const Transform* root : scene.RootList()) CollectFrom(root, mask, *this);
}

SceneRenderer::~SceneRenderer() {
  // Until Init succeeds none of the objects below exist; the shader programs are freed by their
  // own destructors.
  if (!m_Ready) return;
  m_Meshes.Clear();
  glDeleteVertexArrays(1, &m_EmptyVao);
  glDeleteVertexArrays(1, &m_QuadVao);
  glDeleteBuffers(1, &m_QuadVbo);
  glDeleteVertexArrays(1, &m_ParticleVao);
  glDeleteBuffers(1, &m_ParticleVbo);
}

// Returns nothing on success, or the text of the first shader that failed. In that case m_Ready
// stays false and Render draws nothing. Once ready, further calls do nothing.
std::optional<std::string> SceneRenderer::Init() {
  if (m_Ready) return std::nullopt;
  if (auto e = m_MeshShader.Build("mesh", kMeshVs, kMeshFs)) return e;
  if (auto e = m_SkyShader.Build("sky", kSkyVs, kSkyFs)) return e;
  if (auto e = m_SpriteShader.Build("sprite", kSpriteVs, kSpriteFs)) return e;
  if (auto e = m_ParticleShader.Build("particle", kParticleVs, kParticleFs)) return e;
  glGenVertexArrays(1, &m_EmptyVao);

  // Two triangles forming a unit square, so the scale in uModel is directly the sprite's size.
  const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glGenVertexArrays(1, &m_QuadVao);
  glBindVertexArray(m_QuadVao);
  glGenBuffers(1, &m_QuadVbo);
  glBindBuffer(GL_ARRAY_BUFFER, m_QuadVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

  glGenVertexArrays(1, &m_ParticleVao);
  glBindVertexArray(m_ParticleVao);
  glGenBuffers(1, &m_ParticleVbo);
  glBindBuffer(GL_ARRAY_BUFFER, m_ParticleVbo);
  // Nine floats per vertex: position at 0, texture coordinate at 3, colour at 5. DrawParticles
  // fills its vertices in this order.
  const GLsizei stride = 9 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
  // Room for a battle's busiest moments (several full effects at once), so the vertex
  // buffer does not grow in the middle of one.
  constexpr std::size_t kParticleRoom = 2048;
  // Six vertices of nine floats each: 2048 particles take 110,592 floats, or 432 KiB.
  m_ParticleVertices.reserve(kParticleRoom * 6 * 9);
  m_Ready = true;
  return std::nullopt;
}

// Uniforms go to the program in use, so the caller must have made this same program current first.
void SceneRenderer::SetFog(GLuint program, const Vector3& camPos) {
  SetVec3(glGetUniformLocation(program, "uCamPos"), camPos);
  SetVec3(glGetUniformLocation(program, "uFogColor"), Vector3(m_FogColor));
  glUniform1f(glGetUniformLocation(program, "uFogStart"), m_FogStart);
  glUniform1f(glGetUniformLocation(program, "uFogEnd"), m_FogEnd);
}

void SceneRenderer::Render(const Scene& scene, int width, int height, float seconds) {
  // Reset before the early returns, so a frame that draws nothing reports zeros.
  m_Stats = {};
  if (!m_Ready) return;
  m_Camera = Camera::main();
  m_List.Collect(scene, m_Camera);
  glViewport(0, 0, width, height);
  // glClear obeys the depth mask and the scissor box, so both are reset before clearing, whatever
  // was drawn last. Culling is off because mirrored sprites and the back faces of meshes must
  // show.
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);

  if (!m_Camera) {
    // Nothing looks at the scene: an empty, dark screen for the UI to go on.
    glClearColor(0.05f, 0.07f, 0.10f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  const Camera& cam = *m_Camera;
  // The far sea melts into the sky at the horizon.
  m_FogColor = m_List.sky ? m_List.sky->Evaluate(0.45f) : cam.backgroundColor;
  // Fog is complete a little before the far plane, which hides the cut there: a far plane at 1000
  // gives fog from 230 to 920.
  m_FogEnd = std::max(cam.farClipPlane * 0.92f, 1.0f);
  m_FogStart = m_FogEnd * 0.25f;

  if (m_List.sky && !m_List.sky->keys().empty()) {
    // Only depth needs clearing, since the sky triangle overwrites every colour pixel.
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawSky(*m_List.sky, height);
  } else {
    switch (cam.clearFlags) {
      // With no gradient sky to draw, Skybox falls back to the plain background colour.
      case CameraClearFlags::Skybox:
      case CameraClearFlags::SolidColor:
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::Nothing:
        break;
    }
  }

  const Matrix4 viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
  const Vector3 camPos = cam.transform() ? cam.transform()->position() : Vector3(0.0f);
  glEnable(GL_DEPTH_TEST);
  // LEQUAL lets a surface at exactly the same depth draw over the one before it.
  glDepthFunc(GL_LEQUAL);
  // The order matters: meshes fill the depth buffer that sprites and particles are then tested
  // against, and the first DrawSprites call also sorts the list that the second one uses.
  DrawMeshes(viewProj, camPos, seconds);
  DrawSprites(viewProj, camPos, false);
  DrawParticles(viewProj, cam);
  glDisable(GL_DEPTH_TEST);
  DrawSprites(viewProj, camPos, true);
  // Leaves blending off, depth writes on and no vertex array bound for whatever draws next.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  // Every 120th frame drawn with a camera frees the copies of dead meshes. No pointer from the
  // cache is held at this point.
  if (++m_Frame % 120 == 0) m_Meshes.Collect();
}

void SceneRenderer::DrawSky(const GradientSky& sky, int height) {
  const auto& keys = sky.keys();
  // Keys in time order, at most what the shader holds.
  GradientSky::Key sorted[kMaxSkyKeys];
  // The cut to eight comes before the sorting, so it keeps the first eight keys as listed, not the
  // eight earliest.
  const int n = std::min(static_cast<int>(keys.size()), kMaxSkyKeys);
  std::copy_n(keys.begin(), n, sorted);
  // The sort is stable, so two keys with the same time keep their order and make a hard edge from
  // the first colour to the second.
  InsertionSort(sorted, sorted + n, [](const auto& a, const auto& b) { return a.time < b.time; });
  float times[kMaxSkyKeys];
  float colors[kMaxSkyKeys * 4];
  for (int i = 0; i < n; ++i) {
    times[i] = sorted[i].time;
    for (int c = 0; c < 4; ++c) colors[i * 4 + c] = sorted[i].color[c];
  }
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  m_SkyShader.Use();
  // The shader divides by the height, so it is kept at 1 or more.
  glUniform1f(m_SkyShader.Uniform("uHeight"), static_cast<float>(std::max(height, 1)));
  glUniform1i(m_SkyShader.Uniform("uKeyCount"), n);
  glUniform1fv(m_SkyShader.Uniform("uKeyTime"), n, times);
  glUniform4fv(m_SkyShader.Uniform("uKeyColor"), n, colors);
  // The core profile requires a bound vertex array even when the shader reads no attributes.
  glBindVertexArray(m_EmptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

// Draws water first, then solid meshes, then see-through ones, all with one shader whose uWater
// switch turns the waves on.
void SceneRenderer::DrawMeshes(const Matrix4& viewProj, const Vector3& camPos, float seconds) {
  m_MeshShader.Use();
  const GLuint prog = m_MeshShader.id();
  SetMat(m_MeshShader.Uniform("uViewProj"), viewProj);
  SetVec3(m_MeshShader.Uniform("uSunDir"), kSunDirection);
  SetVec3(m_MeshShader.Uniform("uSunColor"), kSunColor);
  SetVec3(m_MeshShader.Uniform("uSkyAmbient"), kSkyAmbient);
  SetVec3(m_MeshShader.Uniform("uGroundAmbient"), kGroundAmbient);
  SetFog(prog, camPos);
  glUniform1f(m_MeshShader.Uniform("uTime"), seconds);
  // These locations are looked up once here because they are set again for each object.
  const GLint model = m_MeshShader.Uniform("uModel");
  const GLint tint = m_MeshShader.Uniform("uTint");
  const GLint water = m_MeshShader.Uniform("uWater");

  auto draw = [&](const std::shared_ptr<const Mesh>& mesh, const Transform* t, const Color& color) {
    const MeshCache::GpuMesh* gpu = m_Meshes.Get(mesh);
    // A mesh the cache refuses, or a component without a transform, is skipped and not counted.
    if (!gpu || !t) return;
    SetMat(model, t->localToWorldMatrix());
    SetVec4(tint, color);
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    ++m_Stats.meshes;
  };

  // Water is drawn without blending and writes depth, whatever the alpha of its colour.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glUniform1i(water, 1);
  for (WaterSurface* w : m_List.waters) {
    static const auto fallback = std::make_shared<const Mesh>(BuiltinMeshes::Grid(600.0f, 90, Color(1.0f)));
    // The floor keeps the division below finite for a zero or negative wave length. The wave
    // number is 2π over the length, so 20 units give about 0.314.
    const float length = std::max(w->waveLength, 0.01f);
    glUniform1f(m_MeshShader.Uniform("uWaveHeight"), w->waveHeight);
    glUniform1f(m_MeshShader.Uniform("uWaveK"), 6.2831853f / length);
    glUniform1f(m_MeshShader.Uniform("uWaveSpeed"), w->waveSpeed);
    draw(w->mesh ? w->mesh : fallback, w->transform(), w->material.color);
  }
  // Must be off again before the meshes, or they would ripple like the sea.
  glUniform1i(water, 0);
  // Opaque first, then see-through surfaces over them without writing depth.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // Depth is still tested, so solid objects hide see-through ones, but see-through surfaces do
      // not hide each other.
      glDepthMask(GL_FALSE);
    }
    for (MeshRenderer* m : m_List.meshes) {
      // Only the material's alpha decides; see-through vertex colours alone leave a mesh in the
      // solid pass.
      const bool seeThrough = m->material.color.a < 0.999f;
      if (seeThrough != (pass == 1)) continue;
      // A mesh set directly takes precedence over the name.
      const auto& mesh = m->mesh ? m->mesh : BuiltinMeshes::Named(m->meshName);
      draw(mesh, m->transform(), m->material.color);
    }
  }
  glDepthMask(GL_TRUE);
}

// Called twice per frame, with onTop false first: that call sorts the whole list and both calls
// draw only their own group from it.
void SceneRenderer::DrawSprites(const Matrix4& viewProj, const Vector3& camPos, bool onTop) {
  if (m_List.sprites.empty()) return;
  if (!onTop) {
    // Depth-tested ones first; lower sorting orders first; within one order, far before near.
    InsertionSort(m_List.sprites.begin(), m_List.sprites.end(), [&](SpriteRenderer* a, SpriteRenderer* b) {
      if (a->onTop != b->onTop) return b->onTop;
      if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
      return glm::length(a->transform()->position() - camPos) >
             glm::length(b->transform()->position() - camPos);
    });
  }
  m_SpriteShader.Use();
  SetMat(m_SpriteShader.Uniform("uViewProj"), viewProj);
  SetFog(m_SpriteShader.id(), camPos);
  const GLint model = m_SpriteShader.Uniform("uModel");
  const GLint color = m_SpriteShader.Uniform("uColor");
  const GLint shape = m_SpriteShader.Uniform("uShape");
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Sprites test depth at most and never write it, so their soft edges cannot cut holes into what
  // is drawn later.
  glDepthMask(GL_FALSE);
  glBindVertexArray(m_QuadVao);
  for (SpriteRenderer* s : m_List.sprites) {
    if (s->onTop != onTop) continue;
    // A flip is a negative scale, which mirrors the quad around its centre.
    const Vector3 size(s->size.x * (s->flipX ? -1.0f : 1.0f), s->size.y * (s->flipY ? -1.0f : 1.0f), 1.0f);
    const Matrix4 base = s->transform()->localToWorldMatrix() * glm::scale(Matrix4(1.0f), size);
    if (const std::vector<PicturePart>* picture = SpritePictures::Find(s->sprite)) {
      // A registered picture: one quad per shape, each placed in its part of the sprite.
      for (const PicturePart& part : *picture) {
        // Parts are given in 0 to 1 across the sprite while the quad is centred on zero, hence the
        // half taken off: a part from (0.5, 0) to (1, 1) has centre (0.25, 0) and extent (0.5, 1),
        // the right half.
        const Vector2 centre = (part.min + part.max) * 0.5f - Vector2(0.5f);
        const Vector2 extent = part.max - part.min;
        SetMat(model, base * glm::translate(Matrix4(1.0f), Vector3(centre, 0.0f)) *
                          glm::scale(Matrix4(1.0f), Vector3(extent, 1.0f)));
        // The sprite's colour tints each part by multiplication, so white leaves the picture as it
        // is and a lower alpha fades it as a whole.
        SetVec4(color, Color(part.color.r * s->color.r, part.color.g * s->color.g, part.color.b * s->color.b,
                             part.color.a * s->color.a));
        glUniform1i(shape,
                    part.kind == PicturePart::Kind::Circle ? SpriteShapes::Circle : SpriteShapes::Quad);
        glDrawArrays(GL_TRIANGLES, 0, 6);
      }
      // A picture counts as one sprite however many parts it has.
      ++m_Stats.sprites;
      continue;
    }
    SetMat(model, base);
    SetVec4(color, s->color);
    // If this is negative, the fragment shader discards every pixel and nothing shows.
    glUniform1i(shape, SpriteShapes::Of(s->sprite));
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++m_Stats.sprites;
  }
  glDepthMask(GL_TRUE);
}

// Turns all particles of all effects into camera-facing quads and draws them in one call. They
// blend in the order collected, without sorting by distance.
void SceneRenderer::DrawParticles(const Matrix4& viewProj, const Camera& camera) {
  if (m_List.particles.empty()) return;
  const Matrix4 camToWorld = camera.cameraToWorldMatrix();
  // The first two columns of the camera's world matrix are its right and up axes; normalizing
  // removes any scale, so it cannot change particle sizes.
  const Vector3 right = glm::normalize(Vector3(camToWorld[0]));
  const Vector3 up = glm::normalize(Vector3(camToWorld[1]));
  m_ParticleVertices.clear();
  for (ParticleEffect* effect : m_List.particles) {
    // Local particles turn and move with their effect (not scaled).
    Matrix4 toWorld(1.0f);
    // Particles simulated in world space keep the identity matrix, so moving the effect does not
    // drag them along.
    if (effect->simulationSpace == ParticleSimulationSpace::Local && effect->transform())
      toWorld = glm::translate(Matrix4(1.0f), effect->transform()->position()) *
                glm::mat4_cast(effect->transform()->rotation());
    for (const Particle& p : effect->particles()) {
      const Vector3 c = Vector3(toWorld * Vector4(p.position, 1.0f));
      // The size is the full edge length, so each corner lies half of it from the centre along
      // both axes.
      const float h = p.size * 0.5f;
      const Vector3 r = right * h, u = up * h;
      // Two triangles; the order must match the texture coordinates in the next array.
      const Vector3 corners[6] = {c - r - u, c + r - u, c + r + u, c - r - u, c + r + u, c - r + u};
      const float uvs[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
      for (int i = 0; i < 6; ++i)
        m_ParticleVertices.insert(m_ParticleVertices.end(),
                                  {corners[i].x, corners[i].y, corners[i].z, uvs[i][0], uvs[i][1], p.color.r,
                                   p.color.g, p.color.b, p.color.a});
      ++m_Stats.particles;
    }
  }
  m_ParticleShader.Use();
  SetMat(m_ParticleShader.Uniform("uViewProj"), viewProj);
  SetFog(m_ParticleShader.id(), camera.transform() ? camera.transform()->position() : Vector3(0.0f));
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glBindVertexArray(m_ParticleVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_ParticleVbo);
  // The whole buffer is specified anew each frame, which lets the driver hand out fresh storage
  // instead of waiting for the previous draw to finish with the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_ParticleVertices.size() * sizeof(float)),
               m_ParticleVertices.data(), GL_STREAM_DRAW);
  // Dividing by the nine floats of a vertex gives the vertex count: 10 particles hold 540 floats,
  // so 60 vertices.
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_ParticleVertices.size() / 9));
  glDepthMask(GL_TRUE);
}

}  // namespace engine
