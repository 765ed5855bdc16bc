#pragma once
// The item catalog: fifteen authored lists, one per item kind, looked up by kind, catalog id and sub-type.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SingleInstance.h"

class GameItem;

class StoreManager : public engine::SingleInstance<StoreManager> {
 public:
  enum class ItemType : int32_t {
    Rod = 0,
    Reel = 1,
    Line = 2,
    Float = 3,
    Feeder = 4,
    Weight = 5,
    Hook = 6,
    Bait = 7,
    Lure = 8,
    Groundbait = 9,
    RodSupport = 10,
    Signalizer = 11,
    FishNet = 12,
    Slingshot = 13,
    FishFinder = 14,
  };
  static constexpr int kItemTypeCount = 15;
  static bool IsKnown(ItemType itemType) {
    return static_cast<int32_t>(itemType) >= 0 && static_cast<int32_t>(itemType) < kItemTypeCount;
  }
  // The kind's value name ("FishNet"); "" for a kind outside the enumeration.
  static std::string_view ItemTypeName(ItemType itemType);

  using ItemList = std::vector<std::shared_ptr<GameItem>>;

  ENGINE_TYPE_NAME("StoreManager")
  void Awake() override;

  ItemList GameRods, GameReels, GameLines, GameFloats, GameHooks, GameFeeders, GameWeights, GameBaits, GameLures,
      GameFishNets, GameRodSupports, GameSignalizers, GameFishFinders, GameGroundbaits, GameSlingshots;

  // The kind's catalog list itself for "", "All" or no text; otherwise a new list of the items whose sub-type
  // name is exactly the text. Nothing for a kind outside 0 to 14.
  // The catalog list is handed out without owning it: callers read it within the call that asked.
  std::shared_ptr<const ItemList> GetGameItemsByItemType(ItemType itemType, std::string_view subCategorySort = {}) const;
  static std::vector<ItemType> GetAccessoriesItemTypes();
  static std::vector<std::string> GetGameItemTypes(ItemType itemType);
  // The first item of the kind with that id; a fresh empty item (empty name, amount 1) when there is none.
  std::shared_ptr<GameItem> GetGameItemByUniqueId(ItemType itemType, std::string_view uniqueId) const;
  // The first item of the kind with that id, or nothing (for callers that must tell the two apart).
  std::shared_ptr<GameItem> FindGameItem(ItemType itemType, std::string_view uniqueId) const;
  // The entry of GameGroundbaits that is this very item, or nothing.
  std::shared_ptr<GameItem> GetFishAcceptGroundBait(const GameItem* item) const;
  static std::string GetTranslatedItemType(ItemType itemType);
  static ItemList& GameItemSortByLevel(ItemList& items);

  // The list of a kind, for reading (nothing outside 0 to 14).
  const ItemList* ListOf(ItemType itemType) const;

  // Fills the fifteen lists from the authored catalog. Called once when the component is made.
  void FillFromCatalog(const std::vector<ItemList>& catalogByKind);

 private:
  ItemList* MutableListOf(ItemType itemType);
};
