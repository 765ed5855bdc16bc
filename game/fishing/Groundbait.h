#pragma once
// A groundbait ball, in the angler's hand or flying. The angler takes and aims it; the flight, the splash and
// the fish zone where it lands come with the groundbait's own work.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Vector.h"
#include "game/core/PlayerDataManager.h"

class Groundbait : public engine::Component {
 public:
  enum class Stage : int32_t { None = 0, Throw = 1 };
  ENGINE_TYPE_NAME("Groundbait")
  void Visit(engine::FieldVisitor& v) override;

  std::shared_ptr<PlayerDataManager::PlayerItem> playerItem;
  // Where the flight goes.
  engine::Vector3 dstPosition;
  Stage stage = Stage::None;
};
