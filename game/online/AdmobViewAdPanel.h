#pragma once
// The countdown before an interstitial: "Advert in 5", 4, ... 0 on real time (the game clock stands still
// under a screen), then the advert shows and the panel goes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/ui/Text.h"

namespace Ostrel::Admob {

class ViewAdPanel : public engine::Component {
 public:
  ENGINE_TYPE_NAME("ViewAdPanel")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  engine::Ref<engine::ui::Text> loadingAdText;
  float toShowTimer = 5;
  std::string loadingAdLocalization = "LOADING_AD";

  // The label for `secondsLeft`: the translated text and the seconds rounded to a whole number, halves to
  // the even neighbour.
  std::string CountdownText(float secondsLeft) const;
};

}  // namespace Ostrel::Admob
