#pragma once
// One fish icon crossing the fish finder's screen from left to right, with its weight ("+" and the finder's
// largest when heavier) and, on finders that show species, its name; it pings 0.3 s after it appears and is
// gone when it reaches the far side.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Vector.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class FishFinder;

class FishFinderFish : public engine::Component {
 public:
  ENGINE_TYPE_NAME("FishFinderFish")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  engine::Ref<engine::ui::Image> fishImage;
  engine::Ref<engine::ui::Text> weightText;
  engine::Ref<engine::ui::Text> speciesText;
  engine::Ref<engine::audio::AudioSource> audioSource;
  engine::Ref<FishFinder> currentFishFinder;
  // Where it goes in its screen's plane; (0, 0) until it is set up.
  engine::Vector2 dstMovePosition;
  float moveSpeed = 1;

  void Setup(float weight, float maxWeight, const std::string& speciesKey, FishFinder* fishFinder, bool showSpecies,
             const std::string& icon);
  // The weight as the icon shows it: over the finder's largest, "+" and that largest.
  static std::string WeightLabel(float weight, float maxWeight);

 private:
  bool setUp_ = false;
};
