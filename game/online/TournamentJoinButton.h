#pragma once
// A join button of a tournament card: the fee in its coin kind, a lock while the player may not join with
// it, and a press that checks the balance and asks the server to join. The coins are taken only when the
// server confirms the join. It stands in for the shop's buy button on the card until that one serves here.
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/online/TournamentPanel.h"

namespace Ostrel::tournaments {

class TournamentJoinButton : public engine::Component, public TournamentJoinButtonLink {
 public:
  ENGINE_TYPE_NAME("TournamentJoinButton")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  engine::Ref<TournamentPanel> tournamentPanel;
  engine::Ref<engine::ui::Text> valueText;
  engine::Ref<engine::ui::Image> lockImage;  // optional
  GameManager::CoinsType buyType = GameManager::CoinsType::Silver;
  float coinsValue = 0;
  int32_t levelReq = 0;

  void Setup(int levelReq, float prizeValue) override;
  void Buy();
  bool pressable() const;
};

}  // namespace Ostrel::tournaments
