#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/core/Template.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rope.h"
#include "engine/physics/SpringJoint.h"

using namespace engine;

namespace {

// A rod tip with a line end hanging on a spring joint and a rope between them, as a line template lays
// them out: references by path inside the document. The joint measures from the tip itself, not from where
// the end happened to be when the joint was made.
const char* kLine = R"({"object": {
  "name": "Line",
  "children": [
    {"name": "Tip", "position": [0, 5, 0],
     "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.01}]},
    {"name": "End", "position": [0, 5, 0],
     "components": [{"type": "Rigidbody", "mass": 0.1},
                    {"type": "SphereCollider", "radius": 0.01},
                    {"type": "SpringJoint", "connectedBody": "Line/Tip", "spring": 100, "damper": 5,
                     "maxDistance": 2, "autoConfigureConnectedAnchor": false}]},
    {"name": "Drawn",
     "components": [{"type": "Rope", "particleCount": 12, "stiffness": 0.5, "material": "Line/Mono",
                     "firstConnection": "Line/Tip", "lastBody": "Line/End"}]}
  ]}})";

TEST(DataTest, ALineTemplateBuildsBodiesJointAndRopeThatWorkTogether) {
  enginetest::PhysicsEngine p;
  std::vector<std::string> errors;
  auto t = p.eng->templates().Parse(kLine, "line.json", false, errors);
  ASSERT_TRUE(t) << (errors.empty() ? "" : errors.front());
  GameObject* line = Instantiate(*t);
  ASSERT_TRUE(line);
  p.Steps(150);
  Transform* tip = line->transform()->Find("Tip");
  Transform* end = line->transform()->Find("End");
  float d = Vector3::Distance(tip->position(), end->position());
  EXPECT_GT(d, 2.0f);
  EXPECT_LT(d, 2.02f);
  auto* rope = line->transform()->Find("Drawn")->gameObject()->GetComponent<Rope>();
  EXPECT_EQ(rope->particleCount(), 12);
  EXPECT_EQ(rope->material(), "Line/Mono");
  EXPECT_EQ(rope->positions().front(), tip->position());
  EXPECT_EQ(rope->positions().back(), end->position());

  // A copy of the live line is a line of its own: its joint holds its own end to its own tip.
  GameObject* copy = Instantiate(line);
  copy->transform()->SetPosition({10, 0, 0});
  p.Steps(150);
  Transform* copyTip = copy->transform()->Find("Tip");
  Transform* copyEnd = copy->transform()->Find("End");
  EXPECT_NE(copyTip, tip);
  EXPECT_NEAR(Vector3::Distance(copyTip->position(), copyEnd->position()), 2.0f, 0.02f);
  EXPECT_EQ(copyEnd->gameObject()->GetComponent<SpringJoint>()->connectedBody(),
            copyTip->gameObject()->GetComponent<Rigidbody>());
}

TEST(DataTest, UnknownFieldsOfPhysicsComponentsAreRefused) {
  enginetest::PhysicsEngine p;
  std::vector<std::string> errors;
  auto t = p.eng->templates().Parse(
      R"({"object": {"name": "Ball", "components": [{"type": "SphereCollider", "raduis": 2}]}})", "ball.json", false,
      errors);
  EXPECT_FALSE(t);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("raduis"), std::string::npos);
}

}  // namespace
