/*
 * Drives a walking character through its input component and checks where it ends up on slopes,
 * against a wall and after a jump. Each test creates the engine first, then the floor and the
 * angler, and runs ten steps so that the angler settles before it gets any input. From there the
 * tests write to the input, step the world and read back the position, the yaw and the grounded
 * state. Steps last 0.02 s, so 50 of them make one second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterInput.h"
#include "engine/physics/ThirdPersonController.h"

using namespace engine;

namespace {

using enginetest::PhysicsEngine;

struct Angler {
  GameObject* body;
  CharacterController* controller;
  CharacterInput* input;
  ThirdPersonController* walker;
};

Angler MakeAngler(Vector3 at) {
  Angler a;
  a.body = PhysicsEngine::Object("Angler", at, "Player");
  a.controller = a.body->AddComponent<CharacterController>();
  a.controller->SetRadius(0.3f);
  a.controller->SetHeight(1.8f);
  // Half the height, so the shape's bottom is at 0.9 - 0.9 = 0 and the object's position is at its
  // feet. The height checks in the tests rely on this.
  a.controller->SetCenter({0, 0.9f, 0});
  a.input = a.body->AddComponent<CharacterInput>();
  a.walker = a.body->AddComponent<ThirdPersonController>();
  return a;
}

void Floor() {
  // One metre thick and centred at y = -0.5, so the walking surface is at y = 0.
  auto* floor = PhysicsEngine::Object("Floor", {0, -0.5f, 0}, "Terrain");
  floor->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
}

// A slab rising along +z from the floor at z = 2, `degrees` steep.
void Ramp(float degrees) {
  float a = degrees * Mathf::Deg2Rad;
  float length = 20.0f, thickness = 0.2f;
  // Places the box by its upper low edge, which must lie at y = 0, z = 2 whatever the angle: from
  // there go half the length up the slope and half the thickness down into the slab. At 20 degrees
  // the centre is at about y = 3.42 - 0.09 = 3.33 and z = 2 + 0.03 + 9.40 = 11.43.
  Vector3 center{0, length * 0.5f * std::sin(a) - thickness * 0.5f * std::cos(a),
                 2.0f + thickness * 0.5f * std::sin(a) + length * 0.5f * std::cos(a)};
  auto* ramp = PhysicsEngine::Object("Ramp", center, "Terrain");
  // The minus sign raises the +z end; a positive angle would tip it below the floor.
  ramp->transform()->SetRotation(Quaternion::Euler(-degrees, 0, 0));
  ramp->AddComponent<BoxCollider>()->SetSize({6, thickness, length});
}

struct SlopeCase {
  float degrees;
  bool climbs;
};

TEST(CharacterTest, WalksUpGentleSlopesAndNotUpSteepOnes) {
  const SlopeCase cases[] = {{20.0f, true}, {60.0f, false}};
  for (const SlopeCase& c : cases) {
    SCOPED_TRACE(c.degrees);
    PhysicsEngine p;
    Floor();
    Ramp(c.degrees);
    Angler angler = MakeAngler({0, 0.05f, 0});
    p.Steps(10);
    EXPECT_TRUE(angler.controller->isGrounded());
    angler.input->move = {0, 1};
    p.Steps(200);  // four seconds at 2 m/s
    Vector3 at = angler.body->transform()->position();
    if (c.climbs) {
      // Six metres up the ramp's length at 20 degrees is about two metres of height.
      EXPECT_GT(at.y, 1.8f);
      EXPECT_NEAR(at.y, (at.z - 2.0f) * std::tan(c.degrees * Mathf::Deg2Rad), 0.1f);
      EXPECT_TRUE(angler.controller->isGrounded());
    } else {
      // Stopped at the foot: on the surface of a 60 degree ramp, z = 2.5 would already mean a
      // height of 0.87.
      EXPECT_LT(at.y, 0.35f);
      EXPECT_LT(at.z, 2.5f);
    }
  }
}

TEST(CharacterTest, TheInputHolderTurnsAndWalksAndThePermissionStopsOnlyWalking) {
  PhysicsEngine p;
  Floor();
  Angler angler = MakeAngler({0, 0.05f, 0});
  angler.walker->turnSpeed = 90.0f;
  p.Steps(10);

  // move.x turns at the turning speed; the last written value holds from frame to frame.
  angler.input->move = {1, 0};
  p.Steps(50);
  EXPECT_NEAR(angler.walker->cameraTargetYaw(), 90.0f, 0.5f);
  EXPECT_NEAR(angler.body->transform()->eulerAngles().y, 90.0f, 0.5f);

  // Walking is refused: it still turns but stays where it is.
  bool allowed = false;
  // The lambda captures the flag by reference, so setting allowed further down takes effect
  // without registering again. The flag has to outlive the steps that ask for it.
  angler.walker->SetWalkingPermission([&allowed] { return allowed; });
  Vector3 before = angler.body->transform()->position();
  // Half a second of turning back at 90 degrees per second takes the yaw from 90 to 45, while the
  // forward part of the input must have no effect.
  angler.input->move = {-1, 1};
  p.Steps(25);
  EXPECT_NEAR(angler.walker->cameraTargetYaw(), 45.0f, 0.5f);
  EXPECT_LT(Vector3::Distance(angler.body->transform()->position(), before), 1e-3f);

  // Allowed again, move.y walks it forward along its yaw (45 degrees: +x and +z alike).
  allowed = true;
  angler.input->move = {0, 1};
  p.Steps(50);
  Vector3 moved = angler.body->transform()->position() - before;
  EXPECT_GT(moved.x, 1.0f);
  EXPECT_NEAR(moved.x, moved.z, 0.05f);

  // Frozen: no walking and no turning from the input; placing still works.
  angler.walker->SetFreezeMovement(true);
  angler.walker->SetFreezeRotation(true);
  angler.input->move = {1, 1};
  before = angler.body->transform()->position();
  p.Steps(25);
  EXPECT_EQ(angler.body->transform()->position(), before);
  EXPECT_NEAR(angler.walker->cameraTargetYaw(), 45.0f, 0.5f);
  // No step runs between these calls and their checks: placing and turning take effect at once,
  // even while both freezes are on.
  angler.walker->Teleport({5, 0.05f, 5}, Quaternion::Euler(0, 180, 0));
  EXPECT_EQ(angler.body->transform()->position(), Vector3(5, 0.05f, 5));
  EXPECT_NEAR(angler.walker->cameraTargetYaw(), 180.0f, 1e-3f);
  angler.walker->SetCameraTargetYaw(270.0f);
  EXPECT_NEAR(angler.body->transform()->eulerAngles().y, 270.0f, 0.01f);
}

TEST(CharacterTest, WallsForThePlayerStopTheAnglerButNotOtherLayers) {
  PhysicsEngine p;
  Floor();
  auto* wall = PhysicsEngine::Object("Wall", {0, 1, 3}, "ForColidersPlayer");
  wall->AddComponent<BoxCollider>()->SetSize({10, 2, 0.2f});
  Angler angler = MakeAngler({0, 0.05f, 0});
  p.Steps(10);
  angler.input->move = {0, 1};
  p.Steps(150);
  // The wall's near face is at 3 - 0.1 = 2.9, and the radius of 0.3 keeps the centre at 2.6 or
  // less. Without the wall, three seconds at 2 m/s would go far past it.
  EXPECT_LT(angler.body->transform()->position().z, 3.0f - 0.1f - 0.3f + 0.01f);
  EXPECT_GT(angler.body->transform()->position().z, 2.4f);
  // The input still points forward, so changing the layer is enough to let the angler walk on
  // through the wall.
  angler.body->SetLayer(LayerMask::NameToLayer("Default"));
  p.Steps(50);
  EXPECT_GT(angler.body->transform()->position().z, 3.5f);
}

TEST(CharacterTest, JumpsFromTheGroundOnlyAndLandsAgain) {
  PhysicsEngine p;
  Floor();
  Angler angler = MakeAngler({0, 0.05f, 0});
  p.Steps(10);
  angler.input->jump = true;
  float highest = 0;
  for (int i = 0; i < 60; ++i) {
    p.Steps(1);
    // The peak has to be sampled at each step, because the angler is back on the floor when the
    // loop ends.
    highest = std::fmax(highest, angler.body->transform()->position().y);
  }
  EXPECT_NEAR(highest, angler.walker->jumpHeight, 0.1f);
  // The jump flag is a request that is cleared once used, unlike move, which keeps its value.
  EXPECT_FALSE(angler.input->jump);
  EXPECT_TRUE(angler.controller->isGrounded());
  EXPECT_LT(angler.body->transform()->position().y, 0.05f);
}

}  // namespace
