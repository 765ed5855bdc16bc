/*
 * Keeps 32 layer names by index and turns names into indices and bit masks. Load fills a separate
 * array and swaps it in only after every entry has passed, so a failed load leaves the current
 * names alone. The LayerMask functions ask the running engine's table, so their answers follow
 * whatever it holds at that moment.
 */
#include "engine/core/Layers.h"


#include "engine/core/Engine.h"
#include "engine/core/FileReader.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {

LayerTable::LayerTable() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

bool LayerTable::Load(const std::string& path) {
  FileRead read = ReadWholeFile(path);
  if (!read.ok()) {
    Log::Warn("layer table: {}; using the built-in layers", read.error);
    return false;
  }
  auto j = ParseJson(read.bytes);
  if (!j || !j->is_object() || !j->contains("layers") || !(*j)["layers"].is_object()) {
    Log::Error("layer table {} does not read as {{\"layers\": {{index: name}}}}; using the built-in layers", path);
    return false;
  }
  std::array<std::string, 32> names{};
  for (auto& [key, value] : (*j)["layers"].items()) {
    int index = -1;
    try {
      index = std::stoi(key);
    } catch (...) {
      index = -1;
    }
    if (index < 0 || index > 31 || !value.is_string()) {
      Log::Error("layer table {}: entry \"{}\" is not an index 0..31 with a name; using the built-in layers", path, key);
      return false;
    }
    names[static_cast<size_t>(index)] = value.get<std::string>();
  }
  // Replaces rather than merges: an index the file leaves out ends up unnamed, even if it had a
  // built-in name.
  names_ = names;
  return true;
}

const std::string& LayerTable::Name(int layer) const {
  static const std::string empty;
  if (layer < 0 || layer > 31) return empty;
  return names_[static_cast<size_t>(layer)];
}

int LayerTable::Index(std::string_view name) const {
  // Unnamed slots hold empty strings, so without this an empty name would match the first of them.
  if (name.empty()) return -1;
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  return -1;
}

int LayerMask::NameToLayer(std::string_view name) { return Engine::Get().layers().Index(name); }
std::string LayerMask::LayerToName(int layer) { return Engine::Get().layers().Name(layer); }
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (auto n : names) {
    int i = NameToLayer(n);
    // Skips -1, which is no valid shift. With the built-in names, "Water" and "UI" give 16 | 32 =
    // 48.
    if (i >= 0) mask |= 1 << i;
  }
  return mask;
}

}  // namespace engine
