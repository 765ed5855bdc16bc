/*
 * Shows a join fee, locks the button when this join is not open to the player, and passes a press
 * on to the tournament panel. Setup stores the price and sets the lock; Buy, reached through the
 * handler from Awake, relies on both, so Setup has to come first.
 */
#include "game/online/TournamentJoinButton.h"

#include "engine/core/Log.h"
#include "engine/platform/Format.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"

using engine::Field;

namespace Ostrel::tournaments {

void TournamentJoinButton::Visit(engine::FieldVisitor& v) {
  Field(v, "tournamentPanel", tournamentPanel);
  Field(v, "valueText", valueText);
  Field(v, "lockImage", lockImage);
  Field(v, "buyType", buyType);
}

void TournamentJoinButton::Awake() { RegisterHandler("Buy", [this] { Buy(); }); }

namespace {
std::shared_ptr<PlayerData> Profile() {
  PlayerDataManager* records = PlayerDataManager::instance();
  return records ? records->GetPlayerData() : nullptr;
}
}  // namespace

// levelReq_ works as a flag: 0 locks a silver join unless the profile is a VIP one, and a missing
// profile counts as not VIP. Any other value leaves the join open.
void TournamentJoinButton::Setup(int levelReq_, float prizeValue) {
  levelReq = levelReq_;
  coinsValue = prizeValue;
  if (engine::ui::Text* t = valueText.get()) t->SetText(prizeValue == 0 ? "FREE" : engine::Format::General(prizeValue));
  auto profile = Profile();
  // The gold join ignores the licence: without it, one gold coin still joins.
  bool locked = buyType == GameManager::CoinsType::Silver && levelReq == 0 && !(profile && profile->isVipAccount);
  if (engine::ui::Image* lock = lockImage.get()) lock->gameObject()->SetActive(locked);
  if (auto* button = gameObject()->GetComponent<engine::ui::Button>()) button->SetInteractable(!locked);
}

bool TournamentJoinButton::pressable() const {
  auto* button = gameObject()->GetComponent<engine::ui::Button>();
  return !button || button->interactable();
}

void TournamentJoinButton::Buy() {
  auto profile = Profile();
  GameManager* hub = GameManager::Instance();
  if (!profile || !hub || !pressable()) return;
  float balance = buyType == GameManager::CoinsType::Gold ? profile->playerGoldCoins : profile->playerSilverCoins;
  // A balance equal to the fee is enough: with 100 coins a fee of 100 goes through, and a fee of
  // 101 opens the offer popup instead.
  if (coinsValue > balance) {
    engine::Log::Info("{}", buyType == GameManager::CoinsType::Gold ? "Za mało gold coinsów" : "Za mało silver coinsów");
    if (buyType == GameManager::CoinsType::Gold) hub->ShowOfferCoinsGoldPopup();
    else hub->ShowOfferCoinsSilverPopup();
    return;
  }
  if (TournamentPanel* panel = tournamentPanel.get()) panel->JoinTournament(static_cast<int>(buyType));
}

}  // namespace Ostrel::tournaments
