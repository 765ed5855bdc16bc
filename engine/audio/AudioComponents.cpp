/*
 * Enters the source and listener component types into the global registry, which happens only when
 * RegisterComponents is called.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"

namespace engine::audio {

void RegisterComponents() {
  auto& r = ComponentRegistry::Global();
  r.Register<AudioSource>();
  r.Register<AudioListener>();
}

}  // namespace engine::audio
