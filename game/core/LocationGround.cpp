/*
 * Shapes a location's terrain from a few numbers and a seed, then stands objects on it.
 * LocationGround fills the height grid in Awake, taking each height from HeightAt, which builds on
 * the shore distance and layered noise. GroundScatter and StandOnGround sample the terrain in
 * Start, so the heights must be in place by then. They find it through SceneTerrain, by scene
 * instead of a stored reference.
 */
#include "game/core/LocationGround.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineAccess.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

using engine::Field;
using engine::Mathf;

namespace {

// Smooth value noise: a hashed lattice value at each whole coordinate, blended with a smooth step, in -1..1.
float Lattice(int x, int z, uint32_t seed) {
  // Unsigned arithmetic wraps, so negative coordinates and overflow are well defined, and the same
  // point and seed give the same value.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // The low 24 bits fit a float exactly: 0 maps to -1 and 0xFFFFFF to 1.
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu) * 2.0f - 1.0f;
}

float ValueNoise(float x, float z, uint32_t seed) {
  // Floor, not a plain cast: -0.3 belongs to cell -1 at 0.7 of its width, while a cast would put
  // it in cell 0 and break the noise at zero.
  float fx = std::floor(x), fz = std::floor(z);
  int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
  float tx = x - fx, tz = z - fz;
  // The curve is flat at 0 and 1, so neighbouring cells meet without a crease; 0.25 becomes
  // 0.15625.
  tx = tx * tx * (3 - 2 * tx);
  tz = tz * tz * (3 - 2 * tz);
  float a = Mathf::LerpUnclamped(Lattice(ix, iz, seed), Lattice(ix + 1, iz, seed), tx);
  float b = Mathf::LerpUnclamped(Lattice(ix, iz + 1, seed), Lattice(ix + 1, iz + 1, seed), tx);
  return Mathf::LerpUnclamped(a, b, tz);
}

// Four octaves, each twice as fine and half as strong; about -1..1.
float Fbm(float x, float z, uint32_t seed) {
  float sum = 0, amplitude = 0.5f, total = 0;
  for (int o = 0; o < 4; ++o) {
    sum += ValueNoise(x, z, seed + static_cast<uint32_t>(o) * 101u) * amplitude;
    total += amplitude;
    // With a factor of exactly 2, each lattice point of one octave would also be one of the next;
    // 2.03 makes them drift apart.
    x *= 2.03f;
    z *= 2.03f;
    amplitude *= 0.5f;
  }
  // The amplitudes add up to 0.9375; dividing by that restores the full range.
  return sum / total;
}

float Smooth(float from, float to, float v) { return Mathf::SmoothStep(0.0f, 1.0f, Mathf::InverseLerp(from, to, v)); }

// A small random source of the scatter's own, so placing trees never moves the game's random draws.
struct ScatterRandom {
  uint64_t state;
  // The constant keeps the state from being 0 for seed 0; a zero state would yield only zeros.
  explicit ScatterRandom(int32_t seed) : state(0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(seed) * 0xBF58476D1CE4E5B9ull) {}
  float Next01() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    // The top 24 bits over 2^24 give a value from 0 to just below 1.
    return static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
  }
  float Range(float a, float b) { return a + (b - a) * Next01(); }
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// LocationGround

void LocationGround::Visit(engine::FieldVisitor& v) {
  Field(v, "shape", shape);
  Field(v, "waterWidth", waterWidth);
  Field(v, "waterLength", waterLength);
  Field(v, "depth", depth);
  Field(v, "bankHeight", bankHeight);
  Field(v, "bankWidth", bankWidth);
  Field(v, "hillHeight", hillHeight);
  Field(v, "edgeHeight", edgeHeight);
  Field(v, "noiseScale", noiseScale);
  Field(v, "shoreNoise", shoreNoise);
  Field(v, "meander", meander);
  Field(v, "meanderLength", meanderLength);
  Field(v, "damOffset", damOffset);
  Field(v, "damHeight", damHeight);
  Field(v, "towpathWidth", towpathWidth);
  Field(v, "seed", seed);
}

// An unknown name leaves out untouched, so the callers' preset, Lake, stays in force.
bool LocationGround::ParseShape(std::string_view name, Shape& out) {
  if (name == "lake") out = Shape::Lake;
  else if (name == "river") out = Shape::River;
  else if (name == "canal") out = Shape::Canal;
  else if (name == "reservoir") out = Shape::Reservoir;
  else return false;
  return true;
}

