#pragma once
// The ground of a location, shaped by the kind of water it holds. It fills the heights of the Terrain on
// its object before the terrain builds its mesh, so the drawn ground and the terrain collider beside it share
// one height map. Water stands at y = 0: the shape digs the lake, the river, the canal or the reservoir below
// it and raises banks and hills around it, and the ground rises toward the map's edges so the horizon is land.
//
//   {"type": "LocationGround", "shape": "river", "waterWidth": 34, "depth": 3, "bankHeight": 1.5, ...}
//
// GroundScatter puts copies of a template (trees, reeds, rocks) on the ground within a band of heights;
// StandOnGround sets its object on the ground under it (a camera on the bank, a bench).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/render/Terrain.h"

class LocationGround : public engine::Component {
 public:
  enum class Shape { Lake, River, Canal, Reservoir };

  ENGINE_TYPE_NAME("LocationGround")
  void Visit(engine::FieldVisitor& v) override;
  // Before the Terrain's own Awake: the component stands before it on the object.
  void Awake() override;

  std::string shape = "lake";  // lake, river, canal or reservoir
  float waterWidth = 120;      // a lake's or reservoir's extent along x; a river's or canal's width
  float waterLength = 90;      // a lake's or reservoir's extent along z
  float depth = 4;             // of the deepest water, metres below the surface
  float bankHeight = 1.5f;     // of the land beside the water
  float bankWidth = 12;        // over which the land climbs from the shore to the bank
  float hillHeight = 6;        // of the rolling land behind the banks
  float edgeHeight = 14;       // the rise toward the map's edges
  float noiseScale = 0.015f;
  float shoreNoise = 0.12f;    // how far the shore wanders, as a part of the water's half-size
  float meander = 18;          // a river's swing to either side
  float meanderLength = 260;   // and the length of one full swing
  float damOffset = 0;         // a reservoir's dam: its water-side face at this z from the centre
  float damHeight = 3;         // and its top above the water
  float towpathWidth = 6;      // a canal's flat path along each side
  int32_t seed = 1;

  // False for an unknown name (which makes a lake).
  static bool ParseShape(std::string_view name, Shape& out);
  // The ground's height at world (x, z): the water's shape lies about the world's origin, the rise toward
  // the edges about the map's centre.
  float HeightAt(float x, float z, engine::Vector2 mapCentre, engine::Vector2 mapSize) const;
  // The Terrain of a scene (the first one), or nothing.
  static engine::render::Terrain* SceneTerrain(const engine::GameObject* anyObjectOfTheScene);
  // The ground height under a world point, or `fallback` where the scene has no terrain.
  static float GroundHeight(const engine::GameObject* anyObjectOfTheScene, engine::Vector3 world, float fallback);

 private:
  // Metres from the nearest shore, negative over the water.
  float ShoreDistance(Shape s, float x, float z) const;
};

class GroundScatter : public engine::Component {
 public:
  ENGINE_TYPE_NAME("GroundScatter")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;

  engine::TemplateRef item;
  int32_t count = 20;
  int32_t seed = 1;
  engine::Vector2 areaMin{-100, -100}, areaMax{100, 100};  // world x and z
  float minHeight = 0.6f, maxHeight = 100;
  float minUpright = 0.8f;  // the ground's normal: 1 flat, 0 a wall
  engine::Vector2 scaleRange{0.8f, 1.25f};
  // Circles (x, z, radius) kept free: the view from the camera, a jetty.
  std::vector<engine::Vector3> keepClear;
  // Copies placed; fewer than `count` where too little ground fits.
  int placed() const { return placed_; }

 private:
  int placed_ = 0;
};

class StandOnGround : public engine::Component {
 public:
  ENGINE_TYPE_NAME("StandOnGround")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;

  float height = 0;         // above the ground
  float atLeast = -1000;    // the lowest ground it stands on (0 keeps it above the water)
};
