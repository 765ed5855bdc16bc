/*
 * Adds the tutorial's manager, pointer and panel to the engine's global registry, so this has to
 * run before they are looked up there.
 */
#include "game/tutorial/TutorialLibrary.h"

#include "engine/core/ComponentRegistry.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialPanel.h"
#include "game/tutorial/TutorialPointer.h"

namespace game::tutorial {

void RegisterComponents() {
  auto& r = engine::ComponentRegistry::Global();
  r.Register<Ostrel::tutorial::TutorialManager>();
  r.Register<Ostrel::tutorial::TutorialPointer>();
  r.Register<Ostrel::tutorial::TutorialPanel>();
}

}  // namespace game::tutorial
