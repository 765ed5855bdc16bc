#pragma once
// GLSL sources of the OpenGL backend. The bodies keep to what OpenGL ES 3.0 also accepts; each program is
// built with a version line for the platform in front ("#version 330 core" here, "#version 300 es" with
// default precisions on a phone).
namespace engine::render::shaders {

extern const char* const kDesktopHeader;
extern const char* const kEsHeader;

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
