#include "platform/render/GLRenderSystem.h"

#include <epoxy/gl.h>
#include <SDL.h>

#include <algorithm>
#include <numeric>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/render/FacingTriangles.h"
#include "platform/render/GLShaders.h"
#include "platform/render/Light.h"
#include "platform/render/MeshVertex.h"
#include "platform/render/NormalMatrix.h"
#include "platform/render/Screen.h"
#include "platform/render/StaticBatches.h"
#include "platform/render/UIBatch.h"
#include "platform/render/Window.h"

namespace engine {

namespace {

// Position, normal and colour of the vertex buffer bound to GL_ARRAY_BUFFER, for the bound VAO.
void MeshAttributes() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, color)));
}

struct Instance {
    float model[16];
    float normal[9];  // the normal matrix, made here once instead of in the shader at every vertex
    float tint[4];
    float emission[4];
};

struct ParticleInstance {
    float centerHalf[4];
    float rotation;
    std::uint8_t color[4];
};

struct QuadVertex {
    float position[3];
    float uv[2];
    std::uint8_t color[4];
    std::uint8_t outline[4];  // outlined glyphs only
};

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); }

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    int orders = 0;  // draw orders after the indices in the index buffer, `count` each
    // The index buffer's contents and each of its triangles' planes, for leaving out those facing away.
    std::vector<std::uint32_t> indices;
    std::vector<glm::vec4> planes;
    std::uint64_t version = 0;
    std::weak_ptr<Mesh> owner;
};

struct GpuBatch {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::size_t indexCapacity = 0;  // bytes
};

struct GpuTexture {
    GLuint texture = 0;
    std::uint64_t version = 0;
    std::weak_ptr<TextureBase> owner;
};

struct GpuTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    std::uint64_t version = ~0ull;
    std::weak_ptr<RenderTexture> owner;
};

// A filtered 2D quad's texture resampled once at the size it is shown (see UIBatch::Run::prescaled).
// Made only for a quad shown the same way two frames running (a dragged joystick's knob is not).
struct PrescaleKey {
    std::uint64_t id = 0, version = 0;
    std::array<Vector2, 4> corners{}, uvs{};
    std::array<std::uint8_t, 4> color{};
    int width = 0, height = 0, screenWidth = 0, screenHeight = 0;
    bool operator==(const PrescaleKey&) const = default;
};
struct GpuPrescaled {
    GLuint texture = 0, fbo = 0;
    std::weak_ptr<TextureBase> owner;
    PrescaleKey key;
    int width = 0, height = 0;  // the target's, at least the key's (rounded up, so one serves a quad that moved)
    std::uint64_t lastFrame = 0;
};

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    GLint U(const char* name) {
        auto it = uniforms.find(name);
        if (it != uniforms.end()) return it->second;
        return uniforms[name] = glGetUniformLocation(id, name);
    }
};

GLuint Compile(GLenum kind, const char* header, const char* body, std::string& log) {
    GLuint s = glCreateShader(kind);
    const char* parts[2] = {header, body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetShaderInfoLog(s, sizeof buf - 1, nullptr, buf);
        log = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

bool Link(Program& p, const char* header, const char* vs, const char* fs, std::string& log) {
    GLuint v = Compile(GL_VERTEX_SHADER, header, vs, log);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, header, fs, log);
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
        char buf[2048] = {};
        glGetProgramInfoLog(p.id, sizeof buf - 1, nullptr, buf);
        log = buf;
        return false;
    }
    return true;
}

// The sky's screen grid: fine enough that the gradient between its vertices reads as the exact one
// (within three levels of 255, tested), coarse enough that a software rasteriser fills it with few
// large triangles (each triangle edge through a 64-pixel tile makes that tile dearer to fill).
constexpr int kSkyColumns = 2, kSkyRows = 20;
// llvmpipe's tile: the sky is left out only in whole tiles, so its scissor edges run along tile edges.
constexpr int kRasterTile = 64;
constexpr int kMostSkyRects = 8;  // measured against 4 and no limit (18 at the busiest moment)

// Processor time of every thread of the process (the rasteriser's too), in ms: steadier than wall
// time on a shared machine.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void SetColor3(GLint loc, const Color& c, float scale = 1) { glUniform3f(loc, c.r * scale, c.g * scale, c.b * scale); }

}  // namespace

struct GLRenderSystem::Impl {
    bool ok = false, gles = false;
    Program mesh, blob, particleRound, particlePlain, ui, uiPlain, uiOutlined, sky;
    GLuint skyVao = 0, quadVao = 0, quadVbo = 0, instanceVbo = 0, whiteTexture = 0;
    GLuint particleVao = 0, particleVbo = 0;
    std::size_t instanceCapacity = 0, quadCapacity = 0, particleCapacity = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    std::unordered_map<std::uint64_t, GpuTarget> targets;
    std::vector<DrawItem> opaque, transparent;
    OcclusionGrid skyGrid;        // the main camera's solid boxes, from Collect
    std::vector<Rect> skyRects;   // where its sky is drawn
    bool cutSky = true, prescale = true;
    bool skyAhead = true;
    const Camera* skyDrawn = nullptr;  // the camera whose sky SkyAhead drew this frame
    // The screen's rows that the 2D queue does not overwrite whole (see UIBatch::OpenRows); a camera
    // drawn on the screen under the queue is scissored to them when they are fewer than all.
    bool cutUnderUI = true;
    Rect openRows;
    bool openPartly = false;
    std::vector<ParticleSystem*> systems;
    std::vector<Camera*> frameCameras;  // the frame's, in drawing order
    std::vector<ShadowBlob> blobs;
    std::vector<Instance> instances;
    // DrawMeshes' working lists, kept from frame to frame: the drawing order, and per item its
    // draw key (mesh, face mode, draw order) and where that key was first met.
    std::vector<std::size_t> meshOrder, byKey, keyFirstSeen;
    std::vector<std::uint64_t> meshKeys;
    // Per draw (a run of items in drawing order that share a key), the triangles that some of its
    // instances face (see FacingTriangles.h): a range of facingIndices, streamed to facingIbo;
    // `culled` false draws the mesh's own indices.
    struct FacingRange {
        std::size_t first = 0, count = 0;
        bool culled = false;
    };
    bool cullBackFaces = true;
    std::vector<FacingRange> facingRanges;  // at each draw's first item
    std::vector<FacingEye> facingEyes;
    std::vector<std::uint32_t> facingIndices;
    GLuint facingIbo = 0;
    std::size_t facingCapacity = 0;
    std::vector<QuadVertex> quads;
    std::vector<QuadVertex> uiVertices;  // the 2D queue's, made before the cameras (which stream their own)
    UIBatch uiBatch;
    GLuint nearestSampler = 0;
    GLint screenSamples = 0;
    std::vector<std::pair<const TextureBase*, Camera*>> inPlace;  // pictures their cameras draw on the screen
    std::vector<GpuPrescaled> prescaled;
    std::vector<PrescaleKey> prescaleWanted, prescaleWantedBefore;  // this frame's and the last one's
    std::vector<QuadVertex> prescaleQuad;
    std::uint64_t frame = 0;
    double inPlaceMs = 0, inPlaceCpuMs = 0;  // what those cameras took in a timed 2D pass
    std::vector<ParticleInstance> particleInstances;
    // A run of particleInstances drawn in one instanced call: one particle system's blend and shape.
    struct ParticleRun {
        std::size_t first, count;
        bool additive, round;
    };
    std::vector<ParticleRun> particleRuns;
    // The soft default light when the scene has none; kept, since a Light is an object with a life token.
    const Light fallbackLight{};
    StaticBatches statics;
    std::vector<GpuBatch> gpuBatches;
    bool batchesDirty = true;
    RenderStats* stats = nullptr;
    GLRenderSystem::DrawProbe* probe = nullptr;
    // Around one draw, when a probe listens.
    void Probed(const char* pass, const std::string& what, int instances, int triangles, const auto& draw) {
        if (probe) probe->Before(pass, what, instances, triangles);
        draw();
        if (probe) probe->After();
    }

