// The economy's loop as a player lives it, over one data folder and across runs: a kept fish sold at the
// market, a hook bought with the silver, a second country's licence bought on the world map and a trip to
// one of its locations; after a restart everything is as it was left.
#include <string>

#include "game/core/Fish.h"
#include "game/core/GameItem.h"
#include "game/core/StoreManager.h"
#include "tests/e2e/GameRun.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace e2e {
namespace {

constexpr const char* kLocalPlay = "LocalPlayButton";
constexpr const char* kMenuButton = "HudCanvas/MenuButton";

int Hooks() {
  const StoreManager* store = StoreManager::instance();
  auto hook = store ? store->FindGameItem(StoreManager::ItemType::Hook, "hook_18") : nullptr;
  return hook && GameRun::Records() ? GameRun::Records()->CountItems(*hook) : -1;
}

int HookAmount() {
  auto hook = StoreManager::instance()->FindGameItem(StoreManager::ItemType::Hook, "hook_18");
  return hook ? hook->amount : -1;
}

// The player's keep net of the start, as the fishing keeps its fish in it.
std::shared_ptr<PlayerDataManager::PlayerItem> KeepNet() {
  for (auto& item : GameRun::Records()->GetAllPlayerItemsInEquipmentByType(StoreManager::ItemType::FishNet)) return item;
  return nullptr;
}

class EconomyTest : public ::testing::Test {
 protected:
  platformtest::TempDir folder;
};

TEST_F(EconomyTest, AKeptFishPaysForAHookAndAGoldLicenceTakesThePlayerAbroad) {
  int hooksBefore = 0;
  // A player who has fished before: a common bream of 1.2 kg in the keep net, and 100 gold bought outside the
  // game. The fishing keeps the fish; here the records that a save of that session left are written first.
  {
    GameRun run(folder.path.string());
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.Click(kLocalPlay));
    ASSERT_TRUE(run.RunUntil([&] { return run.MenuOpen(); }, 20));
    auto net = KeepNet();
    ASSERT_NE(net, nullptr);
    auto bream = std::make_shared<PlayerDataManager::CatchFish>();
    GameManager* hub = GameRun::Hub();
    for (size_t i = 0; i < hub->GameFish.size(); ++i)
      if (hub->GameFish[i]->assetName == "CommonBream") bream->gameFishIndex = static_cast<int32_t>(i);
    bream->fishName = "CommonBream";
    bream->weight = 1.2f;
    bream->length = 42;
    net->AddCatchFish(bream);
    GameRun::Profile()->playerGoldCoins = 100;
    hooksBefore = Hooks();
  }
  float silver = 0, gold = 0;
  {
    GameRun run(folder.path.string());
    ASSERT_TRUE(run.RunUntil([&] { return run.MenuOpen(); }, 20));
    auto profile = GameRun::Profile();
    ASSERT_EQ(KeepNet()->CatchFishList.size(), 1u) << "the kept fish is stored";
    float silverBefore = profile->playerSilverCoins;

    // The market from the menu: the fish shows and sells for 1.2 kg at 16 a kilogram, 19 silver.
    ASSERT_TRUE(run.Click("MenuCanvas/MenuPanel/FishMarketButton"));
    ASSERT_TRUE(run.RunUntil([&] { return run.OpenScreen() == "Fish Market"; }, 5));
    ASSERT_TRUE(run.Click("MarketCanvas/Detail/SellOneButton"));
    EXPECT_EQ(profile->playerSilverCoins, silverBefore + 19);
    EXPECT_TRUE(KeepNet()->CatchFishList.empty());
    // With no fish left in any keep net the market closes itself.
    ASSERT_TRUE(run.RunUntil([&] { return run.Playing(); }, 5));

    // The shop from the menu: a hook for 4 of the silver; nothing is equipped.
    ASSERT_TRUE(run.Click(kMenuButton));
    ASSERT_TRUE(run.RunUntil([&] { return run.MenuOpen(); }, 5));
    ASSERT_TRUE(run.Click("MenuCanvas/MenuPanel/ShopButton"));
    ASSERT_TRUE(run.RunUntil([&] { return run.OpenScreen() == "Shop"; }, 5));
    ASSERT_TRUE(run.Click("ShopCanvas/Categories/Content/CategoryHook"));
    ASSERT_TRUE(run.Click("ShopCanvas/Items/Content/Item_hook_18"));
    run.RealSeconds(1.5);  // the hook's model arrives and its prices show
    auto setHooks = [] {
      std::string ids;
      for (int s = 0; s < PlayerDataManager::kSetCount; ++s) ids += GameRun::Records()->GetPlayerSetByIndex(s)->setHook->playerItemUniqueId + ";";
      return ids;
    };
    std::string equipped = setHooks();
    ASSERT_TRUE(run.Click("ShopCanvas/Details/BuySilverButton"));
    EXPECT_EQ(Hooks(), hooksBefore + HookAmount()) << "a purchase gives the item's amount";
    EXPECT_EQ(profile->playerSilverCoins, silverBefore + 19 - 4);
    EXPECT_EQ(setHooks(), equipped) << "the hook goes into the inventory, onto no set";

    // Back to the menu and on to the world map: Germany's licence for 60 gold, then its first location.
    ASSERT_TRUE(run.Click("ShopCanvas/PlayerHeader/BackButton"));
    ASSERT_TRUE(run.RunUntil([&] { return run.MenuOpen(); }, 5));
    ASSERT_TRUE(run.Click("MenuCanvas/MenuPanel/WorldMapButton"));
    ASSERT_TRUE(run.RunUntil([&] { return run.OpenScreen() == "World Map"; }, 5));
    ASSERT_TRUE(run.Click("WorldMapCanvas/Map/Content/AnchorGermany"));
    ASSERT_TRUE(run.Click("WorldMapCanvas/CardPlace/CountryCard/NoLicence/BuyLicenceButton"));
    EXPECT_TRUE(GameRun::Records()->CheckLicence("Germany"));
    EXPECT_EQ(profile->playerGoldCoins, 40);
    ASSERT_TRUE(run.Click("WorldMapCanvas/CardPlace/CountryCard/Locations/Content/Location_GermanyLakeScene/StartFishing"));
    ASSERT_TRUE(run.RunUntil([&] { return run.AtLocation("GermanyLakeScene") && run.Playing(); }, 15));
    EXPECT_EQ(profile->lastPlayingSceneName, "GermanyLakeScene");
    silver = profile->playerSilverCoins;
    gold = profile->playerGoldCoins;
  }

  // A restart comes back to the German lake with the coins, the hook and the licence as they were left.
  GameRun again(folder.path.string());
  ASSERT_TRUE(again.RunUntil([&] { return again.AtLocation("GermanyLakeScene"); }, 20)) << again.ActiveScene();
  EXPECT_TRUE(GameRun::Records()->CheckLicence("Germany")) << "the licence holds: no trip home";
  again.RealSeconds(3);
  EXPECT_EQ(again.ActiveScene(), "GermanyLakeScene");
  EXPECT_EQ(GameRun::Profile()->playerSilverCoins, silver);
  EXPECT_EQ(GameRun::Profile()->playerGoldCoins, gold);
  EXPECT_EQ(Hooks(), hooksBefore + HookAmount());
  EXPECT_EQ(GameRun::Profile()->lastPlayingSceneName, "GermanyLakeScene");
}

}  // namespace
}  // namespace e2e
