/*
 * Steps the profile's dragReelMax and rewrites its text, driven by the gamepad's shoulder buttons
 * or by the SetReelDrag message, whose float parameter is the step. The panel keeps no copy of the
 * value.
 */
#include "game/panel/DragPanel.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"
#include "game/panel/PanelProfile.h"
#include "game/panel/ReelingButton.h"

using engine::Field;

void DragPanel::Visit(engine::FieldVisitor& v) { Field(v, "ReelDragtext", ReelDragtext); }

void DragPanel::Awake() {
  RegisterHandler("SetReelDrag", [this](const engine::MessageArg& a) { SetReelDrag(a.floatParameter); });
}

void DragPanel::Start() { ShowDrag(); }

void DragPanel::Update() {
  engine::input::Input* input = engine::input::Input::Get();
  if (!input || !input->gamepadConnected()) return;
  // Both in one frame: down first, then up, so at 0 the net step is +0.1.
  if (input->GetButtonDown(engine::input::GamepadButton::LeftShoulder)) SetReelDrag(-0.1f);
  if (input->GetButtonDown(engine::input::GamepadButton::RightShoulder)) SetReelDrag(0.1f);
}

void DragPanel::SetReelDrag(float step) {
  auto profile = CurrentProfile();
  if (!profile) return;
  // The clamp comes after the step: 0.95 + 0.1 gives 1, not 1.05.
  profile->dragReelMax = std::clamp(profile->dragReelMax + step, 0.0f, 1.0f);
  ShowDrag();
}

// Runs from Start and after a step, so a change made to dragReelMax elsewhere is not shown until
// then.
void DragPanel::ShowDrag() {
  auto profile = CurrentProfile();
  if (!profile) return;
  if (auto* t = ReelDragtext.get()) t->SetText(ReelingButton::PercentText(profile->dragReelMax));
}
