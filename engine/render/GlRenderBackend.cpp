#include "engine/render/GlRenderBackend.h"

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

struct Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> locations;
  GLint operator[](const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    GLint l = glGetUniformLocation(id, name);
    locations.emplace(name, l);
    return l;
  }
};

GLuint Compile(GLenum type, const char* body, std::string& error, bool es = false) {
  GLuint s = glCreateShader(type);
  const char* parts[2] = {es ? shaders::kEsHeader : shaders::kDesktopHeader, body};
  glShaderSource(s, 2, parts, nullptr);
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

bool Link(Program& p, const char* vs, const char* fs, std::string& error, bool es = false) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error, es);
  if (!v) return false;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error, es);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
  glLinkProgram(p.id);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    error = log;
    return false;
  }
  return true;
}

void Sampling(GLint minFilter, GLint magFilter, GLint wrap) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int w = 0, h = 0;
  // Colour (linear-filtered texture) and depth; depth alone when `depthTexture` (the shadow map).
  void Ensure(int width, int height, bool depthTexture = false) {
    if (fbo && w == width && h == height) return;
    Release();
    w = width;
    h = height;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (depthTexture) {
      glGenTextures(1, &depth);
      glBindTexture(GL_TEXTURE_2D, depth);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
      Sampling(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
      GLenum none = GL_NONE;
      glDrawBuffers(1, &none);
      glReadBuffer(GL_NONE);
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
      Log::Error("render: a {}x{} framebuffer is incomplete", w, h);
  }
  void Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) {
      if (color) glDeleteRenderbuffers(1, &depth);
      else glDeleteTextures(1, &depth);
    }
    fbo = color = depth = 0;
  }
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  uint64_t version = 0;
  uint64_t lastUsed = 0;
};

struct GpuTexture {
  GLuint id = 0;
  uint64_t version = 0;
  int w = 0, h = 0;
  uint64_t lastUsed = 0;
};

struct PackedVertex {
  float p[3], n[3], uv[2];
  uint8_t c[4];
};

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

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

// The 3x3 inverse transpose of the model matrix's upper part: normals stay upright under any scale.
void NormalMatrix(const Matrix4x4& m, float out[9]) {
  Matrix4x4 inv = m.Inverse();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv.at(c, r);
}

struct Sources {
  const char *vs, *fs, *name;
};
// In the order of the backend's programs.
const Sources kSources[] = {{shaders::kMeshVertex, shaders::kLitFragment, "lit"},
                            {shaders::kMeshVertex, shaders::kUnlitFragment, "unlit"},
                            {shaders::kMeshVertex, shaders::kCloudsFragment, "clouds"},
                            {shaders::kSkyVertex, shaders::kSkyFragment, "sky"},
                            {shaders::kWaterVertex, shaders::kWaterFragment, "water"},
                            {shaders::kShadowVertex, shaders::kShadowFragment, "shadow"},
                            {shaders::k2DVertex, shaders::k2DFragment, "2d"}};

enum class Kind { Lit, Unlit, Clouds };

Kind KindOf(const std::string& shader) {
  if (shader == "Unlit" || shader == "UnlitTransparent" || shader == "Line" || shader == "Particles") return Kind::Unlit;
  if (shader == "Clouds") return Kind::Clouds;
  return Kind::Lit;
}

