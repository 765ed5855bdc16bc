/*
 * Casts rays and spheres into small scenes and checks what is hit first, how far away it is and on
 * which layer. Five tests share a fixture scene of a lake bed, a water surface and a row of boxes,
 * while the mesh, terrain and degenerate-ray tests build their own. The queries are static calls
 * on Physics, so each test has a PhysicsEngine alive before it makes objects or casts. Expected
 * distances follow from where the scene puts things, so moving an object means working them out
 * again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "PhysicsTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/Water.h"

using namespace engine;

namespace {

// A lake: the bed at y = -3, the water surface at 0, and a row of boxes along +x at y = 1 on the layers
// the game's rays sort by.
class RaycastTest : public ::testing::Test {
 protected:
  enginetest::PhysicsEngine p;

  void SetUp() override {
    auto* bed = enginetest::PhysicsEngine::Object("Bed", {0, 0, 0}, "Terrain");
    // 41 samples across 40 units put the grid points 1 unit apart. The function returns 0
    // everywhere, so the bed is flat at the origin's y of -3, and a ray going down from y = 5
    // meets it after 8.
    auto terrain = std::make_shared<TerrainData>(
        TerrainData::FromFunction(41, 41, {40, 40}, {-20, -3, -20}, [](float, float) { return 0.0f; }));
    bed->AddComponent<TerrainCollider>()->SetTerrainData(terrain);
    enginetest::PhysicsEngine::Object("Lake", {0, 0, 0})->AddComponent<Water>();
    const char* layers[] = {"UI", "Player", "ItemDrop", "RodPod", "Fish", "Ignore Raycast"};
    // Box i is centred at x = 2 + 2i and is 1 wide, so a ray from x = 0 meets its near face at 1.5
    // + 2i: 1.5 for UI, 3.5 for Player and so on up to 11.5 for Ignore Raycast. Each object is
    // named after its layer, which lets a test tell from the name which layer was hit.
    for (int i = 0; i < 6; ++i) {
      auto* g = enginetest::PhysicsEngine::Object(layers[i], {2.0f + 2.0f * static_cast<float>(i), 1, 0}, layers[i]);
      g->AddComponent<BoxCollider>();
    }
    // Its near face is at 499.5, beyond the finite lengths of 50 and 100 used below, so it is met
    // only by a ray of unlimited length.
    enginetest::PhysicsEngine::Object("Far", {500, 1, 0}, "Default")->AddComponent<BoxCollider>();
  }

  static int Mask(std::initializer_list<std::string_view> names) { return LayerMask::GetMask(names); }
};

// One row of the table: a ray, its two filters and the expected result. The mask and the trigger
// setting work separately, so the water needs both its layer in the mask and Collide to be hit.
// The distance is not read when hitName is null.
struct RayCase {
  const char* what;
  Vector3 origin, direction;
  float maxDistance;
  int mask;
  QueryTriggers triggers;
  const char* hitName;  // nullptr: no hit
  float distance;
};

TEST_F(RaycastTest, MasksTriggersAndStartsDecideTheFirstHit) {
  const int all = LayerMask::Everything;
  const int castPoint = Mask({"Water", "Terrain", "UI", "RodPod"});
  // The inverted mask keeps every layer but the four named. With Water left out, a ray that asks
  // for triggers still goes through the surface at 5 and reaches the bed at 8.
  const int placement = ~Mask({"Water", "Player", "Ignore Raycast", "ForColidersPlayer"});
  const float inf = Physics::kUnlimited;
  const auto hitT = QueryTriggers::Collide;
  const auto noT = QueryTriggers::Ignore;
  const Vector3 down{0, -1, 0}, east{1, 0, 0};
  const RayCase cases[] = {
      {"water surface when triggers are asked", {0, 5, 0}, down, inf, all, hitT, "Lake", 5},
      {"through the water when they are not", {0, 5, 0}, down, inf, all, noT, "Bed", 8},
      {"cast-point mask meets the water first", {0, 5, 0}, down, 100, castPoint, hitT, "Lake", 5},
      {"placement mask passes the water", {0, 5, 0}, down, 100, placement, hitT, "Bed", 8},
      {"terrain only", {0, 5, 0}, down, inf, Mask({"Terrain"}), hitT, "Bed", 8},
      {"a mask with nothing below", {0, 5, 0}, down, inf, Mask({"UI"}), hitT, nullptr, 0},
      {"from under the water the surface is not seen", {0, -1, 0}, down, inf, all, hitT, "Bed", 2},
      {"the lake bed is not seen from below", {0, -10, 0}, Vector3::up(), inf, Mask({"Terrain"}), hitT, nullptr, 0},
      {"everything: the UI box is first", {0, 1, 0}, east, inf, all, noT, "UI", 1.5f},
      {"default layers include UI", {0, 1, 0}, east, inf, LayerMask::DefaultRaycastLayers, noT, "UI", 1.5f},
      {"without UI the player is first", {0, 1, 0}, east, inf, all & ~Mask({"UI"}), noT, "Player", 3.5f},
      {"drop targets only", {0, 1, 0}, east, 20, Mask({"ItemDrop"}), noT, "ItemDrop", 5.5f},
      {"drop targets out of reach", {0, 1, 0}, east, 5, Mask({"ItemDrop"}), noT, nullptr, 0},
      {"rod supports before fish", {0, 1, 0}, east, inf, Mask({"RodPod", "Fish"}), noT, "RodPod", 7.5f},
      {"fish only", {0, 1, 0}, east, inf, Mask({"Fish"}), noT, "Fish", 9.5f},
      {"ignore-raycast only when named", {0, 1, 0}, east, inf, Mask({"Ignore Raycast"}), noT, "Ignore Raycast", 11.5f},
      {"default layers skip ignore-raycast",
       {0, 1, 0}, east, 100, LayerMask::DefaultRaycastLayers & ~Mask({"UI", "Player", "ItemDrop", "RodPod", "Fish"}),
       noT, nullptr, 0},
      {"a ray starting inside the player leaves it unseen", {4, 1, 0}, east, inf, all, noT, "ItemDrop", 1.5f},
      {"unlimited length reaches far", {0, 1, 0}, east, inf, Mask({"Default"}), noT, "Far", 499.5f},
      {"a finite length does not", {0, 1, 0}, east, 100, Mask({"Default"}), noT, nullptr, 0},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    bool found = Physics::Raycast(c.origin, c.direction, &hit, c.maxDistance, c.mask, c.triggers);
    // This has to be an assertion that ends the test, because the lines below read the hit
    // object's name and layer, which an unexpected miss would not supply.
    ASSERT_EQ(found, c.hitName != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.gameObject()->name(), c.hitName);
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
    EXPECT_EQ(hit.layer, hit.gameObject()->layer());
    // Origin plus direction times distance gives the hit point only for a direction of length 1,
    // so every row of the table uses a unit vector.
    Vector3 expected = c.origin + c.direction * c.distance;
    EXPECT_LT(Vector3::Distance(hit.point, expected), 2e-3f);
    // The surfaces here are flat and square to the ray, so a normal that faces back along it gives
    // a dot product of -1. A normal pointing away would give +1.
    EXPECT_NEAR(Vector3::Dot(hit.normal, c.direction), -1.0f, 1e-3f);
  }
}

// The Lake object is made without naming a layer, yet its hit must report Water. The ray comes
// down at x = 3, z = 3, clear of the boxes, which reach only to z = 0.5.
TEST_F(RaycastTest, WaterHitCarriesTheWaterLayer) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 10, 3}, {0, -1, 0}, &hit, Physics::kUnlimited, LayerMask::Everything,
                               QueryTriggers::Collide));
  EXPECT_EQ(hit.layer, LayerMask::NameToLayer("Water"));
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
}

// The length of 50 takes in the six boxes and leaves out Far at 499.5. Neighbouring boxes are 2
// apart, so the distances must rise strictly, with no ties.
TEST_F(RaycastTest, RaycastAllGivesOneHitPerColliderNearestFirst) {
  auto hits = Physics::RaycastAll({0, 1, 0}, {1, 0, 0}, 50, LayerMask::Everything);
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.gameObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"UI", "Player", "ItemDrop", "RodPod", "Fish", "Ignore Raycast"}));
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
}

// No step runs between a change and the cast that follows it, so the query itself has to see the
// new enabled flag and the new layer.
TEST_F(RaycastTest, ACollidersEnabledFlagAndItsObjectsLayerAreReadWhenTheRayIsCast) {
  GameObject* player = p.eng->world().Find("Player");
  auto* box = player->GetComponent<BoxCollider>();
  const int fish = LayerMask::GetMask({"Fish"});
  RaycastHit hit;
  box->SetEnabled(false);
  // UI is masked out because its box at x = 2 would otherwise be the first hit and hide whether
  // Player was skipped.
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, &hit, 50, LayerMask::Everything & ~LayerMask::GetMask({"UI"})));
  EXPECT_EQ(hit.gameObject()->name(), "ItemDrop");
  box->SetEnabled(true);
  player->SetLayer(LayerMask::NameToLayer("Fish"));
  // The row's own Fish box is also in this mask, but at 9.5. Player at 3.5 is nearer, so it is the
  // hit once its new layer counts.
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, &hit, 50, fish));
  EXPECT_EQ(hit.gameObject(), player);
  EXPECT_EQ(hit.layer, LayerMask::NameToLayer("Fish"));
}

TEST_F(RaycastTest, SphereCastsAndOverlapsSeeShapesWithTheirSize) {
  RaycastHit hit;
  // A sphere of 0.25 along the row touches the UI box's face a quarter metre early.
  ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.25f, {1, 0, 0}, &hit, 50, LayerMask::Everything));
  EXPECT_EQ(hit.gameObject()->name(), "UI");
  // The distance is how far the sphere's centre travels, 1.5 - 0.25 = 1.25, while the hit point is
  // on the box's face at x = 1.5.
  EXPECT_NEAR(hit.distance, 1.25f, 0.01f);
  EXPECT_NEAR(hit.point.x, 1.5f, 0.01f);
  // Starting inside the UI box, that box is passed over.
  ASSERT_TRUE(Physics::SphereCast({2, 1, 0}, 0.1f, {1, 0, 0}, &hit, 50, LayerMask::Everything));
  EXPECT_EQ(hit.gameObject()->name(), "Player");
  // Overlaps: the two boxes a sphere at x = 3 reaches, in the order they were made; the water only if asked.
  std::vector<std::string> names;
  // The UI box ends at x = 2.5 and the Player box begins at 3.5, each 0.5 from the centre, so a
  // radius of 0.6 reaches both.
  for (Collider* c : Physics::OverlapSphere({3, 1, 0}, 0.6f)) names.push_back(c->gameObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"UI", "Player"}));
  // This sphere spans y = -0.7 to -0.3, above the bed and below the boxes, so water is the only
  // thing it can touch. Overlaps treat the water as a volume, though a ray that starts inside it
  // does not see the surface.
  EXPECT_EQ(Physics::OverlapSphere({3, -0.5f, 0}, 0.2f).size(), 0u);
  EXPECT_EQ(Physics::OverlapSphere({3, -0.5f, 0}, 0.2f, LayerMask::Everything, QueryTriggers::Collide).size(), 1u);
}

TEST(RaycastMesh, AStaticMeshIsHitFromItsFrontAndHoldsABody) {
  enginetest::PhysicsEngine p;
  // A 4 x 4 square at y = 1, wound to face up.
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices = {{-2, 1, -2}, {2, 1, -2}, {2, 1, 2}, {-2, 1, 2}};
  // The winding decides the front. For the first triangle, (v2 - v0) x (v1 - v0) = (4, 0, 4) x (4,
  // 0, 0) = (0, 16, 0), which points up. Swapping two indices of a triangle would turn it to face
  // down.
  mesh->indices = {0, 2, 1, 0, 3, 2};
  auto* jetty = enginetest::PhysicsEngine::Object("Jetty", {0, 0, 0});
  jetty->AddComponent<MeshCollider>()->SetMesh(mesh);
  RaycastHit hit;
  // The point x = z = 0.5 lies on the diagonal that the two triangles share, so this also checks
  // that the seam lets no ray through.
  ASSERT_TRUE(Physics::Raycast({0.5f, 5, 0.5f}, {0, -1, 0}, &hit));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  EXPECT_GT(hit.normal.y, 0.999f);
  // From below, the ray meets the back of both triangles and must pass.
  EXPECT_FALSE(Physics::Raycast({0.5f, -5, 0.5f}, {0, 1, 0}, &hit));
  auto* stone = enginetest::PhysicsEngine::Object("Stone", {0, 3, 0});
  stone->AddComponent<SphereCollider>()->SetRadius(0.1f);
  stone->AddComponent<Rigidbody>();
  p.Steps(100);
  // The sphere comes to rest with its centre one radius above the square: 1 + 0.1 = 1.1.
  EXPECT_NEAR(stone->transform()->position().y, 1.1f, 0.01f);
  // A mesh with an index past its vertices collides with nothing and says so once.
  auto broken = std::make_shared<CollisionMesh>(*mesh);
  // Valid indices for four vertices are 0 to 3. The change is made to a copy, so the mesh already
  // in use stays whole until SetMesh replaces it. The next ray misses, which also shows that the
  // old shape is gone.
  broken->indices.push_back(7);
  jetty->GetComponent<MeshCollider>()->SetMesh(broken);
  EXPECT_FALSE(Physics::Raycast({0.5f, 5, 0.5f}, {0, -1, 0}, &hit));
}

TEST(RaycastTerrain, RaysMeetTheSameGroundTheHeightMapDescribes) {
  enginetest::PhysicsEngine p;
  auto data = std::make_shared<TerrainData>(TerrainData::FromFunction(
      65, 33, {64, 32}, {-32, -4, -16}, [](float x, float z) { return 2.0f * std::sin(x * 0.7f) * std::cos(z * 0.5f); }));
  auto* g = enginetest::PhysicsEngine::Object("Ground", {10, 0, 5}, "Terrain");
  g->AddComponent<TerrainCollider>()->SetTerrainData(data);
  // These are positions in the terrain's own space, inside its range of -32 to 32 in x and -16 to
  // 16 in z. Most fall between grid points, so the ray and the sampling must interpolate heights
  // in the same way.
  const float points[][2] = {{0.3f, 0.1f}, {-20.7f, 8.25f}, {17.5f, -11.9f}, {31.0f, 15.0f}, {-3.33f, -2.5f}};
  for (auto& pt : points) {
    SCOPED_TRACE(pt[0]);
    RaycastHit hit;
    // The object stands at (10, 0, 5), so the ray adds 10 and 5 to reach the same spot in the
    // world. Its y is 0, so the hit height can be compared with the sampled one directly.
    ASSERT_TRUE(Physics::Raycast({10 + pt[0], 20, 5 + pt[1]}, {0, -1, 0}, &hit, Physics::kUnlimited,
                                 LayerMask::GetMask({"Terrain"})));
    EXPECT_NEAR(hit.point.y, data->SampleHeight(pt[0], pt[1]), 1e-3f);
    Vector3 n = data->SampleNormal(pt[0], pt[1]);
    EXPECT_GT(Vector3::Dot(hit.normal, n), 0.9999f);
  }
  // Outside the grid there is no ground.
  EXPECT_FALSE(Physics::Raycast({10 + 40, 20, 5}, {0, -1, 0}, nullptr, Physics::kUnlimited, LayerMask::Everything));
}

// The box lies straight below each start point, so a miss comes from the ray itself: no direction,
// no length, a negative length or a NaN origin. The last cast proves that the box can be hit, and
// that a null hit pointer is accepted.
TEST(RaycastEdges, DegenerateRaysMeetNothing) {
  enginetest::PhysicsEngine p;
  enginetest::PhysicsEngine::Object("Box", {0, 0, 0})->AddComponent<BoxCollider>();
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 0, 0}, nullptr));
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, nullptr, 0.0f));
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, nullptr, -3.0f));
  EXPECT_FALSE(Physics::Raycast({0, NAN, 0}, {0, -1, 0}, nullptr));
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -3, 0}, nullptr));  // any length of direction
}

}  // namespace
