/*
 * Adds the overlay components to the global registry. Their shared base AccessoryInfoUI is left
 * out: it is abstract, so no instance of it can be made.
 */
#include "game/panel/overlays/OverlaysLibrary.h"

#include "engine/core/ComponentRegistry.h"
#include "game/panel/overlays/RodPodDropGetUI.h"
#include "game/panel/overlays/RodSupportInfoUI.h"
#include "game/panel/overlays/SignalizerInfoUI.h"
#include "game/panel/overlays/SlingshotPanelUi.h"

namespace game::panel::overlays {

void RegisterComponents() {
  auto& r = engine::ComponentRegistry::Global();
  r.Register<RodPodDropGetUI>();
  r.Register<RodSupportInfoUI>();
  r.Register<SignalizerInfoUI>();
  r.Register<SlingshotPanelUi>();
}

}  // namespace game::panel::overlays
