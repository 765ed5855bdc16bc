#pragma once
// The menu, a screen scene over the location: resume, the settings container, the privacy policy and the
// buttons that open the other screens by their scene names. It also names the location it was opened from.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/RefField.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class MainScene : public engine::Component {
 public:
  ENGINE_TYPE_NAME("MainScene")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  engine::Ref<engine::GameObject> resumeGameButton;
  engine::Ref<engine::GameObject> settingsContainer;
  // Optional: the location the menu was opened over.
  engine::Ref<engine::ui::Text> locationNameText;
  engine::Ref<engine::ui::Text> countryNameText;
  engine::Ref<engine::ui::Image> locationImage;
  engine::Ref<engine::ui::Image> countryImage;
  engine::Ref<engine::ui::Text> locationDescriptionText;

  engine::GameObject* GetSettingsContainer() const { return settingsContainer.get(); }

  void SettingsButton();
  void CloseSettings();
  void ResumeGame();
  void LoadAddectiveScene(const std::string& sceneName);
  // Opens the deployment's privacy-policy link in the browser; false when there is none or it was refused.
  bool ShowPrivatePolicy();
  // Shows the resume button exactly when a last location is stored.
  void ResumeButtonController();

 private:
  void ShowLocation();
  engine::Coroutine AskForPlayerMessages();
};

// Marks the menu scene's canvas; the advert countdown panel is placed on it.
class AddectiveSceneCanvas : public engine::Component {
 public:
  ENGINE_TYPE_NAME("AddectiveSceneCanvas")
};
