#include "game/panel/GamePanelLibrary.h"

#include "engine/core/ComponentRegistry.h"
#include "game/panel/DragPanel.h"
#include "game/panel/PlaySoundUI.h"
#include "game/panel/PlayerHeader.h"
#include "game/panel/PopupMessage.h"
#include "game/panel/PressReleaseEvents.h"
#include "game/panel/ReelingButton.h"
#include "game/panel/SoundsManagerUI.h"

namespace game::panel {

void RegisterComponents() {
  auto& r = engine::ComponentRegistry::Global();
  r.Register<SoundsManagerUI>();
  r.Register<PlaySoundUI>();
  r.Register<PopupMessage>();
  r.Register<PlayerHeader>();
  r.Register<PressReleaseEvents>();
  r.Register<ReelingButton>();
  r.Register<DragPanel>();
}

}  // namespace game::panel
