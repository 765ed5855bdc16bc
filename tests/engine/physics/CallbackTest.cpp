/*
 * Drops bodies into a lake and onto a block, steps the world and checks which trigger and
 * collision callbacks arrive, and how often. The fixture builds the bed, the lake and the lake's
 * recorder before each test; the tests add their own objects with recorders, so that both sides of
 * a contact can be compared. Recorders turn callbacks into lines of text while p.Steps runs, and
 * the tests count those lines afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/Water.h"

using namespace engine;

namespace {

// Writes down every physics callback its object receives.
class Recorder final : public Component {
 public:
  std::vector<std::string> log;
  // Changes only on a collision enter that has contacts, so it still holds the normal of the last
  // such hit after the objects part.
  Vector3 lastNormal;
  void OnTriggerEnter(Collider* c) override { log.push_back("enter " + c->gameObject()->name()); }
  void OnTriggerStay(Collider* c) override { log.push_back("stay " + c->gameObject()->name()); }
  void OnTriggerExit(Collider* c) override { log.push_back("exit " + c->gameObject()->name()); }
  void OnCollisionEnter(const Collision& c) override {
    log.push_back("hit " + c.gameObject->name());
    if (!c.contacts.empty()) lastNormal = c.contacts.front().normal;
  }
  void OnCollisionExit(const Collision& c) override { log.push_back("part " + c.gameObject->name()); }
  int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
};

class CallbackTest : public ::testing::Test {
 protected:
  enginetest::PhysicsEngine p;
  GameObject* lake = nullptr;
  Recorder* lakeLog = nullptr;

  void SetUp() override {
    auto* bed = enginetest::PhysicsEngine::Object("Bed", {0, 0, 0}, "Terrain");
    // The heights are 0 over an origin at y = -2, so the bed is flat, two metres below the lake
    // object at y = 0.
    bed->AddComponent<TerrainCollider>()->SetTerrainData(std::make_shared<TerrainData>(
        TerrainData::FromFunction(21, 21, {20, 20}, {-10, -2, -10}, [](float, float) { return 0.0f; })));
    lake = enginetest::PhysicsEngine::Object("Lake", {0, 0, 0});
    lake->AddComponent<Water>();
    lakeLog = lake->AddComponent<Recorder>();
  }
};

TEST_F(CallbackTest, ABodyFallingIntoTheWaterEntersOnceAndLeavesOnceWhenLiftedOut) {
  auto* ball = enginetest::PhysicsEngine::Object("Ball", {0, 1.5f, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.1f);
  auto* body = ball->AddComponent<Rigidbody>();
  body->SetMass(0.1f);
  auto* ballLog = ball->AddComponent<Recorder>();

  p.Steps(100);  // falls through the surface and comes to rest on the bed, under water
  EXPECT_LT(ball->transform()->position().y, -1.5f);
  EXPECT_EQ(ballLog->Count("enter Lake"), 1);
  EXPECT_EQ(lakeLog->Count("enter Ball"), 1);
  // The fall of 1.5 m to y = 0 takes about 0.55 s, some 28 of the 100 steps of 0.02 s. The ball is
  // in the water for most of the rest, so 10 is a loose lower bound.
  EXPECT_GT(ballLog->Count("stay Lake"), 10);
  EXPECT_EQ(ballLog->Count("exit Lake"), 0);
  // The ball rests on the bed: one collision with it and no trigger callbacks from it.
  EXPECT_EQ(ballLog->Count("hit Bed"), 1);
  EXPECT_GT(ballLog->lastNormal.y, 0.99f);

  // Lifted out by hand: a kinematic body follows its transform out of the water.
  body->SetKinematic(true);
  // Forty moves of 0.1 m raise the ball from about y = -1.9 to 2.1, with a step after each move so
  // that the world sees it leave gradually.
  for (int i = 0; i < 40; ++i) {
    ball->transform()->SetPosition(ball->transform()->position() + Vector3(0, 0.1f, 0));
    p.Steps(1);
  }
  EXPECT_GT(ball->transform()->position().y, 1.0f);
  EXPECT_EQ(ballLog->Count("exit Lake"), 1);
  EXPECT_EQ(lakeLog->Count("exit Ball"), 1);
  EXPECT_EQ(ballLog->Count("enter Lake"), 1);
  // Emptied so that the check below covers just the steps after the exit: no late stay and no
  // second exit may follow.
  ballLog->log.clear();
  p.Steps(20);
  EXPECT_TRUE(ballLog->log.empty());
}

TEST_F(CallbackTest, ABodyOnAnotherObjectHearsItsChildCollidersAndNoExitFollowsADisabledCollider) {
  auto* float_ = enginetest::PhysicsEngine::Object("Float", {0, 1, 0});
  auto* body = float_->AddComponent<Rigidbody>();
  auto* floatLog = float_->AddComponent<Recorder>();
  auto* tip = enginetest::PhysicsEngine::Object("Tip", {0, 1, 0});
  tip->transform()->SetParent(float_->transform());
  auto* tipCollider = tip->AddComponent<SphereCollider>();
  tipCollider->SetRadius(0.05f);
  auto* tipLog = tip->AddComponent<Recorder>();
  (void)body;

  p.Steps(40);
  EXPECT_EQ(tipLog->Count("enter Lake"), 1);
  EXPECT_EQ(floatLog->Count("enter Lake"), 1);  // the body's object hears its child's collider
  // Disabled while it still overlaps the water. The pair then ends without an exit on either side,
  // so code that matches enters with exits can't count on one here.
  tipCollider->SetEnabled(false);
  p.Steps(5);
  EXPECT_EQ(tipLog->Count("exit Lake"), 0);
  EXPECT_EQ(lakeLog->Count("exit Tip"), 0);
}

TEST_F(CallbackTest, CollisionEnterAndExitComeOnceEach) {
  auto* ground = enginetest::PhysicsEngine::Object("Ground", {0, 4, 0});
  // The top face is at 4 + 0.25 = 4.25 and the box's underside starts at 4.75, so the box drops
  // half a metre and lands well within the 60 steps.
  ground->AddComponent<BoxCollider>()->SetSize({4, 0.5f, 4});
  auto* box = enginetest::PhysicsEngine::Object("Box", {0, 5, 0});
  box->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
  auto* body = box->AddComponent<Rigidbody>();
  auto* boxLog = box->AddComponent<Recorder>();
  auto* groundLog = ground->AddComponent<Recorder>();

  p.Steps(60);
  EXPECT_EQ(boxLog->Count("hit Ground"), 1);
  EXPECT_EQ(groundLog->Count("hit Box"), 1);
  EXPECT_GT(boxLog->lastNormal.y, 0.99f);   // from the ground toward the box
  EXPECT_LT(groundLog->lastNormal.y, -0.99f);
  // Rising at 6 m/s for 0.2 s lifts the box about 1.2 - 0.2 = 1 m: clear of the ground, and too
  // early for it to fall back and hit again.
  body->SetVelocity({0, 6, 0});
  p.Steps(10);
  EXPECT_EQ(boxLog->Count("part Ground"), 1);
  EXPECT_EQ(groundLog->Count("part Box"), 1);
}

}  // namespace
