/*
 * Shows a landed fish and carries out what the player chooses to do with it. Setup fills the texts
 * and builds one CatchFish record, which goes to the personal records and the tournament at once
 * and, if the fish is kept, to the net and the profile later. FixedUpdate picks the option to
 * offer, and the button handlers act only on an option that is on. They share isButtonPressed: the
 * handler that takes an action sets it, which stops the refreshing of options and refuses later
 * presses. Setup has to come first, since the other steps read currentFish.
 */
#include "game/panel/FishInfoPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/core/Fish.h"
#include "game/core/GameItem.h"
#include "game/core/GameManager.h"
#include "game/core/MapManager.h"
#include "game/core/OnlineLinks.h"
#include "game/fishing/PlayerFishingManager.h"
#include "game/fishing/fish/FishController.h"
#include "game/panel/GamePanel.h"
#include "game/panel/PanelLinks.h"
#include "game/panel/PanelProfile.h"

using engine::Field;

namespace {

// The lesson in which the tutorial holds the catch panel's drop and release.
constexpr int kHoldsTheFishLesson = 12;

// Gives -1 when there is no hub or tutorial, which never equals the held lesson, so the buttons
// work normally then.
int CurrentLesson() {
  GameManager* hub = GameManager::Instance();
  TutorialLink* tutorial = hub ? hub->GetTutorial() : nullptr;
  return tutorial ? tutorial->currentLessonIndex() : -1;
}

}  // namespace

void FishInfoPanel::Visit(engine::FieldVisitor& v) {
  Field(v, "fishIconImage", fishIconImage);
  Field(v, "fishNameText", fishNameText);
  Field(v, "starsContainer", starsContainer);
  Field(v, "starImage", starImage);
  Field(v, "fishWeightText", fishWeightText);
  Field(v, "fishLenghtText", fishLenghtText);
  Field(v, "fishExpText", fishExpText);
  Field(v, "OptionButton", OptionButton);
  Field(v, "animator", animator);
  Field(v, "maxStarColor", maxStarColor);
}

void FishInfoPanel::Awake() {
  RegisterHandler("DropButton", [this] { DropButton(); });
  RegisterHandler("GoAwayButton", [this] { GoAwayButton(); });
  RegisterHandler("PutToFishNetButton", [this] { PutToFishNetButton(); });
  RegisterHandler("GenerateStars", [this] { GenerateStars(); });
  RegisterHandler("Destroy", [this] { Destroy(); });
  // The stars come on one by one in the star sequence.
  for (auto& star : starImage)
    if (engine::ui::Image* image = star.get()) image->SetEnabled(false);
}

void FishInfoPanel::Start() {
  static constexpr const char* kLabels[] = {"DROP", "RELEASE", "PUT_TO_FISHNET"};
  // Labels go by position, so OptionButton must keep the order of kDrop, kRelease and kKeep;
  // buttons past the third get no label.
  for (size_t i = 0; i < OptionButton.size() && i < 3; ++i) {
    engine::ui::Button* button = OptionButton[i].get();
    auto* label = button ? button->gameObject()->GetComponentInChildren<engine::ui::Text>(true) : nullptr;
    if (label) label->SetText(GameManager::GetTranslateText(kLabels[i]));
  }
}

int FishInfoPanel::CatchExperience(float expPerKg, float weight) {
  // At 10 per kilogram, 1.25 kg gives 12.5, which rounds to 12 and pays 13. The added one means
  // even a tiny fish pays something.
  float product = expPerKg * weight;
  return static_cast<int>(std::nearbyint(product)) + 1;
}

int FishInfoPanel::StarCount(float weight, float maxWeight, size_t starImages) {
  int most = static_cast<int>(std::min<size_t>(starImages, 5));
  if (maxWeight == 0) return std::min(1, most);
  // With 5 pictures, a fish of 3 against a largest of 10 has a share of 1.5 and gets 2 stars; one
  // of 5 has 2.5 and also gets 2.
  float share = weight / maxWeight * static_cast<float>(starImages);
  // Converting an infinity or NaN to int is undefined, so such a share is turned into no stars
  // before the cast.
  if (!std::isfinite(share)) return 0;
  return std::clamp(static_cast<int>(std::nearbyint(share)), 0, most);
}

int FishInfoPanel::Experience() const {
  FishController* fish = currentFish.get();
  // Without a fish or its species the worth falls back to 1, the same as a fish of no weight.
  return fish && fish->fishSO ? CatchExperience(fish->fishSO->exp, fish->weight) : 1;
}

