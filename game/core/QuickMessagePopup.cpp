#include "game/core/QuickMessagePopup.h"

#include "engine/core/Log.h"
#include "game/core/GameManager.h"

using engine::Field;

void QuickMessagePopup::Visit(engine::FieldVisitor& v) {
  Field(v, "animator", animator);
  Field(v, "contentText", contentText);
  Field(v, "contentImage", contentImage);
  Field(v, "buttonCollectValueText", buttonCollectValueText);
}

void QuickMessagePopup::SetContent(const std::string& text, const std::string& image) {
  text_ = text;
  // A picture shows only where the style has an image element and the notice has a picture.
  if (contentImage.get() && !image.empty()) image_ = image;
}

void QuickMessagePopup::Start() {
  if (serverMessage && serverMessage->messageType == "TOURNAMENT_PRIZE" && buttonCollectValueText.get()) {
    collectValue_ = serverMessage->param1;
    SetShowAnimTypeIndex(2);
    return;
  }
  SetShowAnimTypeIndex(0);
}

void QuickMessagePopup::SetShowAnimTypeIndex(int index) { showAnimType_ = index; }

void QuickMessagePopup::Hide() {
  SetShowAnimTypeIndex(-1);
  // Without a hide animation nothing would end the notice and the queue would wait for ever.
  DestroyEvent();
}

void QuickMessagePopup::CollectButton() {
  // One press pays: the button is spent before the request goes out.
  if (collectPressed_) return;
  collectPressed_ = true;
  SetShowAnimTypeIndex(-1);
  GameManager* hub = GameManager::Instance();
  if (!serverMessage || !hub) return;
  ServerLink* server = hub->GetServer();
  if (!server) {
    engine::Log::Error("prize {} not collected: no server connection", serverMessage->collectMessageId);
    DestroyEvent();
    return;
  }
  server->CollectPlayerMessagesSystem(serverMessage->collectMessageId);
  hub->MarkMessageCollected(serverMessage->collectMessageId);
  DestroyEvent();
}

void QuickMessagePopup::DestroyEvent() { engine::Destroy(gameObject()); }
