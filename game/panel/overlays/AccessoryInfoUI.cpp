/*
 * Keeps an accessory widget on the screen point of the object its subclass names and paints the
 * item's condition. Start draws the condition once; Update only moves the widget, so a later
 * change of condition needs a Refresh call.
 */
#include "game/panel/overlays/AccessoryInfoUI.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/panel/ConditionBar.h"
#include "game/panel/GamePanel.h"

using engine::Field;

void AccessoryInfoUI::Visit(engine::FieldVisitor& v) {
  Field(v, "progressConditionImage", progressConditionImage);
  Field(v, "progressColors", progressColors);
}

// UnUse is virtual, so this one registration reaches the subclass's own removal.
void AccessoryInfoUI::Awake() { RegisterHandler("UnUse", [this] { UnUse(); }); }

void AccessoryInfoUI::Start() { Refresh(); }

void AccessoryInfoUI::Refresh() {
  if (playerItem) SetCondition(playerItem->condition);
}

void AccessoryInfoUI::SetCondition(float condition) {
  ConditionBar::Show(progressConditionImage.get(), condition, progressColors);
}

void AccessoryInfoUI::Update() {
  engine::render::Camera* camera = engine::render::Camera::main();
  engine::Transform* target = Target();
  // Without a camera or a target the widget keeps its last position.
  if (!camera || !target) return;
  engine::Vector3 p = camera->WorldToScreenPoint(target->position());
  transform()->SetPosition({p.x, p.y, 0});
}

void AccessoryInfoUI::PlayRemoveSound() {
  if (GamePanel* panel = gamePanel.get()) panel->PlayOneShot(GameSounds::Clips::DropItemToEquipment, 0.2f);
}
