#pragma once
// The panel that covers the screen while a location loads: the country, the location with its picture and
// description, and a bar that fills with the load's progress.
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/FishingCountry.h"

class LoadingLocationScenePanel : public engine::Component {
 public:
  ENGINE_TYPE_NAME("LoadingLocationScenePanel")
  void Visit(engine::FieldVisitor& v) override;

  engine::Ref<engine::ui::Text> countryNameText;
  engine::Ref<engine::ui::Text> locationNameText;
  engine::Ref<engine::ui::Image> locationImage;
  engine::Ref<engine::ui::Image> progressBarLoadingImage;
  // Optional: the location's description, and the country's flag.
  engine::Ref<engine::ui::Text> locationDescriptionText;
  engine::Ref<engine::ui::Image> countryImage;

  // Shows the country and its location at that index; a location index outside the country shows the
  // country alone.
  void Setup(const FishingCountry& country, int locationIndex);
  // The bar's fill, 0 to 1.
  void SetProgressBar(float progress);
  float progress() const;
};
