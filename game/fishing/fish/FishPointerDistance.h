#pragma once
// The on-screen marker of a hooked fish: it stands where the fish is, projected onto the water, and tells
// how far the fish is from the rod tip in the player's unit. The rod makes it under the game panel and
// removes it; it also removes itself once the rod has no fish.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/ui/Text.h"
#include "game/fishing/FishingLinks.h"

class Rod;

class FishPointerDistance : public engine::Component, public FishMarkerLink {
 public:
  ENGINE_TYPE_NAME("FishPointerDistance")
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;
  void FixedUpdate() override;
  void SetCurrentRod(Rod* rod) override;

  engine::Ref<Rod> currentRod;
  engine::Ref<engine::ui::Text> distanceText;
};
