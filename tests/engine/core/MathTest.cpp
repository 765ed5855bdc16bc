/*
 * Checks the math types against results that can be worked out by hand. Rotations are judged by
 * where they send a vector, since different angles can describe the same rotation. Scalar helpers
 * run through a table, and matrices, planes and colours are checked by round trips, known points
 * and refused input.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

using namespace engine;

namespace {

// Measures the distance between the two points, not the error per axis. The tolerance is absolute,
// so it is stricter in proportion for long vectors.
bool Near(Vector3 a, Vector3 b, float tol = 1e-4f) { return (a - b).Magnitude() <= tol; }

TEST(MathTest, EulerAnglesApplyZThenXThenY) {
  // Z is applied first, then X, then Y: the same as composing the three axis rotations in that order.
  Quaternion q = Quaternion::Euler(30, 45, 60);
  // The rightmost factor acts on the vector first, so the Z rotation stands last in the product.
  Quaternion composed = Quaternion::AngleAxis(45, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
                        Quaternion::AngleAxis(60, Vector3::forward());
  Vector3 v{0.3f, -0.7f, 0.2f};
  EXPECT_TRUE(Near(q * v, composed * v));
  // Yaw of 90 degrees turns forward to the right.
  EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right()));
}

TEST(MathTest, EulerAnglesRoundTrip) {
  // The angles read back may differ from those put in, so only their effect is compared. A pitch
  // of 80 lies near 90, where yaw and roll become hard to tell apart.
  const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 5, 270}, {80, 190, 45}, {0, 359, 0}};
  for (Vector3 e : cases) {
    Quaternion q = Quaternion::Euler(e);
    Quaternion back = Quaternion::Euler(q.EulerAngles());
    Vector3 v{1, 2, 3};
    EXPECT_TRUE(Near(q * v, back * v, 1e-3f)) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(MathTest, ScalarHelpers) {
  // LerpAngle takes the short way round: 350 to 10 is +20, and half of that gives 360, which is
  // not wrapped to 0. The two-place rows land on exact halves: 0.125 times 100 is 12.5, which goes
  // to the even 12, and 37.5 goes to 38.
  struct Case {
    const char* what;
    float got, want;
  } cases[] = {
      {"clamp01 below", Mathf::Clamp01(-2), 0},
      {"clamp01 above", Mathf::Clamp01(2), 1},
      {"lerp clamps t", Mathf::Lerp(0, 10, 1.5f), 10},
      {"lerp-angle crosses 360", Mathf::LerpAngle(350, 10, 0.5f), 360},
      {"delta angle", Mathf::DeltaAngle(350, 10), 20},
      {"move toward stops at target", Mathf::MoveTowards(0, 1, 5), 1},
      {"move toward steps", Mathf::MoveTowards(0, 10, 2), 2},
      {"round half to even down", Mathf::Round(2.5f), 2},
      {"round half to even up", Mathf::Round(3.5f), 4},
      {"round negative half", Mathf::Round(-2.5f), -2},
      {"two places 0.125", Mathf::RoundToDecimals(0.125f, 2), 0.12f},
      {"two places 0.375", Mathf::RoundToDecimals(0.375f, 2), 0.38f},
      {"one place 0.25", Mathf::RoundToDecimals(0.25f, 1), 0.2f},
      // 0.35f lies just below 0.35, but times 10 in single precision it is exactly 3.5: even gives 4.
      {"one place 0.35", Mathf::RoundToDecimals(0.35f, 1), 0.4f},
  };
  for (auto& c : cases) EXPECT_FLOAT_EQ(c.got, c.want) << c.what;
  EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(MathTest, SmoothDampApproachesWithoutOvershoot) {
  float v = 0, x = 0;
  for (int i = 0; i < 200; ++i) {
    // v carries the speed from one call to the next and must outlive the loop body. The 200 steps
    // of 0.02 s make 4 s, many times the smoothing time of 0.3 s.
    x = Mathf::SmoothDamp(x, 10, v, 0.3f, 0.02f);
    EXPECT_LE(x, 10.0f);
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);
}

TEST(MathTest, MatrixInverseAndPlaneRay) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
  Vector3 p{4, 5, 6};
  EXPECT_TRUE(Near(m.Inverse().MultiplyPoint(m.MultiplyPoint(p)), p));
  Plane water(Vector3::up(), Vector3::zero());
  auto hit = water.Raycast(Ray({0, 10, 0}, {0, -1, 1}));
  ASSERT_TRUE(hit);
  // The ray drops 10 while moving 10 forward. Comparing the point and not the distance holds
  // whether or not Ray normalises its direction.
  EXPECT_TRUE(Near(Ray({0, 10, 0}, {0, -1, 1}).GetPoint(*hit), {0, 0, 10}));
  EXPECT_FALSE(water.Raycast(Ray({0, 10, 0}, {0, 1, 0})));
}

TEST(MathTest, ColoursFromHexAndNames) {
  EXPECT_EQ(Color::FromHex("#FF7500")->ToHex(), "FF7500");
  // A wrong number of digits or a digit outside 0-F gives an empty result, not a substitute
  // colour.
  EXPECT_FALSE(Color::FromHex("#FF75"));
  EXPECT_FALSE(Color::FromHex("#GG7500"));
  EXPECT_EQ(Color::FromName("red")->ToHex(), "FF0000");
  EXPECT_FALSE(Color::FromName("reddish"));
}

}  // namespace
