/*
 * Runs a button whose container follows a condition polled every frame and whose press starts an
 * advert or pays a one-time reward. WantsShown reads the advert service or one of two flags in the
 * profile, Update copies the result to the container, and PressButton tests and sets the same
 * flags, so a taken reward hides its button at a following update.
 */
#include "game/online/RewardButton.h"

#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Deployment.h"
#include "engine/platform/Device.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"
#include "game/online/Admob.h"

using engine::Field;

namespace Ostrel::Admob {

namespace {

PlayerData* Profile() {
  PlayerDataManager* records = PlayerDataManager::instance();
  return records ? records->GetPlayerData().get() : nullptr;
}

// Opens one of the deployment's links; the reward does not wait for the page.
void OpenDeploymentLink(const std::string& (engine::Deployment::*link)() const) {
  auto* deployment = engine::Service<engine::Deployment>();
  auto* device = engine::Service<engine::Device>();
  if (deployment && device) device->OpenUrl((deployment->*link)());
}

}  // namespace

void RewardButton::Visit(engine::FieldVisitor& v) {
  Field(v, "rewardType", type);  // "type" names the component in templates
  Field(v, "buttonContainer", buttonContainer);
  Field(v, "prize", prize);
}

void RewardButton::Awake() { RegisterHandler("PressButton", [this] { PressButton(); }); }

// False means the state is unknown because the advert service or the profile is missing; Update
// then leaves the container as it is, and `shown` is not set.
bool RewardButton::WantsShown(bool& shown) const {
  switch (type) {
    case Type::AddsRewards: {
      Admob* admob = Admob::Instance();
      if (!admob) return false;
      shown = admob->IsRewardedReady();
      return true;
    }
    case Type::LikeFacebook:
    case Type::RateApp: {
      PlayerData* profile = Profile();
      if (!profile) return false;
      shown = !(type == Type::LikeFacebook ? profile->isLakeFbPage : profile->isAppRate);
      return true;
    }
  }
  return false;
}

void RewardButton::Update() {
  engine::GameObject* container = buttonContainer.get();
  bool shown = false;
  if (!container || !WantsShown(shown)) return;
  if (container->activeSelf() != shown) container->SetActive(shown);
}

void RewardButton::PressButton() {
  if (type == Type::AddsRewards) {
    if (Admob* admob = Admob::Instance()) admob->ShowRewardedAd();
    return;
  }
  PlayerData* profile = Profile();
  if (!profile) return;
  // A reference into the profile, so setting it records the reward there. It is set before the
  // coins are added, and a second press returns without paying.
  bool& taken = type == Type::LikeFacebook ? profile->isLakeFbPage : profile->isAppRate;
  if (taken) return;
  taken = true;
  OpenDeploymentLink(type == Type::LikeFacebook ? &engine::Deployment::socialPageUrl : &engine::Deployment::storeListingUrl);
  profile->AddSubPlayerCoins(GameManager::CoinsType::Silver, prize);
}

}  // namespace Ostrel::Admob
