// The whole location for one headless frame: the home location with its game panel, the angler holding the
// first set's float rod with a hooked carp fighting on it (the strain bars at work), the rods of the other
// two sets lying on two places on the bank with their lines out (as on rod supports; they stay registered
// with the fish manager), and twenty more fish resting in the zones.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/fishing/FishingLocation.h"
#include "game/fishing/Lure.h"
#include "game/panel/GamePanel.h"

namespace {

using fishingbench::kFrame;
using Ostrel::player::PlayerManager;
using FishingMode = Ostrel::player::PlayerFishingManager::FishingMode;

struct WholeLocation : benchsupport::LocationRun {
  PlayerManager* angler = nullptr;
  GamePanel* panel = nullptr;
  std::vector<engine::Ref<Rod>> rods;
  engine::Ref<FishController> hooked;
  std::vector<engine::Ref<FishController>> resting;

  WholeLocation() : LocationRun("HomeLocationScene") {
    if (!ok) return;
    ok = false;
    angler = engine::FindObjectOfType<PlayerManager>();
    panel = engine::FindObjectOfType<GamePanel>();
    if (!angler || !panel) return;
    // Sets 2 and 3 taken up on the panel and laid down beside the angler, their lines put out after.
    for (int set : {1, 2}) {
      if (!TakeUp(set)) return;
      Rod* rod = angler->assignRod.get();
      engine::GameObject* place = engine::GameObject::Create("RodPlace");
      engine::Transform* body = angler->transform();
      place->transform()->SetPosition(body->position() + body->right() * (set == 1 ? 1.5f : -1.5f));
      angler->DropCurrentRod(place->transform());
      if (!RunUntil([this] { return !angler->assignRod.get(); })) return;
      fishingbench::PutLineOut(rod, angler->transform(), 8.0f + 2.0f * static_cast<float>(set));
      rods.emplace_back(rod);
    }
    if (!TakeUp(0)) return;
    Rod* rod = angler->assignRod.get();
    fishingbench::PutLineOut(rod, angler->transform(), 8.0f);
    angler->playerFishingManager->fishingMode = FishingMode::Fishing;
    for (int i = 0; i < 120; ++i) engine->Step(kFrame);
    rods.emplace_back(rod);
    hooked = fishingbench::HookFish(*engine, rod, "CommonCarp", 3.0f);
    resting = fishingbench::RestFishInZones(20);
    for (int i = 0; i < 30; ++i) engine->Step(kFrame);
    ok = hooked.get() && hooked->fishStage == FishController::FishStage::IsCatch && resting.size() == 20;
  }

  // The set's button on the panel, and the rod it builds rigged in the hands.
  bool TakeUp(int set) {
    panel->SelectPlayerSet(set);
    return RunUntil([this] {
      Rod* r = angler->assignRod.get();
      return r && r->currentRope.get() && (r->assignFloat.get() || r->assignLure.get());
    });
  }
};

void BM_LocationFrame(benchmark::State& state) {
  WholeLocation location;
  if (!location.ok) {
    state.SkipWithError("the whole location did not come up: three rods, a fight and the fish in the zones");
    return;
  }
  for (auto _ : state) location.engine->Step(kFrame);
  int rods = 0;
  for (auto& r : location.rods) rods += r.get() ? 1 : 0;
  state.counters["rods"] = rods;
  state.counters["fighting"] = location.hooked.get() && location.hooked->fishStage == FishController::FishStage::IsCatch;
  state.counters["line_bar"] = location.panel->lineStrenghtProgressImage->fillAmount();
  state.counters["objects"] = static_cast<double>(location.engine->world().objectCount());
}

BENCHMARK(BM_LocationFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
