#pragma once
// The slingshot in the angler's left hand. The angler takes and drops it; loading, aiming and the shot come
// with the slingshot's own work.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Vector.h"
#include "game/core/PlayerDataManager.h"

class Slingshot : public engine::Component {
 public:
  ENGINE_TYPE_NAME("Slingshot")
  void Visit(engine::FieldVisitor& v) override;

  engine::Ref<engine::Component> gamePanel;
  std::shared_ptr<PlayerDataManager::PlayerItem> playerItem;
};
