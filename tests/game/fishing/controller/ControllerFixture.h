#pragma once
// The angler of the real template on a bank by the water, holding a rigged float rod, with a game panel
// that also answers the fishing controller and a fish of the real species templates to put on the line.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "game/core/Fish.h"
#include "game/core/GameManager.h"
#include "game/fishing/Landnet.h"
#include "game/fishing/PlayerCastManager.h"
#include "game/fishing/PlayerFishingManager.h"
#include "game/fishing/fish/FishController.h"
#include "tests/game/fishing/FishingFixture.h"

namespace controllertest {

using Ostrel::player::PlayerFishingManager;
using FishingMode = PlayerFishingManager::FishingMode;
using Stage = FishController::FishStage;
using Kind = StoreManager::ItemType;

// The game panel as the angler and the fishing controller call it.
class ControllerPanel : public fishingtest::PanelStandIn, public FishingPanelLink {
 public:
  void ShowFishBiteSignal(engine::Component* fish) override { signal = fish; ++signalsShown; }
  void DestroyFishBiteSignal() override { signal = nullptr; }
  bool CheckIsValidSetItems() const override { return setValid; }
  void SignalizeInvalidItemSet() override { ++invalidSignals; }
  std::optional<StoreManager::ItemType> GetCurrentAccessoryItemSelectType() const override { return accessory; }
  void PlayOneShot(GameSounds::Clips clip, float) override { sounds.push_back(clip); }

  engine::Component* signal = nullptr;
  int signalsShown = 0;
  bool setValid = true;
  int invalidSignals = 0;
  std::optional<StoreManager::ItemType> accessory;
  std::vector<GameSounds::Clips> sounds;
};

// A running tutorial: its lesson and whether it blocks reeling.
class TutorialStandIn : public engine::Component, public TutorialLink, public TutorialGates {
 public:
  void StartTutorial() override {}
  void CloseTutorial() override {}
  bool IsSandboxInPlace() const override { return true; }
  int currentLessonIndex() const override { return lesson; }
  bool CheckIsBlockedWalking() const override { return false; }
  bool CheckIsBlockedReeling() const override { return blockReeling; }
  int lesson = 10;
  bool blockReeling = false;
};

// Public, so that the rows of a table can drive it.
class ControllerTest : public fishingtest::FishingTest {
 public:
  using fishingtest::FishingTest::angler;
  using fishingtest::FishingTest::env;
  using fishingtest::FishingTest::records;
  using fishingtest::FishingTest::Select;

  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    fishingtest::FishingTest::SetUp();
    engine::GameObject* location = engine::GameObject::Create("Location");
    panel = location->AddComponent<ControllerPanel>();
    fishManager = location->AddComponent<fishingtest::FishManagerStandIn>();
    engine::GameObject* g = engine::Instantiate("Player/Angler");
    ASSERT_NE(g, nullptr);
    g->transform()->SetPosition({0, 0.55f, -2});
    angler = g->GetComponent<Ostrel::player::PlayerManager>();
    panel->angler = angler;
    controller = angler->playerFishingManager.get();
    ASSERT_NE(controller, nullptr);
    FillFloatSet(0);
    Select(0);
    rod = RiggedRod();
    ASSERT_NE(rod, nullptr);
    profile = records->GetPlayerData();
    profile->reelingControllType = PlayerData::ReelingControllType::PressButtonReel;
    profile->reelingMaxSpeed = 0.5f;
    input = std::make_unique<engine::input::ScriptedInput>();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) env.Step(kFrame);
  }
  // Frames until `done` holds, at most `seconds` of game time; true when it held.
  template <class F>
  bool FramesUntil(F done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame) + 1; ++i) {
      if (done()) return true;
      env.Step(kFrame);
    }
    return done();
  }
  // The rod stick, up positive (the angler's look input).
  void Stick(float y) { angler->GetInput()->look = {0, y}; }
  engine::Vector3 Tip() const { return rod->GetStartLinePointPosition(); }
  engine::Vector3 BelowTip() const { return {Tip().x, 0, Tip().z}; }
  engine::SpringJoint* LineEnd() const { return rod->currentRope->GetContainerJoint(0); }

  // A fish of a species on the rod, at a point, in a stage.
  FishController* Fish(Stage stage, float weight, engine::Vector3 at, const std::string& species = "Roach") {
    std::shared_ptr<::Fish> kind;
    for (auto& f : GameManager::Instance()->GameFish)
      if (f->assetName == species) kind = f;
    EXPECT_NE(kind, nullptr) << species;
    engine::GameObject* g = engine::Instantiate("Fishing/Fish/" + species);
    EXPECT_NE(g, nullptr);
    auto* fish = g->GetComponent<FishController>();
    fish->FishStartSetup(kind, rod, weight);
    g->transform()->SetPosition(at);
    fish->dstPointMove = at;
    fish->fishStage = stage;
    rod->currentFish = fish;
    lastFish = fish;
    return fish;
  }
  // Takes a fish away at once, leaving the line's containers it held on the line.
  void RemoveFish(FishController* fish) {
    if (!fish) return;
    fish->UnHook();
    if (rod->currentFish.get() == fish) rod->currentFish.reset();
    engine::DestroyImmediate(fish->gameObject());
  }
  // A fish in the angler's left hand, as the landing leaves it.
  FishController* HeldFish(float weight = 0.4f) {
    FishController* fish = Fish(Stage::Get, weight, angler->GetLeftHandContiner()->position());
    controller->fishingMode = FishingMode::GetFish;
    controller->SetFishToHandHeld();
    EXPECT_EQ(controller->fishingMode, FishingMode::FishHeld);
    return fish;
  }
  // A landing net in the hand whose fish container lies `depth` under the water in front of the angler.
  Landnet* NetInTheWater(float depth) {
    engine::GameObject* g = engine::GameObject::Create("Landnet");
    auto* net = g->AddComponent<Landnet>();
    engine::GameObject* container = engine::GameObject::Create("NetCenter");
    container->transform()->SetParent(g->transform(), false);
    container->transform()->SetPosition({Tip().x, -depth, Tip().z - 1});
    net->landNetFishContainer = container->transform();
    net->fishingManager = controller;
    controller->currentLandNet = net;
    return net;
  }
  TutorialStandIn* StartTutorial(int lesson) {
    auto* t = engine::GameObject::Create("Tutorial")->AddComponent<TutorialStandIn>();
    t->lesson = lesson;
    GameManager::Instance()->SetTutorialManager(t);
    return t;
  }

  ControllerPanel* panel = nullptr;
  PlayerFishingManager* controller = nullptr;
  Rod* rod = nullptr;
  engine::Ref<FishController> lastFish;
  std::shared_ptr<PlayerData> profile;
  std::unique_ptr<engine::input::ScriptedInput> input;
};

}  // namespace controllertest
