/*
 * Polls the angler's profile each frame and redraws the name, level, experience and coin texts
 * when a watched value differs from the one last seen. The last seen values live in the component,
 * so a new header starts from its sentinels and takes its first look silently. Changes after that
 * set animation triggers, and balance changes also play a clip. The same component decides when
 * its back button is visible, where that button leads, and keeps at most one popup line at a time.
 */
#include "game/panel/PlayerHeader.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Format.h"
#include "game/core/GameManager.h"
#include "game/core/MainScene.h"
#include "game/core/MapManager.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"
#include "game/panel/PanelProfile.h"
#include "game/panel/PopupMessage.h"

using engine::Field;

namespace {

MainScene* TheMenu() { return engine::Engine::Get().world().FindObjectOfType<MainScene>(); }

}  // namespace

void PlayerHeader::Visit(engine::FieldVisitor& v) {
  Field(v, "backButton", backButton);
  Field(v, "playerNameText", playerNameText);
  Field(v, "vipDaysText", vipDaysText);
  Field(v, "levelText", levelText);
  Field(v, "expText", expText);
  Field(v, "silverCoinsText", silverCoinsText);
  Field(v, "goldCoinsText", goldCoinsText);
  Field(v, "levelProgressImage", levelProgressImage);
  Field(v, "expProgressImage", expProgressImage);
  Field(v, "animator", animator);
  Field(v, "popupMsgTemplate", popupMsgTemplate);
  Field(v, "popupMsgContent", popupMsgContent);
  Field(v, "audioClips", audioClips);
}

// The names are what authored button and animation events call, so they must stay spelled exactly
// as the scenes and templates have them.
void PlayerHeader::Awake() {
  RegisterHandler("BackButton", [this] { BackButton(); });
  RegisterHandler("ShoWGoldCoinsMessageBox", [this] { ShoWGoldCoinsMessageBox(); });
  RegisterHandler("Destroy", [this] { Destroy(); });
}

void PlayerHeader::Update() {
  // Fetched before the values are checked, because a balance change found in this same frame plays
  // its clip through it.
  audioSource = gameObject()->GetComponent<engine::audio::AudioSource>();
  CheckBackButton();
  if (auto profile = CurrentProfile()) CheckValues(*profile);
}

void PlayerHeader::CheckBackButton() {
  engine::GameObject* button = backButton.get();
  if (!button) return;
  GameManager* hub = GameManager::Instance();
  // In the main scene the button has nothing to return from except the settings pages, so it
  // follows their visibility; everywhere else it stays on.
  if (hub && hub->IsScreenOpen() && hub->addectiveScene.name() == "Main Scene") {
    MainScene* menu = TheMenu();
    engine::GameObject* settings = menu ? menu->GetSettingsContainer() : nullptr;
    bool show = settings && settings->activeSelf();
    if (button->activeSelf() != show) button->SetActive(show);
    return;
  }
  if (!button->activeSelf()) button->SetActive(true);
}

// Compares first and redraws once at the end, however many values moved. Without a profile this is
// not reached, so the sentinels survive until there is real data to show.
void PlayerHeader::CheckValues(const PlayerData& profile) {
  bool changed = false;
  if (engine::ui::Text* name = playerNameText.get(); name && name->text() != profile.playerName) changed = true;
  if (profile.isVipAccount != lastVipDays) {
    lastVipDays = profile.isVipAccount;
    changed = true;
  }
  // The check stands on the right of |=, which does not short-circuit: both balances are examined
  // and stored even when an earlier value already changed.
  changed |= CheckBalance(profile.playerSilverCoins, lastSilverCoins, "isSilverCoinsChangedUp", "isSilverCoinsChangedDown");
  changed |= CheckBalance(profile.playerGoldCoins, lastGoldCoins, "isGoldCoinsChangedUp", "isGoldCoinsChangedDown");
  if (profile.playerExp != lastExp) {
    // Any change counts, the fall after a level-up too; it has no clip.
    if (lastExp != -1) Trigger("isExpChangedUp");
    lastExp = profile.playerExp;
    changed = true;
  }
  if (changed) Refresh(profile);
}

