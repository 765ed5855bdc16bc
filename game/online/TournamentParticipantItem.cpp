/*
 * Shows one player's row and holds the value that TournamentStandings sorts by. A new row gets
 * Setup once, later records go through Refresh, and SetPositionNumber follows after sorting.
 */
#include "game/online/TournamentParticipantItem.h"

#include "game/core/GameManager.h"
#include "game/online/ServerManager.h"

using engine::Field;

namespace Ostrel::tournaments {

void TournamentParticipantItem::Visit(engine::FieldVisitor& v) {
  Field(v, "playerShowTextFlag", playerShowTextFlag);
  Field(v, "positionNo", positionNo);
  Field(v, "valueText", valueText);
  Field(v, "background", background);
  Field(v, "isOwnerColor", isOwnerColor);
}

float TournamentParticipantItem::ValueOf(const ServerDataStructures::TournamentParticipantData& data, int goal) {
  return goal == 0 ? static_cast<float>(data.FISH_COUNT) : data.FISH_WEIGHT;
}

void TournamentParticipantItem::ShowValue(int goal) {
  value = ValueOf(participantData, goal);
  engine::ui::Text* t = valueText.get();
  if (!t) return;
  GameManager* hub = GameManager::Instance();
  if (goal == 0) t->SetText(std::to_string(participantData.FISH_COUNT));
  else t->SetText(hub ? hub->ConvertWeight(participantData.FISH_WEIGHT, "F2") : GameManager::FormatNumber(value, "F2"));
}

// Name, flag and owner colour are set here and not in Refresh, so a row has to stay with the same
// player.
void TournamentParticipantItem::Setup(const ServerDataStructures::TournamentParticipantData& data, int goal) {
  participantData = data;
  if (auto* flag = playerShowTextFlag.get()) flag->Setup(data.PLAYER_NAME, data.COUNTRY_CODE);
  ShowValue(goal);
  ServerManager* server = ServerManager::Instance();
  if (engine::ui::Image* bg = background.get(); bg && server && data.PLAYER_ID == server->GetPlayerId())
    bg->SetColor(isOwnerColor);
}

void TournamentParticipantItem::Refresh(const ServerDataStructures::TournamentParticipantData& data, int goal) {
  participantData = data;
  // The record is stored before this test, so its other fields are up to date even when the shown
  // number stays.
  if (ValueOf(data, goal) == value) return;
  ShowValue(goal);
}

// Positions count from 0, so position 0 reads "1". The place given here overwrites the one that
// came with the record.
void TournamentParticipantItem::SetPositionNumber(int position) {
  transform()->SetSiblingIndex(position);
  if (engine::ui::Text* t = positionNo.get()) t->SetText(std::to_string(position + 1));
  participantData.PLAYER_POSITION = position;
}

}  // namespace Ostrel::tournaments