    void BuildBatches();
    void ReleaseBatches();
    void DrawBatches();

    bool Init(std::string& why);
    void Release();
    void Sweep();
    GpuMesh* Upload(MeshRenderer& r, Mesh& m);
    GLuint TextureName(const std::shared_ptr<TextureBase>& t);
    GpuTarget* Target(const RenderTexturePtr& t);
    void StreamQuads(const std::vector<QuadVertex>& vertices);
    // `onScreen`: into that rectangle of the screen instead of the camera's target texture.
    void DrawCamera(Camera& cam, const Rect* onScreen = nullptr);
    void HandOver(const Camera& cam);
    // The sky of `cam`, the first camera drawn, when it is a sky camera on the screen: drawn and handed
    // over ahead of the frame's other preparation (the shadows, the 2D queue's vertices, the culling),
    // so that the raster threads fill it meanwhile. DrawCamera then draws the rest of it.
    void SkyAhead(Camera& cam);
    // Where a camera drawn on the screen before the 2D queue draws at all, when not everywhere.
    const Rect* OpenRows(const Camera& cam, const Rect* onScreen) const {
        return openPartly && !cam.targetTexture && !onScreen && !cam.drawsOverUI ? &openRows : nullptr;
    }
    bool SkyCut(const Camera& cam, const Rect* onScreen) const {
        // Only the main camera's sky is cut (an orthographic view's grid knows no depth).
        return cutSky && cam.clearFlags == Camera::ClearFlags::Sky && !cam.targetTexture && !onScreen && !cam.orthographic;
    }
    // The camera's clear (inside its picture when drawn `onScreen`).
    void Clear(const Camera& cam, const Rect* onScreen);
    void DrawMeshes(const Camera& cam, const std::vector<DrawItem>& items, bool grouped);
    void FacingTriangles(const Camera& cam, const std::vector<DrawItem>& items);
    static std::uint64_t DrawKey(const DrawItem& d);
    // From `k` on in drawing order, the end of the items drawn in one call with it.
    std::size_t DrawEnd(const std::vector<DrawItem>& items, std::size_t k) const;
    // `covered`: skyGrid holds this camera's solid boxes; the sky is drawn only where they leave it.
    void DrawSky(const Camera& cam, bool covered, const Rect* open);
    static void Scissor(const Rect& r) {
        glScissor(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.width), static_cast<GLsizei>(r.height));
    }
    void DrawBlobs(const Matrix4& viewProj);
    void DrawParticles(const Camera& cam, const Matrix4& viewProj);
    // The 2D queue: laid out (before the cameras, so a picture shown one to one can be drawn in place
    // by its camera, and a camera under an opaque banner leaves its rows out), its vertices made, then
    // drawn over the screen.
    void Lay2D(Draw2D& queue, bool reduce);
    void Prepare2D(const Draw2D& queue);
    void ChooseInPlace(const std::vector<Camera*>& cameras);
    // Resamples what the queue's prescaled runs show that is not resampled yet (before the cameras,
    // so no frame's pass is cut in two), and finds it when drawing.
    void Prescale();
    GpuPrescaled* Prescaled(const UIBatch::Run& run);
    PrescaleKey KeyOf(const UIBatch::Run& run) const;
    void SetOrtho(int width, int height, bool flipped = false);
    Camera* InPlace(const TextureBase* picture) const;
    bool DrawnInPlace(const Camera* camera) const;
    void Begin2D();
    void Draw2D(bool timing);
};

bool GLRenderSystem::Impl::Init(std::string& why) {
    gles = !epoxy_is_desktop_gl();
    const char* header = glshaders::Header(gles);
    const char* screen = glshaders::Header(gles, true);  // the sky and the 2D queue
    if (!Link(mesh, header, glshaders::kMeshVertex, glshaders::kMeshFragment, why)) return false;
    if (!Link(blob, header, glshaders::kQuadVertex, glshaders::kBlobFragment, why)) return false;
    if (!Link(particleRound, header, glshaders::kParticleVertex, glshaders::kSoftDiscFragment, why)) return false;
    if (!Link(particlePlain, header, glshaders::kParticleVertex, glshaders::kUiPlainFragment, why)) return false;
    if (!Link(ui, screen, glshaders::kQuadVertex, glshaders::kUiFragment, why)) return false;
    if (!Link(uiPlain, screen, glshaders::kQuadVertex, glshaders::kUiPlainFragment, why)) return false;
    if (!Link(uiOutlined, screen, glshaders::kOutlinedVertex, glshaders::kOutlinedFragment, why)) return false;
    if (!Link(sky, screen, glshaders::kSkyVertex, glshaders::kSkyFragment, why)) return false;
    glGenVertexArrays(1, &skyVao);
    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadVbo);
    glGenBuffers(1, &instanceVbo);
    glGenBuffers(1, &facingIbo);
    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleVbo);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    for (GLuint a = 0; a <= 2; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, outline)));
    glBindVertexArray(0);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    for (Program* p : {&ui, &uiOutlined}) {
        glUseProgram(p->id);
        glUniform1i(p->U("uTexture"), 0);
    }
    glGetIntegerv(GL_SAMPLES, &screenSamples);
    glGenSamplers(1, &nearestSampler);
    glSamplerParameteri(nearestSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(nearestSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(nearestSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(nearestSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        why = "GL error " + std::to_string(err) + " while setting up";
        return false;
    }
    return true;
}

void GLRenderSystem::Impl::Release() {
    for (auto& [id, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.texture);
    for (auto& [id, t] : targets) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    ReleaseBatches();
    for (GpuPrescaled& p : prescaled) {
        glDeleteFramebuffers(1, &p.fbo);
        glDeleteTextures(1, &p.texture);
    }
    prescaled.clear();
    meshes.clear();
    textures.clear();
    targets.clear();
    for (Program* p : {&mesh, &blob, &particleRound, &particlePlain, &ui, &uiPlain, &uiOutlined, &sky})
        if (p->id) glDeleteProgram(p->id);
    glDeleteVertexArrays(1, &skyVao);
    glDeleteVertexArrays(1, &quadVao);
    glDeleteBuffers(1, &quadVbo);
    glDeleteBuffers(1, &instanceVbo);
    glDeleteBuffers(1, &facingIbo);
    glDeleteVertexArrays(1, &particleVao);
    glDeleteBuffers(1, &particleVbo);
    glDeleteTextures(1, &whiteTexture);
    glDeleteSamplers(1, &nearestSampler);
}

void GLRenderSystem::Impl::Sweep() {
    // GPU copies of meshes and textures nobody holds any more.
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    // Resampled copies unused for a few seconds (the joystick let go of) or whose texture is gone.
    constexpr std::uint64_t kPrescaledFrames = 300;
    std::erase_if(prescaled, [&](GpuPrescaled& p) {
        if (!p.owner.expired() && p.lastFrame + kPrescaledFrames >= frame) return false;
        glDeleteFramebuffers(1, &p.fbo);
        glDeleteTextures(1, &p.texture);
        return true;
    });
    for (auto it = targets.begin(); it != targets.end();) {
        if (it->second.owner.expired()) {
            glDeleteFramebuffers(1, &it->second.fbo);
            glDeleteTextures(1, &it->second.color);
            glDeleteRenderbuffers(1, &it->second.depth);
            it = targets.erase(it);
        } else {
            ++it;
        }
    }
}

GpuMesh* GLRenderSystem::Impl::Upload(MeshRenderer& r, Mesh& m) {
    GpuMesh& g = meshes[m.id()];
    if (g.vao && g.version == m.version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        MeshAttributes();
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        for (GLuint a = 3; a <= 11; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    } else {
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    }
    m.Validate();  // never let a bad index reach the GPU
    std::vector<MeshVertex> v(m.positions.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Vector3& p = m.positions[i];
        Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3(0, 1, 0);
        Color c = i < m.colors.size() ? m.colors[i] : Color{};
        v[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}};
    }
    const std::vector<std::uint32_t> shared = ShareVertices(v);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(MeshVertex)), v.data(), GL_STATIC_DRAW);
    // The mesh's indices, then each of its draw orders (Validate kept only whole ones).
    const std::size_t bytes = m.indices.size() * sizeof(std::uint32_t);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes * (1 + m.drawOrders.size())), nullptr, GL_STATIC_DRAW);
    g.indices.resize(m.indices.size() * (1 + m.drawOrders.size()));
    for (std::size_t k = 0; k <= m.drawOrders.size(); ++k) {
        const std::vector<std::uint32_t>& from = k == 0 ? m.indices : m.drawOrders[k - 1].indices;
        for (std::size_t i = 0; i < from.size(); ++i) g.indices[k * from.size() + i] = shared[from[i]];
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(g.indices.size() * sizeof(std::uint32_t)), g.indices.data());
    g.planes.clear();
    TrianglePlanes(v, g.indices.data(), g.indices.size() / 3, g.planes);
    g.count = static_cast<GLsizei>(m.indices.size());
    g.orders = static_cast<int>(m.drawOrders.size());
    g.version = m.version();
    g.owner = &m == r.lodMesh.get() ? r.lodMesh : &m == r.farLodMesh.get() ? r.farLodMesh : r.sharedMesh();
    glBindVertexArray(0);
    return &g;
}

