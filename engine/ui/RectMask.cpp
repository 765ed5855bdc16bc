/*
 * Gives its object a rectangle and marks the interface dirty when switched on or off.
 */
#include "engine/ui/RectMask.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void RectMask::Awake() { RequireRect(gameObject()); }
void RectMask::OnEnable() { UiSystem::Dirty(); }
void RectMask::OnDisable() { UiSystem::Dirty(); }

}  // namespace engine::ui
