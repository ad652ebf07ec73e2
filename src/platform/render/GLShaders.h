#pragma once
// GLSL sources of the renderer, written once for both dialects: the body compiles under
// "#version 330 core" (desktop) and "#version 300 es" (phones); only the header line differs.

namespace engine::glshaders {

// The header for the dialect of the current context; `screenSpace` for programs that only ever draw
// with w = 1 (the sky, the 2D queue), whose SCREEN_SPACE outputs then skip perspective.
const char* Header(bool gles, bool screenSpace = false);

extern const char* const kMeshVertex;    // lit meshes, one instance per renderer
extern const char* const kMeshFragment;
extern const char* const kQuadVertex;    // 2D quads, billboards and blob shadows
extern const char* const kSoftDiscFragment;  // round particles
extern const char* const kBlobFragment;      // blob shadows (kQuadVertex)
extern const char* const kParticleVertex;  // instanced billboards (kSoftDiscFragment, kUiPlainFragment)
extern const char* const kUiFragment;       // 2D quads with a texture (kQuadVertex)
extern const char* const kUiPlainFragment;  // 2D quads of plain colour (kQuadVertex)
extern const char* const kOutlinedVertex;   // glyphs with their outline baked in
extern const char* const kOutlinedFragment;
extern const char* const kSkyVertex;     // the sky gradient on a screen grid (no vertex buffer)
extern const char* const kSkyFragment;

}  // namespace engine::glshaders
