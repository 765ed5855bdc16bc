/*
 * Each record's Visit passes its members one by one to Field under a text key, so a single
 * function serves any visitor that reads or writes fields. ItemRecord nests a list of CatchRecord,
 * and SharedHolder reaches its items through shared pointers, so nested and pointed-to values are
 * covered too.
 */
#pragma once
// Records shaped like the game's stored ones, for the JSON tests and the fuzz target.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace jsontest {

using engine::Field;
using engine::FieldVisitor;

struct CatchRecord {
  std::string fishName;
  int32_t gameFishIndex = 0;
  float weight = 0;
  double catchDate = 0;
  bool isNew = false;
  void Visit(FieldVisitor& v) {
    Field(v, "fishName", fishName);
    Field(v, "gameFishIndex", gameFishIndex);
    Field(v, "weight", weight);
    Field(v, "catchDate", catchDate);
    Field(v, "isNew", isNew);
  }
  // Compares exactly, with no tolerance for weight or catchDate, and a NaN in either makes a
  // record unequal to itself.
  bool operator==(const CatchRecord&) const = default;
};

struct ItemRecord {
  enum class Kind { Rod = 0, Reel = 1, Line = 2 };
  std::string name = "unnamed";
  Kind itemType = Kind::Rod;
  int64_t playerItemUniqueId = 0;
  float condition = 1;
  std::vector<CatchRecord> CatchFishList;
  std::vector<int32_t> taskProgress;
  void Visit(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "itemType", itemType);
    Field(v, "playerItemUniqueId", playerItemUniqueId);
    Field(v, "condition", condition);
    Field(v, "CatchFishList", CatchFishList);
    Field(v, "taskProgress", taskProgress);
  }
  bool operator==(const ItemRecord&) const = default;
};

// Has no operator==, as a defaulted one would compare the pointers and not the items behind them.
struct SharedHolder {
  std::vector<std::shared_ptr<ItemRecord>> items;
  void Visit(FieldVisitor& v) { Field(v, "Items", items); }
};

}  // namespace jsontest
