#include "game/panel/PressReleaseEvents.h"

using engine::Field;

// Exposes the authored call lists of both events to the field visitor.
void PressReleaseEvents::Visit(engine::FieldVisitor& v) {
  Field(v, "onPress", onPress.persistentCalls());
  Field(v, "onRelease", onRelease.persistentCalls());
}
