#pragma once
// The strip with the player's name, VIP status, level, experience and coins. It stands in the screen
// scenes and comes up on a location for the time of a catch. Every change of a balance or of the
// experience that it sees after its first look plays its animation trigger (and, for the balances, a
// rising or falling clip); the first values it sees are shown as they are. It carries the back button and
// the short popup line.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class PopupMessage;
class PlayerData;

class PlayerHeader : public engine::Component {
 public:
  ENGINE_TYPE_NAME("PlayerHeader")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  engine::Ref<engine::GameObject> backButton;
  engine::Ref<engine::ui::Text> playerNameText;
  engine::Ref<engine::ui::Text> vipDaysText;
  engine::Ref<engine::ui::Text> levelText;
  engine::Ref<engine::ui::Text> expText;
  engine::Ref<engine::ui::Text> silverCoinsText;
  engine::Ref<engine::ui::Text> goldCoinsText;
  engine::Ref<engine::ui::Image> levelProgressImage;
  engine::Ref<engine::ui::Image> expProgressImage;
  engine::Ref<engine::anim::Animator> animator;
  // -1: not seen yet.
  bool lastVipDays = false;
  int lastExp = -1;
  float lastSilverCoins = -1;
  float lastGoldCoins = -1;
  engine::TemplateRef popupMsgTemplate;
  engine::Ref<engine::Transform> popupMsgContent;
  engine::Ref<PopupMessage> currentPopupMessage;
  // Clip names: [0] a balance went up, [1] a balance went down.
  std::vector<std::string> audioClips;
  engine::Ref<engine::audio::AudioSource> audioSource;

  void ShowPopupMessage(const std::string& msgText);
  // The closing animation follows; its event destroys the header.
  void Hide();
  void Destroy();
  // The back button: from the settings pages back to the menu, else to the menu.
  void BackButton();
  void ShoWGoldCoinsMessageBox();

  // The silver balance as shown: "0.00" at 0, else two places without a leading zero (0.5 shows ".50").
  static std::string SilverCoinsText(float silver);

 private:
  void CheckBackButton();
  void CheckValues(const PlayerData& profile);
  // A balance that moved since the last look animates (not on the first look); true when it moved.
  bool CheckBalance(float balance, float& last, std::string_view upTrigger, std::string_view downTrigger);
  void Refresh(const PlayerData& profile);
  void PlayBalanceClip(bool up);
  void Trigger(std::string_view name);
};
