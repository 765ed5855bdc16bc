#pragma once
// One row of a tournament's standings (the menu's card and the in-game panel): position, name and flag,
// and the value the rows are sorted by: the fish count (goal 0) or the weight (goals 1 and 2).
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ServerDataStructures.h"
#include "game/online/PlayerShowTextFlag.h"

namespace Ostrel::tournaments {

class TournamentParticipantItem : public engine::Component {
 public:
  ENGINE_TYPE_NAME("TournamentParticipantItem")
  void Visit(engine::FieldVisitor& v) override;

  engine::Ref<Ostrel::player::PlayerShowTextFlag> playerShowTextFlag;
  engine::Ref<engine::ui::Text> positionNo;
  engine::Ref<engine::ui::Text> valueText;
  engine::Ref<engine::ui::Image> background;  // optional: the row's own background
  engine::Color isOwnerColor{0.96f, 0.66f, 0.18f, 0.5f};
  float value = 0;
  ServerDataStructures::TournamentParticipantData participantData;

  void Setup(const ServerDataStructures::TournamentParticipantData& data, int tournamentGoalIndex);
  void Refresh(const ServerDataStructures::TournamentParticipantData& data, int tournamentGoalIndex);
  void SetPositionNumber(int position);

  static float ValueOf(const ServerDataStructures::TournamentParticipantData& data, int tournamentGoalIndex);

 private:
  void ShowValue(int tournamentGoalIndex);
};

}  // namespace Ostrel::tournaments
