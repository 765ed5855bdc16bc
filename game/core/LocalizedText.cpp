/*
 * Looks up the stored key and writes the result into the Text on the same object, each time the
 * component is enabled or Refresh is called.
 */
#include "game/core/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/core/GameText.h"

using engine::Field;

void LocalizedText::Visit(engine::FieldVisitor& v) {
  Field(v, "key", key);
}

void LocalizedText::OnEnable() { Refresh(); }

void LocalizedText::Refresh() {
  auto* text = gameObject()->GetComponent<engine::ui::Text>();
  // The key and the object's path are logged so that the label can be found in its scene.
  if (!text) {
    engine::Log::Error("translated label \"{}\" has no Text on \"{}\"", key, gameObject()->path());
    return;
  }
  text->SetText(GameText::GetTranslateText(key));
}