GLuint GLRenderSystem::Impl::TextureName(const std::shared_ptr<TextureBase>& t) {
    if (!t) return whiteTexture;
    if (auto rt = std::dynamic_pointer_cast<RenderTexture>(t)) {
        GpuTarget* g = Target(rt);
        return g ? g->color : whiteTexture;
    }
    auto tex = std::dynamic_pointer_cast<Texture>(t);
    if (!tex) return whiteTexture;
    GpuTexture& g = textures[tex->id()];
    if (g.texture && g.version == tex->version()) return g.texture;
    if (!g.texture) glGenTextures(1, &g.texture);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    // Rows arrive top first; GL wants the bottom row first (texture origin bottom-left).
    int w = tex->width(), h = tex->height();
    std::vector<std::uint8_t> flipped(tex->pixels().size());
    std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&flipped[static_cast<std::size_t>(h - 1 - y) * row], &tex->pixels()[static_cast<std::size_t>(y) * row], row);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    GLint filter = tex->filter == Texture::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g.version = tex->version();
    g.owner = t;
    return g.texture;
}

GpuTarget* GLRenderSystem::Impl::Target(const RenderTexturePtr& t) {
    GpuTarget& g = targets[t->id()];
    if (g.fbo && g.version == t->version()) return &g;
    if (!g.fbo) {
        glGenFramebuffers(1, &g.fbo);
        glGenTextures(1, &g.color);
        glGenRenderbuffers(1, &g.depth);
    }
    glBindTexture(GL_TEXTURE_2D, g.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // A camera's picture is shown opaque: what blending leaves in its alpha is not coverage.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t->width(), t->height());
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    g.version = t->version();
    g.owner = t;
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Render texture of ", t->width(), "x", t->height(), " is incomplete (status ", status, "); not drawn");
        return nullptr;
    }
    return &g;
}

void GLRenderSystem::Impl::StreamQuads(const std::vector<QuadVertex>& vertices) {
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    std::size_t bytes = vertices.size() * sizeof(QuadVertex);
    if (bytes > quadCapacity) quadCapacity = std::max(bytes, quadCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCapacity), nullptr, GL_STREAM_DRAW);  // orphan
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
}

void GLRenderSystem::Impl::ReleaseBatches() {
    for (GpuBatch& g : gpuBatches) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    gpuBatches.clear();
}

void GLRenderSystem::Impl::BuildBatches() {
    batchesDirty = false;
    ReleaseBatches();
    statics.Build(engine::FindObjectsOfType<MeshRenderer>(true));
    for (const StaticBatches::Batch& b : statics.batches()) {
        GpuBatch& g = gpuBatches.emplace_back();
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(MeshVertex)), b.vertices.data(),
                     GL_STATIC_DRAW);
        MeshAttributes();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);  // the visible ranges, streamed each time
    }
    glBindVertexArray(0);
}

void GLRenderSystem::Impl::DrawBatches() {
    auto& batches = statics.batches();
    for (std::size_t i = 0; i < batches.size() && i < gpuBatches.size(); ++i) {
        const StaticBatches::Batch& b = batches[i];
        if (b.visible.empty()) continue;
        GpuBatch& g = gpuBatches[i];
        glBindVertexArray(g.vao);
        std::size_t bytes = b.visible.size() * sizeof(std::uint32_t);
        if (bytes > g.indexCapacity) g.indexCapacity = std::max(bytes, g.indexCapacity * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.indexCapacity), nullptr, GL_STREAM_DRAW);  // orphan
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), b.visible.data());
        // The vertices are in world space already: the per-instance inputs are constants here.
        const Material& m = *b.material;
        glVertexAttrib4f(3, 1, 0, 0, 0);
        glVertexAttrib4f(4, 0, 1, 0, 0);
        glVertexAttrib4f(5, 0, 0, 1, 0);
        glVertexAttrib4f(6, 0, 0, 0, 1);
        glVertexAttrib3f(9, 1, 0, 0);
        glVertexAttrib3f(10, 0, 1, 0);
        glVertexAttrib3f(11, 0, 0, 1);
        glVertexAttrib4f(7, m.color.r, m.color.g, m.color.b, m.color.a);
        glVertexAttrib4f(8, m.emission.r, m.emission.g, m.emission.b, m.unlit ? 1.0f : 0.0f);
        if (b.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        Probed("static", b.material->name, 1, static_cast<int>(b.visible.size() / 3), [&] {
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.visible.size()), GL_UNSIGNED_INT, nullptr);
        });
        ++stats->drawCalls;
    }
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

// One draw: the same mesh, face mode and draw order.
std::uint64_t GLRenderSystem::Impl::DrawKey(const DrawItem& d) {
    return (d.mesh->id() * 2 + (d.material->doubleSided ? 1 : 0)) * (Mesh::kMaxDrawOrders + 1) + static_cast<std::uint64_t>(d.order + 1);
}

