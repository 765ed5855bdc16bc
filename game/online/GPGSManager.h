#pragma once
// The sign-in choice of the start scene: once the records have loaded, the stored sign-in kind is acted on
// (none yet shows the choice panel, local play keeps that choice, Google Play Games signs in again). A
// sign-in made from the panel also reads the cloud copy, which replaces the stored records.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/platform/SignIn.h"
#include "engine/ui/Text.h"

namespace Ostrel::GooglePlay {

class GPGSLoginPanel;

class GPGSManager : public engine::Component {
 public:
  ENGINE_TYPE_NAME("GPGSManager")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  engine::TemplateRef loginPanelTemplate;
  // Where the panel and any message box are placed.
  engine::Ref<engine::Transform> canvasContainerTransform;
  engine::Ref<GPGSLoginPanel> currentLoginPanel;
  // A development aid: what the sign-in is doing.
  engine::Ref<engine::ui::Text> GPGSLogTest;
  bool isStartChecked = false;

  void LoginToGooglePlay();
  void PlayWithOutLogin();
  void CheckAndShowLoginPanel();
  void ShowLoginPanel();
  void ProcessAuthentication(engine::SignIn::Status result);

  static constexpr std::string_view kLoginHelpKey = "Help/GPPS_RESOLVE_LOGIN_INFO";

 private:
  void SetLogText(std::string text);
  void DestroyLoginPanel();
};

}  // namespace Ostrel::GooglePlay
