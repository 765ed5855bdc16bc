#pragma once
// Textures by authored name: the built-in "white", "clouds" and "dot", and pictures under data/textures
// (name = file name without its extension). A name is looked up, never turned into a path.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine::render {

class TextureLibrary {
 public:
  explicit TextureLibrary(std::string texturesDir = {});
  // Nothing (and a log line once) for an unknown name.
  std::shared_ptr<Texture2D> Get(std::string_view name);
  // Through the running engine's renderer; the built-in ones also without one.
  static std::shared_ptr<Texture2D> Find(std::string_view name);

 private:
  std::map<std::string, std::string, std::less<>> files_;
  std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> loaded_;
};

}  // namespace engine::render
