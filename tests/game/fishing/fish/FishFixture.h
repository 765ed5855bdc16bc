/*
 * Builds the world the fish tests run in: SetUp prepares the engine and seeds its random source,
 * then small makers create managers, zones, ground and offers. MakeManager and MakeZone only place
 * objects and fill their lists; the manager gathers the zones when it starts, so a test makes both
 * and then steps the environment. Entry feeds those lists, while BaitOffer and LureOffer shape the
 * input of DecideBite from catalog items.
 */
#pragma once
// A headless engine on the real data with the game core's managers, physics for the depth rays, a fish
// manager of its own and a tutorial stand-in that can be switched in.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/Fish.h"
#include "game/core/GameItem.h"
#include "game/core/HubLinks.h"
#include "game/fishing/fish/FishManager.h"
#include "game/fishing/fish/FishZone.h"
#include "tests/game/core/GameCoreFixture.h"

namespace fishtest {

class LessonTutorial : public engine::Component, public TutorialLink {
 public:
  int lesson = -1;
  void StartTutorial() override {}
  void CloseTutorial() override {}
  bool IsSandboxInPlace() const override { return true; }
  int currentLessonIndex() const override { return lesson; }
};

class FishTest : public gamecoretest::GameCoreTest {
 protected:
  void SetUp() override {
    engine::physics::Install(*env.engine);
    gamecoretest::GameCoreTest::SetUp();
    // A fixed seed repeats the same draws on every run, which keeps the shares counted by the
    // tests stable.
    engine::Random::InitState(17);
  }

  // An unknown name records a failure without stopping the test and gives null, so Entry would
  // then carry no species.
  std::shared_ptr<Fish> Species(const std::string& assetName) {
    for (auto& f : hub->GameFish)
      if (f->assetName == assetName) return f;
    ADD_FAILURE() << "no species " << assetName;
    return nullptr;
  }
  FishInWater Entry(const std::string& assetName, float maxWeight, float biteChance = 100) {
    FishInWater e;
    e.fish = Species(assetName);
    e.fishName = assetName;
    e.maxWeight = maxWeight;
    e.biteChance = biteChance;
    return e;
  }
  // A fish manager made in code; Start runs at the next frame.
  FishManager* MakeManager(std::vector<FishInWater> water) {
    auto* g = engine::GameObject::Create("FishManager");
    auto* m = g->AddComponent<FishManager>();
    m->fishOnMapWater = std::move(water);
    return m;
  }
  FishZone* MakeZone(engine::Vector3 centre, float radius, std::vector<FishInWater> entries) {
    auto* g = engine::GameObject::Create("Zone");
    g->transform()->SetPosition(centre);
    // A zone's radius is the length of its scale vector, so with y and z at zero it equals x.
    g->transform()->SetLocalScale({radius, 0, 0});
    auto* z = g->AddComponent<FishZone>();
    z->fishOnZone = std::move(entries);
    return z;
  }
  // Flat ground `depth` metres under the water around the origin.
  void MakeLakeBed(float depth, float size = 400) {
    auto* g = engine::GameObject::Create("LakeBed");
    g->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
    // The box is 1 m thick, so its centre lies half a metre below the ground: a depth of 4 puts
    // the centre at -4.5 and the top at -4.
    g->transform()->SetPosition({0, -depth - 0.5f, 0});
    g->AddComponent<engine::BoxCollider>()->SetSize({size, 1, size});
  }
  LessonTutorial* StartLesson(int lesson) {
    auto* t = engine::GameObject::Create("Tutorial")->AddComponent<LessonTutorial>();
    t->lesson = lesson;
    hub->SetTutorialManager(t);
    return t;
  }
  const GameItem* Bait(std::string_view id) { return Item(StoreManager::ItemType::Bait, id).get(); }
  const GameItem* Lure(std::string_view id) { return Item(StoreManager::ItemType::Lure, id).get(); }
  const GameItem* Hook(std::string_view id) { return Item(StoreManager::ItemType::Hook, id).get(); }
  FishManager::BiteOffer BaitOffer(std::string_view bait, std::string_view hook, engine::Vector3 at = {10, -1, 10}) {
    return {at, {0, 1.5f, 0}, Bait(bait), false, Hook(hook)};
  }
  FishManager::BiteOffer LureOffer(std::string_view lure, engine::Vector3 at = {10, -1, 10}) {
    return {at, {0, 1.5f, 0}, Lure(lure), true, nullptr};
  }
};

}  // namespace fishtest
