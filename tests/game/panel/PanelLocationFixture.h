#pragma once
// A bank by the water with the angler of the real template and the location's game panel of the real
// template, sets from the real catalog, and stand-ins for the fish manager and a running tutorial.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "game/core/Fish.h"
#include "game/core/HubLinks.h"
#include "game/fishing/fish/FishController.h"
#include "game/panel/FishingSetSlotButton.h"
#include "game/panel/GamePanel.h"
#include "game/panel/PanelLinks.h"
#include "game/panel/SoundsManagerUI.h"
#include "tests/game/fishing/FishingFixture.h"

namespace paneltest {

using Kind = StoreManager::ItemType;
using FishingMode = Ostrel::player::PlayerFishingManager::FishingMode;
using Stage = FishController::FishStage;

// A registered tutorial: its lesson and step, and the gates it answers.
class PanelTutorial : public engine::Component, public TutorialLink, public PanelTutorialGates {
 public:
  void StartTutorial() override {}
  void CloseTutorial() override {}
  bool IsSandboxInPlace() const override { return true; }
  int currentLessonIndex() const override { return lesson; }
  bool CheckIsBlockedSelectSet(int) const override { return blockSets; }
  bool CheckIsBlockedSelectCategorySetItem(StoreManager::ItemType) const override { return false; }
  bool CheckIsBlockedAccessoryButton() const override { return false; }
  int GetCurrentSubLesson() const override { return step; }
  int lesson = 5, step = 0;
  bool blockSets = false;
};

class PanelLocationTest : public fishingtest::FishingTest {
 protected:
  void SetUp() override {
    fishingtest::FishingTest::SetUp();
    fishManager = engine::GameObject::Create("Location")->AddComponent<fishingtest::FishManagerStandIn>();
    engine::GameObject* hud = engine::Instantiate("UI/HudGamePanel");
    ASSERT_NE(hud, nullptr);
    gamePanel = hud->GetComponent<GamePanel>();
    engine::GameObject* g = engine::Instantiate("Player/Angler");
    ASSERT_NE(g, nullptr);
    g->transform()->SetPosition({0, 0.55f, -2});
    angler = g->GetComponent<Ostrel::player::PlayerManager>();
    env.Step();
    ASSERT_EQ(angler->GetGamePanel(), gamePanel) << "the angler finds the location's panel";
    gamePanel->soundsManagerUI->onPlayed = [this](GameSounds::Clips clip, float volume) {
      sounds.push_back({clip, volume});
    };
    profile = records->GetPlayerData();
  }
  void Frames(int n, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) env.Step(seconds);
  }
  FishingSetSlotButton* Slot(Kind kind) const { return gamePanel->setItemButons[static_cast<size_t>(kind)].get(); }
  // The slot kinds whose buttons show, in kind order.
  std::vector<Kind> ShownSlots() const {
    std::vector<Kind> shown;
    for (auto& ref : gamePanel->setItemButons)
      if (ref->gameObject()->activeSelf()) shown.push_back(ref->itemType);
    return shown;
  }
  int Played(GameSounds::Clips clip) const {
    int n = 0;
    for (auto& s : sounds) n += s.first == clip ? 1 : 0;
    return n;
  }
  Ostrel::player::PlayerFishingManager* Controller() const { return angler->playerFishingManager.get(); }
  PanelTutorial* StartTutorial(int lesson) {
    auto* t = engine::GameObject::Create("Tutorial")->AddComponent<PanelTutorial>();
    t->lesson = lesson;
    GameManager::Instance()->SetTutorialManager(t);
    return t;
  }
  // A fish of the species' real template at a point, held still (its own steps and its body off), for the
  // panel to read.
  FishController* StillFish(float weight, engine::Vector3 at, const std::string& species = "Roach") {
    std::shared_ptr<::Fish> kind;
    for (auto& f : GameManager::Instance()->GameFish)
      if (f->assetName == species) kind = f;
    EXPECT_NE(kind, nullptr) << species;
    engine::GameObject* g = engine::Instantiate("Fishing/Fish/" + species);
    EXPECT_NE(g, nullptr) << species;
    auto* fish = g->GetComponent<FishController>();
    fish->FishStartSetup(kind, nullptr, weight);
    fish->SetEnabled(false);
    if (auto* body = g->GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
    g->transform()->SetPosition(at);
    return fish;
  }

  GamePanel* gamePanel = nullptr;
  std::shared_ptr<PlayerData> profile;
  std::vector<std::pair<GameSounds::Clips, float>> sounds;
};

}  // namespace paneltest
