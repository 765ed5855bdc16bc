#pragma once
// The 32 named layers of the project, read from data/layers.json.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerTable {
 public:
  LayerTable();  // the built-in names until a table is loaded
  // Reads {"layers": {"0": "Default", "4": "Water", ...}}; false (and the built-in table kept) on a bad file.
  bool Load(const std::string& path);
  const std::string& Name(int layer) const;
  int Index(std::string_view name) const;  // -1 when no layer has the name
  const std::array<std::string, 32>& names() const { return names_; }

 private:
  std::array<std::string, 32> names_;
};

struct LayerMask {
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  // The mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  static constexpr int Everything = ~0;
  static constexpr int DefaultRaycastLayers = ~(1 << 2);  // all but "Ignore Raycast"
};

}  // namespace engine
