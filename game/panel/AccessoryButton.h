#pragma once
// The button that opens the accessory window; its icon's colour tells the panel's state: the window open,
// or the angler fishing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

class GamePanel;

class AccessoryButton : public engine::Component {
 public:
  ENGINE_TYPE_NAME("AccessoryButton")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  engine::Ref<GamePanel> gamePanel;
  engine::Ref<engine::ui::Image> iconButton;
  // [0] normal, [1] the accessory window open, [2] the angler fishing.
  std::vector<engine::Color> iconStateColor;

  // The icon's colour index now.
  int StateIndex() const;
};
