#include "platform/render/GLShaders.h"

namespace engine::glshaders {

// SCREEN_SPACE marks what a shader passes on to its pixels. Drawn on the screen, every vertex has
// w = 1, so interpolating without perspective gives the same values; a software rasteriser then
// skips a divide per pixel (about a tenth of the busiest frame, with the sky's full screen). GLSL ES
// 3.00 has no noperspective: there it is plain.
const char* Header(bool gles, bool screenSpace) {
    if (gles) return "#version 300 es\nprecision highp float;\nprecision highp int;\n#define SCREEN_SPACE\n";
    return screenSpace ? "#version 330 core\n#define SCREEN_SPACE noperspective\n" : "#version 330 core\n#define SCREEN_SPACE\n";
}

// Lighting runs per vertex: with faceted meshes that is exact flat shading, and it keeps the
// fragment work (the cost on a software rasteriser) to a copy.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iTint;
layout(location = 8) in vec4 iEmission;  // rgb added to the colour; w > 0.5: unlit
layout(location = 9) in vec3 iNormal0;   // the normal matrix (see NormalMatrix.h), once per instance
layout(location = 10) in vec3 iNormal1;
layout(location = 11) in vec3 iNormal2;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uRim;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, end; no fog when end <= start
out vec4 vColor;
void main() {
    // The model is affine: its last row is 0 0 0 1, so w stays 1 and only xyz is worked out.
    vec3 world = iModel0.xyz * aPosition.x + iModel1.xyz * aPosition.y + iModel2.xyz * aPosition.z + iModel3.xyz;
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    vec3 base = aColor.rgb * iTint.rgb;
    // One offset to the eye serves the rim (its direction) and the fog (its length).
    vec3 toEye = uEye - world;
    float eye2 = dot(toEye, toEye);
    vec3 color;
    if (iEmission.w > 0.5) {
        color = base + iEmission.rgb;
    } else {
        // Wrapped diffuse keeps the dark side readable; the hemisphere tints by facing; the rim
        // lifts silhouettes off the background.
        float diffuse = max((dot(n, uToLight) + 0.25) / 1.25, 0.0);
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        float rim = 1.0 - max(dot(n, toEye * inversesqrt(eye2)), 0.0);
        color = base * (ambient + uLightColor * diffuse) + uSkyAmbient * (rim * rim * rim * uRim) + iEmission.rgb;
    }
    if (uFogRange.y > uFogRange.x) {
        float f = clamp((sqrt(eye2) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    vColor = vec4(color, aColor.a * iTint.a);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const kMeshFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* const kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
SCREEN_SPACE out vec2 vUV;
SCREEN_SPACE out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Soft discs (round particles) and shadow blobs: one shader each, with no branch and no discard, so
// a software rasteriser runs straight-line code and tests depth before shading (neither writes
// depth, and a pixel of alpha 0 blends to what is there).
const char* const kSoftDiscFragment = R"(
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vUV * 2.0 - 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.3, 1.0, r)));
}
)";

const char* const kBlobFragment = R"(
SCREEN_SPACE in vec2 vUV;
SCREEN_SPACE in vec4 vColor;
out vec4 fragColor;
void main() {
    float k = clamp(1.0 - length(vUV * 2.0 - 1.0), 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * k * k * (3.0 - 2.0 * k));
}
)";

// Particles, one instance each: a camera-facing quad around its centre, turned by its rotation, its
// corners made from gl_VertexID (two triangles), so a particle costs 24 bytes instead of six vertices.
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 iCenterHalf;  // world centre, half the size
layout(location = 1) in float iRotation;   // radians
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUV;
out vec4 vColor;
void main() {
    // Corners 0 1 2 0 2 3 of the quad (0,0) (1,0) (1,1) (0,1).
    int k = gl_VertexID == 3 ? 0 : (gl_VertexID == 4 ? 2 : (gl_VertexID == 5 ? 3 : gl_VertexID));
    vec2 uv = vec2(k == 1 || k == 2 ? 1.0 : 0.0, k >= 2 ? 1.0 : 0.0);
    float cs = cos(iRotation) * iCenterHalf.w, sn = sin(iRotation) * iCenterHalf.w;
    vec3 ax = uRight * cs + uUp * sn, ay = uUp * cs - uRight * sn;
    vec3 p = iCenterHalf.xyz + ax * (uv.x * 2.0 - 1.0) + ay * (uv.y * 2.0 - 1.0);
    vUV = uv;
    vColor = iColor;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// The 2D queue: no branch and no discard, so a software rasteriser runs the simplest code it has
// (fully transparent pixels blend to what is there anyway).
const char* const kUiFragment = R"(
SCREEN_SPACE in vec2 vUV;
SCREEN_SPACE in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUV); }
)";

