/*
 * Fills a catch notice from one server message, then counts its life down each frame and destroys
 * its own object at the end. Each part is filled separately, so a bad field does not stop the
 * others.
 */
#include "game/online/ParticipantCaughtFishItem.h"

#include "engine/core/Time.h"
#include "game/core/Fish.h"
#include "game/core/GameManager.h"
#include "game/core/OnlineLinks.h"

using engine::Field;

namespace Ostrel::tournaments {

void ParticipantCaughtFishItem::Visit(engine::FieldVisitor& v) {
  Field(v, "playerShowTextFlag", playerShowTextFlag);
  Field(v, "fishImage", fishImage);
  Field(v, "fishName", fishName);
  Field(v, "fishWeight", fishWeight);
}

void ParticipantCaughtFishItem::Setup(const ServerDataStructures::ServerMessage& m) {
  if (auto* flag = playerShowTextFlag.get()) flag->Setup(m.param1, m.param2);
  GameManager* hub = GameManager::Instance();
  if (!hub) return;
  int species = 0;
  // The index arrives as text. With 40 species "39" can pass, while "40", "-1" and "abc" hide the
  // picture and leave the name label untouched. The sign is tested before the cast, which would
  // turn -1 into a huge size_t.
  if (OnlineLinks::ParseInteger(m.param3, species) && species >= 0 && static_cast<size_t>(species) < hub->GameFish.size() &&
      hub->GameFish[static_cast<size_t>(species)]) {
    const Fish& fish = *hub->GameFish[static_cast<size_t>(species)];
    if (engine::ui::Image* image = fishImage.get()) image->SetSprite(fish.icon);
    if (engine::ui::Text* name = fishName.get()) name->SetText(fish.GetTranslateName());
  } else if (engine::ui::Image* image = fishImage.get()) {
    image->gameObject()->SetActive(false);
  }
  double weight = 0;
  if (OnlineLinks::ParseFloat(m.param4, weight))
    if (engine::ui::Text* w = fishWeight.get()) w->SetText(hub->ConvertWeight(static_cast<float>(weight), "F2"));
}

void ParticipantCaughtFishItem::Update() {
  timeToDestroy -= engine::Time::deltaTime();
  if (timeToDestroy <= 0) engine::Destroy(gameObject());
}

}  // namespace Ostrel::tournaments
