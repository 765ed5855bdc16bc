/*
 * Reads and writes one species, and references to species, through a field visitor that serves
 * both directions. Linked objects are stored by name: baits and lures as kind and id, species as
 * asset name. After a read these links are fresh objects, so CheckBaitOrLureAccept, which compares
 * pointers, matches no catalog item until the links are replaced.
 */
#include "game/core/Fish.h"

#include <algorithm>

#include "game/core/GameItem.h"
#include "game/core/GameText.h"

using engine::Field;
using engine::FieldVisitor;

namespace {
// An authored reference to a catalog item: its kind and its id within the kind.
struct ItemRef {
  StoreManager::ItemType itemType = StoreManager::ItemType::Bait;
  std::string uniqueItemId;
  void Visit(FieldVisitor& v) {
    Field(v, "itemType", itemType);
    Field(v, "uniqueItemId", uniqueItemId);
  }
};
}  // namespace

void Fish::Visit(FieldVisitor& v) {
  Field(v, "fishName", fishName);
  Field(v, "fishNameLanguageKey", fishNameLanguageKey);
  Field(v, "fishTemplate", fishTemplate);
  Field(v, "fishViewTemplate", fishViewTemplate);
  Field(v, "icon", icon);
  Field(v, "fishType", fishType);
  // Filled from the present items first, so that a writing visitor has something to write. A null
  // item goes out as the default kind with an empty id and keeps its place.
  std::vector<ItemRef> refs;
  for (auto& item : acceptBaitsOrLure) {
    ItemRef r;
    if (item) r = {item->itemType, item->uniqueItemId};
    refs.push_back(std::move(r));
  }
  Field(v, "acceptBaitsOrLure", refs);
  if (v.reading()) {
    acceptBaitsOrLure.clear();
    // Even a reference with an empty id becomes an object, so the code that resolves this list can
    // dereference its elements without a null test.
    for (auto& r : refs) {
      auto placeholder = std::make_shared<GameItem>();
      placeholder->itemType = r.itemType;
      placeholder->uniqueItemId = r.uniqueItemId;
      acceptBaitsOrLure.push_back(std::move(placeholder));
    }
  }
  Field(v, "maxWeight", maxWeight);
  Field(v, "price", price);
  Field(v, "exp", exp);
}

void Fish::ReferenceField(FieldVisitor& v, engine::FieldKey key, std::shared_ptr<Fish>& fish) {
  std::string assetName = fish ? fish->assetName : std::string();
  Field(v, key, assetName);
  if (!v.reading()) return;
  if (assetName.empty()) {
    fish.reset();
  } else if (!fish || fish->assetName != assetName) {
    // A new object, not a renamed one: other holders may share the old species.
    fish = std::make_shared<Fish>();
    fish->assetName = assetName;
  }
}

// Reading replaces every element, even one whose name is unchanged. An empty name keeps its place
// as a null: "a", "", "b" gives three elements.
void Fish::ReferenceListField(FieldVisitor& v, engine::FieldKey key, std::vector<std::shared_ptr<Fish>>& list) {
  std::vector<std::string> names;
  for (auto& fish : list) names.push_back(fish ? fish->assetName : std::string());
  Field(v, key, names);
  if (!v.reading()) return;
  list.clear();
  for (auto& name : names) {
    std::shared_ptr<Fish> fish;
    if (!name.empty()) {
      fish = std::make_shared<Fish>();
      fish->assetName = name;
    }
    list.push_back(std::move(fish));
  }
}

std::string Fish::GetTranslateName() const { return GameText::GetTranslateText("Fish/" + fishNameLanguageKey); }

bool Fish::CheckBaitOrLureAccept(const GameItem* bait) const {
  // Without this test a null bait would match a null entry in the list.
  if (!bait) return false;
  return std::any_of(acceptBaitsOrLure.begin(), acceptBaitsOrLure.end(),
                     [bait](const std::shared_ptr<GameItem>& item) { return item.get() == bait; });
}