// Glyphs with their outline baked in (see Font::GetOutlinedGlyph): the fill over the eight outline
// copies, as if each had been blended in turn. Blending n copies of alpha k each over one another
// leaves 1 - prod(1 - k a_i); its log, sum log(1 - k a_i), is rebuilt from the two sums the texture
// keeps: a log(1 - k) + c(k) a (1 - a), exact for a = 0, 1/2 and 1.
const char* const kOutlinedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
uniform mat4 uViewProj;
SCREEN_SPACE out vec2 vUV;
SCREEN_SPACE out vec4 vColor;
SCREEN_SPACE out vec4 vOutline;
SCREEN_SPACE out vec2 vLog;  // log(1 - k), c(k)
void main() {
    vUV = aUV;
    vColor = aColor;
    vOutline = aOutline;
    float k = min(aOutline.a, 0.999);
    float whole = log(1.0 - k);
    vLog = vec2(whole, 4.0 * (log(1.0 - 0.5 * k) - 0.5 * whole));
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kOutlinedFragment = R"(
SCREEN_SPACE in vec2 vUV;
SCREEN_SPACE in vec4 vColor;
SCREEN_SPACE in vec4 vOutline;
SCREEN_SPACE in vec2 vLog;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec3 t = texture(uTexture, vUV).rgb;  // fill coverage, outline sum / 8, soft sum / 2
    float fill = vColor.a * t.r;
    float line = 1.0 - exp(t.g * 8.0 * vLog.x + t.b * 2.0 * vLog.y);
    float a = fill + line * (1.0 - fill);
    fragColor = vec4((vColor.rgb * fill + vOutline.rgb * (line * (1.0 - fill))) / max(a, 1e-4), a);
}
)";

const char* const kUiPlainFragment = R"(
SCREEN_SPACE in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The gradient is worked out per vertex of a screen grid (columns x rows cells, drawn from
// gl_VertexID alone), so a sky pixel costs no more than a mesh pixel: per pixel the pow and the
// normalisation were dear work on a software rasteriser. The rows run along the horizon and are
// packed closer where it is, where the gradient bends fastest; cells beyond the screen are clipped.
const char* const kSkyVertex = R"(
uniform mat3 uCameraRotation;
uniform vec2 uTanHalf;  // half extents of the view at distance 1
uniform ivec2 uGrid;    // columns, rows
uniform vec4 uAxes;     // across the horizon (towards the sky), along it: unit vectors on the screen
uniform vec4 uSpan;     // the screen's extent across (s0, s1) and along (u0, u1) those axes
uniform vec2 uHorizon;  // where rows close in (the horizon, or the screen edge nearest it), offset k
uniform int uRowsBelow; // rows of the grid below it
uniform vec3 uTop;
uniform vec3 uHorizon3;
uniform vec3 uBottom;
SCREEN_SPACE out vec4 vColor;
void main() {
    int cell = gl_VertexID / 6, corner = gl_VertexID - cell * 6;
    int cx = cell - (cell / uGrid.x) * uGrid.x, cy = cell / uGrid.x;
    // Two triangles per cell: (0,0) (0,1) (1,1) and (0,0) (1,1) (1,0).
    int dx = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    int dy = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int row = cy + dy;
    // Rows close in quadratically on the horizon from both ends of the span.
    float s;
    if (row <= uRowsBelow) {
        float t = uRowsBelow > 0 ? 1.0 - float(row) / float(uRowsBelow) : 0.0;
        s = uHorizon.x + (uSpan.x - uHorizon.x) * t * t * t;
    } else {
        float t = float(row - uRowsBelow) / float(uGrid.y - uRowsBelow);
        s = uHorizon.x + (uSpan.y - uHorizon.x) * t * t * t;
    }
    float u = mix(uSpan.z, uSpan.w, float(cx + dx) / float(uGrid.x));
    vec2 p = uAxes.zw * u + uAxes.xy * (s - uHorizon.y);
    vec3 d = normalize(uCameraRotation * vec3(p.x * uTanHalf.x, p.y * uTanHalf.y, 1.0));
    float h = d.y;
    vec3 c = h >= 0.0 ? mix(uHorizon3, uTop, pow(h, 0.6)) : mix(uHorizon3, uBottom, pow(-h, 0.5));
    vColor = vec4(c, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
SCREEN_SPACE in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace engine::glshaders