std::size_t GLRenderSystem::Impl::DrawEnd(const std::vector<DrawItem>& items, std::size_t k) const {
    const std::uint64_t key = DrawKey(items[meshOrder[k]]);
    std::size_t end = k + 1;
    while (end < meshOrder.size() && DrawKey(items[meshOrder[end]]) == key) ++end;
    return end;
}

void GLRenderSystem::Impl::FacingTriangles(const Camera& cam, const std::vector<DrawItem>& items) {
    const std::vector<std::size_t>& order = meshOrder;
    facingRanges.assign(order.size(), {});
    facingIndices.clear();
    // From a parallel projection a face's side is the view's direction, not the eye's place.
    if (!cullBackFaces || cam.orthographic) return;
    const Vector3 eye = cam.transform().position();
    for (std::size_t k = 0, end = 0; k < order.size(); k = end) {
        end = DrawEnd(items, k);
        const DrawItem& d = items[order[k]];
        if (d.material->doubleSided) continue;  // nothing is culled
        facingEyes.clear();
        bool mirrored = false;
        for (std::size_t j = k; j < end; ++j) {
            const DrawItem& item = items[order[j]];
            // Mirrored, the GL culls the other side: such a draw goes as it comes.
            mirrored = mirrored || glm::determinant(glm::mat3(item.model)) <= 0;
            const Bounds& b = item.mesh->bounds();
            facingEyes.push_back(EyeFor(Vector3(glm::inverse(item.model) * Vector4(eye, 1)), b.center, b.extents));
        }
        if (mirrored) continue;
        GpuMesh* g = Upload(*d.renderer, *d.mesh);
        const std::size_t set = d.order < g->orders ? static_cast<std::size_t>(d.order + 1) : 0;
        const std::size_t count = static_cast<std::size_t>(g->count), triangles = count / 3;
        FacingRange& r = facingRanges[k];
        r.culled = true;
        r.first = facingIndices.size();
        r.count = AppendFacing(g->indices.data() + set * count, g->planes.data() + set * triangles, triangles, facingEyes,
                               facingIndices);
    }
    if (facingIndices.empty()) return;  // every culled draw faces nothing: the buffer is never read
    glBindBuffer(GL_COPY_WRITE_BUFFER, facingIbo);
    const std::size_t bytes = facingIndices.size() * sizeof(std::uint32_t);
    if (bytes > facingCapacity) facingCapacity = std::max(bytes, facingCapacity * 2);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(facingCapacity), nullptr, GL_STREAM_DRAW);  // orphan
    glBufferSubData(GL_COPY_WRITE_BUFFER, 0, static_cast<GLsizeiptr>(bytes), facingIndices.data());
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

