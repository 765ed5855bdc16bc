#pragma once
// A line on the world map between two countries; it opens, changing colour, once the player holds both
// licences, and stays open while the map is shown.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

class CountryPathLine : public engine::Component {
 public:
  ENGINE_TYPE_NAME("CountryPathLine")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  // The two countries' names.
  std::vector<std::string> countryToConnectingLine;
  // [0] not yet open, [1] open.
  std::vector<engine::Color> colorsOfLine;
  engine::Ref<engine::ui::Image> image;
  bool isLicenced = false;

 private:
  void Colour(size_t index);
};
