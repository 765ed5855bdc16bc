#pragma once
// The fish finder in the angler's left hand: a sonar whose probe lies where the player last touched the
// water. It measures the depth under the probe and, every 5 s of game time (the first sample 3 s after it
// is taken, and 1 s after the probe moved), asks the waters around the probe for a fish that could bite
// there and sends its icon across the screen with its weight (and its species on finders that show them).
// A fish that would take none of the baits or lures in play (the set in the hands and those on a rod
// support) is not shown. Nothing it shows is a real fish.
// Touches and clicks on the interface never move the probe.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/FishInWater.h"
#include "game/core/PlayerDataManager.h"

class FishFinderFish;
class FishFinderInfoUI;
class FishManager;
class GameItem;

class FishFinder : public engine::Component {
 public:
  ENGINE_TYPE_NAME("FishFinder")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  engine::TemplateRef sondaTemplate;
  engine::TemplateRef fishIconTemplate;
  // The finder's screen, parent of the icons.
  engine::Ref<engine::ui::RectTransform> screenContainer;
  engine::Ref<engine::Transform> sondaTransform;
  // Shown while the screen has no icon.
  engine::Ref<engine::GameObject> searchingIndicator;
  engine::Ref<engine::ui::Text> depthText;
  bool showFishSpecies = false;
  std::vector<engine::Ref<FishFinderFish>> currentFishList;
  int32_t maxDisplayedFish = 5;
  // Seconds to the next sample.
  float timerDelay = 3;
  // Metres of water under the probe.
  float sondaDeep = 0;
  engine::Ref<FishManager> fishManager;
  engine::Ref<FishFinderInfoUI> currentFishFinderInfoUI;
  // The location's game panel (a GamePanel) and the finder's item, set by the angler.
  engine::Ref<engine::Component> gamePanel;
  std::shared_ptr<PlayerDataManager::PlayerItem> playerItem;
  std::string deepLabel = "Deepth";

  static constexpr float kSamplePeriod = 5;
  static constexpr float kAfterProbeMoved = 1;
  // Shallower water than this shows nothing.
  static constexpr float kShallowest = 0.15f;

  // One sample of the waters around the probe.
  void SearchFish();
  // The icons go, and the picture starts again a second later.
  void ClearSonda();
  // Puts the probe at a point on the water and measures the depth under it.
  void MoveSonda(engine::Vector3 waterPoint);
  // The fish of a species entry could take one of the offers in play; with none in play every species
  // shows.
  static bool CouldBite(const FishInWater& entry, const std::vector<const GameItem*>& offers);
  // The bait (else the lure) of every set that fishes: the one in the hands and those on a support.
  std::vector<const GameItem*> OffersInPlay() const;
  void RemoveIcon(FishFinderFish* icon);

 private:
  void ProbeController();
  void FinderWidget();
  void DestroyWidget();
  float LargestShownWeight() const;
};
