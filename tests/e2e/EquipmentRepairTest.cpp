// A new player rigs a set in the equipment window and repairs worn tackle on the repair screen, played
// through the screen by the autoplay's scripted finger after its first catch: the spinning set's reel is
// unequipped (reel, line and lure go back to the inventory), the three are dragged from their windows onto
// the rod, the set is cast, and the worn piece's detail sends it to the repair screen, where it is paid for.
#include <cstdio>
#include <string>

#include "game/core/PlayerData.h"
#include "tests/e2e/GameRun.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace e2e {
namespace {

std::string ReadAll(std::FILE* f) {
  std::string text;
  std::fflush(f);
  std::rewind(f);
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  return text;
}

TEST(EquipmentThroughTheScreenTest, ANewPlayerRigsTheSpinningSetByDraggingAndRepairsWornTackle) {
  platformtest::TempDir folder;
  GameRun run(folder.path.string());
  ASSERT_TRUE(run.started());
  std::FILE* transcript = std::tmpfile();
  ASSERT_NE(transcript, nullptr);
  app::Autoplay::Settings settings;
  settings.out = transcript;
  app::Autoplay* autoplay = app::Autoplay::Start(settings);
  bool finished = run.RunUntil([&] { return autoplay->finished(); }, 1800);
  std::string lines = ReadAll(transcript);
  std::fclose(transcript);
  ASSERT_TRUE(finished) << lines;
  ASSERT_EQ(autoplay->exitCode(), 0) << lines;
  for (const char* step : {"set 2 pressed: the spinning set", "the reel's unequip button pressed",
                           "the Reel is dropped on the rod and goes into the set: Reel 1000",
                           "the Line is dropped on the rod and goes into the set: Mono 0.12 mm",
                           "the Lure is dropped on the rod and goes into the set: Small Spinner",
                           "the spinning set is rigged again from the inventory: Rod, Reel, Line, Lure",
                           "the spinning set is cast", "the tile's tap opens its detail",
                           "the repair screen opens on top with the clock stopped",
                           "with no silver in the purse the press offers gold coins", "paid:",
                           "the repair screen closes itself and the clock runs again", "the autoplay is through"})
    EXPECT_NE(lines.find(step), std::string::npos) << "no line for: " << step << "\n" << lines;

  auto set = GameRun::Records()->GetPlayerSetByIndex(1);
  EXPECT_EQ(set->setReel->gameItemUniqueId, "reel_std_1000");
  EXPECT_EQ(set->setLine->gameItemUniqueId, "line_mono_012");
  EXPECT_EQ(set->setLure->gameItemUniqueId, "lure_spinner_small");
  for (auto& item : GameRun::Records()->playerItems)
    EXPECT_TRUE(item->itemType != StoreManager::ItemType::Reel && item->itemType != StoreManager::ItemType::Line &&
                item->itemType != StoreManager::ItemType::Lure)
        << item->name << " was left in the inventory";
  EXPECT_FLOAT_EQ(set->setRod->condition, 1);
  EXPECT_FLOAT_EQ(set->setLure->condition, 1) << "repaired";
  EXPECT_FALSE(GameRun::Hub()->IsScreenOpen());
}

}  // namespace
}  // namespace e2e
