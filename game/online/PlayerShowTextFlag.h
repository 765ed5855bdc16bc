#pragma once
// A player's name with the flag of the country code the player's device reported. Both come from the
// server: the name shows as written (no markup of it takes effect), and the code only names a picture of
// the registry, never a path.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Ostrel::player {

class PlayerShowTextFlag : public engine::Component {
 public:
  ENGINE_TYPE_NAME("PlayerShowTextFlag")
  void Visit(engine::FieldVisitor& v) override;

  engine::Ref<engine::ui::Text> playerNameText;
  engine::Ref<engine::ui::Image> playerCountryFlagImage;

  void Setup(std::string_view playerName, std::string_view countryCode);
  // "Flags/" + the code in lower case; "" for a code that is not two or three letters.
  static std::string FlagPictureName(std::string_view countryCode);
};

}  // namespace Ostrel::player