// The result is negative in the water, 0 on the shoreline and positive on land. A straight river
// 40 wide without noise gives 5 at z = 25.
float LocationGround::ShoreDistance(Shape s, float x, float z) const {
  auto u = static_cast<uint32_t>(seed);
  float wobble = Fbm(x * 0.011f + 3.1f, z * 0.011f - 7.7f, u + 17u);
  switch (s) {
    case Shape::River: {
      float phase = static_cast<float>(seed % 7) * 0.9f;
      // The lower bound of 1 on the length prevents a division by zero.
      float centre = meander * std::sin(2.0f * Mathf::PI * x / std::max(1.0f, meanderLength) + phase);
      return std::fabs(z - centre) - waterWidth * 0.5f * (1.0f + shoreNoise * wobble);
    }
    case Shape::Canal: return std::fabs(z) - waterWidth * 0.5f;
    case Shape::Lake:
    case Shape::Reservoir: {
      float rx = std::max(1.0f, waterWidth * 0.5f), rz = std::max(1.0f, waterLength * 0.5f);
      // r is 1 on the shoreline, and the noise pushes that line in and out.
      float r = std::sqrt((x / rx) * (x / rx) + (z / rz) * (z / rz)) / (1.0f + shoreNoise * wobble);
      // Scaling by the smaller radius gives an approximate distance: with radii 50 and 30, the
      // point x = 75, z = 0 has r 1.5 and yields 15, though the shore is 25 away.
      return (r - 1.0f) * std::min(rx, rz);
    }
  }
  return 0;
}

float LocationGround::HeightAt(float x, float z, engine::Vector2 mapCentre, engine::Vector2 mapSize) const {
  auto u = static_cast<uint32_t>(seed);
  Shape kind = Shape::Lake;
  ParseShape(shape, kind);
  float s = ShoreDistance(kind, x, z);
  // The noise is shifted to 0..1, so hills only ever raise the ground.
  float hills = (Fbm(x * noiseScale, z * noiseScale, u) * 0.5f + 0.5f) * hillHeight;
  float h;
  // Both canal formulas meet at -0.6 where s is 0, so bed and wall join without a step.
  if (kind == Shape::Canal) {
    // A dug channel: a flat bed, walls standing almost straight, a level towpath, then the fields.
    if (s < 0) h = -depth * Smooth(0.0f, 1.5f, -s) - 0.6f * (1.0f - Smooth(0.0f, 1.5f, -s));
    else h = Mathf::Lerp(-0.6f, bankHeight, s / 0.8f) + hills * Smooth(towpathWidth, towpathWidth + bankWidth * 2, s);
  } else if (s < 0) {
    // Shallows by the shore, the deepest water well out from it.
    float reach = std::max(4.0f, (kind == Shape::River ? waterWidth * 0.5f : std::min(waterWidth, waterLength) * 0.35f));
    // Water and land both start from -0.25 at the shoreline, which keeps the ground continuous
    // there; the bed ends depth below that.
    h = -0.25f - depth * Smooth(0.0f, reach, -s);
  } else {
    // With a bankWidth of 10 the bank rises over the first 10 units, while the hills fade in
    // between 5 and 30.
    h = -0.25f + (bankHeight + 0.25f) * Smooth(0.0f, bankWidth, s) + hills * Smooth(bankWidth * 0.5f, bankWidth * 3.0f, s);
  }
  // From damOffset on, the dam replaces the height found above, whether that was water or land.
  if (kind == Shape::Reservoir && z >= damOffset) {
    // The dam: a level crest, then the valley below it.
    float d = z - damOffset;
    float crest = 12.0f;
    // The crest is 12 wide and the slope behind it takes 30 more, so d = 27 lies halfway down.
    h = d < crest ? damHeight : Mathf::Lerp(damHeight, bankHeight * 0.5f + hills * 0.3f, (d - crest) / 30.0f);
  }
  // edge is 0 at the map's centre and 1 at its border; taking the larger axis makes the rim follow
  // the rectangle.
  float edge = std::max(std::fabs(x - mapCentre.x) / std::max(1.0f, mapSize.x * 0.5f),
                        std::fabs(z - mapCentre.y) / std::max(1.0f, mapSize.y * 0.5f));
  // The rim starts at 0.72 of the way out, 72 units from the centre on a map 200 wide. The noise
  // factor varies it between half and full edgeHeight.
  return h + edgeHeight * Smooth(0.72f, 1.0f, edge) * (0.75f + 0.25f * Fbm(x * 0.02f, z * 0.02f, u + 5u));
}

void LocationGround::Awake() {
  Shape kind = Shape::Lake;
  if (!ParseShape(shape, kind))
    engine::Log::Error("ground of \"{}\": unknown shape \"{}\"; a lake is made", gameObject()->name(), shape);
  auto* terrain = gameObject()->GetComponent<engine::render::Terrain>();
  if (!terrain) {
    engine::Log::Error("ground of \"{}\" has no Terrain to shape", gameObject()->name());
    return;
  }
  // At least 2, because res - 1 is a divisor below. The clamped value is written back so that the
  // resolution matches the size of the grid.
  int res = std::clamp(terrain->resolution, 2, 1025);
  terrain->resolution = res;
  engine::Vector2 size{std::max(1.0f, terrain->size.x), std::max(1.0f, terrain->size.y)};
  // The terrain object stands at the map's corner; its heights are laid out from there along x and z.
  engine::Vector3 corner = transform()->position();
  engine::Vector2 centre{corner.x + size.x * 0.5f, corner.z + size.y * 0.5f};
  std::vector<float> heights(static_cast<size_t>(res) * static_cast<size_t>(res));
  // Dividing by res - 1 puts the last sample on the far border: 5 samples lie at 0, 0.25, 0.5,
  // 0.75 and 1.
  float cell = 1.0f / static_cast<float>(res - 1);
  for (int iz = 0; iz < res; ++iz)
    for (int ix = 0; ix < res; ++ix) {
      // World x and z, so the shape is authored about the world's origin where the water is.
      float wx = corner.x + static_cast<float>(ix) * cell * size.x;
      float wz = corner.z + static_cast<float>(iz) * cell * size.y;
      // Rows run along z, and x varies fastest within a row.
      heights[static_cast<size_t>(iz) * static_cast<size_t>(res) + static_cast<size_t>(ix)] =
          HeightAt(wx, wz, centre, size);
    }
  terrain->heights = std::move(heights);
}

