#include "game/core/QuickMessagePopup.h"

#include "engine/core/Log.h"
#include "engine/ui/RichText.h"
#include "game/core/GameManager.h"

using engine::Field;

void QuickMessagePopup::Visit(engine::FieldVisitor& v) {
  Field(v, "animator", animator);
  Field(v, "contentText", contentText);
  Field(v, "contentImage", contentImage);
  Field(v, "buttonCollectValueText", buttonCollectValueText);
  Field(v, "collectButton", collectButton);
}

void QuickMessagePopup::Awake() {
  RegisterHandler("Hide", [this] { Hide(); });
  RegisterHandler("CollectButton", [this] { CollectButton(); });
  RegisterHandler("DestroyEvent", [this] { DestroyEvent(); });
}

void QuickMessagePopup::SetContent(const std::string& text, const std::string& image) {
  if (engine::ui::Text* t = contentText.get()) t->SetText(text);
  // A picture shows only where the style has an image element and the notice has a picture.
  if (engine::ui::Image* i = contentImage.get(); i && !image.empty()) {
    i->SetSprite(image);
    i->gameObject()->SetActive(true);
  }
}

std::string QuickMessagePopup::text() const {
  engine::ui::Text* t = contentText.get();
  return t ? t->text() : std::string();
}

void QuickMessagePopup::Start() {
  engine::ui::Text* value = buttonCollectValueText.get();
  if (serverMessage && serverMessage->messageType == "TOURNAMENT_PRIZE" && value) {
    // The prize comes from the server: it shows as written, never as markup.
    value->SetText(engine::ui::RichText::Escape(serverMessage->param1));
    SetShowAnimTypeIndex(2);
    return;
  }
  SetShowAnimTypeIndex(0);
}

void QuickMessagePopup::SetShowAnimTypeIndex(int index) {
  showAnimType_ = index;
  if (engine::anim::Animator* a = animator.get()) a->SetInteger("ShowAnimType", index);
}

int QuickMessagePopup::showAnimType() const { return showAnimType_; }

void QuickMessagePopup::Hide() {
  SetShowAnimTypeIndex(-1);
  // Without a hide animation nothing would end the notice, and the queue would wait for ever.
  if (!animator.get()) DestroyEvent();
}

void QuickMessagePopup::CollectButton() {
  // One press pays: the button is spent before the request goes out.
  if (collectPressed_) return;
  collectPressed_ = true;
  if (engine::ui::Button* b = collectButton.get()) b->SetInteractable(false);
  Hide();
  GameManager* hub = GameManager::Instance();
  if (!serverMessage || !hub) return;
  ServerLink* server = hub->GetServer();
  if (!server) {
    engine::Log::Error("prize {} not collected: no server connection", serverMessage->collectMessageId);
    return;
  }
  server->CollectPlayerMessagesSystem(serverMessage->collectMessageId);
  hub->MarkMessageCollected(serverMessage->collectMessageId);
}

void QuickMessagePopup::DestroyEvent() { engine::Destroy(gameObject()); }
