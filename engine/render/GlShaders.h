#pragma once
// GLSL sources of the OpenGL backend. The bodies keep to what OpenGL ES 3.0 also accepts; each program is
// built with a version line for the platform in front ("#version 330 core" here, "#version 300 es" with
// default precisions on a phone).
namespace engine::render::shaders {

extern const char* const kDesktopHeader;
extern const char* const kEsHeader;
// Put after the version line of the lit and unlit fragment programs: whether they cut away what lies under
// the water's mirror. Only the mirror's programs do; a program that can discard loses the early depth test,
// and a software rasteriser then shades every hidden fragment too.
extern const char* const kMirrorClipOn;
extern const char* const kMirrorClipOff;
// Put after the version line of the mesh vertex program: the mirror's programs cut at the water with a clip
// plane where the context has one (desktop OpenGL), so its fragments need no discard either.
extern const char* const kVertexClipPlane;
extern const char* const kVertexNoClip;

extern const char* const kMeshVertex;     // lit and unlit meshes, terrain, lines, particles, clouds
extern const char* const kLitFragment;    // Standard, Transparent, Terrain
extern const char* const kUnlitFragment;  // Unlit, UnlitTransparent, Line, Particles
extern const char* const kCloudsFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kWaterVertex;
extern const char* const kWaterFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const k2DVertex;
extern const char* const k2DFragment;

}  // namespace engine::render::shaders
