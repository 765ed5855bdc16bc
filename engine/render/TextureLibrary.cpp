/*
 * Turns texture names into shared pictures. The constructor indexes one folder by file stem, Get
 * makes or loads a picture on its first request and caches it, and Find passes the request to the
 * renderer's library when there is one.
 */
#include "engine/render/TextureLibrary.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine::render {

TextureLibrary::TextureLibrary(std::string texturesDir) {
  std::error_code ec;
  if (!texturesDir.empty() && std::filesystem::is_directory(texturesDir, ec)) {
    // Only the folder's own level is scanned and the extension must match in lower case. Two files
    // with one stem, a.png and a.jpg, share a key, so the one visited last stays.
    for (auto& e : std::filesystem::directory_iterator(texturesDir, ec)) {
      auto ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".png" || ext == ".jpg")) files_[e.path().stem().string()] = e.path().string();
    }
  }
}

std::shared_ptr<Texture2D> TextureLibrary::Get(std::string_view name) {
  if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
  std::shared_ptr<Texture2D> t;
  if (name == "white") {
    t = std::make_shared<Texture2D>(2, 2, Color::white());
  } else if (name == "clouds") {
    t = Texture2D::MakeClouds(256, 7);
  } else if (name == "dot") {
    t = Texture2D::MakeSoftDot(32);
  } else if (auto f = files_.find(name); f != files_.end()) {
    std::string error;
    t = Texture2D::Load(f->second, error);
    if (!t) Log::Warn("render: texture \"{}\": {}", name, error);
  } else if (!name.empty()) {
    Log::Warn("render: there is no texture named \"{}\"", name);
  }
  // A null is stored as well, so a damaged file is not read or logged again.
  loaded_[std::string(name)] = t;
  return t;
}

std::shared_ptr<Texture2D> TextureLibrary::Find(std::string_view name) {
  if (Renderer* r = Renderer::Get()) return r->textures().Get(name);
  // Without a renderer (tools, tests) the built-in textures are made fresh.
  TextureLibrary builtIn;
  return builtIn.Get(name);
}

}  // namespace engine::render
