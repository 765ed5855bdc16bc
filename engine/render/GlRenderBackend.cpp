/*
 * Draws a whole frame with OpenGL, from finished lists of surfaces to the window. Draw reads the
 * lights, lets Prepare turn the lists into instanced batches and upload their data once, then runs
 * the passes in order, each with its shadow map, its optional water mirror and its main view. The
 * 3D picture lands in a scaled, perhaps multisampled framebuffer and is copied to full size, where
 * the 2D layer goes on top before the swap. Meshes, textures and camera targets are uploaded or
 * created on first use, stamped with the frame number, and dropped by Evict when left unused.
 */
#include "engine/render/GlRenderBackend.h"

// Must stand before the OpenGL headers, since glext.h declares the functions beyond the oldest
// OpenGL only when it is set.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"

namespace engine::render {

namespace {

// A linked program with a cache of its uniform locations.
struct Program {
  GLuint id = 0;
  // Uniform names are literals of this file: their addresses are the keys, so a look-up makes no string.
  std::unordered_map<const char*, GLint> locations;
  // A name the program lacks gives -1, which is cached as well. OpenGL ignores uniform calls on
  // -1, so shared code such as Environment can set uniforms that a given program does not use. The
  // same name at two addresses only makes a second entry with the same location.
  GLint operator[](const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    GLint l = glGetUniformLocation(id, name);
    locations.emplace(name, l);
    return l;
  }
};

// Joins header, prelude and body into one shader source, header first because GLSL wants its
// version line before any other code. Returns 0 on failure, with the compiler's log in error and
// the shader object already deleted.
GLuint Compile(GLenum type, const char* body, std::string& error, bool es, const char* prelude) {
  GLuint s = glCreateShader(type);
  const char* parts[3] = {es ? shaders::kEsHeader : shaders::kDesktopHeader, prelude ? prelude : "", body};
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// The preludes go between the version line and each program's body.
bool Link(Program& p, const char* vs, const char* fs, std::string& error, bool es = false, const char* vsPrelude = nullptr,
          const char* fsPrelude = nullptr) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error, es, vsPrelude);
  if (!v) return false;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error, es, fsPrelude);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
  glLinkProgram(p.id);
  // Deleting an attached shader only marks it: it goes when the program is deleted, so nothing
  // else has to keep track of it.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    error = log;
    // p.id stays set after a failed link, so the program object is still the caller's to delete.
    return false;
  }
  return true;
}

// Acts on the texture bound to GL_TEXTURE_2D at the active unit, so bind before calling.
void Sampling(GLint minFilter, GLint magFilter, GLint wrap) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// An offscreen framebuffer that owns its attachments. It has no destructor, so Release has to be
// called while the context still lives.
struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int w = 0, h = 0, samples = 1;
  bool colorIsBuffer = false;
  // Colour (linear-filtered texture) and depth; depth alone when `depthTexture` (the shadow map); colour and
  // depth in multisampled buffers when `samples` > 1 (resolved by a blit before it is read).
  void Ensure(int width, int height, bool depthTexture = false, int sampleCount = 1) {
    // The kind of depth is not compared here, so a given Target has to be asked for with the same
    // depthTexture value each time. When anything else differs the old storage and its picture are
    // lost, and the new framebuffer is left bound: callers bind what they need afterwards.
    if (fbo && w == width && h == height && samples == sampleCount) return;
    Release();
    w = width;
    h = height;
    samples = sampleCount;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (depthTexture) {
      glGenTextures(1, &depth);
      glBindTexture(GL_TEXTURE_2D, depth);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
      Sampling(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
      // With compare mode on, a shadow sampler returns the outcome of the depth test against a
      // reference value instead of the stored depth.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
      // There is no colour attachment, so drawing and reading colour are switched off; some OpenGL
      // versions call the framebuffer incomplete otherwise.
      GLenum none = GL_NONE;
      glDrawBuffers(1, &none);
      glReadBuffer(GL_NONE);
    } else if (samples > 1) {
      colorIsBuffer = true;
      glGenRenderbuffers(1, &color);
      glBindRenderbuffer(GL_RENDERBUFFER, color);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
      glGenRenderbuffers(1, &depth);
      glBindRenderbuffer(GL_RENDERBUFFER, depth);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    } else {
      glGenTextures(1, &color);
      glBindTexture(GL_TEXTURE_2D, color);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      Sampling(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
      glGenRenderbuffers(1, &depth);
      glBindRenderbuffer(GL_RENDERBUFFER, depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Error("render: a {}x{} framebuffer ({} samples) is incomplete", w, h, samples);
  }
  // The names tell what kind of object to delete: depth is a texture just when there is no colour,
  // and a renderbuffer otherwise. So color must keep its value until depth is gone. Calling this
  // on an empty Target does nothing.
  void Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) {
      if (colorIsBuffer) glDeleteRenderbuffers(1, &color);
      else glDeleteTextures(1, &color);
    }
    if (depth) {
      if (color) glDeleteRenderbuffers(1, &depth);
      else glDeleteTextures(1, &depth);
    }
    fbo = color = depth = 0;
    colorIsBuffer = false;
  }
};

// A mesh's copy on the GPU. version is the Mesh version last uploaded, lastUsed the frame number
// that Evict compares.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  uint64_t version = 0;
  uint64_t lastUsed = 0;
};

// A texture's copy on the GPU. w and h are the size of its storage, so an update of equal size can
// reuse it.
struct GpuTexture {
  GLuint id = 0;
  uint64_t version = 0;
  int w = 0, h = 0;
  uint64_t lastUsed = 0;
};

// The vertex layout shared by kept and streamed meshes: eight floats and four colour bytes, 36
// bytes in all. MeshAttributes describes the same layout to OpenGL, so the two change together.
struct PackedVertex {
  float p[3], n[3], uv[2];
  uint8_t c[4];
};

// Clamps to 0..1 before scaling, so bright colours saturate instead of wrapping round: 0.5 gives
// 127.5, rounded to 128, and 1.7 gives 255.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

// Interleaves the mesh's separate lists into out, replacing what it held. The positions set the
// vertex count; where a shorter list runs out, the vertex gets an upward normal, a zero uv or
// white.
void Pack(const Mesh& m, std::vector<PackedVertex>& out) {
  out.resize(m.positions.size());
  for (size_t i = 0; i < m.positions.size(); ++i) {
    PackedVertex& v = out[i];
    v.p[0] = m.positions[i].x, v.p[1] = m.positions[i].y, v.p[2] = m.positions[i].z;
    Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3::up();
    v.n[0] = n.x, v.n[1] = n.y, v.n[2] = n.z;
    Vector2 uv = i < m.uvs.size() ? m.uvs[i] : Vector2{};
    v.uv[0] = uv.x, v.uv[1] = uv.y;
    Color c = i < m.colors.size() ? m.colors[i] : Color::white();
    v.c[0] = Byte(c.r), v.c[1] = Byte(c.g), v.c[2] = Byte(c.b), v.c[3] = Byte(c.a);
  }
}

