#pragma once
// The sign-in choice panel: sign in with Google Play Games, or play on this device alone. Its labels come
// from the translation table.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/ui/Text.h"

namespace Ostrel::GooglePlay {

class GPGSManager;

class GPGSLoginPanel : public engine::Component {
 public:
  ENGINE_TYPE_NAME("GPGSLoginPanel")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  engine::Ref<GPGSManager> gPGSManager;
  engine::Ref<engine::ui::Text> titleText;
  engine::Ref<engine::ui::Text> googlePlayButtonText;
  engine::Ref<engine::ui::Text> localPlayButtonText;
  // Why the last sign-in failed, while there is no hub to show a message box.
  engine::Ref<engine::ui::Text> infoText;

  void PlayWithGooglePlay();
  void PlayWithOutGooglePlay();
  void ShowInfo(const std::string& text);
};

}  // namespace Ostrel::GooglePlay
