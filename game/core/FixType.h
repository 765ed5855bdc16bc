#pragma once
// Which item the repair screen handles. The repair screen names it FixManager::FixType; the records
// component holds the hand-over before that screen exists, so the enumeration lives here.
#include <cstdint>

enum class FixType : int32_t { OnDamagedInSet = 0, OnSelectedSetItem = 1, OnSelectedInventoryItem = 2 };
