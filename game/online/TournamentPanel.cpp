/*
 * Runs one tournament card: it asks the server for the tournament of its type, shows it and offers
 * the join or enter buttons. OnEnable blanks the card and sends the first request, and Update
 * repeats it on a timer. Setup stores the received tournament in currentTournamentData, which the
 * list, join and enter methods need, so they return early while it is empty. Being joined is read
 * from the standings rows, not from the tournament itself. Setup therefore works with the rows it
 * already has, and FillParticipantsList sets the buttons again once new rows are in.
 */
#include "game/online/TournamentPanel.h"

#include <algorithm>
#include <cctype>

#include "engine/core/EngineAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/GameText.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"
#include "game/online/ServerManager.h"

using engine::Field;

namespace Ostrel::tournaments {

namespace {
void SetText(const engine::Ref<engine::ui::Text>& ref, const std::string& text) {
  if (engine::ui::Text* t = ref.get()) t->SetText(text);
}
}  // namespace

void TournamentPanel::Visit(engine::FieldVisitor& v) {
  Field(v, "tournamentType", tournamentType);
  Field(v, "tournamentNameText", tournamentNameText);
  Field(v, "participantsCountText", participantsCountText);
  Field(v, "tournamentGoalText", tournamentGoalText);
  Field(v, "tournamentTimeText", tournamentTimeText);
  Field(v, "tournamentPrizepoolText", tournamentPrizepoolText);
  Field(v, "locationImage", locationImage);
  Field(v, "noLicenceNoticeText", noLicenceNoticeText);
  Field(v, "enterButton", enterButton);
  Field(v, "prizepoolCoinImage", prizepoolCoinImage);
  Field(v, "normalColorParticipantsCount", normalColorParticipantsCount);
  Field(v, "oversizeColorParticipantsCount", oversizeColorParticipantsCount);
  Field(v, "tournamentJoinButtons", tournamentJoinButtons);
  Field(v, "participantsContainer", participantsContainer);
  Field(v, "participantTemplate", participantTemplate);
}

void TournamentPanel::Awake() { RegisterHandler("EnterButton", [this] { EnterButton(); }); }

std::string TournamentPanel::CoinSprite(int coinType) { return coinType == 1 ? "UI/CoinGold" : "UI/CoinSilver"; }

// Cleared first so that an earlier tournament does not stay on screen during the wait; clearing
// also restarts the timer, which puts the next request 3 s after this one.
void TournamentPanel::OnEnable() {
  ClearPanel();
  if (ServerManager* server = ServerManager::Instance()) server->GetTournament(TypeName());
}

void TournamentPanel::Update() {
  // Real time: the menu's clock is stopped.
  refreshTimer -= engine::Time::unscaledDeltaTime();
  if (refreshTimer > 0) return;
  refreshTimer = kRefreshSeconds;
  if (ServerManager* server = ServerManager::Instance()) server->GetTournament(TypeName());
}

void TournamentPanel::ClearPanel() {
  SetText(tournamentNameText,
          "<color=red>" + GameText::Upper(GameManager::GetTranslateText("Tournaments/TOURNAMENT_NOT_FOUND")) + "</color>");
  if (engine::ui::Image* i = locationImage.get()) i->gameObject()->SetActive(false);
  for (auto* ref : {&tournamentGoalText, &tournamentTimeText, &participantsCountText, &tournamentPrizepoolText})
    SetText(*ref, " - ");
  SetText(noLicenceNoticeText, "");
  ShowJoinButtons(false);
  ShowEnterButton(false);
  // From here until the next Setup, standings that arrive late are ignored, so they cannot fill
  // the blank card.
  currentTournamentData.reset();
  standings.Clear(participantsContainer.get());
  refreshTimer = kRefreshSeconds;
}

void TournamentPanel::ShowJoinButtons(bool show) {
  for (auto& ref : tournamentJoinButtons)
    if (BuyButton* b = ref.get()) b->gameObject()->SetActive(show);
}

void TournamentPanel::ShowEnterButton(bool show) {
  if (engine::GameObject* b = enterButton.get(); b && b->activeSelf() != show) b->SetActive(show);
}

void TournamentPanel::SetupJoinButton(size_t index, int licenceFlag, float price) {
  // A card may have fewer than two buttons; an index past the end is passed over.
  if (index >= tournamentJoinButtons.size()) return;
  BuyButton* b = tournamentJoinButtons[index].get();
  if (!b) return;
  b->gameObject()->SetActive(true);
  b->Setup(licenceFlag, price);
}

void TournamentPanel::Setup(const TournamentData& t) {
  GameManager* hub = GameManager::Instance();
  ServerManager* server = ServerManager::Instance();
  PlayerDataManager* records = PlayerDataManager::instance();
  if (!hub) return;
  currentTournamentData = t;
  bool joined = IsJoined();
  bool gold = t.COIN_TYPE == static_cast<int>(GameManager::CoinsType::Gold);
  // A gold tournament's fee is in gold: the one-gold-coin join is its only join.
  auto showJoins = [&](int licenceFlag) {
    // A silver tournament with a fee of 200 shows 200 on button 0 and 1 on button 1. A gold one
    // with a fee of 5 hides button 0 and shows 5 on button 1.
    if (gold) {
      if (!tournamentJoinButtons.empty())
        if (BuyButton* b = tournamentJoinButtons[0].get()) b->gameObject()->SetActive(false);
      SetupJoinButton(1, licenceFlag, static_cast<float>(t.ENTRY_FEE));
    } else {
      SetupJoinButton(0, licenceFlag, static_cast<float>(t.ENTRY_FEE));
      SetupJoinButton(1, licenceFlag, 1);
    }
  };
  if (t.TYPE == "DAILY") {
    SetText(tournamentNameText, GameText::Upper(GameManager::GetTranslateText("Tournaments/ALL_FISHING_SPOT_IN_WORLD")));
    if (engine::ui::Image* i = locationImage.get()) i->gameObject()->SetActive(false);
    SetText(participantsCountText, std::to_string(t.PARTICIPANTS_COUNT));
    // The extra row stands for a player who takes part but is outside the list, so it counts as
    // joined here. The flag is a fixed 1, as no licence is looked up for a daily tournament.
    if (joined || standings.HasExtraRow()) ShowJoinButtons(false);
    else showJoins(1);
    if (!joined && server) server->GetTournamentPlayerParticipant(t.TYPE, t.ID, t.GOAL_INDEX);
    ShowEnterButton(joined || standings.HasExtraRow());
  } else if (t.TYPE == "QUICK") {
    const GameManager::FishingCountry::Location* location =
        hub->GetFishingLocationByCountryNameAndIndex(t.COUNTRY_NAME, t.LOCATION_INDEX);
    if (location) {
      SetText(tournamentNameText, OnlineLinks::ShownPlayerName(t.COUNTRY_NAME) + " - " + location->name);
      if (engine::ui::Image* i = locationImage.get()) {
        i->gameObject()->SetActive(true);
        i->SetSprite(location->locationImage);
      }
    } else {
      engine::Log::Warn("quick tournament {}: location {} of \"{}\" is not in the world; its name and picture stay",
                        t.ID, t.LOCATION_INDEX, t.COUNTRY_NAME.substr(0, 64));
    }
    SetText(participantsCountText, std::to_string(t.PARTICIPANTS_COUNT) + " / " + std::to_string(kQuickTournamentCap));
    engine::ui::Text* count = participantsCountText.get();
    // With 49 of 50 places taken the joins are still offered; at 50 they go and the count changes
    // colour. The enter button is set after this block, so a joined player can still enter a full
    // tournament.
    if (t.PARTICIPANTS_COUNT < kQuickTournamentCap) {
      if (joined) {
        ShowJoinButtons(false);
      } else {
        auto profile = records ? records->GetPlayerData() : nullptr;
        // Either a licence for the country or a VIP account is enough; without the data manager
        // there is no pass.
        bool pass = (records && records->CheckLicence(t.COUNTRY_NAME)) || (profile && profile->isVipAccount);
        if (pass) {
          SetText(noLicenceNoticeText, "");
        } else {
          SetText(noLicenceNoticeText, GameManager::ReplacePlaceholder(GameManager::GetTranslateText("Tournaments/TOURNAMENT_NO_LICENCE"),
                                                                      "<location>", OnlineLinks::ShownPlayerName(t.COUNTRY_NAME)));
        }
        // Without a pass the buttons still appear, but set up with flag 0.
        showJoins(pass ? 1 : 0);
      }
      if (count) count->SetColor(normalColorParticipantsCount);
    } else {
      ShowJoinButtons(false);
      if (count) count->SetColor(oversizeColorParticipantsCount);
    }
    ShowEnterButton(joined);
  }
  SetText(tournamentGoalText, hub->TournamentGetGoalTextByIndex(t.GOAL_INDEX));
  SetText(tournamentTimeText, hub->TournamentGetRemainingTime(t.SecondsLeft()));
  // The pool is every entry fee, in the tournament's own coins.
  SetText(tournamentPrizepoolText, std::to_string(static_cast<int64_t>(t.PARTICIPANTS_COUNT) * t.ENTRY_FEE));
  if (engine::ui::Image* coin = prizepoolCoinImage.get()) coin->SetSprite(CoinSprite(t.COIN_TYPE));
  // Has to follow the branches above, which may have just shown the buttons. At 60 s they are
  // hidden, at 61 s they stay. FillParticipantsList only hides join buttons, so it cannot bring
  // them back before the next Setup.
  if (t.SecondsLeft() <= 60) ShowJoinButtons(false);
  if (server) server->GetTournamentParticipants(t.TYPE, t.ID, t.GOAL_INDEX);
}

void TournamentPanel::FillParticipantsList(const std::vector<Participant>& list) {
  if (!currentTournamentData) return;
  const TournamentData& t = *currentTournamentData;
  standings.Fill(list, t.GOAL_INDEX, participantsContainer.get(), participantTemplate);
  bool joined = IsJoined();
  if (t.TYPE == "DAILY") {
    // The player now has a row of their own in the list; keeping the extra one would show them
    // twice.
    if (joined && standings.HasExtraRow()) standings.DestroyExtraRow();
    if (joined || standings.HasExtraRow()) ShowJoinButtons(false);
    // Entering needs the player to take part; the standings may show that before the next tournament answer.
    ShowEnterButton(joined || standings.HasExtraRow());
  } else if (t.TYPE == "QUICK") {
    if (joined) {
      ShowEnterButton(true);
      ShowJoinButtons(false);
    } else {
      // The join buttons are left alone: Setup has already weighed the cap, the licence and the
      // time left.
      ShowEnterButton(false);
    }
  }
}

void TournamentPanel::AddPlayerOverParticipantsList(const Participant& record) {
  if (!currentTournamentData) return;
  standings.AddPlayerOver(record, currentTournamentData->GOAL_INDEX, participantsContainer.get(), participantTemplate);
}

void TournamentPanel::JoinTournament(GameManager::CoinsType coinsType) {
  ServerManager* server = ServerManager::Instance();
  if (!currentTournamentData || !server) return;
  const TournamentData& t = *currentTournamentData;
  bool gold = coinsType == GameManager::CoinsType::Gold;
  // One gold coin joins a silver tournament; a gold tournament takes its fee in gold.
  int fee = gold && t.COIN_TYPE != static_cast<int>(GameManager::CoinsType::Gold) ? 1 : t.ENTRY_FEE;
  // For a silver tournament with a fee of 200, gold coins send 1 and silver coins send 200; for a
  // gold tournament with a fee of 5, gold coins send 5.
  server->JoinTournament(t.ID, static_cast<int>(coinsType), fee);
}

void TournamentPanel::EnterButton() {
  GameManager* hub = GameManager::Instance();
  if (!currentTournamentData || !hub) return;
  const TournamentData& t = *currentTournamentData;
  if (t.TYPE == "DAILY") {
    hub->currentTournament = t;
    hub->UnloadAddectiveScene();
    return;
  }
  if (t.TYPE != "QUICK") return;
  const GameManager::FishingCountry::Location* location =
      hub->GetFishingLocationByCountryNameAndIndex(t.COUNTRY_NAME, t.LOCATION_INDEX);
  // Checked before the hub is touched, so a failed lookup leaves its current tournament as it was.
  if (!location) {
    engine::Log::Warn("quick tournament {}: its location is not in the world; the player stays", t.ID);
    return;
  }
  hub->currentTournament = t;
  // The player is already in that location's scene, so it need not be loaded again.
  if (hub->currentScene.name() == location->locationSceneName) {
    hub->UnloadAddectiveScene();
    return;
  }
  // The loader gets the root of this card's hierarchy, so walk up until no parent is left.
  engine::Transform* canvas = transform();
  while (canvas->parent()) canvas = canvas->parent();
  StartCoroutine(hub->LoadLocationScene(location->locationSceneName, canvas));
}

}  // namespace Ostrel::tournaments
