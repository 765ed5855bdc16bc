/*
 * Shows the running tournament during play and keeps it current. Setup copies
 * hub->currentTournament into tournamentData, writes the texts and requests the standings; Update
 * does nothing until one Setup has run to its end, then asks the server again each time
 * refreshTimer runs out. FillParticipantsList and AddPlayerOverParticipantsList hand the records
 * to standings, using the goal of the stored copy. Catch notices wait in stackPlayerCaughtFish,
 * and Update takes them out one by one. When a later Setup finds another ID at the hub, it may
 * open the results from the standings still held here, then destroys the panel.
 */
#include "game/online/TournamentInGamePanel.h"

#include <cctype>

#include "engine/core/EngineAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/GameManager.h"
#include "game/core/GameText.h"
#include "game/fishing/PlayerManager.h"
#include "game/panel/GamePanel.h"
#include "game/online/ParticipantCaughtFishItem.h"
#include "game/online/ServerManager.h"
#include "game/online/TournamentDonePanel.h"

using engine::Field;

namespace Ostrel::tournaments {

namespace {
void SetText(const engine::Ref<engine::ui::Text>& ref, const std::string& text) {
  if (engine::ui::Text* t = ref.get()) t->SetText(text);
}
}  // namespace

void TournamentInGamePanel::Visit(engine::FieldVisitor& v) {
  Field(v, "tournamentNameText", tournamentNameText);
  Field(v, "participantsCountText", participantsCountText);
  Field(v, "tournamentGoalText", tournamentGoalText);
  Field(v, "tournamentTimeText", tournamentTimeText);
  Field(v, "participantsContainer", participantsContainer);
  Field(v, "participantOutOfListContainer", participantOutOfListContainer);
  Field(v, "participantsCaughtFishContainer", participantsCaughtFishContainer);
  Field(v, "participantTemplate", participantTemplate);
  Field(v, "donePanelTemplate", donePanelTemplate);
  Field(v, "caughtFishTemplate", caughtFishTemplate);
  Field(v, "animator", animator);
}

void TournamentInGamePanel::Start() {
  if (!animator.get()) animator = gameObject()->GetComponent<engine::anim::Animator>();
  if (!playerManager.get()) playerManager = engine::FindObjectOfType<Ostrel::player::PlayerManager>();
  Setup();
}

bool TournamentInGamePanel::CatchPanelShown() const {
  Ostrel::player::PlayerManager* angler = playerManager.get();
  auto* panel = angler ? dynamic_cast<GamePanel*>(angler->gamePanel.get()) : nullptr;
  return panel && panel->GetCurrentFishPanel();
}

void TournamentInGamePanel::OnDestroy() {
  GameManager* hub = GameManager::Instance();
  // Clears the hub's link only if it still points here; another panel may have registered itself
  // since, and its link must survive.
  if (hub && hub->GetSetTournamentInGamePanel() == this) hub->GetSetTournamentInGamePanel(nullptr);
}

void TournamentInGamePanel::Setup() {
  GameManager* hub = GameManager::Instance();
  if (!hub) return;
  const ServerDataStructures::TournamentData& current = hub->currentTournament;
  // Must run before the copy below, while tournamentData still holds the tournament that was
  // shown. With 2 s left on it the results open; with 300 s left the panel goes without them.
  if (isFirstSetupDone && current.ID != tournamentData.ID) {
    engine::Log::Info("Tournament done by time ID:{}", tournamentData.ID);
    if (tournamentData.SecondsLeft() <= 60) ShowDonePanel();
    engine::Destroy(gameObject());
    return;
  }
  tournamentData = current;
  if (!isFirstSetupDone) hub->GetSetTournamentInGamePanel(this);
  ServerManager* server = ServerManager::Instance();
  if (tournamentData.TYPE == "DAILY") {
    if (!isFirstSetupDone) SetText(tournamentNameText, GameText::Upper(GameManager::GetTranslateText("Tournaments/DAILY_TOURNAMENT")));
    SetText(participantsCountText, std::to_string(tournamentData.PARTICIPANTS_COUNT));
    // Joined looks at the list rows only, so a player outside the list is asked for separately on
    // each Setup until a row holds their ID.
    if (!standings.Joined() && server)
      server->GetTournamentPlayerParticipant(tournamentData.TYPE, tournamentData.ID, tournamentData.GOAL_INDEX);
  } else if (tournamentData.TYPE == "QUICK") {
    if (!isFirstSetupDone) SetText(tournamentNameText, GameText::Upper(GameManager::GetTranslateText("Tournaments/QUICK_TOURNAMENT")));
    SetText(participantsCountText, std::to_string(tournamentData.PARTICIPANTS_COUNT) + " / 50");
  }
  SetText(tournamentGoalText, hub->TournamentGetGoalTextByIndex(tournamentData.GOAL_INDEX));
  SetText(tournamentTimeText, GameManager::ConvertSecondsToTime(static_cast<float>(tournamentData.SecondsLeft())));
  if (server) server->GetTournamentParticipants(tournamentData.TYPE, tournamentData.ID, tournamentData.GOAL_INDEX);
  // Set last: the first-time steps above, the name and the registration at the hub, depend on it
  // being false, and Update waits for it.
  isFirstSetupDone = true;
}

void TournamentInGamePanel::Update() {
  if (!isFirstSetupDone) return;
  // Game time: the refresh stands still under a menu and while the results show.
  refreshTimer -= engine::Time::deltaTime();
  if (refreshTimer <= 0) {
    // Set to the full interval rather than increased by it, so one 7 s frame causes one request,
    // not two.
    refreshTimer = kRefreshSeconds;
    if (ServerManager* server = ServerManager::Instance()) server->GetTournament(tournamentData.TYPE);
  }
  if (engine::anim::Animator* a = animator.get(); a && a->HasParameter("isHide")) a->SetBool("isHide", CatchPanelShown());
  if (!currentShowParticipantCaughtFish.get() && !stackPlayerCaughtFish.empty()) {
    const engine::Template* t = caughtFishTemplate.Get();
    engine::GameObject* g = t ? engine::Instantiate(*t, participantsCaughtFishContainer.get()) : nullptr;
    auto* item = g ? g->GetComponent<ParticipantCaughtFishItem>() : nullptr;
    if (item) {
      item->Setup(stackPlayerCaughtFish.front());
      currentShowParticipantCaughtFish = item;
    } else {
      engine::Log::Error("no catch notice: template \"{}\" missing or without its component", caughtFishTemplate.name);
      if (g) engine::Destroy(g);
    }
    // Removed even when no item could be made; otherwise a missing template would try and log the
    // same notice on every frame.
    stackPlayerCaughtFish.pop_front();
  }
}

void TournamentInGamePanel::FillParticipantsList(const std::vector<Participant>& list) {
  standings.Fill(list, tournamentData.GOAL_INDEX, participantsContainer.get(), participantTemplate);
  GameManager* hub = GameManager::Instance();
  // Once the player has a row in the list, the extra row would show them twice.
  if (hub && hub->currentTournament.TYPE == "DAILY" && standings.Joined() && standings.HasExtraRow())
    standings.DestroyExtraRow();
}

void TournamentInGamePanel::AddPlayerOverParticipantsList(const Participant& record) {
  // The extra row has its own container here, so the sibling index it is given does not disturb
  // the order of the list.
  standings.AddPlayerOver(record, tournamentData.GOAL_INDEX, participantOutOfListContainer.get(), participantTemplate);
}

void TournamentInGamePanel::SendFishTournament(const PlayerDataManager::CatchFish& catchFish) {
  // Whether the player takes part is the server's to decide.
  if (ServerManager* server = ServerManager::Instance())
    server->SendTournamentFishToServer(catchFish, tournamentData.ID, tournamentData.GOAL_INDEX);
}

void TournamentInGamePanel::AddPlayerFishCaught(const ServerDataStructures::ServerMessage& message) {
  // A flood of notices must not grow without end; the newest matter most.
  if (stackPlayerCaughtFish.size() >= 50) stackPlayerCaughtFish.pop_front();
  stackPlayerCaughtFish.push_back(message);
}

TournamentDonePanel* TournamentInGamePanel::ShowDonePanel() {
  GameManager* hub = GameManager::Instance();
  const engine::Template* t = donePanelTemplate.Get();
  if (!hub || !t) {
    engine::Log::Error("no tournament results: no template \"{}\"", donePanelTemplate.name);
    return nullptr;
  }
  // Placed beside this panel, not under it: Setup destroys this panel right after the call, and
  // the results must outlive it.
  engine::GameObject* g = engine::Instantiate(*t, transform()->parent());
  auto* done = g ? g->GetComponent<TournamentDonePanel>() : nullptr;
  if (!done) {
    if (g) engine::Destroy(g);
    return nullptr;
  }
  hub->GetSetTournamentDonePanel(done);
  std::vector<Participant> entries;
  ServerManager* server = ServerManager::Instance();
  std::string me = server ? server->GetPlayerId() : std::string();
  bool playerInTop = false;
  // The entries are the top three rows plus the player's own if it is lower. With ten rows and the
  // player at index 6, rows 0, 1, 2 and 6 go in; with the player at index 1, just the first three.
  for (size_t i = 0; i < standings.rows.size() && i < 3; ++i) {
    if (!standings.rows[i].get()) continue;
    entries.push_back(standings.rows[i]->participantData);
    playerInTop = playerInTop || entries.back().PLAYER_ID == me;
  }
  if (!playerInTop) {
    for (size_t i = 3; i < standings.rows.size(); ++i) {
      if (standings.rows[i].get() && standings.rows[i]->participantData.PLAYER_ID == me) {
        entries.push_back(standings.rows[i]->participantData);
        break;
      }
    }
    // Four entries mean the player's own row was found above; with three or fewer, the extra row
    // supplies the record, if there is one.
    if (entries.size() <= 3)
      if (TournamentParticipantItem* extra = standings.playerOutOfListItem.get()) entries.push_back(extra->participantData);
  }
  done->Setup(tournamentData, entries);
  return done;
}

}  // namespace Ostrel::tournaments
