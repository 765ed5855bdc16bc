/*
 * Shows one line of text and destroys its whole object when the "Destroy" handler is called, which
 * its animation does at the end.
 */
#include "game/panel/PopupMessage.h"

#include "engine/core/GameObject.h"

using engine::Field;

void PopupMessage::Visit(engine::FieldVisitor& v) { Field(v, "popupMsgText", popupMsgText); }

void PopupMessage::Awake() { RegisterHandler("Destroy", [this] { Destroy(); }); }

void PopupMessage::Setup(const std::string& msgText) {
  if (engine::ui::Text* text = popupMsgText.get()) text->SetText(msgText);
}

void PopupMessage::Destroy() { engine::Destroy(gameObject()); }
