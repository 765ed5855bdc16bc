#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"

using namespace engine;

namespace {

using enginetest::PhysicsEngine;

Rigidbody* Ball(const char* name, Vector3 at, float mass) {
  auto* g = PhysicsEngine::Object(name, at);
  g->AddComponent<SphereCollider>()->SetRadius(0.02f);
  auto* body = g->AddComponent<Rigidbody>();
  body->SetMass(mass);
  return body;
}

struct HangCase {
  const char* what;
  float mass, spring, tolerance;
  bool onBody;  // hung from a kinematic body instead of a world anchor
};

TEST(JointTest, ASpringJointHoldsItsBodyNearTheMaximumDistance) {
  const HangCase cases[] = {
      {"0.1 kg on a world anchor", 0.1f, 100.0f, 0.02f, false},
      {"0.1 kg on a kinematic rod tip", 0.1f, 100.0f, 0.02f, true},
      // A light line end on a stiff spring: an explicit spring would blow up at this step.
      {"10 g on a stiff spring", 0.01f, 5000.0f, 0.002f, true},
  };
  for (const HangCase& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsEngine p;
    Vector3 top{0, 10, 0};
    Rigidbody* tip = nullptr;
    if (c.onBody) {
      tip = Ball("Tip", top, 1);
      tip->SetKinematic(true);
    }
    Rigidbody* end = Ball("End", top + Vector3(0.5f, -0.5f, 0), c.mass);
    auto* joint = end->gameObject()->AddComponent<SpringJoint>();
    joint->SetConnectedBody(tip);
    joint->SetConnectedAnchor(c.onBody ? Vector3::zero() : top);
    joint->SetSpring(c.spring);
    joint->SetDamper(c.spring * 0.05f);
    joint->SetMaxDistance(2);
    p.Steps(250);
    float worst = 0;
    for (int i = 0; i < 50; ++i) {
      p.Steps(1);
      float d = Vector3::Distance(end->transform()->position(), top);
      worst = std::fmax(worst, std::fabs(d - 2.0f));
      EXPECT_GE(d, 2.0f - 1e-4f);
    }
    EXPECT_LT(worst, c.tolerance);
    // Hanging at rest, the stretch is the weight over the spring.
    float d = Vector3::Distance(end->transform()->position(), top);
    EXPECT_NEAR(d - 2.0f, c.mass * 9.81f / c.spring, c.tolerance * 0.5f);
  }
}

// The same throw with and without a joint whose maximum distance is never reached.
std::vector<Vector3> Throw(bool withJoint) {
  PhysicsEngine p;
  Vector3 top{0, 10, 0};
  Rigidbody* body = Ball("Ball", top + Vector3(0, -0.5f, 0), 0.1f);
  if (withJoint) {
    auto* joint = body->gameObject()->AddComponent<SpringJoint>();
    joint->SetConnectedAnchor(top);
    joint->SetSpring(100);
    joint->SetMaxDistance(2);
  }
  body->SetVelocity({1, 0, 0});
  std::vector<Vector3> path;
  // Twenty steps: it drops about 0.8 m and moves 0.4 m sideways, so it stays within 2 m.
  for (int i = 0; i < 20; ++i) {
    p.Steps(1);
    path.push_back(body->transform()->position());
    path.push_back(body->velocity());
  }
  EXPECT_LT(Vector3::Distance(body->transform()->position(), top), 2.0f);
  return path;
}

TEST(JointTest, ASpringJointDoesNothingInsideItsMaximumDistance) { EXPECT_EQ(Throw(true), Throw(false)); }

// A fish held a metre below a kinematic hand by a joint with every axis locked.
struct Held {
  Rigidbody* hand;
  Rigidbody* fish;
  ConfigurableJoint* joint;
};

Held HoldFish(Vector3 handAt) {
  Held h;
  h.hand = Ball("Hand", handAt, 1);
  h.hand->SetKinematic(true);
  h.fish = Ball("Fish", handAt - Vector3(0, 1, 0), 1);
  h.joint = h.fish->gameObject()->AddComponent<ConfigurableJoint>();
  for (int axis = 0; axis < 6; ++axis) h.joint->SetMotion(axis, ConfigurableJoint::Motion::Locked);
  h.joint->SetConnectedBody(h.hand);
  return h;
}

TEST(JointTest, AConfigurableJointFollowsItsConnectedBodyUntilItIsCleared) {
  PhysicsEngine p;
  auto [hand, fish, joint] = HoldFish({0, 6, 0});
  for (int i = 1; i <= 50; ++i) {
    hand->transform()->SetPosition({0.06f * static_cast<float>(i), 6, 0});
    p.Steps(1);
  }
  p.Steps(20);
  EXPECT_LT(Vector3::Distance(fish->transform()->position(), {3, 5, 0}), 0.02f);

  // Cleared while locked: held to the world where it stands.
  joint->SetConnectedBody(nullptr);
  Vector3 at = fish->transform()->position();
  p.Steps(50);
  EXPECT_LT(Vector3::Distance(fish->transform()->position(), at), 0.02f);

  // Every axis free: nothing holds it any more and it falls.
  for (int axis = 0; axis < 6; ++axis) joint->SetMotion(axis, ConfigurableJoint::Motion::Free);
  p.Steps(25);
  EXPECT_LT(fish->transform()->position().y, at.y - 0.5f * 9.81f * 0.25f + 0.1f);
}

TEST(JointTest, AJointWhoseConnectedBodyIsDestroyedHoldsToTheWorldWhereItStands) {
  PhysicsEngine p;
  auto [hand, fish, joint] = HoldFish({20, 6, 0});
  p.Steps(10);
  DestroyImmediate(hand->gameObject());
  p.Steps(30);
  EXPECT_EQ(joint->connectedBody(), nullptr);
  EXPECT_LT(Vector3::Distance(fish->transform()->position(), {20, 5, 0}), 0.02f);
}

TEST(JointTest, AFixedJointKeepsTheFloatOnTheLineEnd) {
  PhysicsEngine p;
  Rigidbody* end = Ball("End", {0, 3, 0}, 0.05f);
  end->SetKinematic(true);
  Rigidbody* bobber = Ball("Float", {0, 3.1f, 0}, 0.02f);
  bobber->gameObject()->AddComponent<FixedJoint>()->SetConnectedBody(end);
  for (int i = 1; i <= 50; ++i) {
    end->transform()->SetPosition({0, 3, 0.04f * static_cast<float>(i)});
    p.Steps(1);
  }
  p.Steps(10);
  EXPECT_LT(Vector3::Distance(bobber->transform()->position(), {0, 3.1f, 2}), 0.01f);
}

}  // namespace
