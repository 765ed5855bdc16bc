// The angler's mode from its inputs, and the fishing animation layer from the fishing mode.
#include <gtest/gtest.h>

#include "game/fishing/PlayerManager.h"

namespace {

using Ostrel::player::PlayerManager;
using Mode = PlayerManager::PlayerMode;
using Fishing = PlayerManager::FishingMode;

// One pure call per row, with no angler or scene: the mode depends on nothing but the input passed
// in. The rows pin the order of precedence: walking, then an open slot, the accessory window, the
// fishing mode, the cast cursor, and Idle when none applies.
TEST(AnglerModeTest, ModeFromInputState) {
  struct Case {
    const char* name;
    // Filled by position: the move vector (its second component is forward and back), slot open,
    // accessory window open, fishing mode, cast cursor present. Swapping two of the bools in the
    // struct would still compile but change what the rows mean.
    PlayerManager::ModeInput input;
    Mode expected;
  };
  // Two different limits apply to movement. Walking needs more than 0.5 forward or back, so 0.5
  // itself gives Idle; the cast cursor needs no movement at all, so a push of 0.001 is too weak to
  // walk yet already turns CastPointSelect into Idle.
  const Case cases[] = {
      {"nothing going on", {}, Mode::Idle},
      {"walking forward", {{0, 0.8f, 0}}, Mode::Moving},
      {"walking back", {{0, -0.6f, 0}}, Mode::Moving},
      {"exactly half forward is not walking", {{0, 0.5f, 0}}, Mode::Idle},
      {"exactly half back is not walking", {{0, -0.5f, 0}}, Mode::Idle},
      {"turning on the spot is not walking", {{1, 0, 0}}, Mode::Idle},
      {"walking wins over an open slot", {{0, 1, 0}, true, true, Fishing::Fishing, true}, Mode::Moving},
      {"a set slot open", {{}, true, false, Fishing::Idle, false}, Mode::ChangeItems},
      {"a set slot wins over the accessory window", {{}, true, true, Fishing::Idle, false}, Mode::ChangeItems},
      {"the accessory window", {{}, false, true, Fishing::Fishing, false}, Mode::SelectAccessory},
      {"cast near", {{}, false, false, Fishing::CastNear, false}, Mode::PreCast},
      {"cast medium", {{}, false, false, Fishing::CastMedium, false}, Mode::PreCast},
      {"cast far", {{}, false, false, Fishing::CastFar, false}, Mode::PreCast},
      {"cast follow", {{}, false, false, Fishing::CastFollow, false}, Mode::Cast},
      {"fishing", {{}, false, false, Fishing::Fishing, false}, Mode::Fishing},
      {"fishing wins over a cast cursor", {{}, false, false, Fishing::Fishing, true}, Mode::Fishing},
      {"get fish", {{}, false, false, Fishing::GetFish, false}, Mode::GetFish},
      {"landing net", {{}, false, false, Fishing::GetFishLandingNet, false}, Mode::GetFishLandingNet},
      {"lifting the net", {{}, false, false, Fishing::GetUpFishLandingNet, false}, Mode::GetUpFishLandingNet},
      {"fish held", {{}, false, false, Fishing::FishHeld, false}, Mode::FishHeld},
      {"fish goes away", {{}, false, false, Fishing::FishGoAway, false}, Mode::FishGoAway},
      {"fish to the keep net", {{}, false, false, Fishing::PutFishToNet, false}, Mode::PutFishToNet},
      {"a cast cursor without movement", {{}, false, false, Fishing::Idle, true}, Mode::CastPointSelect},
      {"a cast cursor while turning", {{0.3f, 0, 0}, false, false, Fishing::Idle, true}, Mode::Idle},
      {"a cast cursor with the slightest push", {{0, 0.001f, 0}, false, false, Fishing::Idle, true}, Mode::Idle},
  };
  // The row's name is printed on failure, and EXPECT lets the remaining rows run.
  for (const Case& c : cases) EXPECT_EQ(PlayerManager::DerivePlayerMode(c.input), c.expected) << c.name;
}

TEST(AnglerModeTest, FishingLayerByFishingMode) {
  struct Case {
    Fishing mode;
    // Matters only in some modes: Fishing and FishGoAway drop to half weight on the move, while
    // CastMedium keeps its full 1.
    bool moving;
    // Not one to one with the mode: CastFollow and Fishing share 4.
    int index;
    bool crouch;
    float weight;
    // True for the three casts alone.
    bool instant;
  };
  const Case cases[] = {
      {Fishing::Idle, false, 0, false, 0, false},         {Fishing::CastNear, false, 1, false, 1, true},
      {Fishing::CastMedium, true, 2, false, 1, true},     {Fishing::CastFar, false, 3, false, 1, true},
      {Fishing::CastFollow, false, 4, false, 1, false},   {Fishing::Fishing, true, 4, false, 0.5f, false},
      {Fishing::GetFish, false, 5, false, 1, false},      {Fishing::FishHeld, false, 6, false, 1, false},
      {Fishing::GetFishLandingNet, false, 7, true, 1, false},
      {Fishing::GetUpFishLandingNet, false, 8, true, 1, false},
      {Fishing::FishGoAway, true, 9, true, 0.5f, false},  {Fishing::PutFishToNet, false, 10, true, 1, false},
  };
  for (const Case& c : cases) {
    auto layer = PlayerManager::FishingLayerFor(c.mode, c.moving);
    // Rows have no name here, so a failure shows the mode's number instead; the trace ends with
    // each pass of the loop.
    SCOPED_TRACE(static_cast<int>(c.mode));
    EXPECT_EQ(layer.fishingIndex, c.index);
    EXPECT_EQ(layer.crouch, c.crouch);
    EXPECT_FLOAT_EQ(layer.targetWeight, c.weight);
    EXPECT_EQ(layer.instant, c.instant);
  }
}

}  // namespace
