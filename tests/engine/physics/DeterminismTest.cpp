/*
 * Plays one scripted scene twice and requires both runs to end in the same bits.
 * RunScriptedLocation builds its own engine, drives the scene for 300 frames and returns the final
 * state as a flat list of words, which the test compares without a tolerance. Start values and
 * input come from loop counters alone, with no clock and no random numbers, so a difference can't
 * come from the script. Anything added to the scene has to keep to that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterInput.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rope.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/ThirdPersonController.h"
#include "engine/physics/Water.h"

using namespace engine;

namespace {

using enginetest::PhysicsEngine;

// Copies the bit pattern of each component. Comparing integers is stricter than comparing floats,
// which would treat 0.0 and -0.0 as equal and a NaN as different from itself.
void Bits(std::vector<uint32_t>& out, Vector3 v) {
  for (float f : {v.x, v.y, v.z}) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    out.push_back(u);
  }
}

// A small location: sloping lake bed, water, bodies tumbling into it, a rod tip swinging a line of spring
// joints with a float and a rope, and the angler walking and turning along the shore.
std::vector<uint32_t> RunScriptedLocation() {
  PhysicsEngine p;
  auto* bed = PhysicsEngine::Object("Bed", {0, 0, 0}, "Terrain");
  bed->AddComponent<TerrainCollider>()->SetTerrainData(std::make_shared<TerrainData>(TerrainData::FromFunction(
      65, 65, {64, 64}, {-32, -4, -32},
      [](float x, float z) { return 0.08f * x + 0.6f * std::sin(0.4f * x) * std::cos(0.3f * z); })));
  PhysicsEngine::Object("Lake", {0, 0, 0})->AddComponent<Water>();

  std::vector<Rigidbody*> bodies;
  // The shape, height, depth and mass repeat with different periods (3, 5, 4 and 7), so no two of
  // the 24 bodies start alike. Body 7, for example, is a box at (-2.5, 2.6, 2.1) with a mass of
  // 0.2.
  for (int i = 0; i < 24; ++i) {
    float fi = static_cast<float>(i);
    auto* g = PhysicsEngine::Object("Body", {-6.0f + 0.5f * fi, 2.0f + 0.3f * static_cast<float>(i % 5), 0.7f * static_cast<float>(i % 4)});
    if (i % 3 == 0) g->AddComponent<SphereCollider>()->SetRadius(0.15f);
    else if (i % 3 == 1) g->AddComponent<BoxCollider>()->SetSize({0.3f, 0.2f, 0.25f});
    else g->AddComponent<CapsuleCollider>()->SetRadius(0.1f);
    auto* b = g->AddComponent<Rigidbody>();
    b->SetMass(0.2f + 0.1f * static_cast<float>(i % 7));
    b->SetDrag(0.5f);
    b->SetVelocity({std::sin(fi), 1.0f, std::cos(fi)});
    b->SetAngularVelocity({0.3f * fi, 0, 0.1f});
    bodies.push_back(b);
  }

  auto* tip = PhysicsEngine::Object("Tip", {0, 3, -3});
  tip->AddComponent<SphereCollider>()->SetRadius(0.02f);
  auto* tipBody = tip->AddComponent<Rigidbody>();
  tipBody->SetKinematic(true);
  // Each joint connects to the body made before it: the first container hangs from the tip, the
  // second from the first, the third from the second.
  Rigidbody* previous = tipBody;
  std::vector<Rigidbody*> line;
  for (int i = 0; i < 3; ++i) {
    auto* c = PhysicsEngine::Object("Container", {0, 3, -3});
    c->AddComponent<SphereCollider>()->SetRadius(0.01f);
    auto* b = c->AddComponent<Rigidbody>();
    b->SetMass(0.02f);
    auto* j = c->AddComponent<SpringJoint>();
    j->SetConnectedBody(previous);
    j->SetSpring(200);
    j->SetDamper(2);
    // The joints start slack, since the whole line begins at the tip's position. Fully drawn out
    // it reaches about 3 + 0.5 + 0.5 = 4 m.
    j->SetMaxDistance(i == 0 ? 3.0f : 0.5f);
    previous = b;
    line.push_back(b);
  }
  auto* bobber = PhysicsEngine::Object("Float", {0, 3, -3});
  bobber->AddComponent<CapsuleCollider>()->SetRadius(0.02f);
  bobber->AddComponent<Rigidbody>()->SetMass(0.01f);
  // The float and the rope both attach to the first container, so the line has to exist before
  // them.
  bobber->AddComponent<FixedJoint>()->SetConnectedBody(line[0]);
  auto* rope = PhysicsEngine::Object("Rope", {0, 3, -3})->AddComponent<Rope>();
  rope->SetParticleCount(30);
  rope->SetFirstConnection(tip->transform());
  rope->SetLastBody(line[0]);
  rope->SetStiffness(0.6f);

  auto* angler = PhysicsEngine::Object("Angler", {8, 2, -8}, "Player");
  auto* cc = angler->AddComponent<CharacterController>();
  cc->SetRadius(0.3f);
  cc->SetHeight(1.8f);
  cc->SetCenter({0, 0.9f, 0});
  auto* input = angler->AddComponent<CharacterInput>();
  angler->AddComponent<ThirdPersonController>();

  for (int frame = 0; frame < 300; ++frame) {
    float t = 0.02f * static_cast<float>(frame);
    // The tip runs along an ellipse around (0, 3, -3). At frame 0 it is put at z = -2, so the
    // script starts with a jump of one metre.
    tip->transform()->SetPosition({2.0f * std::sin(t), 3.0f, -3.0f + std::cos(t)});
    // Walks for 60 frames and pauses for 30. Sprinting falls in frames 101 to 119 and 221 to 239,
    // both inside a walking stretch.
    input->move = {std::sin(0.5f * t), frame % 90 < 60 ? 1.0f : 0.0f};
    input->sprint = frame % 120 > 100;
    // Body 3 has a mass of 0.5, so this impulse adds 100 m/s upward and brings a very fast body
    // into the comparison.
    if (frame == 40) bodies[3]->AddForce({0, 50, 0}, Rigidbody::ForceMode::Impulse);
    p.Steps(1);
  }

  // The order is fixed, so equal indexes mean the same value in both runs. With 30 rope particles
  // the list has 216 + 9 + 3 + 90 + 3 = 321 words.
  std::vector<uint32_t> out;
  for (Rigidbody* b : bodies) {
    Bits(out, b->transform()->position());
    Vector3 e = b->transform()->eulerAngles();
    Bits(out, e);
    Bits(out, b->velocity());
  }
  for (Rigidbody* b : line) Bits(out, b->transform()->position());
  Bits(out, bobber->transform()->position());
  for (const Vector3& v : rope->positions()) Bits(out, v);
  Bits(out, angler->transform()->position());
  return out;
}

TEST(DeterminismTest, TwoRunsOfTheSameScriptedWorldEndBitForBitAlike) {
  std::vector<uint32_t> first = RunScriptedLocation();
  // Something else in between, so that the second run sees other heap addresses and object ids.
  {
    PhysicsEngine other;
    for (int i = 0; i < 7; ++i) PhysicsEngine::Object("Noise", {0, static_cast<float>(i), 0})->AddComponent<Rigidbody>();
    other.Steps(3);
  }
  std::vector<uint32_t> second = RunScriptedLocation();
  ASSERT_EQ(first.size(), second.size());
  // A result that depended on the order of addresses or ids would show up here, even if it changed
  // just one bit.
  EXPECT_EQ(first, second);
}

}  // namespace
