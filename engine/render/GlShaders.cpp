/*
 * Holds the GLSL source of the backend as string constants, to be joined into whole programs. A
 * program's text needs a version header first, then the clip pieces its stage refers to, then the
 * body. The fog, sky and instance-input blocks are macros pasted in front of the bodies that use
 * them, so their uniforms have the same names in those programs. Vertex outputs meet fragment
 * inputs by name: kMeshVertex supplies what the lit, unlit and cloud fragments read. Mesh, water
 * and sky colours come from world positions or view rays, while the 2D pair works in screen units.
 */
#include "engine/render/GlShaders.h"

namespace engine::render::shaders {

// The version line has to come before everything but blanks and comments in the joined text, so
// the bodies leave it out.
const char* const kDesktopHeader = "#version 330 core\n";
// OpenGL ES gives fragment shaders no default precision for float or sampler2DShadow, so the lit
// program would not compile without these lines. Highp also matches the vertex default, which a
// uniform used by both stages, such as uClipY, needs.
const char* const kEsHeader = "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
// kLitFragment and kUnlitFragment both test kMirrorClip, so exactly one of these two definitions
// must precede them. True makes the fragment stage cut away what lies below uClipY.
const char* const kMirrorClipOn = "const bool kMirrorClip = true;\n";
const char* const kMirrorClipOff = "const bool kMirrorClip = false;\n";
// A negative distance is clipped by the hardware, but only while GL_CLIP_DISTANCE0 is enabled.
// kMeshVertex calls ClipBelow in either case, so it needs this piece or the empty one below.
const char* const kVertexClipPlane =
    "uniform float uClipY;\nvoid ClipBelow(vec3 w) { gl_ClipDistance[0] = w.y - uClipY; }\n";
const char* const kVertexNoClip = "void ClipBelow(vec3 w) {}\n";

// Turns its arguments into one string, with line breaks collapsed to spaces. A body therefore
// reaches the GLSL compiler as a single line, and preprocessor directives cannot be written inside
// it.
#define GLSL(...) #__VA_ARGS__ "\n"

// Fog and sky colour, shared by the fragment programs that need them.
#define COMMON_FOG GLSL(                                                                   \
  uniform vec3 uFogColor;                                                                  \
  uniform vec4 uFog; /* x: on, y: mode, z: density, w: unused */                           \
  uniform vec2 uFogRange;                                                                  \
  vec3 ApplyFog(vec3 c, float d) {                                                         \
    if (uFog.x < 0.5) return c;                                                            \
    float f;                                                                               \
    if (uFog.y < 0.5) f = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0); \
    else if (uFog.y < 1.5) f = exp(-uFog.z * d);                                           \
    else f = exp(-(uFog.z * d) * (uFog.z * d));                                            \
    return mix(uFogColor, c, f);                                                           \
  })

// SkyColor expects a unit direction. Upward, the 0.6 power moves quickly away from the horizon
// colour; downward, the ground colour is reached in full at y = -0.25. The 900th power draws a
// tight sun disc and the 12th a wide, faint glow.
#define COMMON_SKY GLSL(                                                                   \
  uniform vec3 uSkyTop;                                                                    \
  uniform vec3 uSkyHorizon;                                                                \
  uniform vec3 uSkyGround;                                                                 \
  uniform vec3 uSunDir;   /* toward the sun */                                             \
  uniform vec3 uSunColor;                                                                  \
  vec3 SkyColor(vec3 dir) {                                                                \
    float y = dir.y;                                                                       \
    vec3 c = y > 0.0 ? mix(uSkyHorizon, uSkyTop, pow(clamp(y, 0.0, 1.0), 0.6))             \
                     : mix(uSkyHorizon, uSkyGround, clamp(-y * 4.0, 0.0, 1.0));            \
    float s = max(dot(dir, uSunDir), 0.0);                                                 \
    c += uSunColor * (pow(s, 900.0) * 3.0 + pow(s, 12.0) * 0.18);                          \
    return c;                                                                              \
  })

// Every mesh is drawn instanced: each instance brings its model matrix and its normal matrix (the inverse
// transpose of the model's upper 3x3), so that alike surfaces take one draw call together.
#define INSTANCE_INPUTS GLSL(                                                              \
  layout(location = 4) in vec4 aModel0;                                                    \
  layout(location = 5) in vec4 aModel1;                                                    \
  layout(location = 6) in vec4 aModel2;                                                    \
  layout(location = 7) in vec4 aModel3;                                                    \
  layout(location = 8) in vec3 aNormal0;                                                   \
  layout(location = 9) in vec3 aNormal1;                                                   \
  layout(location = 10) in vec3 aNormal2;)