void GLRenderSystem::Impl::DrawMeshes(const Camera& cam, const std::vector<DrawItem>& items, bool grouped) {
    if (items.empty()) return;
    // Opaque items are drawn as one instanced call per mesh (and face mode), nearest group first;
    // transparent ones keep their back-to-front order, neighbours in it that share a mesh in one call
    // (instances are drawn in order, so the blending comes out the same).
    std::vector<std::size_t>& order = meshOrder;
    order.resize(items.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (grouped) {
        // Items by key, then index: each key's first item heads its run. Sorting with the index as
        // the tie-break is the stable order without std::stable_sort's buffer from the heap.
        meshKeys.resize(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) meshKeys[i] = DrawKey(items[i]);
        byKey.assign(order.begin(), order.end());
        std::sort(byKey.begin(), byKey.end(),
                  [&](std::size_t a, std::size_t b) { return meshKeys[a] != meshKeys[b] ? meshKeys[a] < meshKeys[b] : a < b; });
        keyFirstSeen.resize(items.size());
        for (std::size_t r = 0; r < byKey.size(); ++r)
            keyFirstSeen[byKey[r]] = r > 0 && meshKeys[byKey[r]] == meshKeys[byKey[r - 1]] ? keyFirstSeen[byKey[r - 1]] : byKey[r];
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return keyFirstSeen[a] != keyFirstSeen[b] ? keyFirstSeen[a] < keyFirstSeen[b] : a < b;
        });
    }
    instances.resize(items.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        const DrawItem& d = items[order[k]];
        Instance& in = instances[k];
        std::memcpy(in.model, &d.model[0][0], sizeof in.model);
        const glm::mat3 normal = NormalMatrix(d.model);
        std::memcpy(in.normal, &normal[0][0], sizeof in.normal);
        const Material& m = *d.material;
        in.tint[0] = m.color.r, in.tint[1] = m.color.g, in.tint[2] = m.color.b, in.tint[3] = m.color.a;
        in.emission[0] = m.emission.r, in.emission[1] = m.emission.g, in.emission[2] = m.emission.b;
        in.emission[3] = m.unlit ? 1.0f : 0.0f;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    std::size_t bytes = instances.size() * sizeof(Instance);
    if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    FacingTriangles(cam, items);

    std::size_t k = 0;
    while (k < order.size()) {
        const DrawItem& d = items[order[k]];
        const std::size_t end = DrawEnd(items, k);
        GpuMesh* g = Upload(*d.renderer, *d.mesh);
        const int drawOrder = d.order < g->orders ? d.order : -1;
        // The mesh's own indices, or the triangles its instances face (see FacingTriangles).
        const FacingRange& facing = facingRanges[k];
        if (facing.culled && facing.count == 0) {
            k = end;
            continue;
        }
        const GLsizei count = facing.culled ? static_cast<GLsizei>(facing.count) : g->count;
        const std::size_t first = facing.culled ? facing.first * sizeof(std::uint32_t)
                                                : static_cast<std::size_t>(drawOrder + 1) * static_cast<std::size_t>(g->count) * sizeof(std::uint32_t);
        glBindVertexArray(g->vao);
        if (facing.culled) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, facingIbo);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        std::size_t base = k * sizeof(Instance);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(base + offsetof(Instance, model) + c * 16));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(9 + c, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(base + offsetof(Instance, normal) + c * 12));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, tint)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, emission)));
        if (d.material->doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        Probed(grouped ? "opaque" : "transparent", d.mesh->name, static_cast<int>(end - k), count / 3, [&] {
            glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(first), static_cast<GLsizei>(end - k));
        });
        ++stats->drawCalls;
        if (facing.culled) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);  // the VAO keeps the mesh's own
        k = end;
    }
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void GLRenderSystem::Impl::DrawSky(const Camera& cam, bool covered, const Rect* open) {
    // Drawn first, with no depth test and no depth write: a software rasteriser then only writes
    // colour, where drawing it last behind the meshes read and compared the depth of every pixel
    // (about 5 % of a busy frame, measured).
    const Rect screen{0, 0, static_cast<float>(cam.pixelWidth()), static_cast<float>(cam.pixelHeight())};
    if (covered)
        skyGrid.Uncovered(cam.pixelWidth(), cam.pixelHeight(), kRasterTile, cam.farClipPlane, kMostSkyRects, skyRects);
    else
        skyRects.assign(1, screen);
    if (open) {
        // Only what the camera draws at all (its scissor); a rectangle left with no pixel goes.
        std::size_t kept = 0;
        for (const Rect& r : skyRects) {
            const float y0 = std::max(r.y, open->y), y1 = std::min(r.yMax(), open->yMax());
            if (y1 > y0) skyRects[kept++] = {r.x, y0, r.width, y1 - y0};
        }
        skyRects.resize(kept);
    }
    if (skyRects.empty()) return;
    // The same grid through scissors along tile edges: the pixels drawn are exactly those of a whole sky.
    const bool whole = !open && skyRects.size() == 1 && skyRects[0] == screen;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // its winding is GL's, not ours
    glDepthMask(GL_FALSE);
    glUseProgram(sky.id);
    glm::mat3 rot = glm::mat3_cast(cam.transform().rotation());
    glUniformMatrix3fv(sky.U("uCameraRotation"), 1, GL_FALSE, &rot[0][0]);
    float ty = cam.orthographic ? 0.5f : std::tan(0.5f * cam.fieldOfView * math::kDeg2Rad);
    glUniform2f(sky.U("uTanHalf"), ty * cam.aspect(), ty);
    SetColor3(sky.U("uTop"), cam.skyTop);
    SetColor3(sky.U("uHorizon3"), cam.skyHorizon);
    SetColor3(sky.U("uBottom"), cam.skyBottom);
    glUniform2i(sky.U("uGrid"), kSkyColumns, kSkyRows);
    // The grid's rows run along the horizon, wherever the camera's roll puts it: across them the height
    // of a view ray (R * (x tx, y ty, 1)).y = a . p + b is n . p + k times |a| for screen point p, so
    // the gradient changes along a row only as much as the ray's length does.
    const float tx = ty * cam.aspect();
    Vector2 a(rot[0][1] * tx, rot[1][1] * ty);
    float len = glm::length(a);
    Vector2 n = len > 1e-6f ? a / len : Vector2(0, 1);  // looking straight up or down: any way will do
    float k = len > 1e-6f ? rot[2][1] / len : 0.0f;
    Vector2 along(-n.y, n.x);
    float s0 = 1e9f, s1 = -1e9f, u0 = 1e9f, u1 = -1e9f;
    for (Vector2 corner : {Vector2(-1, -1), Vector2(1, -1), Vector2(1, 1), Vector2(-1, 1)}) {
        float s = glm::dot(n, corner) + k, u = glm::dot(along, corner);
        s0 = std::min(s0, s), s1 = std::max(s1, s), u0 = std::min(u0, u), u1 = std::max(u1, u);
    }
    float horizon = math::Clamp(0.0f, s0, s1);
    glUniform4f(sky.U("uAxes"), n.x, n.y, along.x, along.y);
    glUniform4f(sky.U("uSpan"), s0, s1, u0, u1);
    glUniform2f(sky.U("uHorizon"), horizon, k);
    glUniform1i(sky.U("uRowsBelow"), static_cast<int>(std::lround((horizon - s0) / std::max(s1 - s0, 1e-6f) * kSkyRows)));
    glBindVertexArray(skyVao);
    if (!whole) glEnable(GL_SCISSOR_TEST);
    for (const Rect& r : skyRects) {
        if (!whole)
            glScissor(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.width), static_cast<GLsizei>(r.height));
        Probed("sky", "", 1, kSkyColumns * kSkyRows * 2, [&] { glDrawArrays(GL_TRIANGLES, 0, kSkyColumns * kSkyRows * 6); });
        ++stats->drawCalls;
    }
    if (!whole) glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void GLRenderSystem::Impl::DrawBlobs(const Matrix4& viewProj) {
    if (blobs.empty()) return;
    quads.clear();
    for (const ShadowBlob& b : blobs) {
        Vector3 t = math::Normalized(glm::cross(b.normal, std::fabs(b.normal.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 0, 1)));
        Vector3 s = glm::cross(b.normal, t);
        std::uint8_t a = Byte(b.alpha);
        Vector3 c[4] = {b.center - t * b.radius - s * b.radius, b.center + t * b.radius - s * b.radius,
                        b.center + t * b.radius + s * b.radius, b.center - t * b.radius + s * b.radius};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i : {0, 1, 2, 0, 2, 3})
            quads.push_back({{c[i].x, c[i].y, c[i].z}, {uv[i][0], uv[i][1]}, {0, 0, 0, a}, {}});
    }
    StreamQuads(quads);
    glUseProgram(blob.id);
    glUniformMatrix4fv(blob.U("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -4);
    glBindVertexArray(quadVao);
    Probed("blobs", "", static_cast<int>(blobs.size()), static_cast<int>(quads.size() / 3),
           [&] { glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads.size())); });
    ++stats->drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GLRenderSystem::Impl::DrawParticles(const Camera& cam, const Matrix4& viewProj) {
    RenderSystem::CollectParticles(cam, systems);
    if (systems.empty()) return;
    // One instance per particle, one instanced draw per system (its blend and shape).
    particleInstances.clear();
    particleRuns.clear();
    for (ParticleSystem* p : systems) {
        std::size_t first = particleInstances.size();
        const bool local = p->simulationSpace == ParticleSystem::SimulationSpace::Local;
        const Matrix4 toWorld = local ? p->transform().localToWorldMatrix() : Matrix4(1);
        for (const auto& q : p->particles()) {
            Vector3 c = local ? Vector3(toWorld * Vector4(q.position, 1)) : q.position;
            particleInstances.push_back({{c.x, c.y, c.z, q.size * 0.5f},
                                         q.rotation,
                                         {Byte(q.color.r), Byte(q.color.g), Byte(q.color.b), Byte(q.color.a)}});
        }
        stats->particles += p->particleCount();
        particleRuns.push_back({first, particleInstances.size() - first, p->blend == ParticleSystem::Blend::Additive, p->round});
    }
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    std::size_t bytes = particleInstances.size() * sizeof(ParticleInstance);
    if (bytes > particleCapacity) particleCapacity = std::max(bytes, particleCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity), nullptr, GL_STREAM_DRAW);  // orphan
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particleInstances.data());
    Vector3 right = cam.transform().right(), up = cam.transform().up();
    for (Program* p : {&particleRound, &particlePlain}) {
        glUseProgram(p->id);
        glUniformMatrix4fv(p->U("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
        glUniform3f(p->U("uRight"), right.x, right.y, right.z);
        glUniform3f(p->U("uUp"), up.x, up.y, up.z);
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao);
    for (const ParticleRun& r : particleRuns) {
        std::size_t base = r.first * sizeof(ParticleInstance);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              reinterpret_cast<void*>(base + offsetof(ParticleInstance, centerHalf)));
        glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              reinterpret_cast<void*>(base + offsetof(ParticleInstance, rotation)));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleInstance),
                              reinterpret_cast<void*>(base + offsetof(ParticleInstance, color)));
        glUseProgram(r.round ? particleRound.id : particlePlain.id);
        glBlendFunc(GL_SRC_ALPHA, r.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        Probed("particles", r.round ? "round" : "square", static_cast<int>(r.count), static_cast<int>(r.count * 2),
               [&] { glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(r.count)); });
        ++stats->drawCalls;
    }
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GLRenderSystem::Impl::HandOver(const Camera& cam) {
    // A software rasteriser bins a frame's triangles on this thread before its raster threads fill
    // any of them; handing over the sky as soon as it is drawn lets those threads fill it while this
    // one shades and bins the rest (at the busiest level moment on two cores the p95 frame is about
    // a quarter shorter than with no hand-over). A second hand-over after the opaque pass cost more
    // than it overlapped (2-3 % of the median frame, measured frame by frame): each extra batch is
    // walked tile by tile again and both threads wait at its end. Close-up targets go over anyway
    // when the screen is bound.
    if (cam.targetTexture) return;
    glFlush();
    if (probe) probe->HandedOver();
}

