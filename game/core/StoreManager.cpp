/*
 * Keeps the game's items in one list per kind and answers lookups by kind, sub-category and unique
 * id. Awake fills the lists from the authored catalog, so lookups find nothing before it has run.
 * Access by kind goes through MutableListOf, which maps a kind to its member list. Items are held
 * by shared pointers, so the lists, the catalog and the results handed out refer to the same
 * objects, and a change to one item shows in all of them.
 */
#include "game/core/StoreManager.h"

#include <algorithm>
#include <cctype>

#include "game/core/GameContent.h"
#include "game/core/GameItem.h"
#include "game/core/GameText.h"

namespace {
// Indexed by the numeric value of ItemType, so the order here must follow the enum. An entry left
// out at the end would compile and give an empty name.
constexpr std::string_view kItemTypeNames[StoreManager::kItemTypeCount] = {
    "Rod",  "Reel", "Line",       "Float",      "Feeder",     "Weight",  "Hook",      "Bait",
    "Lure", "Groundbait", "RodSupport", "Signalizer", "FishNet", "Slingshot", "FishFinder"};
}  // namespace

std::string_view StoreManager::ItemTypeName(ItemType itemType) {
  if (!IsKnown(itemType)) return {};
  return kItemTypeNames[static_cast<int32_t>(itemType)];
}

// An object that fails to register stops here: it is neither kept across scenes nor filled.
void StoreManager::Awake() {
  if (!RegisterInstance()) return;
  engine::DontDestroyOnLoad(gameObject());
  FillFromCatalog(GameContent::Get().catalogByKind);
}

// Kinds beyond the end of the catalog end up empty: a catalog of 10 lists fills kinds 0 to 9 and
// clears the rest. The list pointer is used unchecked, so every value below kItemTypeCount needs a
// case in MutableListOf.
void StoreManager::FillFromCatalog(const std::vector<ItemList>& catalogByKind) {
  for (int k = 0; k < kItemTypeCount; ++k) {
    ItemList* list = MutableListOf(static_cast<ItemType>(k));
    list->clear();
    if (static_cast<size_t>(k) < catalogByKind.size()) *list = catalogByKind[static_cast<size_t>(k)];
  }
}

StoreManager::ItemList* StoreManager::MutableListOf(ItemType itemType) {
  switch (itemType) {
    case ItemType::Rod: return &GameRods;
    case ItemType::Reel: return &GameReels;
    case ItemType::Line: return &GameLines;
    case ItemType::Float: return &GameFloats;
    case ItemType::Feeder: return &GameFeeders;
    case ItemType::Weight: return &GameWeights;
    case ItemType::Hook: return &GameHooks;
    case ItemType::Bait: return &GameBaits;
    case ItemType::Lure: return &GameLures;
    case ItemType::Groundbait: return &GameGroundbaits;
    case ItemType::RodSupport: return &GameRodSupports;
    case ItemType::Signalizer: return &GameSignalizers;
    case ItemType::FishNet: return &GameFishNets;
    case ItemType::Slingshot: return &GameSlingshots;
    case ItemType::FishFinder: return &GameFishFinders;
  }
  return nullptr;
}

// The cast only lets the const side reuse the switch; MutableListOf changes nothing itself, and
// the list is returned as const.
const StoreManager::ItemList* StoreManager::ListOf(ItemType itemType) const {
  return const_cast<StoreManager*>(this)->MutableListOf(itemType);
}

// Null means an unknown kind, while a sub-category without matches gives an empty list. The
// unfiltered answer must not outlive this StoreManager, and it changes when the lists are
// refilled.
std::shared_ptr<const StoreManager::ItemList> StoreManager::GetGameItemsByItemType(ItemType itemType,
                                                                                 std::string_view subCategorySort) const {
  const ItemList* list = ListOf(itemType);
  if (!list) return nullptr;
  if (subCategorySort.empty() || subCategorySort == "All") {
    // The live list, not owned by the answer.
    return std::shared_ptr<const ItemList>(std::shared_ptr<void>(), list);
  }
  // The filtered answer is a list of its own that later refills do not touch. It drops null
  // entries, which the live list may still hold.
  auto filtered = std::make_shared<ItemList>();
  for (auto& item : *list)
    if (item && item->GetItemDetailTypeName() == subCategorySort) filtered->push_back(item);
  return filtered;
}

std::vector<StoreManager::ItemType> StoreManager::GetAccessoriesItemTypes() {
  return {ItemType::FishNet, ItemType::RodSupport, ItemType::Signalizer,
          ItemType::Groundbait, ItemType::Slingshot, ItemType::FishFinder};
}

std::vector<std::string> StoreManager::GetGameItemTypes(ItemType itemType) {
  std::vector<std::string> out;
  for (auto name : GameItem::SubTypeNames(itemType)) out.emplace_back(name);
  return out;
}

// The first match in list order wins if an id occurs twice.
std::shared_ptr<GameItem> StoreManager::FindGameItem(ItemType itemType, std::string_view uniqueId) const {
  const ItemList* list = ListOf(itemType);
  if (!list) return nullptr;
  for (auto& item : *list)
    if (item && item->uniqueItemId == uniqueId) return item;
  return nullptr;
}

// A miss gives a new default item that is in no list, so callers need no null check; use
// FindGameItem to tell a miss from a hit.
std::shared_ptr<GameItem> StoreManager::GetGameItemByUniqueId(ItemType itemType, std::string_view uniqueId) const {
  if (auto item = FindGameItem(itemType, uniqueId)) return item;
  return std::make_shared<GameItem>();
}

// Compares addresses, not ids, to get from a raw pointer back to the shared owner. The test of
// item keeps a null argument from matching a null entry.
std::shared_ptr<GameItem> StoreManager::GetFishAcceptGroundBait(const GameItem* item) const {
  for (auto& g : GameGroundbaits)
    if (g.get() == item && item) return g;
  return nullptr;
}

// RodSupport gives the key "CATEGORY_RODSUPPORT"; an unknown kind leaves just "CATEGORY_". The
// cast to unsigned char is needed because toupper is undefined for negative char values.
std::string StoreManager::GetTranslatedItemType(ItemType itemType) {
  std::string key = "CATEGORY_";
  for (char c : ItemTypeName(itemType)) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return GameText::GetTranslateText(key);
}

// Sorts in place and returns the same list. Null entries count as level 0, and equal levels keep
// their order: levels 3, 1, null, 1 become null, 1, 1, 3 with the two 1s unswapped.
StoreManager::ItemList& StoreManager::GameItemSortByLevel(ItemList& items) {
  std::stable_sort(items.begin(), items.end(), [](const std::shared_ptr<GameItem>& a, const std::shared_ptr<GameItem>& b) {
    int la = a ? a->level : 0, lb = b ? b->level : 0;
    return la < lb;
  });
  return items;
}
