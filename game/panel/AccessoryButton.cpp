/*
 * Recolours one icon every frame from the panel's state: Update asks StateIndex for an index and
 * looks it up in iconStateColor, leaving the icon as it is when the list is too short.
 */
#include "game/panel/AccessoryButton.h"

#include "engine/core/GameObject.h"
#include "game/fishing/PlayerManager.h"
#include "game/panel/GamePanel.h"

using engine::Field;

void AccessoryButton::Visit(engine::FieldVisitor& v) {
  Field(v, "gamePanel", gamePanel);
  Field(v, "iconButton", iconButton);
  Field(v, "iconStateColor", iconStateColor);
}

void AccessoryButton::Awake() {
  if (!gamePanel) gamePanel = gameObject()->GetComponentInParent<GamePanel>();
}

int AccessoryButton::StateIndex() const {
  GamePanel* panel = gamePanel.get();
  if (!panel) return 0;
  // An open window wins over fishing, so with both true the index is 1.
  if (panel->HasCurrentAccessoryItemSelect()) return 1;
  Ostrel::player::PlayerManager* angler = panel->playerManager.get();
  return angler && angler->playerMode == Ostrel::player::PlayerManager::PlayerMode::Fishing ? 2 : 0;
}

void AccessoryButton::Update() {
  engine::ui::Image* icon = iconButton.get();
  size_t index = static_cast<size_t>(StateIndex());
  if (icon && index < iconStateColor.size()) icon->SetColor(iconStateColor[index]);
}