// Records the layout in the bound vertex array, reading from the buffer bound to GL_ARRAY_BUFFER
// at that moment, so both must be bound first. Locations 0 to 3 are position, normal, uv and
// colour; the colour bytes are normalised, so 255 arrives as 1.0.
void MeshAttributes() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex), reinterpret_cast<void*>(offsetof(PackedVertex, p)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex), reinterpret_cast<void*>(offsetof(PackedVertex, n)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(PackedVertex), reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(PackedVertex), reinterpret_cast<void*>(offsetof(PackedVertex, c)));
}

// One drawn copy of a mesh: its model matrix and the 3x3 inverse transpose of the model's upper part, so
// that normals stay upright under any scale.
struct Instance {
  float model[16];
  float normal[9];
};

// Writes one instance. With normals false the normal matrix is the identity, which spares a matrix
// inverse for surfaces that are not lit and for shadow casters.
void FillInstance(Instance& out, const Matrix4x4& m, bool normals) {
  std::memcpy(out.model, m.data(), sizeof out.model);
  if (!normals) {
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(out.normal, identity, sizeof identity);
    return;
  }
  // Reading the inverse at (c, r) while writing column c, row r is what transposes it.
  Matrix4x4 inv = m.Inverse();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out.normal[c * 3 + r] = inv.at(c, r);
}

// Points the instance inputs (locations 4 to 10) at `first` of the bound instance buffer.
void InstanceAttributes(size_t first) {
  // An Instance is 100 bytes, so first = 2 starts at byte 200, and the second column of its normal
  // matrix at 200 + 64 + 12 = 276. The offset is set anew for each batch because the draw call
  // itself has no argument for a first instance.
  const size_t base = first * sizeof(Instance);
  for (int i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(4 + i);
    glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, model) + i * 16));
    // A divisor of 1 moves the input on once per instance instead of once per vertex. A matrix
    // takes one location per column, hence the loops.
    glVertexAttribDivisor(4 + i, 1);
  }
  for (int i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(8 + i);
    glVertexAttribPointer(8 + i, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, normal) + i * 12));
    glVertexAttribDivisor(8 + i, 1);
  }
}

// Surfaces drawn in one call: alike meshes with alike materials, side by side in a sorted list.
struct Batch {
  const DrawItem* item = nullptr;  // the first; the others share its mesh and look
  GLsizei instances = 0;
  size_t firstInstance = 0;
  GLsizei firstIndex = 0, indexCount = 0;  // in the stream buffer, for a streamed mesh
};

// Streamed meshes never merge, as each has its own range of the stream buffer. Both materials must
// be non-null, which the filters before MakeBatches see to.
bool Alike(const DrawItem& a, const DrawItem& b) {
  return !a.streamed && !b.streamed && a.mesh == b.mesh && a.material->SameLook(*b.material);
}

// Grows a buffer by doubling and orphans it for this frame's data: the driver need not wait for the
// frames still drawing from the old storage, and the size settles after a few frames.
void Stream(GLenum target, GLsizeiptr& capacity, const void* data, GLsizeiptr bytes) {
  // From a capacity of 0, uploads of 100, 150 and 180 bytes give storage of 100, 200 and 200.
  if (bytes > capacity) capacity = std::max<GLsizeiptr>(bytes, capacity * 2);
  glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
  if (bytes > 0) glBufferSubData(target, 0, bytes, data);
}