void FishInfoPanel::Setup(FishController* fish, Ostrel::player::PlayerFishingManager* fishingManager, GamePanel* panel) {
  currentFish = fish;
  playerFishingManager = fishingManager;
  gamePanel = panel;
  GameManager* hub = GameManager::Instance();
  // Leaving here keeps the references set above but makes no catchFish, so nothing is recorded and
  // the later steps have to cope with a null record.
  if (!fish || !fish->fishSO || !hub) return;
  const Fish& species = *fish->fishSO;
  if (auto* icon = fishIconImage.get()) icon->SetSprite(species.icon);
  if (auto* name = fishNameText.get()) name->SetText(species.GetTranslateName());
  if (auto* t = fishWeightText.get())
    t->SetText(GameManager::GetTranslateItemDetailsText("WEIGHT", hub->ConvertWeight(fish->weight, "F2")));
  if (auto* t = fishLenghtText.get())
    t->SetText(GameManager::GetTranslateItemDetailsText("LENGTH", hub->ConvertLenghtWithUnitByCm(fish->GetLenght(), "F2")));
  if (auto* t = fishExpText.get())
    t->SetText(GameManager::GetTranslateItemDetailsText("EXPERIENCE", std::to_string(Experience())));

  // Both names stay empty without a map, and the location also stays empty when the hub knows no
  // place for that country and index; the catch is recorded all the same.
  std::string country, location;
  if (auto* map = engine::Engine::Get().world().FindObjectOfType<Ostrel::Scenes::MapManager>()) {
    country = map->countryName;
    if (const auto* place = hub->GetFishingLocationByCountryNameAndIndex(country, map->locationIndex)) location = place->name;
  }
  // The record is shared, not rebuilt: the same object is handed to the personal records here and
  // to the net in PutToFishNetButton.
  catchFish = std::make_shared<PlayerDataManager::CatchFish>(species, fish->weight, fish->GetLenght(), country, location,
                                                             fish->SetGetCatchBaitOrLureTag(), -1);
  engine::Log::Info("Check personal record");
  if (PlayerDataManager* records = PlayerDataManager::instance())
    records->CheckAndAddNewPersonalRecord(catchFish, panel ? panel->transform() : nullptr);
  // Every landed fish counts in a running tournament, whatever is done with it.
  OnlineLinks::ReportTournamentFish(*catchFish);
}

void FishInfoPanel::IsFishNet(std::shared_ptr<PlayerDataManager::PlayerItem> playerItem, engine::Transform* fishNetTransform) {
  // A null item clears the net, and the next FixedUpdate goes back to choosing between release and
  // drop.
  currentFishNet = std::move(playerItem);
  currentFishNetTransform = fishNetTransform;
}

bool FishInfoPanel::OptionOn(size_t index) const {
  engine::ui::Button* button = index < OptionButton.size() ? OptionButton[index].get() : nullptr;
  return button && button->gameObject()->activeSelf();
}

void FishInfoPanel::SetOption(size_t index, bool on) {
  engine::ui::Button* button = index < OptionButton.size() ? OptionButton[index].get() : nullptr;
  if (button && button->gameObject()->activeSelf() != on) button->gameObject()->SetActive(on);
}

void FishInfoPanel::FixedUpdate() {
  FishController* fish = currentFish.get();
  // After an action the options are left alone; otherwise the next physics step would switch the
  // used button on again.
  if (!fish || isButtonPressed) return;
  // A net in reach comes before water or bank, so no ray is cast while there is one.
  if (currentFishNet) {
    SetOption(kKeep, true);
    SetOption(kRelease, false);
    SetOption(kDrop, false);
    return;
  }
  SetOption(kKeep, false);
  // The ray starts at the fish, which the angler holds, so both their layers are left out to keep
  // them from hiding the ground or water below.
  int mask = engine::LayerMask::Everything & ~engine::LayerMask::GetMask({"Fish", "Player"});
  engine::RaycastHit hit;
  // Only the first hit within 2.5 units counts: ground lying above the water makes this a bank,
  // and so does hitting nothing. Trigger colliders are included.
  bool overWater = engine::Physics::Raycast(fish->transform()->position(), engine::Vector3::down(), &hit, 2.5f, mask,
                                            engine::QueryTriggers::Collide) &&
                   hit.layer == engine::LayerMask::NameToLayer("Water");
  if (overWater) {
    SetOption(kRelease, true);
    SetOption(kDrop, false);
    return;
  }
  SetOption(kRelease, false);
  // The tutorial never lets a fish be dropped on the bank.
  SetOption(kDrop, !GamePanel::TutorialRuns());
}

void FishInfoPanel::Update() {
  engine::input::Input* input = engine::input::Input::Get();
  if (!input || !input->GetButtonDown(engine::input::GamepadButton::South)) return;
  for (auto& ref : OptionButton)
    if (engine::ui::Button* button = ref.get(); button && button->gameObject()->activeInHierarchy()) button->Select();
}

