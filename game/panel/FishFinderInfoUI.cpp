/*
 * Keeps a widget placed over the fish finder in the world and handles its put-away button. Start
 * draws the condition from playerItem, Update follows currentFishFinder on screen, and UnUse asks
 * the panel's angler to destroy the finder.
 */
#include "game/panel/FishFinderInfoUI.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/fishing/FishFinder.h"
#include "game/fishing/PlayerManager.h"
#include "game/panel/ConditionBar.h"
#include "game/panel/GamePanel.h"
#include "game/panel/PanelLinks.h"

using engine::Field;

namespace {

// The tutorial's lesson and step in which the finder is put away.
constexpr int kPutAwayLesson = 36;
constexpr int kPutAwayStep = 5;

}  // namespace

void FishFinderInfoUI::Visit(engine::FieldVisitor& v) {
  Field(v, "progressConditionImage", progressConditionImage);
  Field(v, "progressColors", progressColors);
  Field(v, "unUseButtonTransform", unUseButtonTransform);
}

void FishFinderInfoUI::Awake() { RegisterHandler("UnUse", [this] { UnUse(); }); }

// The condition shows from the start, as on every other accessory widget.
void FishFinderInfoUI::Start() { Refresh(); }

void FishFinderInfoUI::Refresh() {
  // Without an item the bar stays as it was, so an item assigned after Start needs another Refresh
  // call.
  if (playerItem) ConditionBar::Show(progressConditionImage.get(), playerItem->condition, progressColors);
}

void FishFinderInfoUI::Update() {
  engine::render::Camera* camera = engine::render::Camera::main();
  FishFinder* finder = currentFishFinder.get();
  if (!camera || !finder) return;
  // The anchor is 0.05 units above the finder's origin, and the screen depth is dropped so that
  // the widget stays at z = 0.
  engine::Vector3 screen = camera->WorldToScreenPoint(finder->transform()->position() + engine::Vector3::up() * 0.05f);
  transform()->SetPosition({screen.x, screen.y, 0});
}

void FishFinderInfoUI::UnUse() {
  if (GamePanel::TutorialRuns()) {
    GameManager* hub = GameManager::Instance();
    TutorialLink* tutorial = hub ? hub->GetTutorial() : nullptr;
    PanelTutorialGates* gates = GamePanel::TutorialGatesOf();
    // While a tutorial runs, lesson and step must both match; a missing link also blocks the
    // button.
    if (!tutorial || !gates || tutorial->currentLessonIndex() != kPutAwayLesson || gates->GetCurrentSubLesson() != kPutAwayStep)
      return;
  }
  GamePanel* panel = gamePanel.get();
  if (!panel) return;
  panel->PlayOneShot(GameSounds::Clips::DropItemToEquipment, 0.2f);
  panel->RefreshEquipmentSelectItems();
  if (Ostrel::player::PlayerManager* angler = panel->playerManager.get()) angler->DestroyFishFinder();
}
