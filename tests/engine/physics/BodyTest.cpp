/*
 * Steps rigid bodies through the simulation and checks where they end up and how fast they move.
 * Each test starts a PhysicsEngine, builds objects from colliders and bodies, advances them with
 * Steps, then reads positions, velocities or raycasts. One step is 0.02 seconds, so 50 steps are
 * one second, and the expected numbers are worked out from that. Changes made to bodies and
 * transforms between calls to Steps are what the next steps have to take up.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include <cmath>
#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

using enginetest::PhysicsEngine;

struct ForceCase {
  const char* what;
  Rigidbody::ForceMode mode;
  float expectedSpeed;  // after one step, from rest, for (4, 0, 0) on 2 kg
};

// The mass divides force and impulse, and the step's length scales force and acceleration. With 4
// on 2 kg the speeds are 0.04, 0.08, 2 and 4.
TEST(BodyTest, ForceModesChangeTheVelocityByTheirRule) {
  const ForceCase cases[] = {
      {"force over the step", Rigidbody::ForceMode::Force, 4.0f / 2.0f * 0.02f},
      {"acceleration whatever the mass", Rigidbody::ForceMode::Acceleration, 4.0f * 0.02f},
      {"impulse at once", Rigidbody::ForceMode::Impulse, 4.0f / 2.0f},
      {"velocity change at once", Rigidbody::ForceMode::VelocityChange, 4.0f},
  };
  for (const ForceCase& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsEngine p;
    auto* g = PhysicsEngine::Object("Body", {0, 0, 0});
    g->AddComponent<SphereCollider>();
    auto* body = g->AddComponent<Rigidbody>();
    body->SetMass(2);
    body->SetUseGravity(false);
    body->SetAngularDrag(0);
    body->AddForce({4, 0, 0}, c.mode);
    p.Steps(1);
    EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-5f);
    p.Steps(1);  // forces do not carry over to the next step
    EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-5f);
  }
}

TEST(BodyTest, SwitchesForGravityKinematicAndDrag) {
  PhysicsEngine p;
  auto make = [](const char* name, float x) {
    auto* g = PhysicsEngine::Object(name, {x, 10, 0});
    // With a radius of 0.2 and 2 metres between neighbours, the four bodies never touch, so each
    // shows its own switch alone.
    g->AddComponent<SphereCollider>()->SetRadius(0.2f);
    return g->AddComponent<Rigidbody>();
  };
  Rigidbody* falling = make("Falling", 0);
  Rigidbody* weightless = make("Weightless", 2);
  weightless->SetUseGravity(false);
  Rigidbody* held = make("Held", 4);
  held->SetKinematic(true);
  // A kinematic body must ignore even a direct velocity change; at this speed it would otherwise
  // be far from its height after a second.
  held->AddForce({0, 100, 0}, Rigidbody::ForceMode::VelocityChange);
  Rigidbody* dragged = make("Dragged", 6);
  dragged->SetUseGravity(false);
  // Over the 50 steps below this leaves 1 / 1.1^50, about 0.0085, of the starting speed.
  dragged->SetDrag(5);
  dragged->SetVelocity({1, 0, 0});

  p.Steps(50);  // one second
  // The exact fall is 4.905 metres. Updating the speed before the position in each of 50 steps
  // gives 5.003, and the tolerance leaves room for that difference.
  EXPECT_NEAR(falling->transform()->position().y, 10.0f - 0.5f * 9.81f, 0.15f);
  EXPECT_FLOAT_EQ(weightless->transform()->position().y, 10.0f);
  EXPECT_FLOAT_EQ(held->transform()->position().y, 10.0f);
  // Each step divides the speed by (1 + 0.02 x 5).
  EXPECT_NEAR(dragged->velocity().x, std::pow(1.0f / 1.1f, 50.0f), 1e-4f);
}

TEST(BodyTest, ChildrenOfAMovingKinematicBodyMoveWithIt) {
  PhysicsEngine p;
  auto* platform = PhysicsEngine::Object("Platform", {0, 1, 0});
  platform->AddComponent<BoxCollider>()->SetSize({2, 0.2f, 2});
  platform->AddComponent<Rigidbody>()->SetKinematic(true);
  // A child with its own kinematic body (a rod tip in the hand) and one with a collider only.
  auto* tip = PhysicsEngine::Object("Tip", {1, 2, 0});
  tip->transform()->SetParent(platform->transform());
  tip->AddComponent<SphereCollider>()->SetRadius(0.1f);
  auto* tipBody = tip->AddComponent<Rigidbody>();
  tipBody->SetKinematic(true);
  auto* knob = PhysicsEngine::Object("Knob", {-1, 2, 0});
  knob->transform()->SetParent(platform->transform());
  knob->AddComponent<SphereCollider>()->SetRadius(0.1f);

  // Moves 0.1 metres and turns 1.8 degrees per step, ending at x = 5 after a quarter turn, so the
  // children have to follow both the shift and the rotation.
  for (int i = 1; i <= 50; ++i) {
    platform->transform()->SetPosition({0.1f * static_cast<float>(i), 1, 0});
    platform->transform()->SetRotation(Quaternion::Euler(0, 1.8f * static_cast<float>(i), 0));
    p.Steps(1);
  }
  // The tip's own transform was never set in the loop, so its body can only have got here by
  // following the parent.
  EXPECT_LT(Vector3::Distance(tipBody->position(), tip->transform()->position()), 1e-4f);
  EXPECT_GT(tipBody->velocity().SqrMagnitude(), 0.0f);  // it moved with the platform, so it pushes
  // The knob's collider moved with the platform's body.
  Vector3 knobAt = knob->transform()->position();
  RaycastHit hit;
  // Cast straight down from 5 metres above, the ray meets the top of the knob's sphere, one radius
  // (0.1) over its centre. The fields of hit are read only once the cast has succeeded.
  ASSERT_TRUE(Physics::Raycast(knobAt + Vector3(0, 5, 0), {0, -1, 0}, &hit));
  EXPECT_EQ(hit.gameObject(), knob);
  EXPECT_NEAR(hit.point.y, knobAt.y + 0.1f, 1e-3f);
  // The knob has no body of its own, so the hit names the one on its parent.
  EXPECT_EQ(hit.rigidbody, platform->GetComponent<Rigidbody>());
}

TEST(BodyTest, ABodyAddedInFlightKeepsItsPoseAndTakesItsVelocityAndOneRemovedStopsMoving) {
  PhysicsEngine p;
  auto* ball = PhysicsEngine::Object("Ball", {0, 5, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.1f);
  // With a collider and no body the ball hangs still, so the fall is counted from the moment the
  // body is added.
  p.Steps(5);
  auto* body = ball->AddComponent<Rigidbody>();
  body->SetVelocity({3, 0, 0});
  p.Steps(10);
  Vector3 at = ball->transform()->position();
  // Ten steps are 0.2 seconds, so 3 metres per second carries it 0.6 metres.
  EXPECT_NEAR(at.x, 3.0f * 0.2f, 1e-4f);
  EXPECT_LT(at.y, 5.0f);
  // The body is gone at once and the pointer must not be used after this. The ball keeps its
  // collider and stays exactly where it was.
  DestroyImmediate(body);
  p.Steps(10);
  EXPECT_EQ(ball->transform()->position(), at);
}

TEST(BodyTest, IgnoredPairsAndLayersPassThroughEachOtherUntilTheyCollideAgain) {
  PhysicsEngine p;
  auto* shelf = PhysicsEngine::Object("Shelf", {0, 0, 0});
  auto* shelfCollider = shelf->AddComponent<BoxCollider>();
  shelfCollider->SetSize({4, 0.2f, 4});
  auto drop = [](const char* name, float x) {
    auto* g = PhysicsEngine::Object(name, {x, 1, 0});
    auto* c = g->AddComponent<SphereCollider>();
    c->SetRadius(0.1f);
    g->AddComponent<Rigidbody>();
    // The collider is returned because pairs are ignored by collider; the body is still reached
    // through attachedRigidbody.
    return c;
  };
  SphereCollider* ghost = drop("Ghost", -1);
  SphereCollider* stone = drop("Stone", 1);
  Physics::IgnoreCollision(ghost, shelfCollider);
  // Asked with the two the other way round, since the pair has no order.
  EXPECT_TRUE(Physics::GetIgnoreCollision(shelfCollider, ghost));
  p.Steps(50);
  EXPECT_LT(ghost->transform()->position().y, -1.0f);
  // The shelf's top is at 0.1 and the sphere's radius is 0.1, so a ball at rest has its centre at
  // 0.2.
  EXPECT_NEAR(stone->transform()->position().y, 0.2f, 0.02f);

  // Collisions back on: the ghost, brought back above, lands this time.
  Physics::IgnoreCollision(ghost, shelfCollider, false);
  ghost->transform()->SetPosition({-1, 1, 0});
  // It has been falling for a second, and moving the transform alone would leave it that speed.
  ghost->attachedRigidbody()->SetVelocity(Vector3::zero());
  p.Steps(50);
  EXPECT_NEAR(ghost->transform()->position().y, 0.2f, 0.02f);

  // The same through the layer matrix at run time.
  int fish = LayerMask::NameToLayer("Fish");
  // The stone already lies on the shelf, so the change has to end a contact that exists, not just
  // prevent a new one.
  stone->gameObject()->SetLayer(fish);
  Physics::IgnoreLayerCollision(fish, LayerMask::NameToLayer("Default"));
  p.Steps(50);
  EXPECT_LT(stone->transform()->position().y, -1.0f);
}

TEST(BodyTest, NumbersThatAreNotNumbersLeaveTheSimulationWhole) {
  PhysicsEngine p;
  auto* ball = PhysicsEngine::Object("Ball", {0, 5, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.1f);
  auto* body = ball->AddComponent<Rigidbody>();
  auto* other = PhysicsEngine::Object("Other", {3, 5, 0});
  other->AddComponent<SphereCollider>()->SetRadius(0.1f);
  auto* otherBody = other->AddComponent<Rigidbody>();
  p.Steps(5);
  // Three bad inputs in a row, through the force, the velocity and the transform. None may reach
  // the body's state, and the other body must go on falling.
  body->AddForce({NAN, 0, 0}, Rigidbody::ForceMode::Impulse);
  body->SetVelocity({0, INFINITY, 0});
  ball->transform()->SetPosition({NAN, 5, 0});
  p.Steps(5);
  EXPECT_TRUE(std::isfinite(body->position().x));
  EXPECT_TRUE(std::isfinite(body->velocity().y));
  EXPECT_LT(otherBody->transform()->position().y, 5.0f);
  // Moved back to a real place, it carries on from there.
  ball->transform()->SetPosition({0, 5, 0});
  p.Steps(5);
  EXPECT_LT(ball->transform()->position().y, 5.0f);
  // The other ball has fallen less than half a metre in 15 steps, so the ray from above still
  // finds it, which shows that queries work too. A null hit asks only whether something was
  // struck.
  EXPECT_TRUE(Physics::Raycast({3, 10, 0}, {0, -1, 0}, nullptr));
}

// Feeders, floats and groundbait balls are a few centimetres across: they must land on a sloping lake bed
// and stay on it whether they drop gently or from a cast, and a box must come to rest rather than rock.
void DropPieces(bool boxesOnly) {
  PhysicsEngine p;
  // 65 samples a side over 64 metres put one on each metre. The same data places the pieces and
  // checks them, so both use one surface.
  auto ground = std::make_shared<TerrainData>(TerrainData::FromFunction(
      65, 65, {64, 64}, {-32, 0, -32},
      [](float x, float z) { return 0.03f * x - 1.5f + 2.0f * std::sin(0.05f * x) * std::cos(0.04f * z); }));
  PhysicsEngine::Object("Bed", {0, 0, 0}, "Terrain")->AddComponent<TerrainCollider>()->SetTerrainData(ground);
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 30; ++i) {
    // A grid of ten columns and three rows, 1.7 metres apart. The row comes from integer division,
    // so it must be taken before the cast to float.
    float x = -8.0f + 1.7f * static_cast<float>(i % 10), z = -5.0f + 1.7f * static_cast<float>(i / 10);
    // The first 15 pieces fall 5 metres, the rest 0.3.
    auto* g = PhysicsEngine::Object("Piece", {x, ground->SampleHeight(x, z) + (i < 15 ? 5.0f : 0.3f), z});
    int kind = boxesOnly ? 1 : i % 3;
    if (kind == 0) g->AddComponent<SphereCollider>()->SetRadius(0.05f);
    else if (kind == 1) g->AddComponent<BoxCollider>()->SetSize({0.12f, 0.1f, 0.16f});
    else {
      auto* c = g->AddComponent<CapsuleCollider>();
      c->SetRadius(0.03f);
      c->SetHeight(0.15f);
    }
    auto* b = g->AddComponent<Rigidbody>();
    b->SetMass(0.15f);
    bodies.push_back(b);
  }
  // A fall of 5 metres takes about 1 second, which leaves the pieces 2 of the 3 seconds to settle.
  for (int step = 0; step < 150; ++step) {
    p.Steps(1);
    for (Rigidbody* b : bodies) {
      Vector3 at = b->transform()->position();
      // Checked after every step because a piece from 5 metres lands at nearly 10 metres per
      // second, or 0.2 metres a step, more than its own size, and could pass the surface between
      // two steps.
      ASSERT_GT(at.y, ground->SampleHeight(at.x, at.z) - 0.02f) << "step " << step;
    }
  }
  // Spheres and capsules can go on rolling down the slope, so only boxes are held to a resting
  // speed.
  if (!boxesOnly) return;
  for (Rigidbody* b : bodies) EXPECT_LT(b->velocity().Magnitude(), 0.1f);
}

TEST(BodyTest, SmallBodiesDroppedOnTheGroundStayOnIt) {
  // A failed ASSERT inside the helper returns from the helper alone, so the run with boxes still
  // takes place.
  DropPieces(false);
  DropPieces(true);
}

}  // namespace
