/*
 * Keeps the rows of a tournament list in step with the records received. Fill updates, adds,
 * removes, sorts and numbers the list rows; AddPlayerOver looks after one further row in
 * playerOutOfListItem. The two are separate: Fill does not touch the extra row and Joined does not
 * count it, so the panels remove it with DestroyExtraRow when the player appears in the list.
 */
#include "game/online/TournamentStandings.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/online/ServerManager.h"

namespace Ostrel::tournaments {

TournamentParticipantItem* TournamentStandings::MakeRow(engine::Transform* container, const engine::TemplateRef& rowTemplate) {
  const engine::Template* t = rowTemplate.Get();
  if (!t || !container) {
    engine::Log::Error("no standings row: template \"{}\" or its container is missing", rowTemplate.name);
    return nullptr;
  }
  engine::GameObject* g = engine::Instantiate(*t, container);
  auto* row = g ? g->GetComponent<TournamentParticipantItem>() : nullptr;
  if (!row && g) {
    engine::Log::Error("standings row template \"{}\" has no TournamentParticipantItem", rowTemplate.name);
    engine::Destroy(g);
  }
  return row;
}

void TournamentStandings::Fill(const std::vector<Participant>& list, int goal, engine::Transform* container,
                               const engine::TemplateRef& rowTemplate) {
  // Rows whose object is gone leave first, because the searches and the sort below use the refs
  // without a null check.
  std::erase_if(rows, [](const engine::Ref<TournamentParticipantItem>& r) { return !r.get(); });
  for (const Participant& p : list) {
    // Rows are matched by player ID, so an ID that comes twice in the list refreshes the row just
    // made instead of adding a second.
    auto it = std::find_if(rows.begin(), rows.end(), [&](auto& r) { return r->participantData.PLAYER_ID == p.PLAYER_ID; });
    if (it != rows.end()) {
      (*it)->Refresh(p, goal);
      continue;
    }
    if (TournamentParticipantItem* row = MakeRow(container, rowTemplate)) {
      row->Setup(p, goal);
      rows.emplace_back(row);
    }
  }
  std::erase_if(rows, [&](engine::Ref<TournamentParticipantItem>& r) {
    const std::string& id = r->participantData.PLAYER_ID;
    bool listed = std::any_of(list.begin(), list.end(), [&](const Participant& p) { return p.PLAYER_ID == id; });
    if (listed) return false;
    engine::Log::Info("Nie znalazłem gracza: {}", id.substr(0, 64));
    engine::Destroy(r->gameObject());
    return true;
  });
  // Higher values come first, and equal ones keep their order: rows A 5, B 7, C 5 become B, A, C,
  // and A and C do not swap on the next refresh.
  std::stable_sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a->value > b->value; });
  for (size_t i = 0; i < rows.size(); ++i) rows[i]->SetPositionNumber(static_cast<int>(i));
}

void TournamentStandings::AddPlayerOver(const Participant& record, int goal, engine::Transform* container,
                                        const engine::TemplateRef& rowTemplate) {
  TournamentParticipantItem* row = playerOutOfListItem.get();
  if (!row) {
    row = MakeRow(container, rowTemplate);
    if (!row) return;
    playerOutOfListItem = row;
    row->Setup(record, goal);
  } else {
    row->Refresh(record, goal);
  }
  // The row shows this position plus one: 57 reads "58", and a negative one is raised to 0 and
  // reads "1".
  row->SetPositionNumber(std::max(0, record.PLAYER_POSITION));
}

bool TournamentStandings::Joined() const {
  ServerManager* server = ServerManager::Instance();
  if (!server) return false;
  std::string me = server->GetPlayerId();
  return std::any_of(rows.begin(), rows.end(), [&](auto& r) { return r.get() && r->participantData.PLAYER_ID == me; });
}

void TournamentStandings::DestroyExtraRow() {
  if (TournamentParticipantItem* row = playerOutOfListItem.get()) engine::Destroy(row->gameObject());
  playerOutOfListItem.reset();
}

void TournamentStandings::Clear(engine::Transform* container, engine::Transform* extraContainer) {
  rows.clear();
  DestroyExtraRow();
  GameManager::ClearContent(container);
  GameManager::ClearContent(extraContainer);
}

}  // namespace Ostrel::tournaments
