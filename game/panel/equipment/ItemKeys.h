#pragma once
// The translation key of an item's sub-type: the kind's name and the sub-type's name in capitals joined by
// "_" (ROD_SPINNING, LINE_BRAID, FISHNET_ROUNDED). The equipment window's tabs and the item detail's type
// row both read it.
#include <string>
#include <string_view>

#include "game/core/GameText.h"
#include "game/core/StoreManager.h"

inline std::string UpperName(std::string_view name) { return GameText::Upper(name); }

inline std::string SubTypeKey(StoreManager::ItemType kind, std::string_view subTypeName) {
  return UpperName(StoreManager::ItemTypeName(kind)) + "_" + UpperName(subTypeName);
}
