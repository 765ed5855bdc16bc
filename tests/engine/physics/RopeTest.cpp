/*
 * Hangs a rope of 21 particles between a fixed tip and a kinematic end body, then checks its
 * shape, its rest and how it follows its ends. MakeLine builds the same 4 unit span for every
 * test, which then sets stiffness and length and steps the engine. The ends are compared exactly
 * and the particles between them within a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rope.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

using enginetest::PhysicsEngine;

// Plain pointers to objects in the running engine, good only while that engine lives. Each test
// therefore creates its PhysicsEngine before calling MakeLine.
struct Line {
  GameObject* tip;
  Rigidbody* end;
  Rope* rope;
};

Line MakeLine() {
  Line l;
  l.tip = PhysicsEngine::Object("Tip", {0, 5, 0});
  auto* end = PhysicsEngine::Object("End", {4, 5, 0});
  end->AddComponent<SphereCollider>()->SetRadius(0.02f);
  l.end = end->AddComponent<Rigidbody>();
  // A kinematic body is not moved by gravity or by the rope's pull, so the far end stays where the
  // test puts it.
  l.end->SetKinematic(true);
  l.rope = PhysicsEngine::Object("Rope", {0, 5, 0})->AddComponent<Rope>();
  l.rope->SetFirstConnection(l.tip->transform());
  l.rope->SetLastBody(l.end);
  l.rope->SetParticleCount(21);
  return l;
}

TEST(RopeTest, ATautLineRunsStraightBetweenItsEnds) {
  PhysicsEngine p;
  Line l = MakeLine();
  l.rope->SetStiffness(1.0f);
  l.rope->SetLengthMultiplier(0.0f);
  p.Steps(100);
  const auto& pos = l.rope->positions();
  ASSERT_EQ(pos.size(), 21u);
  EXPECT_EQ(pos.front(), Vector3(0, 5, 0));
  EXPECT_EQ(pos.back(), Vector3(4, 5, 0));
  for (size_t i = 0; i < pos.size(); ++i) {
    EXPECT_NEAR(pos[i].y, 5.0f, 0.01f) << i;
    // 21 particles make 20 gaps over 4 units, so particle i belongs at x = 0.2i.
    EXPECT_NEAR(pos[i].x, 0.2f * static_cast<float>(i), 0.02f) << i;
  }
}

TEST(RopeTest, ASlackLineSagsMoreAsItsStiffnessFallsAndComesToRest) {
  const float stiffness[] = {1.02f, 0.5f, 0.1f, 0.02f};
  float previous = -1.0f, first = 0.0f;
  for (float k : stiffness) {
    SCOPED_TRACE(k);
    // A new engine for each stiffness starts every line from the same state, so the sags can be
    // compared.
    PhysicsEngine p;
    Line l = MakeLine();
    l.rope->SetStiffness(k);
    l.rope->SetLengthMultiplier(1.0f);
    p.Steps(200);
    // Particle 10 of 0 to 20 is the middle one, and the ends are at y = 5.
    float sag = 5.0f - l.rope->positions()[10].y;
    EXPECT_GT(sag, previous);
    EXPECT_LT(l.rope->velocities()[10].Magnitude(), 0.01f);
    // The start value of -1 marks the first pass, which stores the sag of the stiffest line to
    // compare with the loosest after the loop.
    if (previous < 0.0f) first = sag;
    previous = sag;
  }
  EXPECT_GT(previous, 3.0f * first);
  EXPECT_LT(previous, 4.0f);  // loose, but it still hangs between its ends
}

TEST(RopeTest, TheLineFollowsItsEndsAndStartsAgainFromOnePoint) {
  PhysicsEngine p;
  Line l = MakeLine();
  p.Steps(20);
  l.tip->transform()->SetPosition({1, 6, 1});
  l.end->transform()->SetPosition({3, 2, 1});
  // A single step is enough to put both end particles exactly on the moved ends.
  p.Steps(1);
  EXPECT_EQ(l.rope->positions().front(), Vector3(1, 6, 1));
  EXPECT_EQ(l.rope->positions().back(), Vector3(3, 2, 1));
  // A new line at the rod tip: every particle there and at rest.
  l.rope->ResetParticles({1, 6, 1});
  for (size_t i = 0; i < l.rope->positions().size(); ++i) {
    // The last particle is checked too: it sits at the reset point although the end body is still
    // at (3, 2, 1).
    EXPECT_EQ(l.rope->positions()[i], Vector3(1, 6, 1));
    EXPECT_EQ(l.rope->velocities()[i], Vector3::zero());
  }
  // Ends moved after the step (a bent rod tip) are picked up without a step.
  l.tip->transform()->SetPosition({1.5f, 6, 1});
  l.rope->RefreshEnds();
  EXPECT_EQ(l.rope->positions().front(), Vector3(1.5f, 6, 1));
}

}  // namespace