// With last at -1 a balance of 100 is stored and reported as changed, but stays silent. A later 80
// sets the down trigger and plays the falling clip, and an unchanged 80 returns false. The new
// value is stored after the comparison, which still needs the old one.
bool PlayerHeader::CheckBalance(float balance, float& last, std::string_view upTrigger, std::string_view downTrigger) {
  if (balance == last) return false;
  if (last != -1) {
    bool up = balance > last;
    Trigger(up ? upTrigger : downTrigger);
    PlayBalanceClip(up);
  }
  last = balance;
  return true;
}

void PlayerHeader::Refresh(const PlayerData& profile) {
  if (auto* t = playerNameText.get()) t->SetText(profile.playerName);
  if (auto* t = vipDaysText.get()) t->SetText(profile.GetVipDaysText());
  if (auto* t = levelText.get()) t->SetText(std::to_string(profile.playerLevel));
  if (auto* t = expText.get()) t->SetText(profile.GetExpText());
  if (auto* image = levelProgressImage.get()) image->SetFillAmount(0);
  if (auto* image = expProgressImage.get()) image->SetFillAmount(0);
  if (auto* t = silverCoinsText.get()) t->SetText(SilverCoinsText(profile.playerSilverCoins));
  if (auto* t = goldCoinsText.get()) t->SetText(engine::Format::General(profile.playerGoldCoins));
}

std::string PlayerHeader::SilverCoinsText(float silver) {
  // Zero is taken out first because the general format drops the leading zero.
  return silver == 0 ? std::string("0.00") : engine::Format::TwoPlacesNoLeadingZero(silver);
}

void PlayerHeader::PlayBalanceClip(bool up) {
  size_t index = up ? 0 : 1;
  engine::audio::AudioSource* source = audioSource.get();
  engine::audio::AudioSystem* audio = engine::audio::AudioSystem::Get();
  // A missing source, audio system or clip entry means silence; the trigger and the texts do not
  // depend on it.
  if (!source || !audio || index >= audioClips.size()) return;
  if (auto clip = audio->GetClip(audioClips[index])) source->PlayOneShot(clip);
}

void PlayerHeader::Trigger(std::string_view name) {
  if (engine::anim::Animator* a = animator.get()) a->SetTrigger(name);
}

void PlayerHeader::ShowPopupMessage(const std::string& msgText) {
  // The old line goes before the new one is made, so quick successive messages replace each other
  // instead of stacking. The reference is cleared too, since a missing template returns early.
  if (PopupMessage* old = currentPopupMessage.get()) engine::Destroy(old->gameObject());
  currentPopupMessage.reset();
  const engine::Template* t = popupMsgTemplate.Get();
  if (!t) return;
  // Falls back to the header's own transform when no content holder is assigned.
  engine::GameObject* made = engine::Instantiate(*t, popupMsgContent.get() ? popupMsgContent.get() : transform());
  PopupMessage* popup = made ? made->GetComponent<PopupMessage>() : nullptr;
  if (!popup) return;
  currentPopupMessage = popup;
  popup->Setup(msgText);
}

void PlayerHeader::Hide() { Trigger("Hide"); }

void PlayerHeader::Destroy() { engine::Destroy(gameObject()); }

// Tries the nearest way back first: close open settings, then the location's menu, then a switch
// to the main scene. Each step that succeeds ends the call.
void PlayerHeader::BackButton() {
  if (MainScene* menu = TheMenu()) {
    engine::GameObject* settings = menu->GetSettingsContainer();
    if (settings && settings->activeSelf()) {
      menu->CloseSettings();
      return;
    }
  }
  GameManager* hub = GameManager::Instance();
  if (!hub) return;
  // On the location itself the back button is the location's menu button: over the tutorial's sandbox
  // that asks the tutorial's closing question instead of opening the menu.
  if (!hub->IsScreenOpen()) {
    if (auto* location = engine::Engine::Get().world().FindObjectOfType<Ostrel::Scenes::MapManager>()) {
      location->ShowMainMenu();
      return;
    }
    // With no location object to ask, the press is dropped while the tutorial's sandbox is in
    // place, so the scene switch below cannot leave it.
    if (PlayerDataManager::IsTutorialSandboxInPlace()) return;
  }
  hub->SwitchScene("Main Scene");
}

void PlayerHeader::ShoWGoldCoinsMessageBox() {
  GameManager* hub = GameManager::Instance();
  if (!hub) return;
  // The box is hung beside the header, under the same parent, and not inside it.
  engine::Transform* parent = transform()->parent();
  hub->ShowMessageBuyGoldCoinsBox(GameManager::GetTranslateText("BUY_GOLD_COINS"), parent);
}
