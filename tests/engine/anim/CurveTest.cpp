#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Json.h"

using engine::anim::AnimationCurve;
using engine::anim::Keyframe;

namespace {

TEST(CurveTest, SecondKeyAtTheSameTimeIsRefused) {
  AnimationCurve c;
  EXPECT_EQ(c.AddKey(1.0f, 5.0f), 0);
  EXPECT_EQ(c.AddKey(0.0f, 2.0f), 0);  // goes before the first
  EXPECT_EQ(c.AddKey(1.0f, 9.0f), -1);
  ASSERT_EQ(c.length(), 2u);
  EXPECT_EQ(c[1].value, 5.0f);  // the first key at 1 is kept as it was

  // Moving a key onto another key's time is refused too; onto a free time it is re-sorted.
  EXPECT_EQ(c.MoveKey(0, Keyframe(1.0f, 7.0f)), -1);
  EXPECT_EQ(c[0].value, 2.0f);
  EXPECT_EQ(c.MoveKey(0, Keyframe(3.0f, 7.0f)), 1);
  EXPECT_EQ(c[1].time, 3.0f);
}

TEST(CurveTest, SetKeysReplacesTheWholeSetAndDropsRepeatedTimes) {
  AnimationCurve c({Keyframe(0, 1), Keyframe(5, 2)});
  EXPECT_FALSE(c.SetKeys({Keyframe(2, 20), Keyframe(1, 10), Keyframe(2, 99)}));
  ASSERT_EQ(c.length(), 2u);
  EXPECT_EQ(c[0], Keyframe(1, 10));
  EXPECT_EQ(c[1], Keyframe(2, 20));  // of the two keys at 2 the one listed first stays
  EXPECT_TRUE(c.SetKeys({}));
  EXPECT_EQ(c.Evaluate(3.0f), 0.0f);
}

struct EvalCase {
  const char* what;
  float time;
  float expected;
};

TEST(CurveTest, HermiteEvaluationHoldsTheEndsOutsideTheKeys) {
  // Flat slopes at both ends: the smooth step 3s^2 - 2s^3 from 0 to 10 over two seconds.
  AnimationCurve flat({Keyframe(1, 0, 0, 0), Keyframe(3, 10, 0, 0)});
  const EvalCase cases[] = {
      {"before the first key", -5.0f, 0.0f}, {"at the first key", 1.0f, 0.0f},
      {"a quarter in", 1.5f, 1.5625f},        {"half way", 2.0f, 5.0f},
      {"at the last key", 3.0f, 10.0f},       {"after the last key", 100.0f, 10.0f},
  };
  for (auto& c : cases) EXPECT_NEAR(flat.Evaluate(c.time), c.expected, 1e-5f) << c.what;

  // Slopes scale with the segment's length: a slope of 5 per second over 2 s with equal ends bulges.
  AnimationCurve bulge({Keyframe(0, 0, 0, 5), Keyframe(2, 0, 5, 0)});
  EXPECT_NEAR(bulge.Evaluate(1.0f), 0.0f, 1e-5f);  // the two slopes cancel at the middle
  EXPECT_NEAR(bulge.Evaluate(0.5f), 0.9375f, 1e-5f);
}

TEST(CurveTest, LinearSlopesGiveStraightSegments) {
  AnimationCurve c({Keyframe(0, 0), Keyframe(2, 10), Keyframe(4, 10), Keyframe(5, 0)});
  c.MakeLinear();
  EXPECT_NEAR(c.Evaluate(0.5f), 2.5f, 1e-5f);
  EXPECT_NEAR(c.Evaluate(3.0f), 10.0f, 1e-5f);
  EXPECT_NEAR(c.Evaluate(4.75f), 2.5f, 1e-5f);
  EXPECT_EQ(c[0].inTangent, 0.0f);
  EXPECT_EQ(c[3].outTangent, 0.0f);
}

TEST(CurveTest, InfiniteSlopeMakesAStep) {
  AnimationCurve c({Keyframe(0, 1, 0, INFINITY), Keyframe(1, 3)});
  EXPECT_EQ(c.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(c.Evaluate(1.0f), 3.0f);
}

TEST(CurveTest, ReadFromDataRefusesRepeatedTimes) {
  AnimationCurve c;
  ASSERT_TRUE(engine::FromJsonOverwrite(
      R"({"keys":[{"time":0,"value":1},{"time":1,"value":2},{"time":1,"value":3}]})", c));
  ASSERT_EQ(c.length(), 2u);
  EXPECT_EQ(c.Evaluate(5.0f), 2.0f);
  auto text = engine::ToJson(c);
  ASSERT_TRUE(text);
  AnimationCurve back;
  ASSERT_TRUE(engine::FromJsonOverwrite(*text, back));
  EXPECT_EQ(back.keys(), c.keys());
}

}  // namespace
