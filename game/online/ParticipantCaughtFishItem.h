#pragma once
// A short notice of another participant's catch: name and flag, the species and its weight. It shows for
// 5 s of game time and then goes, and the tournament panel shows the next.
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ServerDataStructures.h"
#include "game/online/PlayerShowTextFlag.h"

namespace Ostrel::tournaments {

class ParticipantCaughtFishItem : public engine::Component {
 public:
  ENGINE_TYPE_NAME("ParticipantCaughtFishItem")
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;

  engine::Ref<Ostrel::player::PlayerShowTextFlag> playerShowTextFlag;
  engine::Ref<engine::ui::Image> fishImage;
  engine::Ref<engine::ui::Text> fishName, fishWeight;
  float timeToDestroy = 5;

  // param1 the name, param2 the country code, param3 the species index, param4 the weight in kilograms.
  void Setup(const ServerDataStructures::ServerMessage& caughtFishData);
};

}  // namespace Ostrel::tournaments