void FishInfoPanel::Hide() {
  // A second call must not set the trigger again or destroy the panel during its closing
  // animation.
  if (hiding_) return;
  hiding_ = true;
  engine::anim::Animator* a = animator.get();
  if (a && a->HasParameter("Hide")) {
    a->SetTrigger("Hide");
    return;
  }
  // With no animator or no "Hide" parameter there is no animation event to wait for, so the panel
  // goes at once.
  Destroy();
}

void FishInfoPanel::Destroy() { engine::Destroy(gameObject()); }

void FishInfoPanel::GenerateStars() { StartCoroutine(StarSequence()); }

engine::Coroutine FishInfoPanel::StarSequence() {
  FishController* fish = currentFish.get();
  if (!fish || !fish->fishSO) co_return;
  // StarCount never exceeds the number of pictures, which keeps the indexing below in range.
  int n = StarCount(fish->weight, fish->fishSO->maxWeight, starImage.size());
  for (int i = 0; i < n; ++i) {
    if (auto* star = starImage[static_cast<size_t>(i)].get()) star->SetEnabled(true);
    if (GamePanel* panel = gamePanel.get()) panel->PlayOneShot(GameSounds::Clips::GetStar, 1);
    co_await engine::WaitForSeconds(0.15f);
  }
  // The second pass, recolouring all the stars, is for a full five. With 5 pictures the share must
  // round to 5, so 4.6 earns it and 4.5, rounding to 4, does not.
  if (n != 5) co_return;
  for (int i = 0; i < 5; ++i) {
    if (auto* star = starImage[static_cast<size_t>(i)].get()) star->SetColor(maxStarColor);
    if (GamePanel* panel = gamePanel.get()) panel->PlayOneShot(GameSounds::Clips::BonusStar, 1);
    co_await engine::WaitForSeconds(0.1f);
  }
}

void FishInfoPanel::DropButton() {
  if (isButtonPressed || !OptionOn(kDrop) || CurrentLesson() == kHoldsTheFishLesson) return;
  // Set before anything is paid, so a repeated press cannot pay the experience twice.
  isButtonPressed = true;
  SetOption(kDrop, false);
  // Experience reads the fish itself, so it is worked out before DropFish takes over.
  if (auto profile = CurrentProfile()) profile->AddExperience(Experience());
  if (auto* fishing = playerFishingManager.get()) fishing->DropFish();
  if (GamePanel* panel = gamePanel.get()) panel->PlayOneShot(GameSounds::Clips::ButtonClick, 1);
}

void FishInfoPanel::GoAwayButton() {
  if (isButtonPressed || !OptionOn(kRelease) || CurrentLesson() == kHoldsTheFishLesson) return;
  isButtonPressed = true;
  SetOption(kRelease, false);
  // Releasing pays double: a fish worth 13 gives 26.
  if (auto profile = CurrentProfile()) profile->AddExperience(2 * Experience());
  if (auto* fishing = playerFishingManager.get()) fishing->FishGoAway();
  if (GamePanel* panel = gamePanel.get()) panel->PlayOneShot(GameSounds::Clips::ButtonClick, 1);
}

void FishInfoPanel::PutToFishNetButton() {
  if (isButtonPressed || !currentFishNet || !OptionOn(kKeep)) return;
  GamePanel* panel = gamePanel.get();
  if (panel) panel->PlayOneShot(GameSounds::Clips::ButtonClick, 1);
  FishController* fish = currentFish.get();
  auto net = currentFishNet->GetGameItem();
  float weight = fish ? fish->weight : 0;
  float capacity = net ? net->fishNetItemDetail.weight : 0;
  // An exact fit is accepted: 18 held plus 2 goes into a net of 20. A net whose item is not found
  // counts as capacity 0 and refuses any fish with weight.
  if (capacity < currentFishNet->GetAllFishWeight() + weight) {
    engine::Log::Info("SIATKA PRZEPELNIONA");
    if (GameManager* hub = GameManager::Instance())
      hub->ShowMessageBox(GameManager::GetTranslateText("FISHNET_ISFULL"), panel ? panel->transform() : nullptr);
    // Returns before isButtonPressed is set, so the panel stays usable and the fish can still go
    // elsewhere once the net is out of reach.
    return;
  }
  isButtonPressed = true;
  SetOption(kKeep, false);
  auto profile = CurrentProfile();
  if (profile) profile->AddExperience(Experience());
  if (auto* fishing = playerFishingManager.get()) fishing->PutToFishNet(currentFishNetTransform.get());
  // Without a record from Setup the fish still goes to the net object and pays, but no list, total
  // or report gets it.
  if (catchFish) {
    currentFishNet->AddCatchFish(catchFish);
    if (profile) profile->AddFish(*catchFish);
  }
  if (catchFish) OnlineLinks::ReportKeptFish(*catchFish);
}
