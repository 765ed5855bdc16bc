#pragma once
// The bait on the hook. The fish manager reads its catalog item.
#include <memory>

#include "game/fishing/TacklePiece.h"

class GameItem;

class Bait : public TacklePiece {
 public:
  ENGINE_TYPE_NAME("Bait")
  std::shared_ptr<GameItem> gameItem;
};
