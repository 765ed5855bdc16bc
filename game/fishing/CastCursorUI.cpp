/*
 * Passes cast information to the cursor's label and animator, and the button press on to the cast
 * manager. The references are looked up at each call, so an unset one makes that call do nothing.
 */
#include "game/fishing/CastCursorUI.h"

#include "game/core/GameManager.h"
#include "game/fishing/PlayerCastManager.h"

namespace Ostrel::player {

using engine::Field;

void CastCursorUI::Visit(engine::FieldVisitor& v) {
  Field(v, "distanceText", distanceText);
  Field(v, "animator", animator);
  Field(v, "playerCastManager", playerCastManager);
}

void CastCursorUI::Awake() { RegisterHandler("CastButton", [this] { CastButton(); }); }

void CastCursorUI::SetDistanceText(float distance) {
  engine::ui::Text* text = distanceText.get();
  GameManager* hub = GameManager::Instance();
  // Without a GameManager the label keeps its previous text, because the unit conversion is done
  // there.
  if (text && hub) text->SetText(hub->ConvertDistanceWithUnit(distance, "F1"));
}

void CastCursorUI::SetCastInvalid(bool value) {
  if (engine::anim::Animator* a = animator.get()) a->SetBool("inValid", value);
}

void CastCursorUI::CastButton() {
  if (PlayerCastManager* cast = playerCastManager.get()) cast->StartCast();
}

}  // namespace Ostrel::player