class GlBackend final : public RenderBackend {
 public:
  explicit GlBackend(Window& window) : window_(window) {}
  ~GlBackend() override {
    for (auto& [id, m] : meshes_) FreeMesh(m);
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    for (Target* t : {&scene_, &final_, &reflection_, &shadow_}) t->Release();
    for (auto& [id, t] : targets_) t.Release();
    glDeleteTextures(1, &clear_);
    for (Program* p : {&lit_, &unlit_, &clouds_, &sky_, &water_, &shadowProg_, &ui_}) glDeleteProgram(p->id);
    glDeleteTextures(1, &white_);
    glDeleteVertexArrays(1, &streamVao_);
    glDeleteBuffers(1, &streamVbo_);
    glDeleteBuffers(1, &streamIbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteBuffers(1, &uiIbo_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &skyVbo_);
  }

  bool Init(std::string& error) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!version) {
      error = "no OpenGL context";
      return false;
    }
    Log::Info("render: OpenGL {} on {}", version, renderer ? renderer : "?");
    Program* programs[] = {&lit_, &unlit_, &clouds_, &sky_, &water_, &shadowProg_, &ui_};
    for (size_t i = 0; i < std::size(programs); ++i) {
      if (!Link(*programs[i], kSources[i].vs, kSources[i].fs, error)) {
        error = std::string("the ") + kSources[i].name + " shader did not build: " + error;
        return false;
      }
    }
    uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    Sampling(GL_NEAREST, GL_NEAREST, GL_REPEAT);
    uint8_t clear[4] = {0, 0, 0, 0};
    glGenTextures(1, &clear_);
    glBindTexture(GL_TEXTURE_2D, clear_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
    Sampling(GL_NEAREST, GL_NEAREST, GL_REPEAT);

    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamVbo_);
    glGenBuffers(1, &streamIbo_);
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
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

  void Draw(const FrameData& f) override {
    ++frame_;
    frameData_ = &f;
    Vector2Int size = f.size;
    final_.Ensure(size.x, size.y);
    int sw = std::max(1, static_cast<int>(std::lround(size.x * f.quality.resolutionScale)));
    int sh = std::max(1, static_cast<int>(std::lround(size.y * f.quality.resolutionScale)));
    scene_.Ensure(sw, sh);
    float scale = static_cast<float>(sw) / static_cast<float>(size.x);

    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glViewport(0, 0, sw, sh);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    SetupLights(f);
    for (const CameraPass& pass : f.passes) {
      if (pass.target) {
        DrawIntoTarget(f, pass);
        continue;
      }
      Rect vp{pass.viewport.x * scale, pass.viewport.y * scale, pass.viewport.width * scale, pass.viewport.height * scale};
      ShadowPass(f, pass);
      if (pass.hasReflection) {
        int rw = std::max(1, static_cast<int>(vp.width * f.quality.reflectionScale));
        int rh = std::max(1, static_cast<int>(vp.height * f.quality.reflectionScale));
        reflection_.Ensure(rw, rh);
        glBindFramebuffer(GL_FRAMEBUFFER, reflection_.fbo);
        glViewport(0, 0, rw, rh);
        // Only the rows under the horizon can be seen in the water.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, rw, std::max(1, static_cast<int>(std::ceil(rh * pass.reflectionTop))));
        glClearColor(pass.background.r, pass.background.g, pass.background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawView(f, pass.reflectionView, pass.clearFlags == 0, pass.reflectionOpaque, {}, pass.reflectionTransparent, nullptr, {});
        glDisable(GL_SCISSOR_TEST);
      }
      glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
      GLint x = static_cast<GLint>(vp.x), y = static_cast<GLint>(vp.y);
      GLsizei w = static_cast<GLsizei>(vp.width), h = static_cast<GLsizei>(vp.height);
      glViewport(x, y, w, h);
      glEnable(GL_SCISSOR_TEST);
      glScissor(x, y, w, h);
      if (pass.clearFlags == 1) {
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      } else if (pass.clearFlags != 3) {
        glClear(GL_DEPTH_BUFFER_BIT);
      }
      DrawView(f, pass.view, pass.clearFlags == 0, pass.opaque, pass.water, pass.transparent,
               pass.hasReflection ? &reflection_ : nullptr, vp);
      glDisable(GL_SCISSOR_TEST);
    }

    // The 3D picture to full size, then the 2D layer over it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, final_.fbo);
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, sw == size.x ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, final_.fbo);
    glViewport(0, 0, size.x, size.y);
    DrawOverlay(f.overlay, size);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, final_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    Vector2Int win = window_.drawableSize();
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, win.x, win.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    window_.Swap();
    Evict();
    frameData_ = nullptr;
  }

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
  void FreeMesh(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }

