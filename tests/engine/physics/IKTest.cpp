/*
 * Checks two solvers that pose transforms during a step: one bends a chain of bones toward a
 * target, the other turns a head toward one. The tests set a target and a weight, run a single
 * step and measure the pose. The weight blends between the rest pose and the solved one, and the
 * chain solver calls its registered callbacks once per step.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "engine/physics/ChainIK.h"
#include "engine/physics/LookAtIK.h"

using namespace engine;

namespace {

using enginetest::PhysicsEngine;

// A rod blank of three bones standing up from the origin, one metre each, the tip at (0, 3, 0).
struct Blank {
  // Four transforms from root to tip, since three bones need four ends. The solver sits on the
  // first, and the tests measure the last.
  std::vector<Transform*> bones;
  ChainIK* solver;
  GameObject* target;
};

Blank MakeBlank() {
  Blank b;
  Transform* parent = nullptr;
  for (int i = 0; i < 4; ++i) {
    auto* g = GameObject::Create("Bone");
    if (parent) g->transform()->SetParent(parent, false);
    g->transform()->SetLocalPosition({0, i == 0 ? 0.0f : 1.0f, 0});
    b.bones.push_back(g->transform());
    parent = g->transform();
  }
  b.solver = b.bones.front()->gameObject()->AddComponent<ChainIK>();
  b.solver->SetBones(b.bones);
  // The target is 2.5 m from the root, inside the chain's reach of 3 m, so the chain has to bend
  // to get there.
  b.target = PhysicsEngine::Object("Target", {1.5f, 2.0f, 0});
  return b;
}

TEST(IKTest, TheChainReachesItsTargetAndRelaxesWithoutWeight) {
  PhysicsEngine p;
  Blank b = MakeBlank();
  int calls = 0;
  b.solver->AddPostUpdate([&calls] { ++calls; });
  EXPECT_FALSE(b.solver->hasTarget());
  p.Steps(1);
  EXPECT_EQ(calls, 1);  // called even with nothing to solve
  EXPECT_EQ(b.bones.back()->position(), Vector3(0, 3, 0));

  b.solver->SetTarget(b.target->transform());
  b.solver->SetPositionWeight(1.0f);
  p.Steps(1);
  EXPECT_EQ(calls, 2);
  EXPECT_LT(Vector3::Distance(b.bones.back()->position(), {1.5f, 2.0f, 0}), 0.01f);

  // Half the weight bends it part of the way; none lets it stand straight again.
  b.solver->SetPositionWeight(0.5f);
  p.Steps(1);
  float half = Vector3::Distance(b.bones.back()->position(), {0, 3, 0});
  EXPECT_GT(half, 0.1f);
  EXPECT_GT(Vector3::Distance(b.bones.back()->position(), {1.5f, 2.0f, 0}), 0.05f);
  // The earlier bend must not remain: at zero weight the tip returns to the rest pose instead of
  // staying where the last solve left it.
  b.solver->SetPositionWeight(0.0f);
  p.Steps(1);
  EXPECT_LT(Vector3::Distance(b.bones.back()->position(), {0, 3, 0}), 1e-4f);
  // The setter limits the weight to 1, and the value can be read back without a step.
  b.solver->SetPositionWeight(3.0f);
  EXPECT_EQ(b.solver->positionWeight(), 1.0f);
}

TEST(IKTest, ACallbackStopsWithItsOwnerOrWhenRemoved) {
  PhysicsEngine p;
  Blank b = MakeBlank();
  auto* line = GameObject::Create("Line");
  auto* owner = line->AddComponent<ChainIK>();  // any component stands for the line here
  int owned = 0, plain = 0;
  // The second argument ties the callback to that component's life; the one below has no owner and
  // is removed by its id.
  b.solver->AddPostUpdate([&owned] { ++owned; }, owner);
  int id = b.solver->AddPostUpdate([&plain] { ++plain; });
  p.Steps(1);
  DestroyImmediate(line);
  p.Steps(1);
  b.solver->RemovePostUpdate(id);
  p.Steps(1);
  // The first step runs both callbacks, the second just the plain one because the owner is gone,
  // and the third neither.
  EXPECT_EQ(owned, 1);
  EXPECT_EQ(plain, 2);
}

TEST(IKTest, TheLookAtSolverTurnsTheHeadByItsWeight) {
  PhysicsEngine p;
  auto* head = PhysicsEngine::Object("Head", {0, 1.7f, 0});
  auto* look = head->AddComponent<LookAtIK>();
  look->SetHead(head->transform());
  // At the head's own height and equally far along x and z, so full weight is a pure turn of 45
  // degrees and half weight one of 22.5.
  auto* target = PhysicsEngine::Object("Float", {5, 1.7f, 5});
  look->SetTarget(target->transform());
  look->SetWeight(1.0f);
  p.Steps(1);
  EXPECT_NEAR(Vector3::Angle(head->transform()->forward(), Vector3(1, 0, 1)), 0.0f, 0.5f);
  look->SetWeight(0.5f);
  p.Steps(1);
  EXPECT_NEAR(Vector3::Angle(head->transform()->forward(), Vector3::forward()), 22.5f, 0.5f);
  // The weight is still 0.5 here, so it is the missing target alone that brings the head back to
  // face forward.
  look->SetTarget(nullptr);
  p.Steps(1);
  EXPECT_NEAR(Vector3::Angle(head->transform()->forward(), Vector3::forward()), 0.0f, 0.01f);
  EXPECT_FALSE(look->hasTarget());
}

}  // namespace
