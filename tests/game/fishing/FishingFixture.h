#pragma once
// A headless engine with physics, the game core's managers and a small bank by the water: the ground is a
// box whose top is the bank at y = 0.5 over z < 0, the water's surface is y = 0 everywhere. The angler is
// made from its real template and the sets from the real catalog.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameItem.h"
#include "game/fishing/Bait.h"
#include "game/fishing/Feeder.h"
#include "game/fishing/FishingLinks.h"
#include "game/fishing/FishingRope.h"
#include "game/fishing/Float.h"
#include "game/fishing/Hook.h"
#include "game/fishing/Line.h"
#include "game/fishing/Lure.h"
#include "game/fishing/PlayerFishingManager.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/Reel.h"
#include "game/fishing/Rod.h"
#include "game/fishing/Weight.h"
#include "tests/game/core/GameCoreFixture.h"

namespace fishingtest {

using Ostrel::player::PlayerManager;
using Kind = StoreManager::ItemType;
using Mode = PlayerManager::PlayerMode;
using FishingMode = Ostrel::player::PlayerFishingManager::FishingMode;

// The location's game panel as the angler calls it: the slot open in the equipment window and what was
// asked of it.
class PanelStandIn : public engine::Component, public GamePanelLink {
 public:
  ENGINE_TYPE_NAME("GamePanel")
  std::optional<StoreManager::ItemType> GetCurrentEquipmentItemSelectType() const override { return slot; }
  bool HasCurrentAccessoryItemSelect() const override { return accessoryWindow; }
  BoatLink* GetCurrentBoat() const override { return nullptr; }
  void SelectPlayerSet(int index) override {
    selections.push_back(index);
    if (angler) angler->currentSelectedSet = static_cast<PlayerManager::PlayerFishingSets>(index + 1);
  }
  void OpenAccessoryWindow() override { ++accessoryOpened; }
  void RefreshAccessorySelectItems() override { ++accessoryRefreshes; }
  void RefreshSetItemButtonByIndex(int index) override { slotRefreshes.push_back(index); }
  void RefreshSetItemsButtons(int) override {}

  std::optional<StoreManager::ItemType> slot;
  bool accessoryWindow = false;
  PlayerManager* angler = nullptr;
  std::vector<int> selections, slotRefreshes;
  int accessoryOpened = 0, accessoryRefreshes = 0;
};

// The fish manager: which rods are registered.
class FishManagerStandIn : public engine::Component, public RodRegistry {
 public:
  ENGINE_TYPE_NAME("FishManager")
  void AddRodToList(Rod* rod) override {
    for (auto& r : rods)
      if (r.get() == rod) return;
    rods.emplace_back(rod);
  }
  void SubRodToList(Rod* rod) override {
    std::erase_if(rods, [rod](const engine::Ref<Rod>& r) { return r.get() == rod; });
  }
  std::vector<engine::Ref<Rod>> rods;
};

// A fish on a line, in a stage the test sets.
class FishStandIn : public engine::Component, public FishOnLine {
 public:
  FishStage GetFishStageOnLine() const override { return stage; }
  FishStage stage = FishStage::IsCatch;
};

class FishingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::physics::Install(*env.engine);
    for (const char* m : {"Managers/StoreManager", "Managers/PlayerDataManager", "Managers/GameManager"})
      ASSERT_NE(gamecoretest::GameCoreEngine::Make(m), nullptr) << m;
    records = PlayerDataManager::instance();
    store = StoreManager::instance();
    ASSERT_TRUE(records && store);
    engine::GameObject* bank = engine::GameObject::Create("Bank");
    bank->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
    bank->transform()->SetPosition({0, -0.5f, -20});
    bank->AddComponent<engine::BoxCollider>()->SetSize({60, 2, 40});
    ASSERT_NE(engine::Instantiate("Location/Water"), nullptr);
    // The records load the stored sets when they start; the tests fill their own after that.
    env.Step();
    for (int i = 0; i < PlayerDataManager::kSetCount; ++i) records->GetPlayerSetByIndex(i)->ResetSetItems();
  }

  // The angler on the bank facing the water (+Z), with a panel and a fish manager of the test's.
  PlayerManager* MakeAngler(engine::Vector3 at = {0, 0.55f, -2}) {
    engine::GameObject* scene = engine::GameObject::Create("Location");
    panel = scene->AddComponent<PanelStandIn>();
    fishManager = scene->AddComponent<FishManagerStandIn>();
    engine::GameObject* g = engine::Instantiate("Player/Angler");
    EXPECT_NE(g, nullptr);
    if (!g) return nullptr;
    g->transform()->SetPosition(at);
    angler = g->GetComponent<PlayerManager>();
    panel->angler = angler;
    return angler;
  }

  // Fills set `index` with new items of these catalog ids (kind, id); every other slot empty.
  void FillSet(int index, std::initializer_list<std::pair<Kind, const char*>> items) {
    auto set = records->GetPlayerSetByIndex(index);
    set->ResetSetItems();
    for (auto& [kind, id] : items) {
      auto item = store->FindGameItem(kind, id);
      ASSERT_NE(item, nullptr) << id;
      *set->SlotOf(kind) = std::make_shared<PlayerDataManager::PlayerItem>(*item);
    }
  }
  void FillFloatSet(int index) {
    FillSet(index, {{Kind::Rod, "rod_float_starter_360"}, {Kind::Reel, "reel_std_1000"}, {Kind::Line, "line_mono_012"},
                    {Kind::Float, "float_waggler_1g"}, {Kind::Weight, "weight_ball_1g"}, {Kind::Hook, "hook_18"},
                    {Kind::Bait, "bait_maggot"}});
  }
  void Select(int index) { angler->currentSelectedSet = static_cast<PlayerManager::PlayerFishingSets>(index + 1); }
  void SetFishingMode(FishingMode mode) { angler->playerFishingManager->fishingMode = mode; }
  // Frames until the held rod carries everything its set asks for (at most `limit`).
  Rod* RiggedRod(int limit = 10) {
    for (int i = 0; i < limit; ++i) {
      env.Step();
      Rod* rod = angler->assignRod.get();
      auto set = angler->GetSelectedSet();
      if (!rod || !set) continue;
      auto has = [](const std::shared_ptr<PlayerDataManager::PlayerItem>& slot, bool carried) {
        return slot->IsNull() || carried;
      };
      if (rod->assignReel.get() && rod->currentRope.get() && has(set->setFloat, rod->assignFloat.get()) &&
          has(set->setHook, rod->assignHook.get()) && has(set->setBait, rod->assignBait.get()) &&
          has(set->setLure, rod->assignLure.get()) && has(set->setWeight, rod->assignWeight.get()) &&
          has(set->setFeeder, rod->assignFeeder.get()))
        return rod;
    }
    return nullptr;
  }

  gamecoretest::GameCoreEngine env;
  PlayerDataManager* records = nullptr;
  StoreManager* store = nullptr;
  PlayerManager* angler = nullptr;
  PanelStandIn* panel = nullptr;
  FishManagerStandIn* fishManager = nullptr;
};

}  // namespace fishingtest
