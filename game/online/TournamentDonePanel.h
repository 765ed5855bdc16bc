#pragma once
// The results of a tournament that has just ended: the first three with their share of the prize pool and,
// when the player is not among them, the player's own place. The game clock stands still while it shows.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ServerDataStructures.h"
#include "game/online/PlayerShowTextFlag.h"

namespace Ostrel::tournaments {

class TournamentDonePlayerItem : public engine::Component {
 public:
  ENGINE_TYPE_NAME("TournamentDonePlayerItem")
  void Visit(engine::FieldVisitor& v) override;

  engine::Ref<Ostrel::player::PlayerShowTextFlag> playerShowTextFlag;
  engine::Ref<engine::ui::Image> background;  // optional
  engine::Color ownColorBg{0.96f, 0.66f, 0.18f, 0.5f};
  engine::Ref<engine::ui::Text> valueText, fishNameText;
  engine::Ref<engine::ui::Image> fishImage;

  void Setup(const ServerDataStructures::TournamentParticipantData& participant, int tournamentGoalIndex);
};

class TournamentDonePanel : public engine::Component {
 public:
  ENGINE_TYPE_NAME("TournamentDonePanel")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  engine::Ref<engine::ui::Text> tournamentGoalLabel;
  std::vector<engine::Ref<engine::Transform>> placesContainers;  // first, second, third, the player's own
  std::vector<engine::Ref<engine::ui::Text>> tournamentPrizesText;  // the first three places
  std::vector<engine::Ref<engine::ui::Image>> tournamentPrizesCoinImage;  // optional, beside them
  engine::Ref<engine::ui::Text> otherPlacePositionText;
  engine::TemplateRef playerItemTemplate;
  bool isShowPanelCompleted = false;
  engine::Ref<engine::anim::Animator> animator;

  void Setup(const ServerDataStructures::TournamentData& tournamentData,
             const std::vector<ServerDataStructures::TournamentParticipantData>& participants);
  void CloseTap();
  void SetIsShowCompletedEvent() { isShowPanelCompleted = true; }
  void DestroyEvent();

  // The shares of the pool by place: all of it to one participant, 80/20 for two, else 70/20/10; no share
  // for a place nobody took.
  static std::vector<float> PrizeShares(int participants);
};

}  // namespace Ostrel::tournaments
