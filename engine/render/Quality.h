#pragma once
// What each quality level (0 lowest .. 3 highest) changes.
namespace engine::render {

struct QualityLevel {
  int level;
  float resolutionScale;  // of the 3D picture; the interface is always drawn at full size
  float reflectionScale;  // of the water's reflection picture; 0: no reflection at all
  bool shadows;           // the main directional light casts shadows
  int shadowMapSize;
  int particleCap;        // particles drawn per frame, over all systems
  float drawDistance;     // objects farther than this are not drawn (the sky and terrain always are)
  // The water's mirror leaves out what would be smaller than this many pixels across in its picture (the
  // layers it shows are the water's own mask, which the game sets per level).
  float reflectionMinPixels;
  int samples;  // multisampling of the 3D picture; 1: none
};

// Levels outside 0..3 are clamped.
const QualityLevel& QualityLevelOf(int level);

}  // namespace engine::render
