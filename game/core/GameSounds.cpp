#include "game/core/GameSounds.h"

std::string_view GameSounds::ClipName(Clips clip) const {
  auto index = static_cast<int32_t>(clip);
  if (index < 0 || static_cast<size_t>(index) >= audioClips.size()) return {};
  return audioClips[static_cast<size_t>(index)];
}
