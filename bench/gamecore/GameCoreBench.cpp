// Catalog lookups by id and the equip-then-unequip cycle of a fishing set, on the real catalog.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "game/core/GameCore.h"
#include "game/core/GameItem.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/StoreManager.h"

namespace {

using ItemType = StoreManager::ItemType;

struct Env {
  engine::ManualClock clock;
  std::unique_ptr<engine::Engine> engine;
  Env() {
    engine::Log::SetQuiet(true);
    game::core::RegisterComponents();
    engine::EngineConfig c;
    c.dataDir = FISHING_DATA_DIR;
    c.seed = 7;
    c.clock = &clock;
    engine = std::make_unique<engine::Engine>(c);
    engine::Instantiate("Managers/StoreManager");
    engine::Instantiate("Managers/PlayerDataManager");
  }
};

// Every id of a kind looked up in turn; the last one walks the whole list.
void BM_GetGameItemByUniqueId(benchmark::State& state) {
  Env env;
  StoreManager* store = StoreManager::instance();
  std::vector<std::pair<ItemType, std::string>> ids;
  for (int k = 0; k < StoreManager::kItemTypeCount; ++k)
    for (auto& item : *store->ListOf(static_cast<ItemType>(k))) ids.emplace_back(item->itemType, item->uniqueItemId);
  size_t i = 0;
  for (auto _ : state) {
    auto& [kind, id] = ids[i];
    benchmark::DoNotOptimize(store->GetGameItemByUniqueId(kind, id));
    i = (i + 1) % ids.size();
  }
  state.SetLabel(std::to_string(ids.size()) + " items");
}
BENCHMARK(BM_GetGameItemByUniqueId);

void BM_GetGameItemByUniqueIdMissing(benchmark::State& state) {
  Env env;
  StoreManager* store = StoreManager::instance();
  for (auto _ : state) benchmark::DoNotOptimize(store->GetGameItemByUniqueId(ItemType::Rod, "no-such-rod"));
}
BENCHMARK(BM_GetGameItemByUniqueIdMissing);

// A full float rig put into a set and taken out again (the rod's unequip gives every slot back).
void BM_EquipThenUnequip(benchmark::State& state) {
  Env env;
  StoreManager* store = StoreManager::instance();
  PlayerDataManager* records = PlayerDataManager::instance();
  records->ClearPlayerItems();
  const std::pair<ItemType, const char*> rig[] = {
      {ItemType::Rod, "rod_float_starter_360"}, {ItemType::Reel, "reel_std_1000"}, {ItemType::Line, "line_mono_012"},
      {ItemType::Float, "float_waggler_1g"}, {ItemType::Weight, "weight_ball_1g"}, {ItemType::Hook, "hook_18"},
      {ItemType::Bait, "bait_maggot"}};
  std::vector<std::shared_ptr<PlayerDataManager::PlayerItem>> stacks;
  for (auto [kind, id] : rig) {
    records->AddGameItemToInventory(*store->FindGameItem(kind, id));
    stacks.push_back(records->playerItems.back());
    stacks.back()->amount = 2;  // equipping leaves one behind, so the stack never leaves the inventory
  }
  // Filler the lookups walk past, as an inventory after some shopping has.
  for (auto& item : store->GameLures) records->AddGameItemToInventory(*item);
  for (auto _ : state) {
    for (auto& stack : stacks) records->AddItemToSet(stack, 0);
    records->UnequipItemFromSet(ItemType::Rod, 0);
  }
}
BENCHMARK(BM_EquipThenUnequip);

}  // namespace

BENCHMARK_MAIN();
