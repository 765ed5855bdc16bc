#pragma once
// The tournament panel over a location's game panel while a tournament is current: name, goal, time left,
// participant count and live standings, refreshed every 3 s of game time; other participants' catches as
// short notices; every fish the player lands reported to the tournament. When the server names another
// tournament the one shown has ended: the results show (when it had at most 60 s left at the last refresh)
// and the panel goes.
#include <deque>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/ui/Text.h"
#include "game/core/OnlineLinks.h"
#include "game/core/ServerDataStructures.h"
#include "game/online/TournamentStandings.h"

namespace Ostrel::player {
class PlayerManager;
}

namespace Ostrel::tournaments {

class ParticipantCaughtFishItem;
class TournamentDonePanel;

class TournamentInGamePanel : public engine::Component, public TournamentPanelLink {
 public:
  using Participant = ServerDataStructures::TournamentParticipantData;
  static constexpr float kRefreshSeconds = 3;

  ENGINE_TYPE_NAME("TournamentInGamePanel")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  engine::Ref<engine::ui::Text> tournamentNameText, participantsCountText, tournamentGoalText, tournamentTimeText;
  engine::Ref<engine::Transform> participantsContainer, participantOutOfListContainer, participantsCaughtFishContainer;
  engine::TemplateRef participantTemplate, donePanelTemplate, caughtFishTemplate;
  engine::Ref<engine::anim::Animator> animator;
  // The angler, whose game panel tells whether a catch is being handled.
  engine::Ref<Ostrel::player::PlayerManager> playerManager;
  // A copy of the hub's tournament: the panel keeps the shown tournament after the hub's has moved on.
  ServerDataStructures::TournamentData tournamentData;
  TournamentStandings standings;
  bool isFirstSetupDone = false;
  float refreshTimer = kRefreshSeconds;
  std::deque<ServerDataStructures::ServerMessage> stackPlayerCaughtFish;
  engine::Ref<ParticipantCaughtFishItem> currentShowParticipantCaughtFish;

  void Setup();
  void FillParticipantsList(const std::vector<Participant>& list);
  void AddPlayerOverParticipantsList(const Participant& record);
  void SendFishTournament(const PlayerDataManager::CatchFish& catchFish) override;
  void AddPlayerFishCaught(const ServerDataStructures::ServerMessage& message) override;
  // The results of the shown tournament, under the game panel; nothing without a template.
  TournamentDonePanel* ShowDonePanel();
  // The game panel shows a catch panel: the tournament panel slides away meanwhile.
  bool CatchPanelShown() const;
};

}  // namespace Ostrel::tournaments
