/*
 * Describes catalog items to the engine's field visitors and answers questions about an item's
 * sub-type. GameItem::Visit walks the common fields and then the fifteen detail records, whose own
 * Visit methods name their fields. The sub-type side rests on itemType: SubTypeNames picks the
 * name table of a kind, SubTypeValue reads the number from the matching record, and
 * GetItemDetailTypeName uses that number as an index into that table. The two switches must
 * therefore cover the same kinds, and a table's order must match its enumeration's values.
 */
#include "game/core/GameItem.h"

#include "game/core/Fish.h"

using engine::Field;
using engine::FieldVisitor;

void FishInWater::Visit(FieldVisitor& v) {
  Field(v, "fishName", fishName);
  // The species goes through Fish's own reference visitor instead of a plain Field, because it is
  // a shared object and not data owned by this entry. GameContent treats a species read from a
  // file as a placeholder to be resolved to the shared one.
  Fish::ReferenceField(v, "fish", fish);
  Field(v, "maxWeight", maxWeight);
  Field(v, "biteChance", biteChance);
}

// The quoted names in these Visit methods are the keys the visitor sees, so they follow the stored
// spelling, "lenght" included. A member left out of its Visit is not seen by a visitor at all.
void GameItem::RodItemDetail::Visit(FieldVisitor& v) {
  Field(v, "lenght", lenght);
  Field(v, "strength", strength);
  Field(v, "weight", weight);
  Field(v, "cw", cw);
  Field(v, "rodType", rodType);
}
void GameItem::ReelItemDetail::Visit(FieldVisitor& v) {
  Field(v, "strength", strength);
  Field(v, "reelType", reelType);
}
void GameItem::LineItemDetail::Visit(FieldVisitor& v) {
  Field(v, "lenght", lenght);
  Field(v, "strength", strength);
  Field(v, "size", size);
  Field(v, "lineType", lineType);
}
void GameItem::FloatItemDetail::Visit(FieldVisitor& v) {
  Field(v, "weight", weight);
  Field(v, "floatType", floatType);
}
void GameItem::FeederItemDetail::Visit(FieldVisitor& v) {
  Field(v, "weight", weight);
  Field(v, "feederType", feederType);
}
void GameItem::WeightItemDetail::Visit(FieldVisitor& v) {
  Field(v, "weight", weight);
  Field(v, "weightType", weightType);
}
void GameItem::HookItemDetail::Visit(FieldVisitor& v) {
  Field(v, "size", size);
  Field(v, "fishWeightRange", fishWeightRange);
  Field(v, "hookType", hookType);
}
void GameItem::BaitItemDetail::Visit(FieldVisitor& v) {
  Field(v, "baitType", baitType);
  Field(v, "fishWeightRange", fishWeightRange);
  Field(v, "fishEfficacy", fishEfficacy);
}
void GameItem::LureItemDetail::Visit(FieldVisitor& v) {
  Field(v, "lureType", lureType);
  Field(v, "fishWeightRange", fishWeightRange);
  Field(v, "fishEfficacy", fishEfficacy);
}
void GameItem::GroundbaitItemDetail::Visit(FieldVisitor& v) {
  Field(v, "groundbaitType", groundbaitType);
  Field(v, "capacity", capacity);
  Field(v, "fishWeightRange", fishWeightRange);
  Field(v, "fishEfficacy", fishEfficacy);
  // The entries are FishInWater records, so their keys are the ones named in FishInWater::Visit.
  Field(v, "acceptFish", acceptFish);
}
void GameItem::RodSupportItemDetail::Visit(FieldVisitor& v) { Field(v, "rodSupportType", rodSupportType); }
void GameItem::SignalizerItemDetail::Visit(FieldVisitor& v) { Field(v, "signalizerType", signalizerType); }
void GameItem::FishNetItemDetail::Visit(FieldVisitor& v) {
  Field(v, "lenght", lenght);
  Field(v, "weight", weight);
  Field(v, "fishNetType", fishNetType);
}
void GameItem::SlingshotItemDetail::Visit(FieldVisitor& v) {
  Field(v, "power", power);
  Field(v, "slingshotType", slingshotType);
}
void GameItem::FishFinderItemDetail::Visit(FieldVisitor& v) {
  Field(v, "fishFinderType", fishFinderType);
  Field(v, "fishWeightRange", fishWeightRange);
}

