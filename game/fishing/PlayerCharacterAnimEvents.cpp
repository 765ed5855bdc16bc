/*
 * Passes animation events on to the objects that act on them: the bail to the held rod's reel, the
 * throw and both fish releases to PlayerFishingManager, the groundbait stage to the ball. Awake
 * ties the event names to the methods, so it has to run before the first event. An event whose
 * target is missing is dropped silently.
 */
#include "game/fishing/PlayerCharacterAnimEvents.h"

#include "game/fishing/Groundbait.h"
#include "game/fishing/PlayerFishingManager.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/Reel.h"
#include "game/fishing/Rod.h"

namespace Ostrel::player {

using engine::Field;

void PlayerCharacterAnimEvents::Visit(engine::FieldVisitor& v) {
  Field(v, "playerManager", playerManager);
  Field(v, "playerFishingManager", playerFishingManager);
}

// Events are matched by these strings, so an event renamed in the animation must be renamed here
// too.
void PlayerCharacterAnimEvents::Awake() {
  RegisterHandler("OpenReelBail", [this] { OpenReelBail(); });
  RegisterHandler("StartThrowForce", [this] { StartThrowForce(); });
  RegisterHandler("FishGoAway", [this] { FishGoAway(); });
  RegisterHandler("FishPutToNet", [this] { FishPutToNet(); });
  RegisterHandler("GroundbaitStartThrow", [this] { GroundbaitStartThrow(); });
}

void PlayerCharacterAnimEvents::OpenReelBail() {
  PlayerManager* angler = playerManager.get();
  Rod* rod = angler ? angler->assignRod.get() : nullptr;
  if (Reel* reel = rod ? rod->assignReel.get() : nullptr) reel->BailOpenClose(true);
}

void PlayerCharacterAnimEvents::StartThrowForce() {
  if (PlayerFishingManager* controller = playerFishingManager.get()) controller->Throw();
}

void PlayerCharacterAnimEvents::FishGoAway() {
  if (PlayerFishingManager* controller = playerFishingManager.get()) controller->DropFishGoAway();
}

void PlayerCharacterAnimEvents::FishPutToNet() {
  if (PlayerFishingManager* controller = playerFishingManager.get()) controller->DropFishToNet();
}

// Changes the stage alone; the ball is not moved here.
void PlayerCharacterAnimEvents::GroundbaitStartThrow() {
  PlayerManager* angler = playerManager.get();
  if (Groundbait* ball = angler ? angler->assignGroundbait.get() : nullptr) ball->stage = Groundbait::Stage::Throw;
}

}  // namespace Ostrel::player
