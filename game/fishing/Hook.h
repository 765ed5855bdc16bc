#pragma once
// The hook on line container 1; the bait sits at `baitConatiner`. The fish manager reads its catalog item.
#include <memory>

#include "game/fishing/TacklePiece.h"

class GameItem;

class Hook : public TacklePiece {
 public:
  ENGINE_TYPE_NAME("Hook")
  void Visit(engine::FieldVisitor& v) override;

  engine::Ref<engine::Transform> baitConatiner;
  std::shared_ptr<GameItem> gameItem;
};
