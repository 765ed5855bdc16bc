#pragma once
// The widget over a placed keep net: its condition, how full it is of its capacity, and the button that
// takes the net up. The net makes it and gives it its item, itself and the panel.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerDataManager.h"

class GamePanel;

class FishNetInfoUI : public engine::Component {
 public:
  ENGINE_TYPE_NAME("FishNetInfoUI")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  // The placed net (its FishNet component).
  engine::Ref<engine::Component> currentFishNet;
  std::shared_ptr<PlayerDataManager::PlayerItem> playerItem;
  engine::Ref<engine::ui::Image> progressCapacityImage;
  engine::Ref<engine::ui::Image> progressConditionImage;
  engine::Ref<engine::ui::Text> capacityText;
  // Lowest band first.
  std::vector<engine::Color> progressColors;
  engine::Ref<GamePanel> gamePanel;
  // A screen was open on top: fish may have been sold from the net meanwhile.
  bool forceRefresh = false;

  void Refresh();
  void UnUseFishNet();
};