// Visits the records of all kinds whatever itemType says, so the set of keys is the same for a rod
// and for a bait. A new detail record needs a line here as well as a case in both switches below.
void GameItem::Visit(FieldVisitor& v) {
  Field(v, "name", name);
  Field(v, "languageKeyName", languageKeyName);
  Field(v, "uniqueItemId", uniqueItemId);
  Field(v, "itemType", itemType);
  Field(v, "gameplayTemplate", gameplayTemplate);
  Field(v, "viewModelTemplate", viewModelTemplate);
  Field(v, "icon", icon);
  Field(v, "level", level);
  Field(v, "priceSilver", priceSilver);
  Field(v, "priceGold", priceGold);
  Field(v, "amount", amount);
  Field(v, "isVip", isVip);
  Field(v, "rodItemDetail", rodItemDetail);
  Field(v, "reelItemDetail", reelItemDetail);
  Field(v, "lineItemDetail", lineItemDetail);
  Field(v, "floatItemDetail", floatItemDetail);
  Field(v, "feederItemDetail", feederItemDetail);
  Field(v, "weightItemDetail", weightItemDetail);
  Field(v, "hookItemDetail", hookItemDetail);
  Field(v, "baitItemDetail", baitItemDetail);
  Field(v, "lureItemDetail", lureItemDetail);
  Field(v, "groundbaitItemDetail", groundbaitItemDetail);
  Field(v, "rodSupportItemDetail", rodSupportItemDetail);
  Field(v, "signalizerItemDetail", signalizerItemDetail);
  Field(v, "fishNetItemDetail", fishNetItemDetail);
  Field(v, "slingshotItemDetail", slingshotItemDetail);
  Field(v, "fishFinderItemDetail", fishFinderItemDetail);
}

namespace {
// Copies a fixed-size name table into a vector, so that tables of different lengths can share one
// return type. The views still point at string literals, which live as long as the program, so
// callers may keep them.
template <class Names>
std::vector<std::string_view> ToVector(const Names& names) {
  return {names.begin(), names.end()};
}
}  // namespace

// The position in the result is the sub-type's value: for Line the list is Mono, Braid, Fluo, so
// index 1 is Braid.
std::vector<std::string_view> GameItem::SubTypeNames(StoreManager::ItemType itemType) {
  using T = StoreManager::ItemType;
  switch (itemType) {
    case T::Rod: return ToVector(RodItemDetail::kTypeNames);
    case T::Reel: return ToVector(ReelItemDetail::kTypeNames);
    case T::Line: return ToVector(LineItemDetail::kTypeNames);
    case T::Float: return ToVector(FloatItemDetail::kTypeNames);
    case T::Feeder: return ToVector(FeederItemDetail::kTypeNames);
    case T::Weight: return ToVector(WeightItemDetail::kTypeNames);
    case T::Hook: return ToVector(HookItemDetail::kTypeNames);
    case T::Bait: return ToVector(BaitItemDetail::kTypeNames);
    case T::Lure: return ToVector(LureItemDetail::kTypeNames);
    case T::Groundbait: return ToVector(GroundbaitItemDetail::kTypeNames);
    case T::RodSupport: return ToVector(RodSupportItemDetail::kTypeNames);
    case T::Signalizer: return ToVector(SignalizerItemDetail::kTypeNames);
    case T::FishNet: return ToVector(FishNetItemDetail::kTypeNames);
    case T::Slingshot: return ToVector(SlingshotItemDetail::kTypeNames);
    case T::FishFinder: return ToVector(FishFinderItemDetail::kTypeNames);
  }
  // Reached when itemType holds a number outside the fifteen kinds, which an enum class variable
  // can do after a cast.
  return {};
}

// Reads the record that belongs to itemType and ignores the other fourteen, which may hold default
// values. A reel with reelType Casting gives 1, even though its rodType still has a value of its
// own.
int32_t GameItem::SubTypeValue() const {
  using T = StoreManager::ItemType;
  switch (itemType) {
    case T::Rod: return static_cast<int32_t>(rodItemDetail.rodType);
    case T::Reel: return static_cast<int32_t>(reelItemDetail.reelType);
    case T::Line: return static_cast<int32_t>(lineItemDetail.lineType);
    case T::Float: return static_cast<int32_t>(floatItemDetail.floatType);
    case T::Feeder: return static_cast<int32_t>(feederItemDetail.feederType);
    case T::Weight: return static_cast<int32_t>(weightItemDetail.weightType);
    case T::Hook: return static_cast<int32_t>(hookItemDetail.hookType);
    case T::Bait: return static_cast<int32_t>(baitItemDetail.baitType);
    case T::Lure: return static_cast<int32_t>(lureItemDetail.lureType);
    case T::Groundbait: return static_cast<int32_t>(groundbaitItemDetail.groundbaitType);
    case T::RodSupport: return static_cast<int32_t>(rodSupportItemDetail.rodSupportType);
    case T::Signalizer: return static_cast<int32_t>(signalizerItemDetail.signalizerType);
    case T::FishNet: return static_cast<int32_t>(fishNetItemDetail.fishNetType);
    case T::Slingshot: return static_cast<int32_t>(slingshotItemDetail.slingshotType);
    case T::FishFinder: return static_cast<int32_t>(fishFinderItemDetail.fishFinderType);
  }
  return -1;
}

// Combines the two lookups: a Lure whose lureType is 2 gets the table Soft, Hard, TopWater and
// returns "TopWater". A Float with a stored value of 1 fails the range check, as its table has one
// name.
std::string GameItem::GetItemDetailTypeName() const {
  auto names = SubTypeNames(itemType);
  int32_t value = SubTypeValue();
  if (names.empty()) return "Type not found";
  // A sub-type value outside its enumeration (bad data) has no name either.
  if (value < 0 || static_cast<size_t>(value) >= names.size()) return "Type not found";
  // The cast is sound here because negative values have already returned above. The name is copied
  // into a string the caller owns.
  return std::string(names[static_cast<size_t>(value)]);
}
