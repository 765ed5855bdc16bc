#pragma once
// The game core's managers on the real data, with a screen scene opened on top through the hub as the menu
// opens it, and the player's records arranged for each case: coins, VIP, keep nets with their fish.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/core/Fish.h"
#include "game/core/GameContent.h"
#include "game/core/GameItem.h"
#include "game/core/MessageBox.h"
#include "game/panel/SoundsManagerUI.h"
#include "tests/game/core/GameCoreFixture.h"

namespace screentest {

class ScreenTest : public gamecoretest::GameCoreTest {
 protected:
  using PlayerItem = PlayerDataManager::PlayerItem;
  using CatchFish = PlayerDataManager::CatchFish;
  using Kind = StoreManager::ItemType;
  using Coins = GameManager::CoinsType;
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    GameCoreTest::SetUp();
    // The records load the stored profile on their first frame.
    env.Frames(1);
    profile = records->GetPlayerData();
    hub->quickMessageStack.clear();
  }

  void Frames(int n) { env.Frames(n); }
  void Seconds(double s) {
    for (double t = 0; t < s - 1e-9; t += kFrame) env.Step(kFrame);
  }
  bool RunUntil(const std::function<bool()>& done, double limit = 10) {
    for (double t = 0; t < limit; t += kFrame) {
      if (done()) return true;
      env.Step(kFrame);
    }
    return done();
  }
  // Opens the screen on top, as the menu's button does, and waits until it stands.
  void Open(const std::string& scene) {
    hub->LoadScene(scene);
    ASSERT_TRUE(RunUntil([&] { return hub->IsScreenOpen() && !hub->IsSceneOperationUnderWay(); }))
        << "the screen \"" << scene << "\" did not open";
    ASSERT_EQ(hub->addectiveScene.name(), scene);
    ASSERT_EQ(engine::Time::timeScale(), 0.0f) << "a screen stops the clock";
    // Its components start and its lists are built at the end of the first frames.
    Frames(2);
  }
  template <class T>
  T* Find() const {
    return env.engine->world().FindObjectOfType<T>();
  }
  // The interface sounds a screen played, listened to on its sound player.
  std::vector<std::pair<GameSounds::Clips, float>> sounds;
  void ListenToSounds() {
    if (auto* player = Find<SoundsManagerUI>())
      player->onPlayed = [this](GameSounds::Clips clip, float volume) { sounds.push_back({clip, volume}); };
  }
  int Played(GameSounds::Clips clip) const {
    int n = 0;
    for (auto& [c, v] : sounds) n += c == clip;
    return n;
  }

  // A keep net of the catalog in the inventory, holding the given fish.
  std::shared_ptr<PlayerItem> AddKeepNet(std::vector<std::shared_ptr<CatchFish>> fish, std::string_view id = "keepnet_25") {
    auto net = std::make_shared<PlayerItem>(*Item(Kind::FishNet, id));
    net->CatchFishList = std::move(fish);
    records->playerItems.push_back(net);
    return net;
  }
  // A fish of a species of the hub's list, by asset name.
  std::shared_ptr<CatchFish> Catch(std::string_view species, float kg, float cm = 30) {
    auto fish = std::make_shared<CatchFish>();
    for (size_t i = 0; i < hub->GameFish.size(); ++i)
      if (hub->GameFish[i]->assetName == species) {
        fish->gameFishIndex = static_cast<int32_t>(i);
        fish->fishName = hub->GameFish[i]->assetName;
      }
    EXPECT_GE(fish->gameFishIndex, 0) << species;
    fish->weight = kg;
    fish->length = cm;
    fish->catchDate = 1709802330;
    return fish;
  }
  std::shared_ptr<Fish> Species(std::string_view assetName) const { return GameContent::Get().FindSpecies(std::string(assetName)); }
  // Every keep net's own fish out of the starting inventory, so that each case says what the player holds.
  void EmptyTheKeepNets() {
    std::erase_if(records->playerItems, [](const auto& i) { return i && i->itemType == StoreManager::ItemType::FishNet; });
  }
  // The box the hub shows for too few coins.
  bool OfferShown() const {
    MessageBox* box = hub->currentMessageBox.get();
    return box && box->text() == GameManager::GetTranslateText("NO_MORE_COINS_BUY_GOLD_COINS");
  }
  static bool Pressable(const engine::Component* c) {
    auto* b = c ? c->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
    return b && b->interactable() && c->gameObject()->activeInHierarchy();
  }
};

}  // namespace screentest
