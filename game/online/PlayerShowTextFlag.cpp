/*
 * Shows a player's name and a country flag on two linked elements, either of which may be absent.
 * The flag's picture name is built from the code by a strict filter and then looked up in the
 * sprite registry; an empty name after either step hides the flag object.
 */
#include "game/online/PlayerShowTextFlag.h"

#include "engine/ui/SpriteRegistry.h"
#include "game/core/OnlineLinks.h"

using engine::Field;

namespace Ostrel::player {

void PlayerShowTextFlag::Visit(engine::FieldVisitor& v) {
  Field(v, "playerNameText", playerNameText);
  Field(v, "playerCountryFlagImage", playerCountryFlagImage);
}

std::string PlayerShowTextFlag::FlagPictureName(std::string_view countryCode) {
  // The length is counted in bytes: "PL" gives "Flags/pl", while "P1" passes here and fails the
  // letter test.
  if (countryCode.size() < 2 || countryCode.size() > 3) return {};
  std::string name = "Flags/";
  for (char c : countryCode) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c < 'a' || c > 'z') return {};
    name += c;
  }
  return name;
}

void PlayerShowTextFlag::Setup(std::string_view playerName, std::string_view countryCode) {
  if (engine::ui::Text* t = playerNameText.get()) t->SetText(OnlineLinks::ShownPlayerName(playerName));
  if (engine::ui::Image* flag = playerCountryFlagImage.get()) {
    std::string picture = FlagPictureName(countryCode);
    // A code the pictures have no flag for (a language code such as "en") shows no flag rather than the
    // missing-picture mark.
    auto* sprites = engine::ui::SpriteRegistry::current();
    if (sprites && !sprites->Has(picture)) picture.clear();
    flag->gameObject()->SetActive(!picture.empty());
    if (!picture.empty()) flag->SetSprite(picture);
  }
}

}  // namespace Ostrel::player