void GLRenderSystem::Impl::Clear(const Camera& cam, const Rect* onScreen) {
    if (onScreen) {
        glEnable(GL_SCISSOR_TEST);  // the clear stays inside the picture
        glScissor(static_cast<GLint>(onScreen->x), static_cast<GLint>(onScreen->y), cam.pixelWidth(), cam.pixelHeight());
    }
    glDepthMask(GL_TRUE);
    Probed("clear", "", 0, 0, [&] {
        switch (cam.clearFlags) {
            case Camera::ClearFlags::Sky: glClear(GL_DEPTH_BUFFER_BIT); break;
            case Camera::ClearFlags::SolidColor:
                glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case Camera::ClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
            case Camera::ClearFlags::Nothing: break;
        }
    });
    if (onScreen) glDisable(GL_SCISSOR_TEST);
}

void GLRenderSystem::Impl::DrawCamera(Camera& cam, const Rect* onScreen) {
    GLuint fbo = 0;
    if (cam.targetTexture && !onScreen) {
        GpuTarget* t = Target(cam.targetTexture);
        if (!t) return;
        fbo = t->fbo;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (onScreen)
        glViewport(static_cast<GLint>(onScreen->x), static_cast<GLint>(onScreen->y), cam.pixelWidth(), cam.pixelHeight());
    else
        glViewport(0, 0, cam.pixelWidth(), cam.pixelHeight());
    if (probe) probe->OnCamera(cam);
    // A sky camera clears its depth after its sky (which neither tests nor writes depth) is handed
    // over: the clear then falls in the raster threads' next batch, which clears each tile just
    // before its depth tests, while that tile is in cache; in the sky's batch every tile's depth was
    // written out and read back (frame by frame in one run: 3-6 % off the median frame at 1080x1920,
    // 4-5 % at 540x960; the picture is the same).
    const bool skyFirst = cam.clearFlags == Camera::ClearFlags::Sky;
    // Drawn on the screen before the 2D queue: not where an opaque banner overwrites every pixel.
    // The clear stays whole: llvmpipe clears a scissored part by drawing a quad over it, which costs
    // more than the rows left out save (a seventh of the busiest frame, measured).
    const Rect* open = OpenRows(cam, onScreen);
    if (open && open->height <= 0) return;
    if (!skyFirst) Clear(cam, onScreen);
    ++stats->cameras;
    // Only the main camera's sky is cut (an orthographic view's grid knows no depth).
    const bool skyCut = SkyCut(cam, onScreen), skyDone = skyDrawn == &cam && !onScreen;
    skyDrawn = nullptr;
    RenderSystem::Collect(cam, opaque, transparent, skyCut ? &skyGrid : nullptr, skyDone);
    for (auto* list : {&opaque, &transparent})
        for (const DrawItem& d : *list) {
            ++stats->meshSubmissions;
            stats->triangles += d.mesh->triangleCount();
        }
    const Vector3 eye = cam.transform().position();
    statics.Claim(opaque, cullBackFaces && !cam.orthographic ? &eye : nullptr);
    Matrix4 viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();

    // Lighting; with no light in the scene a soft default from above keeps things visible.
    Light* light = Light::main();
    const Light& L = light ? *light : fallbackLight;
    Vector3 toLight = light ? -math::Normalized(L.direction()) : math::Normalized(Vector3(-0.35f, 1, -0.45f));
    glUseProgram(mesh.id);
    glUniformMatrix4fv(mesh.U("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniform3f(mesh.U("uEye"), eye.x, eye.y, eye.z);
    glUniform3f(mesh.U("uToLight"), toLight.x, toLight.y, toLight.z);
    SetColor3(mesh.U("uLightColor"), L.color, L.intensity);
    SetColor3(mesh.U("uSkyAmbient"), L.ambientSky);
    SetColor3(mesh.U("uGroundAmbient"), L.ambientGround);
    glUniform1f(mesh.U("uRim"), L.rimStrength);
    SetColor3(mesh.U("uFogColor"), cam.skyHorizon);
    glUniform2f(mesh.U("uFogRange"), cam.fogStart, cam.fogEnd);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // left-handed: clockwise seen from the front
    glDisable(GL_BLEND);
    if (skyFirst) {
        if (!skyDone) {
            DrawSky(cam, skyCut, open);
            HandOver(cam);
        }
        Clear(cam, onScreen);
    } else {
        HandOver(cam);
    }
    if (open) {
        glEnable(GL_SCISSOR_TEST);
        Scissor(*open);
    }
    glUseProgram(mesh.id);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    DrawMeshes(cam, opaque, true);
    DrawBatches();
    DrawBlobs(viewProj);
    if (!transparent.empty()) {
        glUseProgram(mesh.id);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawMeshes(cam, transparent, false);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    DrawParticles(cam, viewProj);
    if (open) glDisable(GL_SCISSOR_TEST);
}

void GLRenderSystem::Impl::SkyAhead(Camera& cam) {
    skyDrawn = nullptr;
    if (!skyAhead || cam.targetTexture || cam.clearFlags != Camera::ClearFlags::Sky) return;
    const Rect* open = OpenRows(cam, nullptr);
    if (open && open->height <= 0) return;  // DrawCamera draws nothing of it either
    const bool skyCut = SkyCut(cam, nullptr);
    // The occluders are Collect's first pass; the sky needs them alone.
    if (skyCut) RenderSystem::CollectOccluders(cam, skyGrid);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, cam.pixelWidth(), cam.pixelHeight());
    if (probe) probe->OnCamera(cam);
    glDisable(GL_BLEND);
    DrawSky(cam, skyCut, open);
    HandOver(cam);
    skyDrawn = &cam;
}

void GLRenderSystem::Impl::Lay2D(engine::Draw2D& queue, bool reduce) {
    stats->quads2D = static_cast<int>(queue.items().size());
    uiBatch.Build(queue, reduce);
    openRows = uiBatch.OpenRows(Screen::width(), Screen::height());
    openPartly = cutUnderUI && !(openRows == Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    if (openPartly) stats->rowsUnderUI = Screen::height() - static_cast<int>(openRows.height);
}

void GLRenderSystem::Impl::Prepare2D(const engine::Draw2D& queue) {
    uiVertices.clear();
    if (queue.items().empty()) return;
    stats->pixels2D = uiBatch.pixels();
    if (prescale) Prescale();
    for (const UIBatch::Run& run : uiBatch.runs()) {
        // A quad drawn from its copy fetches it one texel a pixel, untinted.
        const GpuPrescaled* copy = run.prescaled && prescale ? Prescaled(run) : nullptr;
        for (std::size_t i = run.first; i < run.first + run.count; ++i) {
            const UIBatch::Quad& q = uiBatch.quads()[i];
            std::array<Vector2, 4> uvs = q.uvs;
            std::array<std::uint8_t, 4> col = {Byte(q.color.r), Byte(q.color.g), Byte(q.color.b), Byte(q.color.a)};
            if (copy) {
                ++stats->prescaled2D;
                // The copy holds screen column x and row y at its x and screen height - y (see Prescale).
                const auto w = static_cast<float>(copy->width), h = static_cast<float>(copy->height);
                const auto top = static_cast<float>(Screen::height());
                for (std::size_t k = 0; k < 4; ++k) uvs[k] = {q.corners[k].x / w, (top - q.corners[k].y) / h};
                col = {255, 255, 255, 255};
            }
            std::uint8_t line[4] = {Byte(q.outline.r), Byte(q.outline.g), Byte(q.outline.b), Byte(q.outline.a)};
            for (std::size_t k : {0u, 1u, 2u, 0u, 2u, 3u})
                uiVertices.push_back({{q.corners[k].x, q.corners[k].y, 0}, {uvs[k].x, uvs[k].y}, {col[0], col[1], col[2], col[3]},
                                      {line[0], line[1], line[2], line[3]}});
        }
    }
}

void GLRenderSystem::Impl::ChooseInPlace(const std::vector<Camera*>& cameras) {
    inPlace.clear();
    // A multisampled screen would smooth the picture's edges where its texture has none.
    if (screenSamples > 0) return;
    for (const UIBatch::Run& run : uiBatch.runs()) {
        if (!run.picture) continue;
        Camera* only = nullptr;
        int count = 0;
        for (Camera* c : cameras)
            if (c->targetTexture && c->targetTexture.get() == run.texture.get()) only = c, ++count;
        if (count == 1 && only->pixelWidth() == static_cast<int>(run.screen.width) &&
            only->pixelHeight() == static_cast<int>(run.screen.height) &&
            std::none_of(inPlace.begin(), inPlace.end(), [&](const auto& e) { return e.second == only; }))
            inPlace.push_back({run.texture.get(), only});
    }
}

Camera* GLRenderSystem::Impl::InPlace(const TextureBase* picture) const {
    for (const auto& [texture, camera] : inPlace)
        if (texture == picture) return camera;
    return nullptr;
}

bool GLRenderSystem::Impl::DrawnInPlace(const Camera* camera) const {
    return std::any_of(inPlace.begin(), inPlace.end(), [&](const auto& e) { return e.second == camera; });
}

void GLRenderSystem::Impl::SetOrtho(int w, int h, bool flipped) {
    Matrix4 ortho(1);
    ortho[0][0] = 2.0f / static_cast<float>(w);
    ortho[1][1] = 2.0f / static_cast<float>(h);
    ortho[3][0] = -1;
    ortho[3][1] = -1;
    if (flipped) ortho[1][1] = -ortho[1][1], ortho[3][1] = 1;  // every y exactly negated
    for (Program* p : {&ui, &uiPlain, &uiOutlined}) {
        glUseProgram(p->id);
        glUniformMatrix4fv(p->U("uViewProj"), 1, GL_FALSE, &ortho[0][0]);
    }
}

PrescaleKey GLRenderSystem::Impl::KeyOf(const UIBatch::Run& run) const {
    PrescaleKey k;
    auto* tex = dynamic_cast<const Texture*>(run.texture.get());
    if (!tex || run.count != 1) return k;
    k.id = tex->id();
    k.version = tex->version();
    const UIBatch::Quad& q = uiBatch.quads()[run.first];
    k.corners = q.corners;
    k.uvs = q.uvs;
    k.color = {Byte(q.color.r), Byte(q.color.g), Byte(q.color.b), Byte(q.color.a)};
    // See Prescale: the copy reaches from the screen's left and top edges to the quad's far side.
    k.screenWidth = Screen::width();
    k.screenHeight = Screen::height();
    k.width = static_cast<int>(run.screen.xMax());
    k.height = k.screenHeight - static_cast<int>(run.screen.y);
    return k;
}

GpuPrescaled* GLRenderSystem::Impl::Prescaled(const UIBatch::Run& run) {
    const PrescaleKey key = KeyOf(run);
    if (key.id == 0) return nullptr;
    for (GpuPrescaled& p : prescaled)
        if (p.key == key && !p.owner.expired()) {
            p.lastFrame = frame;
            return &p;
        }
    return nullptr;
}

void GLRenderSystem::Impl::Prescale() {
    constexpr std::size_t kMostCopies = 4;  // each up to a screen's size
    std::swap(prescaleWanted, prescaleWantedBefore);
    prescaleWanted.clear();
    bool drew = false;
    for (const UIBatch::Run& run : uiBatch.runs()) {
        if (!run.prescaled || Prescaled(run)) continue;
        const PrescaleKey key = KeyOf(run);
        if (key.id == 0) continue;
        prescaleWanted.push_back(key);
        if (std::find(prescaleWantedBefore.begin(), prescaleWantedBefore.end(), key) == prescaleWantedBefore.end()) continue;
        // A copy large enough and not shown this frame is drawn over (a knob that rested and moved
        // on, a ring pressed elsewhere): no new storage.
        GpuPrescaled* slot = nullptr;
        for (GpuPrescaled& p : prescaled)
            if (p.lastFrame != frame && p.width >= key.width && p.height >= key.height) slot = &p;
        if (!slot) {
            if (prescaled.size() >= kMostCopies) {
                auto oldest = std::min_element(prescaled.begin(), prescaled.end(),
                                               [](const GpuPrescaled& a, const GpuPrescaled& b) { return a.lastFrame < b.lastFrame; });
                if (oldest->lastFrame == frame) continue;  // all shown this frame
                glDeleteFramebuffers(1, &oldest->fbo);
                glDeleteTextures(1, &oldest->texture);
                prescaled.erase(oldest);
            }
            GpuPrescaled p;
            constexpr int kStep = 256;
            p.width = std::min((key.width + kStep - 1) / kStep * kStep, std::max(key.width, key.screenWidth));
            p.height = std::min((key.height + kStep - 1) / kStep * kStep, std::max(key.height, key.screenHeight));
            glGenTextures(1, &p.texture);
            glBindTexture(GL_TEXTURE_2D, p.texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glGenFramebuffers(1, &p.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, p.fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, p.texture, 0);
            drew = true;  // the screen is bound again below
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                glDeleteFramebuffers(1, &p.fbo);
                glDeleteTextures(1, &p.texture);
                continue;  // drawn as the queue holds it (Prescaled finds nothing)
            }
            prescaled.push_back(p);
            slot = &prescaled.back();
        }
        slot->owner = run.texture;
        slot->key = key;
        slot->lastFrame = frame;
        GLuint source = TextureName(run.texture);
        glBindFramebuffer(GL_FRAMEBUFFER, slot->fbo);
        // The quad as the screen would draw it, tint included, unblended: each texel is the colour
        // that screen pixel's shading gives, for the blending to take as it is. The screen's
        // viewport over the smaller target, upside down (the window's rows run from the top in
        // memory, a texture's from the bottom): so every position and texture coordinate is worked
        // out exactly as on the screen; a copy at the corner of its own target lands a rare filtered
        // texel a level apart. The target clips the rest; only the pixels the quad covers are fetched.
        glViewport(0, 0, key.screenWidth, key.screenHeight);
        glDisable(GL_SCISSOR_TEST);
        SetOrtho(key.screenWidth, key.screenHeight, true);
        glUseProgram(ui.id);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source);
        glBindSampler(0, 0);
        prescaleQuad.clear();
        for (std::size_t k : {0u, 1u, 2u, 0u, 2u, 3u})
            prescaleQuad.push_back({{key.corners[k].x, key.corners[k].y, 0}, {key.uvs[k].x, key.uvs[k].y},
                                    {key.color[0], key.color[1], key.color[2], key.color[3]}, {0, 0, 0, 0}});
        glBindVertexArray(quadVao);
        StreamQuads(prescaleQuad);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++stats->drawCalls;
        drew = true;
    }
    if (drew) {
        glBindVertexArray(0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

void GLRenderSystem::Impl::Begin2D() {
    int w = Screen::width(), h = Screen::height();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    SetOrtho(w, h);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(quadVao);
}

void GLRenderSystem::Impl::Draw2D(bool timing) {
    inPlaceMs = inPlaceCpuMs = 0;
    if (uiVertices.empty()) return;
    StreamQuads(uiVertices);
    Begin2D();
    // State is set only where it changes from one run to the next.
    GLuint program = 0, texture = 0, sampler = ~0u;
    int blending = -1, scissor = -1;
    Rect box{-1, -1, -1, -1};
    for (const UIBatch::Run& run : uiBatch.runs()) {
        if (Camera* camera = run.picture ? InPlace(run.texture.get()) : nullptr) {
            // The camera draws its picture where the quad would have copied it, pixel for pixel.
            auto t0 = std::chrono::steady_clock::now();
            double cpu0 = timing ? (glFinish(), ProcessCpuMs()) : 0;
            if (timing) t0 = std::chrono::steady_clock::now();
            const Rect& r = run.screen;
            DrawCamera(*camera, &r);
            ++stats->picturesInPlace;
            if (timing) {
                glFinish();
                inPlaceMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                inPlaceCpuMs += ProcessCpuMs() - cpu0;
            }
            glBindSampler(0, 0);
            StreamQuads(uiVertices);  // the camera streamed its shadows through the same buffer
            Begin2D();
            program = texture = 0;
            sampler = 0;
            blending = scissor = -1;
            box = {-1, -1, -1, -1};
            continue;
        }
        // Plain colour skips the texture fetch, the dearest per-pixel step of a software rasteriser.
        GLuint want = run.shader == UIBatch::Shader::Outlined ? uiOutlined.id : run.shader == UIBatch::Shader::Textured ? ui.id : uiPlain.id;
        if (want != program) glUseProgram(program = want);
        if (run.texture) {
            GpuPrescaled* copy = run.prescaled && prescale ? Prescaled(run) : nullptr;
            GLuint name = copy ? copy->texture : TextureName(run.texture);
            if (name != texture) glBindTexture(GL_TEXTURE_2D, texture = name);
            // Unfiltered only where it samples the very texels filtering would; otherwise the texture's own filter.
            GLuint s = run.nearest && (!run.prescaled || copy) ? nearestSampler : 0;
            if (s != sampler) glBindSampler(0, sampler = s);
        }
        if (static_cast<int>(run.blend) != blending) {
            blending = run.blend;
            if (run.blend) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
        }
        if (static_cast<int>(run.clipped) != scissor) {
            scissor = run.clipped;
            if (run.clipped) glEnable(GL_SCISSOR_TEST);
            else glDisable(GL_SCISSOR_TEST);
        }
        if (run.clipped && !(run.clip == box)) {
            box = run.clip;
            glScissor(static_cast<GLint>(std::floor(box.x)), static_cast<GLint>(std::floor(box.y)),
                      static_cast<GLsizei>(std::ceil(box.width)), static_cast<GLsizei>(std::ceil(box.height)));
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first * 6), static_cast<GLsizei>(run.count * 6));
        ++stats->drawCalls;
        ++stats->drawCalls2D;
    }
    glBindSampler(0, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

GLRenderSystem::GLRenderSystem(Window* window) : impl_(std::make_unique<Impl>()), window_(window) {
    std::string why;
    impl_->ok = impl_->Init(why);
    if (!impl_->ok) Log::Error("Renderer: shaders failed to build (", why, "); drawing nothing");
}

GLRenderSystem::~GLRenderSystem() {
    // The context may already be gone (window closed first); its objects went with it.
    if (SDL_GL_GetCurrentContext()) impl_->Release();
}

bool GLRenderSystem::ok() const { return impl_->ok; }
bool GLRenderSystem::isGles() const { return impl_->gles; }

void GLRenderSystem::Render() {
    stats_ = {};
    if (!impl_->ok) {
        draw2D_.Clear();
        return;
    }
    impl_->stats = &stats_;
    ++impl_->frame;
    impl_->cutSky = cutSky;
    impl_->cullBackFaces = cullBackFaces;
    impl_->skyAhead = skyAhead;
    impl_->prescale = prescaleUI;
    impl_->cutUnderUI = cutUnderUI;
    impl_->probe = probe;
    impl_->Sweep();
    if (impl_->batchesDirty && Engine::Exists()) impl_->BuildBatches();
    std::vector<Camera*>& cameras = impl_->frameCameras;
    Camera::allCameras(cameras);
    // The screen starts black, so a frame with no camera shows no garbage; skipped when the first
    // screen camera covers every pixel anyway (a full-screen clear costs a millisecond in software).
    auto firstOnScreen = std::find_if(cameras.begin(), cameras.end(), [](Camera* c) { return !c->targetTexture; });
    bool covered = firstOnScreen != cameras.end() && ((*firstOnScreen)->clearFlags == Camera::ClearFlags::Sky ||
                                                      (*firstOnScreen)->clearFlags == Camera::ClearFlags::SolidColor);
    if (!covered) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, Screen::width(), Screen::height());
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    PaintOverlays();
    impl_->Lay2D(draw2D_, reduceUI);
    impl_->ChooseInPlace(cameras);
    auto underUI = [&](const Camera* c) { return (!c->drawsOverUI || c->targetTexture) && !impl_->DrawnInPlace(c); };
    auto first = std::find_if(cameras.begin(), cameras.end(), underUI);
    impl_->skyDrawn = nullptr;
    if (first != cameras.end()) impl_->SkyAhead(**first);
    RenderSystem::CollectShadows(impl_->blobs, cameras);
    stats_.shadowBlobs = static_cast<int>(impl_->blobs.size());
    impl_->Prepare2D(draw2D_);
    for (Camera* c : cameras)
        if (underUI(c)) impl_->DrawCamera(*c);
    DrawUI();
    for (Camera* c : cameras)
        if (c->drawsOverUI && !c->targetTexture) impl_->DrawCamera(*c);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The frame's last batch goes to the raster threads now, not at the swap: in the game the systems
    // after this one and the end-of-frame routines ran first while they waited (0.11 ms a frame, the
    // median over an autoplayed level 17 in the window).
    if (finishEachFrame) glFinish();
    else glFlush();
}

void GLRenderSystem::DrawUI() {
    using Clock = std::chrono::steady_clock;
    Clock::time_point t0;
    double cpu0 = 0;
    if (timeUI) {
        glFinish();
        t0 = Clock::now();
        cpu0 = ProcessCpuMs();
    }
    impl_->Draw2D(timeUI);
    draw2D_.Clear();
    if (timeUI) {
        glFinish();
        // A camera drawing its picture in place is a camera's work, not the queue's.
        stats_.uiMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() - impl_->inPlaceMs;
        stats_.uiCpuMs = ProcessCpuMs() - cpu0 - impl_->inPlaceCpuMs;
    }
}

void GLRenderSystem::SceneUnloaded() { impl_->batchesDirty = true; }

void GLRenderSystem::EndFrame() {
    if (window_) window_->SwapBuffers();
}

}  // namespace engine
