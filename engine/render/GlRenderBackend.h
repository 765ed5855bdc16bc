#pragma once
// The OpenGL 3.3 core backend. It draws into framebuffers of its own (the 3D picture at the quality
// level's resolution, the water's reflection, the sun's shadow map), scales the 3D picture to the window,
// draws the 2D layer over it at full size and shows it in the window.
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"
#include "engine/render/Window.h"

namespace engine::render {

// Nothing, with the reason, when the context lacks what the backend needs. The window must outlive it.
std::unique_ptr<RenderBackend> MakeGlRenderBackend(Window& window, std::string& error);

// Builds every program of the backend in the current context, with the desktop or the OpenGL ES version
// line; false, with the compiler's words, when one does not build.
bool BuildShaders(bool es, std::string& error);

}  // namespace engine::render
