#pragma once
// The fish finder in the angler's left hand. The angler takes and drops it; its probe comes with the fish
// finder's own work.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Vector.h"
#include "game/core/PlayerDataManager.h"

class FishFinder : public engine::Component {
 public:
  ENGINE_TYPE_NAME("FishFinder")
  void Visit(engine::FieldVisitor& v) override;

  engine::Ref<engine::Component> gamePanel;
  std::shared_ptr<PlayerDataManager::PlayerItem> playerItem;
};
