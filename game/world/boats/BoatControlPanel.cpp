/*
 * Shows the current boat's speed and throttle and offers a button that switches between steering
 * and fishing. Setup hands over the boat, and Update then reads it every frame, so the boat never
 * has to report a change. A press only flips the boat's isPlayerControlBoat; the boat acts on it
 * in its next physics step, and Update changes the label.
 */
#include "game/world/boats/BoatControlPanel.h"

#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/fishing/FishFinder.h"
#include "game/fishing/Groundbait.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/Rod.h"
#include "game/fishing/Slingshot.h"
#include "game/panel/GamePanel.h"
#include "game/world/boats/Boat.h"

using engine::Field;

namespace Ostrel::boats {

void BoatControlPanel::Visit(engine::FieldVisitor& v) {
  Field(v, "speedText", speedText);
  Field(v, "powerText", powerText);
  Field(v, "controllBoatButton", controllBoatButton);
  Field(v, "controllBoatTextButton", controllBoatTextButton);
}

void BoatControlPanel::Awake() { RegisterHandler("SetControllOrFishingButton", [this] { SetControllOrFishingButton(); }); }

void BoatControlPanel::Start() {
  // The translations are fetched once, so a later change of language does not reach a panel that
  // has already started.
  powerTextTranslated = GameManager::GetTranslateText("POWER");
  controllBoatTextTranslated = GameManager::GetTranslateText("CONTROLL_BOAT");
  fishingTextTranslated = GameManager::GetTranslateText("START_FISHING");
  if (!playerManager.get()) playerManager = engine::FindObjectOfType<Ostrel::player::PlayerManager>();
}

// The readout is the speed times 5, with one decimal: 2 reads as 10 km/h.
std::string BoatControlPanel::SpeedText(float velocity) { return GameManager::FormatNumber(velocity * 5, "F1") + " km/h"; }

std::string BoatControlPanel::PowerText(const std::string& powerTranslated, float throttle) {
  // A throttle of 0.35 reads as 35 %.
  return powerTranslated + ": " + GameManager::FormatNumber(throttle * 100, "F0") + " %";
}

bool BoatControlPanel::ShowsToggle() const {
  Boat* boat = currentBoat.get();
  Ostrel::player::PlayerManager* angler = playerManager.get();
  if (!boat || boat->type != Boat::Type::FullControll || !angler) return false;
  using Mode = Ostrel::player::PlayerManager::PlayerMode;
  // The angler must be idle with no rod, slingshot, groundbait or fish finder in use, so he cannot
  // take the helm in the middle of fishing.
  return angler->playerMode == Mode::Idle && !angler->assignRod.get() && !angler->assignSlingshot.get() &&
         !angler->assignGroundbait.get() && !angler->assignFishFinder.get();
}

void BoatControlPanel::Update() {
  Boat* boat = currentBoat.get();
  if (!boat) return;
  if (engine::ui::Text* text = speedText.get()) text->SetText(SpeedText(boat->GetVelocitySpeed()));
  if (engine::ui::Text* text = powerText.get()) text->SetText(PowerText(powerTextTranslated, boat->GetPowerThrole()));
  engine::GameObject* button = controllBoatButton.get();
  if (!button) return;
  bool shown = ShowsToggle();
  if (button->activeSelf() != shown) button->SetActive(shown);
  if (!shown) return;
  // The label names what a press will do, not the present state.
  const std::string& label = boat->isPlayerControlBoat ? fishingTextTranslated : controllBoatTextTranslated;
  engine::ui::Text* text = controllBoatTextButton.get();
  if (text && text->text() != label) text->SetText(label);
}

void BoatControlPanel::Setup(BoatLink* boat, GamePanel* panel) {
  // A null link, or one that is not a Boat, becomes null here, and Update does nothing without a
  // boat.
  SetBoat(dynamic_cast<Boat*>(boat));
  SetGamePanel(panel);
}

void BoatControlPanel::SetControllOrFishingButton() {
  if (Boat* boat = currentBoat.get()) boat->isPlayerControlBoat = !boat->isPlayerControlBoat;
}

}  // namespace Ostrel::boats
