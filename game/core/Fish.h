#pragma once
// One authored species. A caught fish is recorded under the species asset's own name, which need not
// equal its `fishName` label; its id on the wire is its index in the hub's GameFish.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Template.h"

class GameItem;

class Fish {
 public:
  enum class FishType : int32_t { WhiteFish = 0, Predator = 1 };

  std::string fishName = "fish name";
  std::string fishNameLanguageKey;
  engine::TemplateRef fishTemplate;
  engine::TemplateRef fishViewTemplate;
  std::string icon;
  FishType fishType = FishType::WhiteFish;
  // The catalog's own item objects: acceptance is by identity, not by equal contents.
  std::vector<std::shared_ptr<GameItem>> acceptBaitsOrLure;
  float maxWeight = 0;  // kilograms
  float price = 0;      // silver per kilogram
  float exp = 0;        // experience per kilogram

  // The authored object's name.
  std::string assetName;

  // Reading leaves placeholder items that carry only kind and id; the content loader swaps in the catalog's.
  void Visit(engine::FieldVisitor& v);

  std::string GetTranslateName() const;
  // An authored reference to a species, written as its asset name. Reading keeps a species already there
  // under that name, else leaves a placeholder carrying only the name (nothing for ""); the content loader
  // swaps the shared species object in.
  static void ReferenceField(engine::FieldVisitor& v, engine::FieldKey key, std::shared_ptr<Fish>& fish);
  static void ReferenceListField(engine::FieldVisitor& v, engine::FieldKey key, std::vector<std::shared_ptr<Fish>>& list);
  bool CheckBaitOrLureAccept(const GameItem* bait) const;
};
