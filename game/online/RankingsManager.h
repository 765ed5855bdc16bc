#pragma once
// The rankings and records screen: the player's personal records (kept on the device), the global records
// of every species and the global ranking of players (both from the server), one tab each.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/ServerDataStructures.h"
#include "game/online/PlayerShowTextFlag.h"
#include "game/online/ScreenTabs.h"

namespace Ostrel::rankings {

// One record row of both record tabs.
class PersonalRecordItem : public engine::Component {
 public:
  ENGINE_TYPE_NAME("PersonalRecordItem")
  void Visit(engine::FieldVisitor& v) override;

  engine::Ref<engine::ui::Text> fishNameText, fishWeightText, baitText, LocationText, dateText;
  engine::Ref<engine::ui::Image> fishIconImage, baitImage;
  engine::Ref<engine::GameObject> isNewImage;                          // optional
  engine::Ref<Ostrel::player::PlayerShowTextFlag> playerShowNameAndFlag;  // optional
  engine::Ref<engine::ui::Image> background;                           // optional
  engine::Color isOwnColor{0.96f, 0.66f, 0.18f, 0.5f};

  void Setup(PlayerDataManager::CatchFish& fish, const std::string& playerId, const std::string& playerName,
             const std::string& playerCountryCode);
};

class GlobalRankingItem : public engine::Component {
 public:
  ENGINE_TYPE_NAME("GlobalRankingItem")
  void Visit(engine::FieldVisitor& v) override;

  engine::Ref<engine::ui::Text> PositionNoText;
  engine::Ref<Ostrel::player::PlayerShowTextFlag> playerShowTextFlag;
  engine::Ref<engine::ui::Text> TotalFishText, TotalFishWeightText, SummaryText;
  engine::Ref<engine::ui::Image> background;  // optional

  void Setup(const ServerDataStructures::GlobalRankingData& data, engine::Transform* contentRanking);
  // The average weight of a fish in kilograms; 0 for a player without fish.
  static float AverageWeight(const ServerDataStructures::GlobalRankingData& data);
};

// The list tabs: a row template, the rows' container and its scroll view.
class RecordsTab : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& v) override;
  engine::TemplateRef rowTemplate;
  engine::Ref<engine::Transform> container;
  engine::Ref<engine::ui::ScrollRect> scrollRect;

 protected:
  template <class Row>
  Row* MakeRow();
  void ScrollToStart(bool vertical);
};

class PersonalRecords : public RecordsTab {
 public:
  ENGINE_TYPE_NAME("PersonalRecords")
  void OnEnable() override;
  void ShowPlayerPersonalRecordsFish();
};

class GlobalRecords : public RecordsTab {
 public:
  ENGINE_TYPE_NAME("GlobalRecords")
  void OnEnable() override;
  void FillGlobalRecords(const std::vector<ServerDataStructures::FishRecordData>& fishRecordData);
};

class GlobalRanking : public RecordsTab {
 public:
  ENGINE_TYPE_NAME("GlobalRanking")
  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  engine::Color isOwnerColor{0.96f, 0.66f, 0.18f, 0.5f};
  void FillGlobalRanking(const std::vector<ServerDataStructures::GlobalRankingData>& rankingData);
};

}  // namespace Ostrel::rankings
