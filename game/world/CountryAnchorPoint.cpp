/*
 * Decides once, at the marker's start, whether its country is the hub's current one, and sets
 * animator and colour from that one answer. Without a hub the marker counts as another country's,
 * and nothing here looks again later.
 */
#include "game/world/CountryAnchorPoint.h"

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"

using engine::Field;

namespace Ostrel::worldmap {

void CountryAnchorPoint::Visit(engine::FieldVisitor& v) {
  Field(v, "countryName", countryName);
  Field(v, "unSelectedColor", unSelectedColor);
  Field(v, "selectedColor", selectedColor);
}

void CountryAnchorPoint::Start() {
  animator = gameObject()->GetComponent<engine::anim::Animator>();
  image = gameObject()->GetComponent<engine::ui::Image>();
  GameManager* hub = GameManager::Instance();
  bool here = hub && hub->currentCountry.name == countryName;
  if (engine::anim::Animator* a = animator.get()) a->SetEnabled(here);
  if (engine::ui::Image* i = image.get()) i->SetColor(here ? selectedColor : unSelectedColor);
}

}  // namespace Ostrel::worldmap
