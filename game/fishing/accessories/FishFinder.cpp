/*
 * Runs a simulated sonar from the angler's hand. Each frame the pointer may move the probe, then
 * the countdown may trigger a sample, and then the indicator, the widget and the depth text are
 * refreshed. A sample draws one species entry from the fish manager and turns it into an icon,
 * which adds itself to `currentFishList` and asks to be removed when it has crossed the screen.
 * That list therefore drives the icon limit, the searching indicator and the clearing when the
 * probe moves.
 */
#include "game/fishing/accessories/FishFinder.h"

#include <algorithm>

#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Fish.h"
#include "game/core/GameItem.h"
#include "game/core/GameManager.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/accessories/AccessoryObjects.h"
#include "game/fishing/accessories/FishFinderFish.h"
#include "game/fishing/fish/FishManager.h"
#include "game/panel/FishFinderInfoUI.h"
#include "game/panel/GamePanel.h"

using engine::Field;
using engine::Vector2;
using engine::Vector3;

void FishFinder::Visit(engine::FieldVisitor& v) {
  Field(v, "gamePanel", gamePanel);
  Field(v, "sondaTemplate", sondaTemplate);
  Field(v, "fishIconTemplate", fishIconTemplate);
  Field(v, "screenContainer", screenContainer);
  Field(v, "searchingIndicator", searchingIndicator);
  Field(v, "depthText", depthText);
  Field(v, "showFishSpecies", showFishSpecies);
  Field(v, "maxDisplayedFish", maxDisplayedFish);
  Field(v, "timerDelay", timerDelay);
}

void FishFinder::Start() {
  fishManager = FishManager::Find();
  if (const engine::Template* t = sondaTemplate.Get()) {
    // Until the first touch the probe lies at the fish manager, where it measures nothing.
    Vector3 at = fishManager.get() ? fishManager->transform()->position() : transform()->position();
    if (engine::GameObject* probe = engine::Instantiate(*t, nullptr, at, engine::Quaternion::identity()))
      sondaTransform = probe->transform();
  }
  deepLabel = GameManager::GetTranslateText("DEEPTH");
  PlayerDataManager* records = PlayerDataManager::instance();
  if (!playerItem || !records) return;
  // Each start wears the item by a random 0.001 to 0.005. The lines below run only when the call
  // returns true, meaning that this wear used the finder up.
  if (!records->SubConditionAndDestroyInventoryItem(*playerItem, engine::Random::Range(0.001f, 0.005f))) return;
  if (auto* panel = dynamic_cast<GamePanel*>(gamePanel.get())) {
    panel->PlayOneShot(GameSounds::Clips::DamageAccessory, 1);
    panel->ShowMessageDestroy("FISHFINDER_DESTROYED");
  }
  // A finder held by an angler is removed through him; without one it destroys its own object.
  if (auto* angler = gameObject()->GetComponentInParent<Ostrel::player::PlayerManager>()) angler->DestroyFishFinder();
  else engine::Destroy(gameObject());
  engine::Log::Info("Fish finder ZNISZCZONY");
}

void FishFinder::Update() {
  // Comes before the countdown, so a sample in this frame already uses the new position and depth.
  ProbeController();
  timerDelay = engine::Mathf::MoveTowards(timerDelay, 0, engine::Time::deltaTime());
  if (timerDelay <= 0) {
    SearchFish();
    // Restarts whether or not the sample gave an icon, so a failed one is not retried before the
    // next period.
    timerDelay = kSamplePeriod;
  }
  // Calls SetActive only when the state has to change, not every frame.
  if (engine::GameObject* searching = searchingIndicator.get(); searching && searching->activeSelf() != currentFishList.empty())
    searching->SetActive(currentFishList.empty());
  FinderWidget();
  if (engine::ui::Text* text = depthText.get())
    if (GameManager* hub = GameManager::Instance()) text->SetText(deepLabel + ": " + hub->ConvertDistanceWithUnit(sondaDeep, "F2"));
}

// Runs for as long as the button or touch is held, so dragging pulls the probe along. The mouse
// takes precedence over the first touch.
void FishFinder::ProbeController() {
  engine::input::Input* in = engine::input::Input::Get();
  if (!in) return;
  Vector2 pointer;
  if (in->GetMouseButton(0)) pointer = in->mousePosition();
  else if (in->touchCount() > 0) pointer = in->GetTouch(0).position;
  else return;
  // The finder's own buttons, the panel and the windows lie over the water: a touch on them is theirs.
  if (engine::ui::EventSystem* events = engine::ui::EventSystem::current(); events && events->IsPointerOverGameObject())
    return;
  engine::render::Camera* camera = engine::render::Camera::main();
  if (!camera) return;
  static const int kMask =
      engine::LayerMask::Everything & ~engine::LayerMask::GetMask({"Player", "ForColidersPlayer", "Ignore Raycast"});
  engine::RaycastHit hit;
  // Only the nearest hit within 20 units counts, triggers included. Anything solid in front of the
  // water, such as the bank, therefore blocks the probe rather than letting the ray pass through
  // to the water behind it.
  if (!engine::Physics::Raycast(camera->ScreenPointToRay(pointer), &hit, 20, kMask, engine::QueryTriggers::Collide)) return;
  if (hit.layer != engine::LayerMask::NameToLayer("Water")) return;
  MoveSonda(hit.point);
}

void FishFinder::MoveSonda(Vector3 waterPoint) {
  engine::Transform* probe = sondaTransform.get();
  if (!probe) return;
  // Any shift at all clears the old picture. This has to come before the measurement below,
  // because ClearSonda sets the depth to 0.
  if ((probe->position() - waterPoint).SqrMagnitude() > 0) ClearSonda();
  probe->SetPosition(waterPoint);
  static const int kTerrain = engine::LayerMask::GetMask({"Terrain"});
  engine::RaycastHit down;
  if (engine::Physics::Raycast(waterPoint, Vector3::down(), &down, 100, kTerrain)) sondaDeep = down.distance;
}

