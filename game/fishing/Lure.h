#pragma once
// The lure on the end of the line (container 0). The fish manager reads its catalog item.
#include <memory>

#include "game/fishing/TacklePiece.h"

class GameItem;

class Lure : public TacklePiece {
 public:
  ENGINE_TYPE_NAME("Lure")
  std::shared_ptr<GameItem> gameItem;
};