const char* const kMeshVertex = INSTANCE_INPUTS GLSL(
  layout(location = 0) in vec3 aPosition;
  layout(location = 1) in vec3 aNormal;
  layout(location = 2) in vec2 aUv;
  layout(location = 3) in vec4 aColor;
  uniform mat4 uViewProjection;
  uniform mat4 uShadowMatrix;
  out vec3 vWorld;
  out vec3 vNormal;
  out vec2 vUv;
  out vec4 vColor;
  out vec4 vShadow;
  void main() {
    // The four instance vectors are the columns of the model matrix, so aModel3 carries the
    // translation.
    vec4 w = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorld = w.xyz;
    // Left at whatever length the matrix gives; the lit fragment normalizes it after
    // interpolation, which would shorten it anyway.
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vUv = aUv;
    vColor = aColor;
    // Shadow() uses this without rescaling, so uShadowMatrix must already map into 0..1 on all
    // three axes, not -1..1.
    vShadow = uShadowMatrix * w;
    ClipBelow(w.xyz);
    gl_Position = uViewProjection * w;
  });

const char* const kLitFragment = COMMON_FOG GLSL(
  in vec3 vWorld;
  in vec3 vNormal;
  in vec2 vUv;
  in vec4 vColor;
  in vec4 vShadow;
  layout(location = 0) out vec4 fragColor;
  uniform vec4 uColor;
  uniform vec3 uEmission;
  uniform float uGloss;
  uniform sampler2D uMainTex;
  uniform vec3 uCameraPos;
  uniform float uClipY;
  uniform vec3 uAmbient;
  uniform int uDirCount;
  uniform vec3 uDirDir[2];
  uniform vec3 uDirColor[2];
  uniform int uPointCount;
  uniform vec3 uPointPos[4];
  uniform vec3 uPointColor[4];
  uniform float uPointRange[4];
  uniform int uShadowOn;
  uniform sampler2DShadow uShadowMap;
  float Shadow() {
    // The result is a factor for the light: 1 is fully lit and 0.35 fully shadowed, so a shadow
    // never turns the light off completely.
    if (uShadowOn == 0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w;
    // Points outside the map count as lit; otherwise the texture's edge depths would smear shadows
    // over the ground beyond it.
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // One linear-filtered compare already blends the four nearest depths.
    return mix(0.35, 1.0, texture(uShadowMap, p));
  }
  void main() {
    if (kMirrorClip && vWorld.y < uClipY) discard;
    vec4 base = uColor * vColor * texture(uMainTex, vUv);
    vec3 n = normalize(vNormal);
    // Back faces are lit from the side the viewer sees, which lets thin surfaces be drawn
    // two-sided.
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 c = uAmbient * base.rgb;
    // uDirCount must not exceed 2, nor uPointCount 4, the sizes of their arrays.
    for (int i = 0; i < uDirCount; ++i) {
      // uDirDir points the way the light travels, the opposite sense to uSunDir in the sky block.
      vec3 l = -uDirDir[i];
      float nd = max(dot(n, l), 0.0);
      // Gloss both narrows and strengthens the highlight: 0.5 gives an exponent of 68 and half
      // strength, and 0 gives no highlight.
      float specular = uGloss > 0.0 ? pow(max(dot(n, normalize(l + v)), 0.0), 8.0 + uGloss * 120.0) * uGloss : 0.0;
      // Only the first directional light is shadowed, so the light that the shadow map was drawn
      // for must be at index 0.
      float sh = i == 0 ? Shadow() : 1.0;
      c += (base.rgb * nd + vec3(specular) * step(0.0, nd)) * uDirColor[i] * sh;
    }
    for (int i = 0; i < uPointCount; ++i) {
      vec3 d = uPointPos[i] - vWorld;
      float dist = length(d);
      // The falloff is squared below: at half the range att is 0.5 and the light a quarter,
      // reaching zero smoothly at the range itself.
      float att = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
      c += base.rgb * max(dot(n, d / max(dist, 0.0001)), 0.0) * uPointColor[i] * att * att;
    }
    // Added after the lights, so shadow does not dim it, though fog still covers it.
    c += uEmission;
    fragColor = vec4(ApplyFog(c, length(uCameraPos - vWorld)), base.a);
  });

const char* const kUnlitFragment = COMMON_FOG GLSL(
  in vec3 vWorld;
  in vec2 vUv;
  in vec4 vColor;
  layout(location = 0) out vec4 fragColor;
  uniform vec4 uColor;
  uniform sampler2D uMainTex;
  uniform vec3 uCameraPos;
  uniform float uClipY;
  uniform float uAdditive;
  void main() {
    if (kMirrorClip && vWorld.y < uClipY) discard;
    vec4 c = uColor * vColor * texture(uMainTex, vUv);
    // With fog on, the additive fade uses this distance in every fog mode: if uFogRange.y is 200,
    // a fragment 100 away keeps half its light and one at 200 adds none.
    float d = length(uCameraPos - vWorld);
    // Added light fades out in fog instead of turning fog-coloured.
    if (uAdditive > 0.5) c.rgb = ApplyFog(c.rgb, d) * (uFog.x > 0.5 ? clamp(1.0 - d / max(uFogRange.y, 1.0), 0.0, 1.0) : 1.0);
    else c.rgb = ApplyFog(c.rgb, d);
    fragColor = c;
  });

const char* const kCloudsFragment = GLSL(
  in vec3 vWorld;
  in vec3 vNormal;
  in vec2 vUv;
  in vec4 vColor;
  layout(location = 0) out vec4 fragColor;
  uniform vec4 uColor;  /* _TintColor: its alpha is the weather's intensity */
  uniform sampler2D uMainTex;
  uniform float uTime;
  uniform float uSpeed;
  uniform float uCoverage;
  uniform vec3 uCameraPos;
  void main() {
    // The pattern depends on the view direction alone, so the clouds seem infinitely far and do
    // not shift as the camera moves.
    vec3 dir = normalize(vWorld - uCameraPos);
    // Matches the lower edge of the horizon fade below, where alpha is already zero, and keeps the
    // divisor in the next step at 0.23 or more.
    if (dir.y < -0.02) discard;
    vec2 p = dir.xz / (dir.y + 0.25) * 0.35;
    // Two samples of the same texture at different scales drift in opposite directions along x, so
    // the cloud shapes change instead of merely sliding.
    float a = texture(uMainTex, p + vec2(uTime * uSpeed, uTime * uSpeed * 0.3)).a;
    float b = texture(uMainTex, p * 2.1 - vec2(uTime * uSpeed * 0.6, 0.0)).a;
    // Cover sets the noise level above which cloud appears: uCoverage 0.2 with intensity 0.5 gives
    // 0.5, so noise under 0.5 stays clear sky.
    float cover = clamp(uCoverage + uColor.a * 0.6, 0.0, 1.0);
    float alpha = smoothstep(1.0 - cover, 1.0, a * 0.7 + b * 0.3) * smoothstep(-0.02, 0.12, dir.y);
    vec3 shade = mix(uColor.rgb, uColor.rgb * 0.55, uColor.a * b);
    fragColor = vec4(shade, alpha * mix(0.6, 1.0, uColor.a));
  });

const char* const kSkyVertex = GLSL(
  layout(location = 0) in vec3 aPosition;
  out vec2 vNdc;
  void main() {
    vNdc = aPosition.xy;
    // Equal z and w put the sky at depth 1, the far plane. A depth test against a buffer cleared
    // to 1 must therefore accept equal values.
    gl_Position = vec4(aPosition.xy, 1.0, 1.0);
  });

const char* const kSkyFragment = COMMON_SKY GLSL(
  in vec2 vNdc;
  layout(location = 0) out vec4 fragColor;
  uniform mat4 uInverseViewProjection;
  uniform vec3 uCameraPos;
  void main() {
    // Takes the pixel back to a world point on the far plane. The matrix must include the camera's
    // translation, since the camera position is subtracted next.
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    fragColor = vec4(SkyColor(dir), 1.0);
  });

const char* const kWaterVertex = GLSL(
  layout(location = 0) in vec3 aPosition;
  uniform mat4 uModel;
  uniform mat4 uViewProjection;
  out vec3 vWorld;
  void main() {
    vec4 w = uModel * vec4(aPosition, 1.0);
    vWorld = w.xyz;
    gl_Position = uViewProjection * w;
  });

const char* const kWaterFragment = COMMON_FOG COMMON_SKY GLSL(
  in vec3 vWorld;
  layout(location = 0) out vec4 fragColor;
  uniform vec3 uCameraPos;
  uniform float uTime;
  uniform vec3 uShallow;
  uniform vec3 uDeep;
  uniform float uWaveScale;
  uniform float uWaveSpeed;
  uniform float uReflectionStrength;
  uniform float uOpacity;
  uniform int uHasReflection;
  uniform sampler2D uReflection;
  uniform vec2 uViewportOrigin;
  uniform vec2 uViewportSize;
  uniform vec3 uAmbient;
  vec2 Wave(vec2 p, vec2 dir, float freq, float amp, float speed) {
    float ph = dot(p, dir) * freq + uTime * uWaveSpeed * speed;
    // This is the slope of a sine wave of height amp, not its height: the vertex stage leaves the
    // surface flat, and the waves show only through the normal.
    return dir * (amp * freq * cos(ph));
  }
  void main() {
    vec2 p = vWorld.xz;
    // Height falls as frequency rises, so the four waves are about equally steep, from 0.036 to
    // 0.038, and none dominates.
    vec2 g = Wave(p, vec2(0.8, 0.6), 0.45, 0.08, 1.3) + Wave(p, vec2(-0.5, 0.86), 0.9, 0.04, 1.9) +
             Wave(p, vec2(0.96, -0.28), 1.9, 0.02, 2.7) + Wave(p, vec2(-0.2, -0.98), 3.7, 0.01, 3.6);
    vec3 n = normalize(vec3(-g.x * uWaveScale * 4.0, 1.0, -g.y * uWaveScale * 4.0));
    vec3 toEye = uCameraPos - vWorld;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 0.0001);
    // Schlick's approximation: 0.04 looking straight at the surface, rising to 1 at a grazing
    // angle.
    float fresnel = 0.04 + 0.96 * pow(1.0 - max(dot(n, v), 0.0), 5.0);
    vec3 r = reflect(-v, n);
    vec3 mirrored;
    if (uHasReflection == 1) {
      // The reflection is looked up by the pixel's place in the viewport, then nudged by the wave
      // normal. Without the origin subtracted, a viewport away from the window's corner would read
      // the wrong spot; the clamp stops the nudge from leaving the picture.
      vec2 uv = (gl_FragCoord.xy - uViewportOrigin) / uViewportSize + n.xz * 0.05 * uWaveScale;
      mirrored = texture(uReflection, clamp(uv, vec2(0.001), vec2(0.999))).rgb;
    } else {
      // The absolute value keeps a tilted ray above the horizon, so the ground colour never shows
      // in the water.
      mirrored = SkyColor(vec3(r.x, abs(r.y), r.z));
    }
    // Looking straight down gives three quarters of the deep colour, and a grazing view the
    // shallow one. A sun below the horizon adds no light.
    vec3 body = mix(uDeep, uShallow, clamp(0.25 + 0.75 * (1.0 - v.y), 0.0, 1.0)) * (uAmbient + uSunColor * max(uSunDir.y, 0.0) * 0.6);
    // At strength 1 the mirror share runs from about 0.38 straight down to 1 at grazing angles.
    float k = clamp(uReflectionStrength * (0.35 + 0.65 * fresnel), 0.0, 1.0);
    vec3 c = mix(body, mirrored, k);
    c += uSunColor * pow(max(dot(r, uSunDir), 0.0), 240.0) * 1.5;
    fragColor = vec4(ApplyFog(c, dist), mix(uOpacity, 1.0, fresnel));
  });

