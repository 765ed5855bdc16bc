#include <gtest/gtest.h>

#include "../core/TestSupport.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Services.h"
#include "engine/render/Terrain.h"

using namespace engine;

namespace {

// The drawn ground and the ground that rays and bodies touch are one height map.
TEST(TerrainColliderTest, TakesTheDrawnTerrainsHeights) {
  enginetest::TestEngine eng{""};
  render::InstallHeadlessServices(*eng.engine, {});
  physics::Install(*eng.engine);
  auto* g = GameObject::Create("Ground");
  g->transform()->SetPosition({-50, 0, -50});
  // The collider comes first here; it takes the heights before the first step.
  auto* collider = g->AddComponent<TerrainCollider>();
  auto* terrain = g->AddComponent<render::Terrain>();
  eng.Step(0.02);
  ASSERT_NE(collider->terrainData(), nullptr);
  EXPECT_EQ(collider->terrainData(), terrain->terrainData());
  for (Vector3 probe : {Vector3{0, 50, 0}, Vector3{12.5f, 50, -31}, Vector3{-40, 50, 44}}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(probe, Vector3::down(), &hit)) << probe.x << "," << probe.z;
    EXPECT_NEAR(hit.point.y, terrain->SampleHeight(probe), 1e-3f) << probe.x << "," << probe.z;
  }
}

}  // namespace
