/*
 * Steps the reeling speed and drag limits kept in the angler's profile and shows them as
 * percentages. The texts are read back from the profile after each step and whenever the button is
 * enabled, so the profile stays the single source of both values.
 */
#include "game/panel/ReelingButton.h"

#include <algorithm>

#include "engine/platform/Format.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"
#include "game/panel/PanelProfile.h"

using engine::Field;

void ReelingButton::Visit(engine::FieldVisitor& v) {
  Field(v, "ReelingSpeedtext", ReelingSpeedtext);
  Field(v, "ReelDragtext", ReelDragtext);
}

void ReelingButton::Awake() {
  RegisterHandler("ReelingPressDown", [this] { ReelingPressDown(); });
  RegisterHandler("ReelingPressUp", [this] { ReelingPressUp(); });
  RegisterHandler("SetReelSpeed", [this](const engine::MessageArg& a) { SetReelSpeed(a.floatParameter); });
  RegisterHandler("SetReelDrag", [this](const engine::MessageArg& a) { SetReelDrag(a.floatParameter); });
}

void ReelingButton::OnEnable() { ShowTexts(); }

// A button that goes away while held never sees its release.
void ReelingButton::OnDisable() { isReelingButtonPress = false; }

// Clamps before rounding: 0.95 + 0.1 gives 1, and 0 - 0.1 stays 0. Rounding to tenths keeps
// repeated float steps from drifting.
float ReelingButton::StepToTenth(float value, float step) {
  return GameManager::RoundToDecimalPlaces(std::clamp(value + step, 0.0f, 1.0f), 1);
}

// No decimals, so 0.7 shows "70%" even if the product is slightly off.
std::string ReelingButton::PercentText(float value) { return engine::Format::Fixed(value * 100, 0) + "%"; }

void ReelingButton::SetReelSpeed(float step) {
  auto profile = CurrentProfile();
  // Without a profile the step is dropped and the texts keep what they show.
  if (!profile) return;
  profile->reelingMaxSpeed = StepToTenth(profile->reelingMaxSpeed, step);
  ShowTexts();
}

void ReelingButton::SetReelDrag(float step) {
  auto profile = CurrentProfile();
  if (!profile) return;
  profile->dragReelMax = StepToTenth(profile->dragReelMax, step);
  ShowTexts();
}

void ReelingButton::ShowTexts() {
  auto profile = CurrentProfile();
  if (!profile) return;
  if (auto* t = ReelingSpeedtext.get()) t->SetText(PercentText(profile->reelingMaxSpeed));
  if (auto* t = ReelDragtext.get()) t->SetText(PercentText(profile->dragReelMax));
}
