#pragma once
// The widget over the fish finder in the angler's hand: its condition and the button that puts it away.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "game/core/PlayerDataManager.h"

class FishFinder;
class GamePanel;

class FishFinderInfoUI : public engine::Component {
 public:
  ENGINE_TYPE_NAME("FishFinderInfoUI")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  engine::Ref<FishFinder> currentFishFinder;
  std::shared_ptr<PlayerDataManager::PlayerItem> playerItem;
  engine::Ref<engine::ui::Image> progressConditionImage;
  std::vector<engine::Color> progressColors;
  engine::Ref<GamePanel> gamePanel;
  // The put-away button; the tutorial points at it.
  engine::Ref<engine::Transform> unUseButtonTransform;

  void Refresh();
  void UnUse();
};