void FishFinder::ClearSonda() {
  // With no icons on the screen the countdown is left alone, so dragging the probe over an empty
  // screen does not keep putting off the next sample.
  if (currentFishList.empty()) return;
  sondaDeep = 0;
  timerDelay = kAfterProbeMoved;
  for (auto& ref : currentFishList) accessories::DestroyObjectOf(ref);
  currentFishList.clear();
}

void FishFinder::RemoveIcon(FishFinderFish* icon) {
  // Also sweeps out references whose icon is already gone, so they do not take up places under the
  // limit.
  std::erase_if(currentFishList, [icon](const engine::Ref<FishFinderFish>& r) { return !r.get() || r.get() == icon; });
}

std::vector<const GameItem*> FishFinder::OffersInPlay() const {
  std::vector<const GameItem*> offers;
  PlayerDataManager* records = PlayerDataManager::instance();
  auto* angler = gameObject()->GetComponentInParent<Ostrel::player::PlayerManager>();
  if (!records) return offers;
  // The angler's selection counts from 1 and the sets from 0: selection 1 is index 0. Selection 0,
  // or no angler, gives -1, which matches no set.
  const int selected = angler ? static_cast<int>(angler->currentSelectedSet) - 1 : -1;
  for (int i = 0; i < PlayerDataManager::kSetCount; ++i) {
    auto set = records->GetPlayerSetByIndex(i);
    // The set in the hands and those whose rods lie on a support.
    if (!set || (i != selected && !set->isOut)) continue;
    // A set with both a bait and a lure counts only its bait; one with neither adds nothing. The
    // list holds plain pointers that do not keep the items alive, so it is meant for immediate
    // use.
    auto offer = !set->setBait->IsNull() ? set->setBait->GetGameItem() : !set->setLure->IsNull() ? set->setLure->GetGameItem() : nullptr;
    if (offer) offers.push_back(offer.get());
  }
  return offers;
}

bool FishFinder::CouldBite(const FishInWater& entry, const std::vector<const GameItem*>& offers) {
  // An entry without a fish is refused even when no offers are in play.
  if (!entry.fish) return false;
  if (offers.empty()) return true;
  for (const GameItem* offer : offers)
    if (entry.fish->CheckBaitOrLureAccept(offer)) return true;
  return false;
}

// The upper end of the item's weight range, above which an icon shows only the limit with a plus
// sign. Without an item it is 0, so any positive weight counts as above it.
float FishFinder::LargestShownWeight() const {
  auto item = playerItem ? playerItem->GetGameItem() : nullptr;
  return item ? item->fishFinderItemDetail.fishWeightRange.y : 0.0f;
}

void FishFinder::SearchFish() {
  FishManager* manager = fishManager.get();
  // Icons leave the list when they reach the far edge, which makes room for new ones.
  if (!manager || static_cast<int>(currentFishList.size()) >= maxDisplayedFish) return;
  engine::Log::Info("sondaDeep: {}", sondaDeep);
  engine::Transform* probe = sondaTransform.get();
  if (!probe || sondaDeep < kShallowest) return;
  std::optional<FishInWater> entry = manager->GetRandomFishFromZones(probe->position());
  // One draw per sample: if this species would refuse every offer, no other is tried and the
  // screen gets nothing this time.
  if (!entry || !CouldBite(*entry, OffersInPlay())) return;
  const engine::Template* t = fishIconTemplate.Get();
  engine::ui::RectTransform* screen = screenContainer.get();
  if (!t || !screen) return;
  engine::GameObject* g = engine::Instantiate(*t, screen->transform());
  auto* icon = g ? g->GetComponent<FishFinderFish>() : nullptr;
  if (!icon) {
    if (g) engine::Destroy(g);
    return;
  }
  // The weight starts as a random value between 0.1 and the entry's maximum, and the fish manager
  // then has the last word on it for the probe's position.
  float weight = manager->GetFishMaxWeightToHookDeep(engine::Random::Range(0.1f, entry->maxWeight), probe->position());
  // Setup adds the icon to `currentFishList` itself; adding it here as well would count it twice.
  icon->Setup(weight, LargestShownWeight(), entry->fish->fishNameLanguageKey, this, showFishSpecies, entry->fish->icon);
}

// Called every frame: the widget exists only while the panel's selected accessory is a fish
// finder. It is made once, at the finder's screen point at that moment, and is not repositioned
// here afterwards.
void FishFinder::FinderWidget() {
  auto* panel = dynamic_cast<GamePanel*>(gamePanel.get());
  engine::render::Camera* camera = engine::render::Camera::main();
  auto shown = panel ? panel->GetCurrentAccessoryItemSelectType() : std::nullopt;
  if (!camera || !shown || *shown != StoreManager::ItemType::FishFinder) {
    DestroyWidget();
    return;
  }
  if (currentFishFinderInfoUI.get()) return;
  auto* widget = accessories::MakeOverlay<FishFinderInfoUI>(panel->fishFinderInfoTemplate.Get(), panel->transform(),
                                                            transform()->position());
  if (!widget) return;
  widget->playerItem = playerItem;
  widget->currentFishFinder = this;
  widget->gamePanel = panel;
  currentFishFinderInfoUI = widget;
}

void FishFinder::DestroyWidget() { accessories::DestroyObjectOf(currentFishFinderInfoUI); }

void FishFinder::OnDestroy() {
  // The probe was made without a parent, so it would stay in the scene after the finder is gone.
  accessories::DestroyObjectOf(sondaTransform);
  DestroyWidget();
}
