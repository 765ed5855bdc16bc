/*
 * Makes the video player available through the global component registry once RegisterComponents
 * is called.
 */
#include "engine/render/video/VideoComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/video/VideoPlayer.h"

namespace engine::render::video {

void RegisterComponents() { ComponentRegistry::Global().Register<VideoPlayer>(); }

}  // namespace engine::render::video
