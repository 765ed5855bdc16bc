/*
 * Connects the gameplay page's buttons and slider to fields of the player profile, in both
 * directions. Awake ties message names to setters; a setter checks its input, writes one profile
 * field and calls the matching refresher, which repaints from the stored value and not from the
 * index pressed. ShowProfile runs the same refreshers when the page becomes visible, so an opening
 * page and a press share one display path. Setters and refreshers depend on playerData, which the
 * base class fills in OnEnable; while it is null they return without effect.
 */
#include "game/settings/GameplaySettingsManager.h"

#include "game/core/GameManager.h"
#include "game/core/PlayerData.h"

using engine::Field;

namespace Ostrel::settings {

namespace {

// The index as a value of an enumeration with `count` values, or nothing.
template <class E>
bool FromIndex(int index, int count, E& out) {
  // The range is checked before the cast, and a failure leaves `out` untouched, so callers can
  // pass the profile field itself: with a count of 2, index 1 is stored, while 2 or -1 keeps the
  // old value.
  if (index < 0 || index >= count) return false;
  out = static_cast<E>(index);
  return true;
}

}  // namespace

// The visitor knows each field by its quoted name, so the names keep the members' spelling,
// "Lenght" included. buttonsColor is inherited and is listed here because the base page has no
// Visit of its own.
void GameplaySettingsManager::Visit(engine::FieldVisitor& v) {
  Field(v, "buttonsColor", buttonsColor);
  Field(v, "WeightUnitButtons", WeightUnitButtons);
  Field(v, "LenghtUnitButtons", LenghtUnitButtons);
  Field(v, "BiteSignalizingTextButtons", BiteSignalizingTextButtons);
  Field(v, "FishPointerDistanceButtons", FishPointerDistanceButtons);
  Field(v, "ReelingTypeButtons", ReelingTypeButtons);
  Field(v, "HookCameraFollowButtons", HookCameraFollowButtons);
  Field(v, "FloatScalingSlider", FloatScalingSlider);
  Field(v, "FloatScalingValueText", FloatScalingValueText);
}

void GameplaySettingsManager::Awake() {
  // Turns a member function pointer into a message handler that passes on the integer argument.
  // The pointer is captured by value, since bind's own parameter is gone by the time a message
  // arrives.
  auto bind = [this](const char* name, void (GameplaySettingsManager::*setter)(int)) {
    RegisterHandler(name, [this, setter](const engine::MessageArg& a) { (this->*setter)(a.intParameter); });
  };
  bind("SetWeightUnitButton", &GameplaySettingsManager::SetWeightUnitButton);
  bind("SetLenghtUnitButton", &GameplaySettingsManager::SetLenghtUnitButton);
  bind("SetBiteTextSignalize", &GameplaySettingsManager::SetBiteTextSignalize);
  bind("SetFishPointerDistance", &GameplaySettingsManager::SetFishPointerDistance);
  bind("SetReelingTypeButton", &GameplaySettingsManager::SetReelingTypeButton);
  bind("SetCameraFollow", &GameplaySettingsManager::SetCameraFollow);
  // No argument is taken from these two messages; the float scale is read from the slider itself.
  RegisterHandler("OnChangeSetFloatScaling", [this] { OnChangeSetFloatScaling(); });
  RegisterHandler("RestoreGame", [this] { RestoreGame(); });
}

void GameplaySettingsManager::ShowProfile() {
  GetSetWeightUnit();
  GetSetLenghtUnit();
  GetSetBiteTextSignalize();
  GetSetFishPointerDistance();
  GetReelingControllType();
  GetCameraHookFollow();
  GetFloatScaling();
}

// Setters.

void GameplaySettingsManager::SetWeightUnitButton(int buttonIndex) {
  // The null test has to stand first: the third argument of FromIndex already dereferences
  // playerData.
  if (!playerData || !FromIndex(buttonIndex, 2, playerData->unitWeight)) return;
  GetSetWeightUnit();
}

void GameplaySettingsManager::SetLenghtUnitButton(int buttonIndex) {
  // Three units, so 0 to 2 are accepted; this count has to follow the enumeration if a unit is
  // added.
  if (!playerData || !FromIndex(buttonIndex, 3, playerData->unitLenght)) return;
  GetSetLenghtUnit();
}

void GameplaySettingsManager::SetBiteTextSignalize(int buttonIndex) {
  if (!playerData) return;
  playerData->biteTextSignalizator = buttonIndex != 0;
  GetSetBiteTextSignalize();
}

void GameplaySettingsManager::SetFishPointerDistance(int buttonIndex) {
  if (!playerData) return;
  playerData->fishPointerDistance = buttonIndex != 0;
  GetSetFishPointerDistance();
}

void GameplaySettingsManager::SetReelingTypeButton(int buttonIndex) {
  if (!playerData || !FromIndex(buttonIndex, 2, playerData->reelingControllType)) return;
  GetReelingControllType();
}

void GameplaySettingsManager::SetCameraFollow(int buttonIndex) {
  if (!playerData) return;
  playerData->castFollowCamera = buttonIndex != 0;
  GetCameraHookFollow();
}

void GameplaySettingsManager::OnChangeSetFloatScaling() {
  engine::ui::Slider* slider = FloatScalingSlider.get();
  if (!playerData || !slider) return;
  // Stored as the slider gives it, with no conversion or range check, so the range of the saved
  // scale rests on the slider's own limits.
  playerData->scallingFloatObject = slider->value();
  GetFloatScaling();
}

// Needs the hub but no profile; without a hub the press is dropped. It only opens the question and
// writes no profile field itself.
void GameplaySettingsManager::RestoreGame() {
  GameManager* hub = GameManager::Instance();
  if (!hub) return;
  hub->ShowMessageBoxWithOptions(GameManager::GetTranslateText("Help/RESTORE_GAME_QUESTION"), "RESTORE_GAME", "",
                                 hub->GetCanvasTransform());
}

// Refreshers.

void GameplaySettingsManager::GetSetWeightUnit() {
  // The enumeration value doubles as the button's position, so the buttons have to be authored in
  // the order of the unit values.
  if (playerData) ShowGroup(WeightUnitButtons, static_cast<int>(playerData->unitWeight));
}

void GameplaySettingsManager::GetSetLenghtUnit() {
  if (playerData) ShowGroup(LenghtUnitButtons, static_cast<int>(playerData->unitLenght));
}

void GameplaySettingsManager::GetSetBiteTextSignalize() {
  // The flag is turned into a position, 0 or 1, which matches a group authored as off, then on.
  if (playerData) ShowGroup(BiteSignalizingTextButtons, playerData->biteTextSignalizator ? 1 : 0);
}

void GameplaySettingsManager::GetSetFishPointerDistance() {
  if (playerData) ShowGroup(FishPointerDistanceButtons, playerData->fishPointerDistance ? 1 : 0);
}

void GameplaySettingsManager::GetReelingControllType() {
  if (playerData) ShowGroup(ReelingTypeButtons, static_cast<int>(playerData->reelingControllType));
}

void GameplaySettingsManager::GetCameraHookFollow() {
  if (playerData) ShowGroup(HookCameraFollowButtons, playerData->castFollowCamera ? 1 : 0);
}

void GameplaySettingsManager::GetFloatScaling() {
  if (!playerData) return;
  // Setting the value without a notification keeps this refresh from triggering
  // OnChangeSetFloatScaling, which would write the profile and call back into here.
  if (engine::ui::Slider* slider = FloatScalingSlider.get()) slider->SetValueWithoutNotify(playerData->scallingFloatObject);
  // The float at its natural size reads as "switched off".
  if (engine::ui::Text* label = FloatScalingValueText.get())
    label->SetText(NumberOrSwitchText(playerData->scallingFloatObject, 1.0f));
}

}  // namespace Ostrel::settings
