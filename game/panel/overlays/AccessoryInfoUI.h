#pragma once
// What the rod-support and bite-alarm widgets share: the item's condition bar, shown from the start, and
// the widget kept over its object on the screen. Each widget names its object and what its remove button
// does.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "game/core/PlayerDataManager.h"

class GamePanel;

class AccessoryInfoUI : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  std::shared_ptr<PlayerDataManager::PlayerItem> playerItem;
  engine::Ref<engine::ui::Image> progressConditionImage;
  // Lowest band first.
  std::vector<engine::Color> progressColors;
  engine::Ref<GamePanel> gamePanel;

  void Refresh();
  void SetCondition(float condition);
  // The remove button: the accessory comes off (refused while a tutorial runs).
  virtual void UnUse() = 0;

 protected:
  // The object it floats over, or none once that is gone.
  virtual engine::Transform* Target() const = 0;
  // The remove button's sound.
  void PlayRemoveSound();
};
