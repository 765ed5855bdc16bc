#pragma once
// A country's marker on the world map: the one of the country being played pulses in its selected colour,
// every other one stands still in its plain colour.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

namespace Ostrel::worldmap {

class CountryAnchorPoint : public engine::Component {
 public:
  ENGINE_TYPE_NAME("CountryAnchorPoint")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;

  std::string countryName;
  engine::Color unSelectedColor{1, 1, 1, 1};
  engine::Color selectedColor{1, 1, 1, 1};
  // Taken from its own object when it starts.
  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<engine::ui::Image> image;
};

}  // namespace Ostrel::worldmap