  // Binds the mesh's buffers and returns its index count; transient meshes go through one stream buffer.
  GLsizei BindMesh(const Mesh& m) {
    if (m.indices.empty()) return 0;
    // Lines and particles are made anew every frame: they go through the stream buffer, never the cache.
    if (frameData_ && IsTransient(m)) {
      Pack(m, packed_);
      glBindVertexArray(streamVao_);
      glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed_.size() * sizeof(PackedVertex)), packed_.data(), GL_STREAM_DRAW);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * 4), m.indices.data(), GL_STREAM_DRAW);
      return static_cast<GLsizei>(m.indices.size());
    }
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

  bool IsTransient(const Mesh& m) const {
    for (const auto& t : frameData_->transient)
      if (t.get() == &m) return true;
    return false;
  }

  // A camera's own picture for the interface: its pass drawn into the target's framebuffer, the background
  // left clear where the camera clears to a clear colour.
  void DrawIntoTarget(const FrameData& f, const CameraPass& pass) {
    Target& t = targets_[pass.target->id()];
    t.Ensure(pass.target->width(), pass.target->height());
    ShadowPass(f, pass);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, t.w, t.h);
    glDisable(GL_SCISSOR_TEST);
    Color bg = pass.clearFlags == 1 ? pass.background : Color::clear();
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawView(f, pass.view, pass.clearFlags == 0, pass.opaque, pass.water, pass.transparent, nullptr,
             {0, 0, static_cast<float>(t.w), static_cast<float>(t.h)});
    targetUsed_[pass.target->id()] = frame_;
  }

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
      if (g.w == t->width() && g.h == t->height())
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width(), t->height(), GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
      else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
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
        targetUsed_.erase(it->first);
        it = targets_.erase(it);
      } else {
        ++it;
      }
    }
  }

  void SetupLights(const FrameData& f) {
    dirCount_ = pointCount_ = 0;
    sunDir_ = Vector3{0.3f, 0.8f, 0.5f}.Normalized();
    sunColor_ = {1, 0.95f, 0.85f};
    bool sun = false;
    for (const LightData& l : f.lights) {
      if (l.directional && dirCount_ < 2) {
        if (!sun) {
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
        pointRange_[i] = std::max(0.01f, l.range);
      }
    }
    shadowOn_ = false;
  }

  void ShadowPass(const FrameData& f, const CameraPass& pass) {
    shadowOn_ = false;
    bool sunShadows = !f.lights.empty() && f.lights[0].directional && f.lights[0].shadows;
    if (!f.quality.shadows || !sunShadows || dirCount_ == 0) return;
    int size = f.quality.shadowMapSize;
    shadow_.Ensure(size, size, true);
    // A box of the sun's light around the camera: shadows near the angler are what the eye reads.
    float reach = 40.0f;
    Vector3 focus = pass.view.position;
    Vector3 dir = -sunDir_;
    Vector3 eye = focus - dir * 120.0f;
    Quaternion look = Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.95f ? Vector3::forward() : Vector3::up());
    Matrix4x4 view = Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(eye, look, Vector3::one()).Inverse();
    Matrix4x4 proj = Matrix4x4::Ortho(-reach, reach, -reach, reach, 1.0f, 260.0f);
    Matrix4x4 vp = proj * view;
    Matrix4x4 bias = Matrix4x4::Translate({0.5f, 0.5f, 0.5f - 0.0015f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
    shadowMatrix_ = bias * vp;
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadowProg_.id);
    glUniformMatrix4fv(shadowProg_["uViewProjection"], 1, GL_FALSE, vp.data());
    for (const DrawItem& d : pass.opaque) {
      if (!d.castShadows || !d.mesh) continue;
      // Only what stands inside the sun's box around the camera can throw a shadow that shows.
      Bounds b = TransformBounds(d.mesh->bounds(), d.model);
      if (std::fabs(b.center.x - focus.x) - b.extents.x > reach * 1.5f ||
          std::fabs(b.center.z - focus.z) - b.extents.z > reach * 1.5f)
        continue;
      glUniformMatrix4fv(shadowProg_["uModel"], 1, GL_FALSE, d.model.data());
      if (GLsizei n = BindMesh(*d.mesh)) glDrawElements(GL_TRIANGLES, n, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowOn_ = true;
  }

  void Environment(Program& p, const FrameData& f, const ViewData& v) {
    const RenderSettings& s = f.settings;
    glUniform3f(p["uFogColor"], s.fogColor.r, s.fogColor.g, s.fogColor.b);
    glUniform4f(p["uFog"], s.fog ? 1.0f : 0.0f, static_cast<float>(s.fogMode), s.fogDensity, 0);
    glUniform2f(p["uFogRange"], s.fogStart, std::min(s.fogEnd, f.quality.drawDistance * 1.25f));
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
    glFrontFace(v.mirrored ? GL_CCW : GL_CW);
  }

  void DrawItems(const FrameData& f, const ViewData& v, const std::vector<DrawItem>& items, bool blended) {
    Program* current = nullptr;
    for (const DrawItem& d : items) {
      if (!d.mesh || !d.material) continue;
      const Material& m = *d.material;
      Kind kind = KindOf(m.shader());
      Program& p = kind == Kind::Lit ? lit_ : kind == Kind::Unlit ? unlit_ : clouds_;
      if (current != &p) {
        current = &p;
        glUseProgram(p.id);
        Environment(p, f, v);
        glUniformMatrix4fv(p["uViewProjection"], 1, GL_FALSE, v.viewProjection.data());
        if (kind == Kind::Lit) {
          glUniform1i(p["uDirCount"], dirCount_);
          glUniform3fv(p["uDirDir"], 2, dirDir_);
          glUniform3fv(p["uDirColor"], 2, dirColor_);
          glUniform1i(p["uPointCount"], pointCount_);
          glUniform3fv(p["uPointPos"], 4, pointPos_);
          glUniform3fv(p["uPointColor"], 4, pointColor_);
          glUniform1fv(p["uPointRange"], 4, pointRange_);
          bool shadows = shadowOn_ && !v.mirrored;
          glUniform1i(p["uShadowOn"], shadows ? 1 : 0);
          glUniform1i(p["uShadowMap"], 1);
          glActiveTexture(GL_TEXTURE1);
          glBindTexture(GL_TEXTURE_2D, shadows ? shadow_.depth : 0);
          glActiveTexture(GL_TEXTURE0);
          glUniformMatrix4fv(p["uShadowMatrix"], 1, GL_FALSE, shadowMatrix_.data());
        }
        glUniform1i(p["uMainTex"], 0);
      }
      bool particles = m.shader() == "Particles";
      bool additive = particles && m.GetFloat("_Additive", 0) > 0.5f;
      if (blended) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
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
      if (kind == Kind::Clouds) c = m.GetColor("_TintColor", Color{1, 1, 1, 0.3f});
      glUniform4f(p["uColor"], c.r, c.g, c.b, c.a);
      if (kind == Kind::Lit) {
        Color e = m.GetColor("_EmissionColor", Color::black());
        glUniform3f(p["uEmission"], e.r, e.g, e.b);
        glUniform1f(p["uGloss"], m.GetFloat("_Glossiness", 0.15f));
        float nm[9];
        NormalMatrix(d.model, nm);
        glUniformMatrix3fv(p["uNormalMatrix"], 1, GL_FALSE, nm);
      } else {
        float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        glUniformMatrix3fv(p["uNormalMatrix"], 1, GL_FALSE, identity);
      }
      if (kind == Kind::Unlit) glUniform1f(p["uAdditive"], additive ? 1.0f : 0.0f);
      if (kind == Kind::Clouds) {
        glUniform1f(p["uSpeed"], m.GetFloat("_Speed", 0.004f));
        glUniform1f(p["uCoverage"], m.GetFloat("_Coverage", 0.45f));
      }
      glUniformMatrix4fv(p["uModel"], 1, GL_FALSE, d.model.data());
      auto tex = m.GetTexture("_MainTex");
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, Texture(tex.get()));
      if (GLsizei n = BindMesh(*d.mesh)) glDrawElements(GL_TRIANGLES, n, GL_UNSIGNED_INT, nullptr);
    }
  }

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
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    for (const WaterItem& w : water) {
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
      if (GLsizei n = BindMesh(*w.mesh)) glDrawElements(GL_TRIANGLES, n, GL_UNSIGNED_INT, nullptr);
    }
  }

  void DrawView(const FrameData& f, const ViewData& v, bool sky, const std::vector<DrawItem>& opaque,
                const std::vector<WaterItem>& water, const std::vector<DrawItem>& transparent, const Target* reflection, Rect vp) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Our meshes' front faces turn clockwise once mapped into OpenGL's mirrored space; a mirror turns them back.
    glFrontFace(v.mirrored ? GL_CCW : GL_CW);
    glCullFace(GL_BACK);
    DrawItems(f, v, opaque, false);
    // The sky after the solids, at the far plane: only what they leave open is shaded.
    if (sky) DrawSky(f, v);
    DrawWater(f, v, water, reflection, vp);
    DrawItems(f, v, transparent, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
  }

  void DrawOverlay(const DrawList2D& list, Vector2Int size) {
    if (list.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui_.id);
    glUniform2f(ui_["uScreen"], static_cast<float>(size.x), static_cast<float>(size.y));
    glUniform1i(ui_["uTexture"], 0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(Vertex2D)), list.vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * 4), list.indices().data(), GL_STREAM_DRAW);
    for (const DrawCommand2D& c : list.commands()) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, Texture(c.texture.get()));
      glBindVertexArray(uiVao_);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(c.firstIndex) * 4));
    }
    glDisable(GL_BLEND);
  }

  Window& window_;
  const FrameData* frameData_ = nullptr;
  uint64_t frame_ = 0;
  Program lit_, unlit_, clouds_, sky_, water_, shadowProg_, ui_;
  GLuint white_ = 0;
  GLuint streamVao_ = 0, streamVbo_ = 0, streamIbo_ = 0;
  GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
  GLuint skyVao_ = 0, skyVbo_ = 0;
  Target scene_, final_, reflection_, shadow_;
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, GpuTexture> textures_;
  // Cameras' targets by texture id, and the frame each was last drawn into.
  std::unordered_map<uint64_t, Target> targets_;
  std::unordered_map<uint64_t, uint64_t> targetUsed_;
  GLuint clear_ = 0;
  std::vector<PackedVertex> packed_;
  int dirCount_ = 0, pointCount_ = 0;
  float dirDir_[6] = {}, dirColor_[6] = {}, pointPos_[12] = {}, pointColor_[12] = {}, pointRange_[4] = {};
  Vector3 sunDir_, sunColor_;
  bool shadowOn_ = false;
  Matrix4x4 shadowMatrix_;
};

}  // namespace

bool BuildShaders(bool es, std::string& error) {
  for (const Sources& src : kSources) {
    Program p;
    bool ok = Link(p, src.vs, src.fs, error, es);
    if (p.id) glDeleteProgram(p.id);
    if (!ok) {
      error = std::string("the ") + src.name + " shader did not build: " + error;
      return false;
    }
  }
  return true;
}

std::unique_ptr<RenderBackend> MakeGlRenderBackend(Window& window, std::string& error) {
  auto b = std::make_unique<GlBackend>(window);
  if (!b->Init(error)) return nullptr;
  return b;
}

}  // namespace engine::render