engine::render::Terrain* LocationGround::SceneTerrain(const engine::GameObject* anyObjectOfTheScene) {
  if (!anyObjectOfTheScene) return nullptr;
  // The search covers the terrains the engine finds, so the scene test keeps one of another loaded
  // scene from being used.
  for (auto* t : engine::FindObjectsOfType<engine::render::Terrain>())
    if (t->gameObject()->scene() == anyObjectOfTheScene->scene()) return t;
  return nullptr;
}

float LocationGround::GroundHeight(const engine::GameObject* anyObjectOfTheScene, engine::Vector3 world, float fallback) {
  engine::render::Terrain* terrain = SceneTerrain(anyObjectOfTheScene);
  return terrain ? terrain->SampleHeight(world) : fallback;
}

// ---------------------------------------------------------------------------------------------------------
// GroundScatter

void GroundScatter::Visit(engine::FieldVisitor& v) {
  Field(v, "item", item);
  Field(v, "count", count);
  Field(v, "seed", seed);
  Field(v, "areaMin", areaMin);
  Field(v, "areaMax", areaMax);
  Field(v, "minHeight", minHeight);
  Field(v, "maxHeight", maxHeight);
  Field(v, "minUpright", minUpright);
  Field(v, "scaleRange", scaleRange);
  Field(v, "keepClear", keepClear);
}

void GroundScatter::Start() {
  const engine::Template* t = item.Get();
  engine::render::Terrain* terrain = LocationGround::SceneTerrain(gameObject());
  if (!t || !terrain) {
    engine::Log::Error("scatter \"{}\": {}", gameObject()->name(), t ? "no terrain in its scene" : "no template \"" + item.name + "\"");
    return;
  }
  auto data = terrain->terrainData();
  engine::Vector3 corner = terrain->transform()->position();
  ScatterRandom random(seed);
  // Ten tries a copy: a band of heights that the area hardly holds ends the scatter instead of spinning.
  for (int tries = 0; placed_ < count && tries < count * 10; ++tries) {
    // All four numbers are drawn before any test, so a rejected try uses up as many as a
    // successful one, and changing a limit does not shift the later candidates.
    float x = random.Range(areaMin.x, areaMax.x), z = random.Range(areaMin.y, areaMax.y);
    float yaw = random.Range(0, 360), scale = random.Range(scaleRange.x, scaleRange.y);
    float h = terrain->SampleHeight({x, 0, z});
    if (h < minHeight || h > maxHeight) continue;
    // The normal is sampled relative to the terrain's corner, unlike the height, which takes world
    // coordinates. Its y is 1 on level ground; a limit of 0.8 rejects slopes steeper than about 37
    // degrees.
    if (data && data->SampleNormal(x - corner.x, z - corner.z).y < minUpright) continue;
    // Each entry holds a world x and z in its x and y, and a radius in its z. Squares are
    // compared, and a point exactly on the circle is allowed.
    bool clear = std::none_of(keepClear.begin(), keepClear.end(), [&](const engine::Vector3& c) {
      return (x - c.x) * (x - c.x) + (z - c.y) * (z - c.y) < c.z * c.z;
    });
    if (!clear) continue;
    engine::GameObject* g = engine::Instantiate(*t, transform(), {x, h, z}, engine::Quaternion::Euler({0, yaw, 0}));
    // A failed copy ends the whole scatter, not just this try.
    if (!g) return;
    g->transform()->SetLocalScale({scale, scale, scale});
    ++placed_;
  }
}

// ---------------------------------------------------------------------------------------------------------
// StandOnGround

void StandOnGround::Visit(engine::FieldVisitor& v) {
  Field(v, "height", height);
  Field(v, "atLeast", atLeast);
}

void StandOnGround::Start() {
  engine::Vector3 p = transform()->position();
  // The fallback undoes the height added below, so without a terrain the object keeps its place
  // unless atLeast lifts it.
  float ground = LocationGround::GroundHeight(gameObject(), p, p.y - height);
  // The limit applies to the ground before height is added: ground -3, atLeast 0 and height 1 give
  // y = 1.
  p.y = std::max(ground, atLeast) + height;
  transform()->SetPosition(p);
}