// Applies the same instance transform as kMeshVertex, so casters line up with the surfaces drawn;
// here uViewProjection has to be the light's matrix.
const char* const kShadowVertex = INSTANCE_INPUTS GLSL(
  layout(location = 0) in vec3 aPosition;
  uniform mat4 uViewProjection;
  void main() { gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0)); });

// The depth is what Shadow() compares. No texture is read, so transparent parts of a surface cast
// solid shadows.
const char* const kShadowFragment = GLSL(
  layout(location = 0) out vec4 fragColor;
  void main() { fragColor = vec4(1.0); });

const char* const k2DVertex = GLSL(
  layout(location = 0) in vec2 aPosition;
  layout(location = 1) in vec2 aUv;
  layout(location = 2) in vec4 aColor;
  uniform vec2 uScreen;
  out vec2 vUv;
  out vec4 vColor;
  void main() {
    vUv = aUv;
    vColor = aColor;
    // Maps 0..uScreen to -1..1 without flipping y, so y = 0 is the bottom edge in clip space. With
    // uScreen 800 by 600, the point 400, 300 lands at the centre.
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
  });

// The texture always multiplies the colour, so a plain coloured shape needs a white texture bound.
const char* const k2DFragment = GLSL(
  in vec2 vUv;
  in vec4 vColor;
  layout(location = 0) out vec4 fragColor;
  uniform sampler2D uTexture;
  void main() { fragColor = vColor * texture(uTexture, vUv); });

#undef GLSL
#undef COMMON_FOG
#undef COMMON_SKY

}  // namespace engine::render::shaders