// The 64-bit FNV-1a hash, continued from h, so that several pieces of data can be chained into one
// signature. The order of the pieces matters.
uint64_t Fnv(uint64_t h, const void* data, size_t n) {
  auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Chooses the clipping preludes in LinkSources; None links a program without preludes.
enum class Clip { None, Main, Mirror };

struct Sources {
  const char *vs, *fs, *name;
  Clip clip;  // the mesh programs: drawn in the main view or in the water's mirror
};
// In the order of the backend's programs.
const Sources kSources[] = {{shaders::kMeshVertex, shaders::kLitFragment, "lit", Clip::Main},
                            {shaders::kMeshVertex, shaders::kUnlitFragment, "unlit", Clip::Main},
                            {shaders::kMeshVertex, shaders::kLitFragment, "lit mirror", Clip::Mirror},
                            {shaders::kMeshVertex, shaders::kUnlitFragment, "unlit mirror", Clip::Mirror},
                            {shaders::kMeshVertex, shaders::kCloudsFragment, "clouds", Clip::Main},
                            {shaders::kSkyVertex, shaders::kSkyFragment, "sky", Clip::None},
                            {shaders::kWaterVertex, shaders::kWaterFragment, "water", Clip::None},
                            {shaders::kShadowVertex, shaders::kShadowFragment, "shadow", Clip::None},
                            {shaders::k2DVertex, shaders::k2DFragment, "2d", Clip::None}};

// A mirror program cuts at the water with a clip plane on desktop OpenGL and with a discard where OpenGL ES
// 3.0 has no clip planes; the main view's programs do neither.
bool LinkSources(Program& p, const Sources& src, std::string& error, bool es) {
  const char* vsPrelude = nullptr;
  const char* fsPrelude = nullptr;
  if (src.clip != Clip::None) {
    // Exactly one of the two ways cuts a mirror program: on desktop the vertex prelude has the
    // plane and the fragment prelude is off, on OpenGL ES it is the other way round.
    bool plane = src.clip == Clip::Mirror && !es;
    vsPrelude = plane ? shaders::kVertexClipPlane : shaders::kVertexNoClip;
    fsPrelude = src.clip == Clip::Mirror && es ? shaders::kMirrorClipOn : shaders::kMirrorClipOff;
  }
  return Link(p, src.vs, src.fs, error, es, vsPrelude, fsPrelude);
}

enum class Kind { Lit, Unlit, Clouds };

// Any name not listed counts as lit, "Terrain" among them, so a new unlit shader has to be added
// here.
Kind KindOf(const std::string& shader) {
  if (shader == "Unlit" || shader == "UnlitTransparent" || shader == "Line" || shader == "Particles") return Kind::Unlit;
  if (shader == "Clouds") return Kind::Clouds;
  return Kind::Lit;
}

// The backend itself. Its calls need the window's OpenGL context to be current, the destructor
// included, and it keeps a reference to the window, which therefore has to outlive it.
class GlBackend final : public RenderBackend {
 public:
  explicit GlBackend(Window& window) : window_(window) {}
  // OpenGL ignores the name 0 when deleting, so this also works after an Init that stopped
  // halfway.
  ~GlBackend() override {
    for (auto& [id, m] : meshes_) FreeMesh(m);
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    for (Target* t : {&scene_, &resolved_, &final_, &reflection_, &shadow_, &stillShadow_}) t->Release();
    for (auto& [id, t] : targets_) t.Release();
    glDeleteTextures(1, &clear_);
    for (Program* p : {&lit_, &unlit_, &litMirror_, &unlitMirror_, &clouds_, &sky_, &water_, &shadowProg_, &ui_})
      glDeleteProgram(p->id);
    glDeleteTextures(1, &white_);
    glDeleteVertexArrays(1, &streamVao_);
    glDeleteBuffers(1, &streamVbo_);
    glDeleteBuffers(1, &streamIbo_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteBuffers(1, &uiIbo_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &skyVbo_);
  }

  // Builds the programs and the fixed objects. Returns false with a reason in error at the first
  // failure; what was made by then is freed by the destructor.
  bool Init(std::string& error) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString returns null when no context is current, which makes it the first thing to
    // check.
    if (!version) {
      error = "no OpenGL context";
      return false;
    }
    Log::Info("render: OpenGL {} on {}", version, renderer ? renderer : "?");
    // The order must match kSources entry by entry; the assertion below compares only the counts.
    // A swapped pair would link without complaint and draw with the wrong shader.
    Program* programs[] = {&lit_, &unlit_, &litMirror_, &unlitMirror_, &clouds_, &sky_, &water_, &shadowProg_, &ui_};
    static_assert(std::size(programs) == std::size(kSources), "one source for each program");
    for (size_t i = 0; i < std::size(programs); ++i) {
      if (!LinkSources(*programs[i], kSources[i], error, false)) {
        error = std::string("the ") + kSources[i].name + " shader did not build: " + error;
        return false;
      }
    }
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    // A single white texel, which Texture gives for a surface without a picture of its own.
    uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    Sampling(GL_NEAREST, GL_NEAREST, GL_REPEAT);
    // A single transparent texel, shown for a camera target that has not been drawn into yet.
    uint8_t clear[4] = {0, 0, 0, 0};
    glGenTextures(1, &clear_);
    glBindTexture(GL_TEXTURE_2D, clear_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
    Sampling(GL_NEAREST, GL_NEAREST, GL_REPEAT);

    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamVbo_);
    glGenBuffers(1, &streamIbo_);
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    // The index buffer's binding is part of the vertex array's state, so it has to be made while
    // streamVao_ is bound. Prepare later relies on it to reach the buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
    MeshAttributes();

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, color)));

    // One triangle that covers the whole screen: its long edge runs from (3, -1) to (-1, 3) and
    // passes exactly through the corner (1, 1). That leaves no diagonal seam as two triangles
    // would.
    float tri[9] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof tri, tri, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    glBindVertexArray(0);
    if (glGetError() != GL_NO_ERROR) {
      error = "OpenGL reported an error while setting up";
      return false;
    }
    return true;
  }

  std::string_view name() const override { return "opengl"; }
  Vector2Int drawableSize() const override { return window_.drawableSize(); }
  BackendStats lastFrame() const override { return stats_; }

  // Draws and shows one frame. SetupLights comes before Prepare, because the shadow box is laid
  // along the sun's direction found there, and Prepare before any drawing, because the batches
  // refer to instances it uploads.
  void Draw(const FrameData& f) override {
    ++frame_;
    stats_ = {};
    frameData_ = &f;
    SetupLights(f);
    Prepare(f);

    Vector2Int size = f.size;
    final_.Ensure(size.x, size.y);
    // The 3D picture has its own size: 1280 wide at a resolution scale of 0.75 gives 960. It is
    // never less than one pixel.
    int sw = std::max(1, static_cast<int>(std::lround(size.x * f.quality.resolutionScale)));
    int sh = std::max(1, static_cast<int>(std::lround(size.y * f.quality.resolutionScale)));
    // Keeps the wanted sample count between 1 and what the driver allows.
    int samples = std::clamp(f.quality.samples, 1, std::max(1, maxSamples_));
    scene_.Ensure(sw, sh, false, samples);
    if (samples > 1) resolved_.Ensure(sw, sh);
    else resolved_.Release();
    stats_.samples = samples;
    // Turns viewport pixels of the full picture into pixels of the scaled one; with 960 for 1280,
    // x = 640 becomes 480.
    float scale = static_cast<float>(sw) / static_cast<float>(size.x);

    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glViewport(0, 0, sw, sh);
    // Both the scissor and the depth mask limit glClear, so they are reset before the whole
    // picture is cleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (size_t i = 0; i < f.passes.size(); ++i) {
      const CameraPass& pass = f.passes[i];
      const PassBatches& b = batches_[i];
      // A pass with its own texture leaves the 3D picture alone and gets no water mirror.
      if (pass.target) {
        DrawIntoTarget(f, pass, b);
        continue;
      }
      bool sky = pass.clear == CameraClear::Skybox;
      Rect vp{pass.viewport.x * scale, pass.viewport.y * scale, pass.viewport.width * scale, pass.viewport.height * scale};
      // Each pass needs its own shadow state, as the sun's box follows that pass's camera. It
      // comes before the framebuffer is bound because it binds others.
      ShadowPass(b);
      if (pass.hasReflection) {
        int rw = std::max(1, static_cast<int>(vp.width * f.quality.reflectionScale));
        int rh = std::max(1, static_cast<int>(vp.height * f.quality.reflectionScale));
        reflection_.Ensure(rw, rh);
        glBindFramebuffer(GL_FRAMEBUFFER, reflection_.fbo);
        glViewport(0, 0, rw, rh);
        // Only the rows under the horizon can be seen in the water.
        glEnable(GL_SCISSOR_TEST);
        // With 301 rows and reflectionTop 0.5 this keeps ceil(150.5) = 151 rows. The scissor
        // limits the clear below as well as the drawing.
        glScissor(0, 0, rw, std::max(1, static_cast<int>(std::ceil(rh * pass.reflectionTop))));
        glClearColor(pass.background.r, pass.background.g, pass.background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The mirror view gets no water and no reflection picture: it is being drawn into
        // reflection_, which must not be sampled at the same time.
        DrawView(f, pass.reflectionView, sky, b.reflectionOpaque, {}, b.reflectionTransparent, nullptr, {});
        glDisable(GL_SCISSOR_TEST);
      }
      glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
      GLint x = static_cast<GLint>(vp.x), y = static_cast<GLint>(vp.y);
      GLsizei w = static_cast<GLsizei>(vp.width), h = static_cast<GLsizei>(vp.height);
      glViewport(x, y, w, h);
      glEnable(GL_SCISSOR_TEST);
      glScissor(x, y, w, h);
      // The scissor set above keeps these clears inside the camera's viewport, so pictures of
      // other cameras beside it survive.
      switch (pass.clear) {
        case CameraClear::SolidColor:
          glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
          glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
          break;
        // A sky needs no colour clear, since it fills whatever the solids leave open.
        case CameraClear::Skybox:
        case CameraClear::Depth:
          glClear(GL_DEPTH_BUFFER_BIT);
          break;
        // Depth is kept too, so this camera's surfaces are still hidden by nearer ones from the
        // cameras before it.
        case CameraClear::Nothing:
          break;
      }
      DrawView(f, pass.view, sky, b.opaque, pass.water, b.transparent, pass.hasReflection ? &reflection_ : nullptr, vp);
      glDisable(GL_SCISSOR_TEST);
    }

    // The 3D picture resolved from its samples, to full size, then the 2D layer over it.
    GLuint picture = scene_.fbo;
    // Resolving and scaling take two steps, because OpenGL demands equal sizes when it blits from
    // a multisampled framebuffer.
    if (samples > 1) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo);
      glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      picture = resolved_.fbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, final_.fbo);
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, sw == size.x ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, final_.fbo);
    glViewport(0, 0, size.x, size.y);
    // The 2D layer is drawn after the scaling, so text and images stay sharp at a low resolution
    // scale.
    DrawOverlay(f.overlay, size);

    // The finished picture is copied to the window rather than drawn there, so ReadPixels can
    // still fetch it from final_ after the swap. The blit stretches it when the window's size
    // differs from the frame's.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, final_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    Vector2Int win = window_.drawableSize();
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, win.x, win.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    window_.Swap();
    Evict();
    // The frame's data may be gone once Draw returns, so the pointer is not kept.
    frameData_ = nullptr;
  }

  // Gives the last drawn picture as four bytes per pixel, with the bottom row first as OpenGL
  // stores it. Returns false before the first Draw has made final_.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) override {
    if (!final_.fbo) return false;
    w = final_.w;
    h = final_.h;
    rgba.resize(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, final_.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Blending leaves coverage in the alpha channel; a screenshot is an opaque picture.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
  }

 private:
  // A pass's lists as draw calls, and its sun's shadow.
  struct PassBatches {
    // The batches point at the frame's DrawItems, so they hold good only until Draw returns; the
    // next Prepare replaces them.
    std::vector<Batch> opaque, transparent, reflectionOpaque, reflectionTransparent;
    bool shadows = false;
    Matrix4x4 shadowViewProjection;
    std::vector<Batch> stillCasters, movingCasters;
    // Hash of all that shapes the map of still surfaces. ShadowPass compares it with the map it
    // has.
    uint64_t stillSignature = 0;
  };

  // Turns each list into draw calls and gathers every instance and every streamed vertex of the frame, so
  // each goes to the GPU in one upload into a buffer kept from frame to frame.
  void Prepare(const FrameData& f) {
    instances_.clear();
    streamVertices_.clear();
    streamIndices_.clear();
    // Resizing keeps the passes' inner lists, and with them their memory, while the number of
    // cameras stays the same.
    batches_.resize(f.passes.size());
    for (size_t i = 0; i < f.passes.size(); ++i) {
      const CameraPass& pass = f.passes[i];
      PassBatches& b = batches_[i];
      MakeBatches(pass.opaque, b.opaque);
      MakeBatches(pass.transparent, b.transparent);
      MakeBatches(pass.reflectionOpaque, b.reflectionOpaque);
      MakeBatches(pass.reflectionTransparent, b.reflectionTransparent);
      PrepareShadow(f, pass, b);
    }
    // The upload waits until every pass has added its instances: Stream replaces the buffer's
    // contents, so a second upload would destroy the first.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    Stream(GL_ARRAY_BUFFER, instanceCapacity_, instances_.data(), static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)));
    if (!streamIndices_.empty()) {
      // GL_ELEMENT_ARRAY_BUFFER means the bound vertex array's index buffer, so streamVao_ has to
      // be bound for the index upload to reach streamIbo_.
      glBindVertexArray(streamVao_);
      glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
      Stream(GL_ARRAY_BUFFER, streamVertexCapacity_, streamVertices_.data(),
             static_cast<GLsizeiptr>(streamVertices_.size() * sizeof(PackedVertex)));
      Stream(GL_ELEMENT_ARRAY_BUFFER, streamIndexCapacity_, streamIndices_.data(),
             static_cast<GLsizeiptr>(streamIndices_.size() * sizeof(uint32_t)));
      glBindVertexArray(0);
    }
  }

  // Drops items that cannot be drawn, then batches the rest with normals. Both the grouping and
  // the draw calls use mesh and material without checking them again.
  void MakeBatches(const std::vector<DrawItem>& items, std::vector<Batch>& out) {
    picked_.clear();
    for (const DrawItem& d : items)
      if (d.mesh && d.material && !d.mesh->indices.empty()) picked_.push_back(&d);
    MakeBatches(picked_, out, true);
  }

  // Merges runs of neighbours that are alike and keeps the list's order, which the far-to-near
  // blending of transparent surfaces depends on. A list A A B A gives three batches, of 2, 1 and 1
  // instances. New instances are added behind those of earlier lists.
  void MakeBatches(const std::vector<const DrawItem*>& items, std::vector<Batch>& out, bool normals) {
    out.clear();
    for (size_t i = 0; i < items.size();) {
      const DrawItem& first = *items[i];
      Batch b;
      b.item = &first;
      // The run's instances lie side by side from here on, so a start and a count are enough to
      // find them.
      b.firstInstance = instances_.size();
      bool lit = normals && KindOf(first.material->shader()) == Kind::Lit;
      size_t j = i;
      // The first item is taken without a test, so each round moves on, even for a streamed mesh
      // that is alike to nothing.
      do {
        instances_.emplace_back();
        FillInstance(instances_.back(), items[j]->model, lit);
        ++j;
      } while (j < items.size() && Alike(first, *items[j]));
      b.instances = static_cast<GLsizei>(j - i);
      if (first.streamed) StreamMesh(*first.mesh, b);
      out.push_back(b);
      i = j;
    }
    stats_.instances += static_cast<int>(instances_.size());
  }

  // A mesh made this frame goes into the frame's stream buffer; its indices move by where its vertices begin.
  void StreamMesh(const Mesh& m, Batch& b) {
    // With 100 vertices already in the buffer, the mesh's index 3 becomes 103. A mesh that appears
    // in several lists, such as the opaque and the shadow lists, is copied once for each.
    auto base = static_cast<uint32_t>(streamVertices_.size());
    Pack(m, packed_);
    streamVertices_.insert(streamVertices_.end(), packed_.begin(), packed_.end());
    b.firstIndex = static_cast<GLsizei>(streamIndices_.size());
    b.indexCount = static_cast<GLsizei>(m.indices.size());
    for (uint32_t index : m.indices) streamIndices_.push_back(index + base);
  }

  // The sun's box around the camera and the surfaces that throw a shadow in it, split into what stands still
  // (kept in its own map while nothing in it changes) and what moves (drawn over a copy of that map).
  void PrepareShadow(const FrameData& f, const CameraPass& pass, PassBatches& b) {
    // The entry is reused from the last frame, so it is reset before any early return; ShadowPass
    // then sees no shadows.
    b.shadows = false;
    b.stillCasters.clear();
    b.movingCasters.clear();
    // Only the first light of the list can throw shadows, and only if it is directional.
    bool sunShadows = !f.lights.empty() && f.lights[0].directional && f.lights[0].shadows;
    if (!f.quality.shadows || !sunShadows || dirCount_ == 0) return;
    b.shadows = true;
    // Shadows near the angler are what the eye reads. The box moves in whole steps, so that a camera that
    // turns or sways does not make the map of what stands still be drawn again.
    const float reach = 40.0f, step = 4.0f;
    Vector3 p = pass.view.position;
    // A camera at x = 5.9 gives 4 and one at 6.1 gives 8; anywhere between them the centre stays
    // on one of the two.
    Vector3 focus{std::round(p.x / step) * step, std::round(p.y / step) * step, std::round(p.z / step) * step};
    // sunDir_ points towards the sun, so its opposite is the way the light travels.
    Vector3 dir = -sunDir_;
    // The eye stands 120 units from the centre towards the sun, well inside the depth range of 1
    // to 260, so that surfaces between the sun and the box are caught too.
    Vector3 eye = focus - dir * 120.0f;
    // An upward vector nearly parallel to the view direction gives no usable rotation, so a steep
    // sun takes the forward axis instead.
    Quaternion look = Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.95f ? Vector3::forward() : Vector3::up());
    // The flip of z turns the engine's forward axis into the -z that OpenGL's view space looks
    // along.
    Matrix4x4 view = Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(eye, look, Vector3::one()).Inverse();
    Matrix4x4 proj = Matrix4x4::Ortho(-reach, reach, -reach, reach, 1.0f, 260.0f);
    b.shadowViewProjection = proj * view;
    // Starts from the matrix and the map's size, so a turned sun, a moved box or a new quality
    // level also redraws the still map.
    uint64_t signature = Fnv(14695981039346656037ull, b.shadowViewProjection.data(), 16 * sizeof(float));
    int size = f.quality.shadowMapSize;
    signature = Fnv(signature, &size, sizeof size);
    still_.clear();
    moving_.clear();
    for (const DrawItem& d : pass.opaque) {
      if (!d.castShadows || !d.mesh || d.mesh->indices.empty() || !d.material) continue;
      // Only what stands inside the sun's box around the camera can throw a shadow that shows.
      Bounds bb = TransformBounds(d.mesh->bounds(), d.model);
      // The limit is 60 units on x and z. A surface centred 70 away with an extent of 12 comes
      // within 58 and stays; with an extent of 8 it reaches only 62 and is left out. Height is not
      // tested.
      if (std::fabs(bb.center.x - focus.x) - bb.extents.x > reach * 1.5f ||
          std::fabs(bb.center.z - focus.z) - bb.extents.z > reach * 1.5f)
        continue;
      if (d.still) {
        still_.push_back(&d);
        // The version makes an edited mesh count as a change even though its id and place are the
        // same.
        uint64_t mesh[2] = {d.mesh->id(), d.mesh->version()};
        signature = Fnv(signature, mesh, sizeof mesh);
        signature = Fnv(signature, d.model.data(), 16 * sizeof(float));
      } else {
        moving_.push_back(&d);
      }
    }
    b.stillSignature = signature;
    // The shadow program draws depth, so these batches go without normal matrices.
    MakeBatches(still_, b.stillCasters, false);
    MakeBatches(moving_, b.movingCasters, false);
  }

  void FreeMesh(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }

  // Binds the mesh's vertex array (uploading it when it changed) and returns its index count.
  GLsizei BindMesh(const Mesh& m) {
    if (m.indices.empty()) return 0;
    // Creates an empty entry on first use; a zero vao then tells that its OpenGL objects are still
    // to be made.
    GpuMesh& g = meshes_[m.id()];
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
      MeshAttributes();
    }
    // Bound before the upload because the index data goes to the bound vertex array's index
    // buffer. It also stays bound on return, and the callers draw from it.
    glBindVertexArray(g.vao);
    if (g.version != m.version()) {
      Pack(m, packed_);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed_.size() * sizeof(PackedVertex)), packed_.data(), GL_STATIC_DRAW);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * 4), m.indices.data(), GL_STATIC_DRAW);
      g.version = m.version();
      g.count = static_cast<GLsizei>(m.indices.size());
    }
    g.lastUsed = frame_;
    return g.count;
  }

  // One draw call for the batch: its mesh (or its part of the stream buffer) once per instance.
  void DrawBatch(const Batch& b) {
    GLsizei count = 0;
    const void* first = nullptr;
    if (b.item->streamed) {
      glBindVertexArray(streamVao_);
      count = b.indexCount;
      // OpenGL wants the start as a byte offset: index 300 lies at byte 1200. For a kept mesh it
      // stays null, the start of its own buffer.
      first = reinterpret_cast<const void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t));
    } else {
      count = BindMesh(*b.item->mesh);
    }
    if (count == 0) return;
    // BindMesh may have left the mesh's vertex buffer bound, and InstanceAttributes takes whatever
    // is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    InstanceAttributes(b.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, first, b.instances);
    ++stats_.drawCalls;
    // Twelve triangles are 36 indices, so ten instances count as 36 / 3 * 10 = 120.
    stats_.triangles += count / 3 * b.instances;
  }

  // A camera's own picture for the interface: its pass drawn into the target's framebuffer, the background
  // left clear where the camera clears to a clear colour.
  void DrawIntoTarget(const FrameData& f, const CameraPass& pass, const PassBatches& b) {
    Target& t = targets_[pass.target->id()];
    t.Ensure(pass.target->width(), pass.target->height());
    // Goes before the target is bound, since it binds the shadow framebuffers. Ensure above may do
    // the same with a new target.
    ShadowPass(b);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, t.w, t.h);
    glDisable(GL_SCISSOR_TEST);
    Color bg = pass.clear == CameraClear::SolidColor ? pass.background : Color::clear();
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawView(f, pass.view, pass.clear == CameraClear::Skybox, b.opaque, pass.water, b.transparent, nullptr,
             {0, 0, static_cast<float>(t.w), static_cast<float>(t.h)});
    // Evict goes by this stamp, which counts drawing into the target, not showing it.
    targetUsed_[pass.target->id()] = frame_;
  }

  // Returns the OpenGL name for a texture, uploading it when its version changed. An upload binds
  // it to the active unit, so callers choose the unit before they call and bind the result
  // themselves.
  GLuint Texture(const Texture2D* t) {
    if (!t) return white_;
    if (t->renderTarget()) {
      auto it = targets_.find(t->id());
      // Not drawn yet: nothing to show.
      return it == targets_.end() ? clear_ : it->second.color;
    }
    GpuTexture& g = textures_[t->id()];
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    if (g.version != t->version()) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      // A texture that keeps its size is written into its old storage. A new entry has size 0 by 0
      // and so takes the other branch, which allocates.
      if (g.w == t->width() && g.h == t->height())
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width(), t->height(), GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
      else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
      // Mipmaps are made only for linear filtering. Filter and wrap are set along with the pixels,
      // so a change to them shows when the texture's version next moves.
      bool mips = t->mipmaps && t->linearFilter;
      if (mips) glGenerateMipmap(GL_TEXTURE_2D);
      Sampling(mips ? GL_LINEAR_MIPMAP_LINEAR : t->linearFilter ? GL_LINEAR : GL_NEAREST,
               t->linearFilter ? GL_LINEAR : GL_NEAREST, t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
      g.version = t->version();
      g.w = t->width();
      g.h = t->height();
    }
    g.lastUsed = frame_;
    return g.id;
  }

  // Something last used in frame 100 is 140 frames old at the check in frame 240 and stays; in
  // frame 360 it is 260 frames old and goes.
  void Evict() {
    // What nobody drew for a few seconds goes; it comes back on its next use.
    if (frame_ % 120 != 0) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      if (frame_ - it->second.lastUsed > 240) {
        FreeMesh(it->second);
        it = meshes_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
      if (frame_ - it->second.lastUsed > 240) {
        glDeleteTextures(1, &it->second.id);
        it = textures_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
      if (frame_ - targetUsed_[it->first] > 240) {
        it->second.Release();
        // Erased before the target, because the key is read through the iterator that the next
        // line invalidates.
        targetUsed_.erase(it->first);
        it = targets_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Sorts the frame's lights into flat arrays for the shaders: up to two directional and four
  // point lights, in list order. Further ones are ignored.
  void SetupLights(const FrameData& f) {
    dirCount_ = pointCount_ = 0;
    // Without a directional light the sky and the water still need a sun, so these values stand
    // until one is found.
    sunDir_ = Vector3{0.3f, 0.8f, 0.5f}.Normalized();
    sunColor_ = {1, 0.95f, 0.85f};
    bool sun = false;
    for (const LightData& l : f.lights) {
      if (l.directional && dirCount_ < 2) {
        if (!sun) {
          // The sun is kept as the direction towards it, while dirDir_ below keeps the way the
          // light travels. The signs differ on purpose.
          sunDir_ = -l.direction.Normalized();
          sunColor_ = {l.color.r, l.color.g, l.color.b};
          sun = true;
        }
        Vector3 d = l.direction.Normalized();
        dirDir_[dirCount_ * 3] = d.x, dirDir_[dirCount_ * 3 + 1] = d.y, dirDir_[dirCount_ * 3 + 2] = d.z;
        dirColor_[dirCount_ * 3] = l.color.r, dirColor_[dirCount_ * 3 + 1] = l.color.g, dirColor_[dirCount_ * 3 + 2] = l.color.b;
        ++dirCount_;
      } else if (!l.directional && pointCount_ < 4) {
        int i = pointCount_++;
        pointPos_[i * 3] = l.position.x, pointPos_[i * 3 + 1] = l.position.y, pointPos_[i * 3 + 2] = l.position.z;
        pointColor_[i * 3] = l.color.r, pointColor_[i * 3 + 1] = l.color.g, pointColor_[i * 3 + 2] = l.color.b;
        // Keeps the range above zero, whatever the light was given.
        pointRange_[i] = std::max(0.01f, l.range);
      }
    }
    shadowOn_ = false;
  }

  // Draws depth into a shadow map. With clear false the casters are added to what the map already
  // holds. The clear relies on the depth mask being on, as DrawView leaves it.
  void DrawCasters(Target& target, const std::vector<Batch>& casters, const Matrix4x4& vp, bool clear) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.w, target.h);
    glDisable(GL_SCISSOR_TEST);
    if (clear) glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // With culling off both faces throw a shadow, so open or flat meshes block the light from
    // either side.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the sun, so that a lit surface does not shadow
    // itself through rounding.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadowProg_.id);
    glUniformMatrix4fv(shadowProg_["uViewProjection"], 1, GL_FALSE, vp.data());
    for (const Batch& b : casters) DrawBatch(b);
    glDisable(GL_POLYGON_OFFSET_FILL);
    stats_.shadowCasterCalls += static_cast<int>(casters.size());
  }

  // Makes the pass's shadow map ready and sets shadowMatrix_, shadowMap_ and shadowOn_ for the
  // DrawItems calls that follow.
  void ShadowPass(const PassBatches& b) {
    shadowOn_ = false;
    if (!b.shadows) return;
    int size = frameData_->quality.shadowMapSize;
    // Maps clip space's -1..1 to the 0..1 of texture coordinates and stored depth, with a small
    // pull towards the sun: the middle of the box, 0, becomes 0.5 in x and y and 0.4985 in depth.
    Matrix4x4 bias = Matrix4x4::Translate({0.5f, 0.5f, 0.5f - 0.0015f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
    shadowMatrix_ = bias * b.shadowViewProjection;
    // The map of still surfaces is shared by the passes and belongs to the last signature drawn,
    // so two cameras with different boxes each draw it anew.
    if (!stillShadow_.fbo || stillShadow_.w != size || stillSignature_ != b.stillSignature) {
      stillShadow_.Ensure(size, size, true);
      DrawCasters(stillShadow_, b.stillCasters, b.shadowViewProjection, true);
      stillSignature_ = b.stillSignature;
    }
    shadowMap_ = stillShadow_.depth;
    if (!b.movingCasters.empty()) {
      // Ensure can bind a new framebuffer, so it has to come before the two bindings for the copy.
      shadow_.Ensure(size, size, true);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, stillShadow_.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadow_.fbo);
      // Depth can only be blitted with GL_NEAREST. Copying first leaves the still map untouched
      // for the next frame.
      glBlitFramebuffer(0, 0, size, size, 0, 0, size, size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
      DrawCasters(shadow_, b.movingCasters, b.shadowViewProjection, false);
      shadowMap_ = shadow_.depth;
    }
    shadowOn_ = true;
  }

  // The fog ends where the quality level's draw distance lets things go, so they fade before they vanish;
  // the ground, drawn whatever its distance, keeps the authored fog so the far hills stay on the horizon.
  void FogRange(Program& p, const FrameData& f, bool ground) {
    const RenderSettings& s = f.settings;
    // With a draw distance of 200 the limit is 250: an authored fog end of 400 is drawn in to 250,
    // one of 180 stays.
    glUniform2f(p["uFogRange"], s.fogStart, ground ? s.fogEnd : std::min(s.fogEnd, f.quality.drawDistance * 1.25f));
  }

  // Sets the uniforms that surfaces, sky and water share. They go to the program in use, so p must
  // be made current first.
  void Environment(Program& p, const FrameData& f, const ViewData& v) {
    const RenderSettings& s = f.settings;
    glUniform3f(p["uFogColor"], s.fogColor.r, s.fogColor.g, s.fogColor.b);
    glUniform4f(p["uFog"], s.fog ? 1.0f : 0.0f, static_cast<float>(s.fogMode), s.fogDensity, 0);
    FogRange(p, f, false);
    glUniform3f(p["uCameraPos"], v.position.x, v.position.y, v.position.z);
    glUniform3f(p["uAmbient"], s.ambientLight.r, s.ambientLight.g, s.ambientLight.b);
    glUniform3f(p["uSkyTop"], s.skyTop.r, s.skyTop.g, s.skyTop.b);
    glUniform3f(p["uSkyHorizon"], s.skyHorizon.r, s.skyHorizon.g, s.skyHorizon.b);
    glUniform3f(p["uSkyGround"], s.skyGround.r, s.skyGround.g, s.skyGround.b);
    glUniform3f(p["uSunDir"], sunDir_.x, sunDir_.y, sunDir_.z);
    glUniform3f(p["uSunColor"], sunColor_.x, sunColor_.y, sunColor_.z);
    glUniform1f(p["uTime"], f.time);
    glUniform1f(p["uClipY"], v.clipBelowY);
  }

  void DrawSky(const FrameData& f, const ViewData& v) {
    glEnable(GL_DEPTH_TEST);
    // The sky lies at the far plane, where its depth equals the cleared depth, so the test has to
    // accept equal values.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_.id);
    Environment(sky_, f, v);
    Matrix4x4 inv = v.viewProjection.Inverse();
    glUniformMatrix4fv(sky_["uInverseViewProjection"], 1, GL_FALSE, inv.data());
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glFrontFace(v.mirrored ? GL_CCW : GL_CW);
  }

  // Draws the batches in order and sets a program's shared uniforms only when the program changes.
  // Blending, culling and the material's values are set for each batch.
  void DrawItems(const FrameData& f, const ViewData& v, const std::vector<Batch>& batches, bool blended) {
    Program* current = nullptr;
    bool groundFog = false;
    for (const Batch& b : batches) {
      const Material& m = *b.item->material;
      Kind kind = KindOf(m.shader());
      Program& p = kind == Kind::Clouds ? clouds_
                   : kind == Kind::Lit    ? (v.mirrored ? litMirror_ : lit_)
                                          : (v.mirrored ? unlitMirror_ : unlit_);
      if (current != &p) {
        current = &p;
        // Environment sets the ordinary fog range again, so the note of which range the program
        // holds starts over too.
        groundFog = false;
        glUseProgram(p.id);
        Environment(p, f, v);
        glUniformMatrix4fv(p["uViewProjection"], 1, GL_FALSE, v.viewProjection.data());
        if (kind == Kind::Lit) {
          glUniform1i(p["uDirCount"], dirCount_);
          // The arrays go up at full length; uDirCount and uPointCount tell how many entries hold
          // lights of this frame.
          glUniform3fv(p["uDirDir"], 2, dirDir_);
          glUniform3fv(p["uDirColor"], 2, dirColor_);
          glUniform1i(p["uPointCount"], pointCount_);
          glUniform3fv(p["uPointPos"], 4, pointPos_);
          glUniform3fv(p["uPointColor"], 4, pointColor_);
          glUniform1fv(p["uPointRange"], 4, pointRange_);
          // The mirror is drawn without shadows.
          bool shadows = shadowOn_ && !v.mirrored;
          glUniform1i(p["uShadowOn"], shadows ? 1 : 0);
          glUniform1i(p["uShadowMap"], 1);
          // The map stays bound where it is not read (the mirror): the software rasteriser builds one
          // program per set of bound textures, and each costs memory.
          glActiveTexture(GL_TEXTURE1);
          glBindTexture(GL_TEXTURE_2D, shadowMap_);
          glActiveTexture(GL_TEXTURE0);
          glUniformMatrix4fv(p["uShadowMatrix"], 1, GL_FALSE, shadowMatrix_.data());
        }
        glUniform1i(p["uMainTex"], 0);
      }
      bool ground = m.shader() == "Terrain";
      if (ground != groundFog) {
        FogRange(p, f, ground);
        groundFog = ground;
      }
      bool particles = m.shader() == "Particles";
      bool additive = particles && m.GetFloat("_Additive", 0) > 0.5f;
      if (blended) {
        glEnable(GL_BLEND);
        // Additive particles add their light to what is behind them; the others cover it in
        // proportion to their alpha.
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are tested against depth but do not write it, so one does not cut holes
        // into another drawn after it.
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
      // Flat things (lines, particles, planes, the sky dome) show both faces; solids only their front.
      bool twoSided = particles || m.shader() == "Line" || m.shader() == "Clouds" || m.GetFloat("_Cull", 1) < 0.5f;
      if (twoSided) glDisable(GL_CULL_FACE);
      else glEnable(GL_CULL_FACE);
      Color c = m.color();
      // Clouds take their colour from a different material property, with a faint white when it is
      // not set.
      if (kind == Kind::Clouds) c = m.GetColor("_TintColor", Color{1, 1, 1, 0.3f});
      glUniform4f(p["uColor"], c.r, c.g, c.b, c.a);
      if (kind == Kind::Lit) {
        Color e = m.GetColor("_EmissionColor", Color::black());
        glUniform3f(p["uEmission"], e.r, e.g, e.b);
        glUniform1f(p["uGloss"], m.GetFloat("_Glossiness", 0.15f));
      }
      if (kind == Kind::Unlit) glUniform1f(p["uAdditive"], additive ? 1.0f : 0.0f);
      if (kind == Kind::Clouds) {
        glUniform1f(p["uSpeed"], m.GetFloat("_Speed", 0.004f));
        glUniform1f(p["uCoverage"], m.GetFloat("_Coverage", 0.45f));
      }
      auto tex = m.GetTexture("_MainTex");
      // The unit is chosen first because Texture may bind during an upload, and on unit 1 that
      // would replace the shadow map.
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, Texture(tex.get()));
      DrawBatch(b);
    }
  }

  // Draws the water surfaces, relying on the depth test that DrawView has set. vp is the viewport
  // in pixels of the framebuffer being drawn to.
  void DrawWater(const FrameData& f, const ViewData& v, const std::vector<WaterItem>& water, const Target* reflection, Rect vp) {
    if (water.empty()) return;
    glUseProgram(water_.id);
    Environment(water_, f, v);
    glUniformMatrix4fv(water_["uViewProjection"], 1, GL_FALSE, v.viewProjection.data());
    glUniform2f(water_["uViewportOrigin"], vp.x, vp.y);
    glUniform2f(water_["uViewportSize"], std::max(1.0f, vp.width), std::max(1.0f, vp.height));
    glUniform1i(water_["uReflection"], 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Unlike other blended surfaces water writes depth, so transparent things drawn later are
    // hidden where they lie beneath it.
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    for (const WaterItem& w : water) {
      // A surface mirrors only if it asks to and the pass has made a picture; otherwise the white
      // texel is bound in its place.
      bool mirror = w.reflection && reflection;
      glUniform1i(water_["uHasReflection"], mirror ? 1 : 0);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, mirror ? reflection->color : white_);
      glUniformMatrix4fv(water_["uModel"], 1, GL_FALSE, w.model.data());
      glUniform3f(water_["uShallow"], w.shallowColor.r, w.shallowColor.g, w.shallowColor.b);
      glUniform3f(water_["uDeep"], w.deepColor.r, w.deepColor.g, w.deepColor.b);
      glUniform1f(water_["uWaveScale"], w.waveScale);
      glUniform1f(water_["uWaveSpeed"], w.waveSpeed);
      glUniform1f(water_["uReflectionStrength"], w.reflectionStrength);
      glUniform1f(water_["uOpacity"], w.opacity);
      if (GLsizei n = w.mesh ? BindMesh(*w.mesh) : 0) {
        glDrawElements(GL_TRIANGLES, n, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
      }
    }
  }

  // Draws one view into the framebuffer, viewport and scissor its caller has set: solids, sky,
  // water, then transparent surfaces. The order matters, as each later step blends over or is
  // tested against the earlier ones.
  void DrawView(const FrameData& f, const ViewData& v, bool sky, const std::vector<Batch>& opaque,
                const std::vector<WaterItem>& water, const std::vector<Batch>& transparent, const Target* reflection, Rect vp) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Our meshes' front faces turn clockwise once mapped into OpenGL's mirrored space; a mirror turns them back.
    glFrontFace(v.mirrored ? GL_CCW : GL_CW);
    glCullFace(GL_BACK);
    // The mirror cuts its surfaces at the water's plane; the sky and the water have no plane to cut.
    if (v.mirrored) glEnable(GL_CLIP_DISTANCE0);
    DrawItems(f, v, opaque, false);
    glDisable(GL_CLIP_DISTANCE0);
    // The sky after the solids, at the far plane: only what they leave open is shaded.
    if (sky) DrawSky(f, v);
    DrawWater(f, v, water, reflection, vp);
    if (v.mirrored) glEnable(GL_CLIP_DISTANCE0);
    DrawItems(f, v, transparent, true);
    glDisable(GL_CLIP_DISTANCE0);
    // Puts the state back, above all the depth mask: the next pass's depth clear would do nothing
    // with it off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
  }

  // Draws the 2D layer over the finished picture, in the order of its commands: with the depth
  // test off, later ones cover earlier ones.
  void DrawOverlay(const DrawList2D& list, Vector2Int size) {
    if (list.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui_.id);
    glUniform2f(ui_["uScreen"], static_cast<float>(size.x), static_cast<float>(size.y));
    glUniform1i(ui_["uTexture"], 0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    Stream(GL_ARRAY_BUFFER, uiVertexCapacity_, list.vertices().data(), static_cast<GLsizeiptr>(list.vertices().size() * sizeof(Vertex2D)));
    Stream(GL_ELEMENT_ARRAY_BUFFER, uiIndexCapacity_, list.indices().data(), static_cast<GLsizeiptr>(list.indices().size() * 4));
    for (const DrawCommand2D& c : list.commands()) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, Texture(c.texture.get()));
      glBindVertexArray(uiVao_);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(c.firstIndex) * 4));
      ++stats_.drawCalls;
    }
    glDisable(GL_BLEND);
  }

  Window& window_;
  // Set only while Draw runs; ShadowPass reads the quality level through it.
  const FrameData* frameData_ = nullptr;
  // Counts the calls of Draw and serves as the clock for Evict.
  uint64_t frame_ = 0;
  BackendStats stats_;
  GLint maxSamples_ = 1;
  Program lit_, unlit_, litMirror_, unlitMirror_, clouds_, sky_, water_, shadowProg_, ui_;
  GLuint white_ = 0;
  GLuint streamVao_ = 0, streamVbo_ = 0, streamIbo_ = 0, instanceVbo_ = 0;
  // The buffers' present sizes in bytes, kept up to date by Stream.
  GLsizeiptr instanceCapacity_ = 0, streamVertexCapacity_ = 0, streamIndexCapacity_ = 0;
  GLsizeiptr uiVertexCapacity_ = 0, uiIndexCapacity_ = 0;
  GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
  GLuint skyVao_ = 0, skyVbo_ = 0;
  // scene_, resolved_ and reflection_ follow the resolution scale, final_ has the frame's full
  // size, and the two shadow targets are squares with a depth texture alone.
  Target scene_, resolved_, final_, reflection_, shadow_, stillShadow_;
  uint64_t stillSignature_ = 0;
  // Borrowed from stillShadow_ or shadow_, whichever the last shadow pass chose; not deleted on
  // its own.
  GLuint shadowMap_ = 0;
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, GpuTexture> textures_;
  // Cameras' targets by texture id, and the frame each was last drawn into.
  std::unordered_map<uint64_t, Target> targets_;
  std::unordered_map<uint64_t, uint64_t> targetUsed_;
  GLuint clear_ = 0;
  // Kept from frame to frame: the frame's draw calls, instances and streamed geometry reuse their memory.
  std::vector<PassBatches> batches_;
  std::vector<Instance> instances_;
  std::vector<PackedVertex> packed_, streamVertices_;
  std::vector<uint32_t> streamIndices_;
  // Scratch lists of pointers into the current frame, refilled before each use.
  std::vector<const DrawItem*> picked_, still_, moving_;
  int dirCount_ = 0, pointCount_ = 0;
  // Three floats per light one after another, as glUniform3fv takes them: light 1 starts at index
  // 3. The lengths fit the limits of two and four in SetupLights.
  float dirDir_[6] = {}, dirColor_[6] = {}, pointPos_[12] = {}, pointColor_[12] = {}, pointRange_[4] = {};
  Vector3 sunDir_, sunColor_;
  bool shadowOn_ = false;
  Matrix4x4 shadowMatrix_;
};

}  // namespace

// Builds each program once and throws it away, to learn whether the sources compile for desktop
// OpenGL or for OpenGL ES. It needs a current context and stops at the first failure, naming the
// program in error.
bool BuildShaders(bool es, std::string& error) {
  for (const Sources& src : kSources) {
    Program p;
    bool ok = LinkSources(p, src, error, es);
    // Deleted before the result is looked at, since a program that failed to link still has an id.
    if (p.id) glDeleteProgram(p.id);
    if (!ok) {
      error = std::string("the ") + src.name + " shader did not build: " + error;
      return false;
    }
  }
  return true;
}

// Returns nullptr with the reason in error when setting up fails.
std::unique_ptr<RenderBackend> MakeGlRenderBackend(Window& window, std::string& error) {
  auto b = std::make_unique<GlBackend>(window);
  if (!b->Init(error)) return nullptr;
  return b;
}

}  // namespace engine::render
