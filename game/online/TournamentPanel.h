#pragma once
// One tournament card of the tournaments screen: the running tournament of its kind as the server reports
// it, with its standings, the two join buttons and the button that takes the player to it. It asks again
// every 3 s of real time while it shows.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/ServerDataStructures.h"
#include "game/online/ScreenTabs.h"
#include "game/online/TournamentStandings.h"
#include "game/shop/BuyButton.h"

namespace Ostrel::tournaments {

// Its two join buttons are the shop's buy buttons, which hand the join back to the card.
class TournamentPanel : public engine::Component, public TournamentJoin {
 public:
  using TournamentData = ServerDataStructures::TournamentData;
  using Participant = ServerDataStructures::TournamentParticipantData;
  static constexpr int kQuickTournamentCap = 50;
  static constexpr float kRefreshSeconds = 3;

  ENGINE_TYPE_NAME("TournamentPanel")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;

  GameManager::TournamentTypes tournamentType = GameManager::TournamentTypes::DAILY;
  engine::Ref<engine::ui::Text> tournamentNameText, participantsCountText, tournamentGoalText, tournamentTimeText,
      tournamentPrizepoolText;
  engine::Ref<engine::ui::Image> locationImage;
  engine::Ref<engine::ui::Text> noLicenceNoticeText;       // optional
  engine::Ref<engine::GameObject> enterButton;             // optional
  engine::Ref<engine::ui::Image> prizepoolCoinImage;       // optional: the pool's coin
  engine::Color normalColorParticipantsCount{1, 1, 1, 1};
  engine::Color oversizeColorParticipantsCount{1, 0.3f, 0.3f, 1};
  // [0] pays the fee in the tournament's coins, [1] one gold coin.
  std::vector<engine::Ref<BuyButton>> tournamentJoinButtons;
  engine::Ref<engine::Transform> participantsContainer;
  engine::TemplateRef participantTemplate;
  std::optional<TournamentData> currentTournamentData;
  TournamentStandings standings;
  float refreshTimer = kRefreshSeconds;

  // The card's tournament type as the server names it.
  std::string TypeName() const { return std::string(GameManager::TournamentTypeName(tournamentType)); }

  void ClearPanel();
  void Setup(const TournamentData& tournamentData);
  void FillParticipantsList(const std::vector<Participant>& list);
  void AddPlayerOverParticipantsList(const Participant& record);
  // The join request with the coin kind; the fee is taken when the server confirms it.
  void JoinTournament(GameManager::CoinsType coinsType) override;
  void EnterButton();

  // The sprite of a coin kind's icon.
  static std::string CoinSprite(int coinType);

 private:
  void ShowJoinButtons(bool show);
  void SetupJoinButton(size_t index, int licenceFlag, float price);
  void ShowEnterButton(bool show);
  bool IsJoined() const { return standings.Joined(); }
};

}  // namespace Ostrel::tournaments
