/*
 * Makes the in-game panel's component types known to the engine's global registry, one call per
 * type, so that they can be created by type name.
 */
#include "game/panel/GamePanelLibrary.h"

#include "engine/core/ComponentRegistry.h"
#include "game/panel/AccessoryButton.h"
#include "game/panel/CutLineButton.h"
#include "game/panel/DragPanel.h"
#include "game/panel/FishFinderInfoUI.h"
#include "game/panel/FishInfoPanel.h"
#include "game/panel/FishNetInfoUI.h"
#include "game/panel/FishingSetSlotButton.h"
#include "game/panel/GamePanel.h"
#include "game/panel/PlaySoundUI.h"
#include "game/panel/PlayerHeader.h"
#include "game/panel/PopupMessage.h"
#include "game/panel/PressReleaseEvents.h"
#include "game/panel/ReelingButton.h"
#include "game/panel/SoundsManagerUI.h"

namespace game::panel {

// Has to run before a template or scene carrying these components is loaded. A new panel component
// needs its own line here as well as its include, since nothing in this function discovers types
// by itself.
void RegisterComponents() {
  auto& r = engine::ComponentRegistry::Global();
  r.Register<SoundsManagerUI>();
  r.Register<PlaySoundUI>();
  r.Register<PopupMessage>();
  r.Register<PlayerHeader>();
  r.Register<PressReleaseEvents>();
  r.Register<ReelingButton>();
  r.Register<DragPanel>();
  r.Register<GamePanel>();
  r.Register<FishingSetSlotButton>();
  r.Register<AccessoryButton>();
  r.Register<CutLineButton>();
  r.Register<FishInfoPanel>();
  r.Register<FishNetInfoUI>();
  r.Register<FishFinderInfoUI>();
}

}  // namespace game::panel
