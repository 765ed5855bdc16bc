#pragma once
// The standings list that the menu's tournament card and the in-game tournament panel share: rows kept by
// player id, refreshed from each answer, sorted highest first and numbered from 1, and the extra row that
// shows the player's own place when the list does not hold it.
#include <string>
#include <vector>

#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "game/core/ServerDataStructures.h"
#include "game/online/TournamentParticipantItem.h"

namespace Ostrel::tournaments {

class TournamentStandings {
 public:
  using Participant = ServerDataStructures::TournamentParticipantData;

  std::vector<engine::Ref<TournamentParticipantItem>> rows;
  engine::Ref<TournamentParticipantItem> playerOutOfListItem;

  void Fill(const std::vector<Participant>& list, int goalIndex, engine::Transform* container,
            const engine::TemplateRef& rowTemplate);
  // The player's own place, in its extra row: the server's position + 1.
  void AddPlayerOver(const Participant& record, int goalIndex, engine::Transform* container,
                     const engine::TemplateRef& rowTemplate);
  // Some listed row shows the player's own id (the extra row does not count).
  bool Joined() const;
  bool HasExtraRow() const { return playerOutOfListItem.get() != nullptr; }
  void DestroyExtraRow();
  // Every row gone, the extra one too; every child of the containers destroyed.
  void Clear(engine::Transform* container, engine::Transform* extraContainer = nullptr);

 private:
  static TournamentParticipantItem* MakeRow(engine::Transform* container, const engine::TemplateRef& rowTemplate);
};

}  // namespace Ostrel::tournaments
