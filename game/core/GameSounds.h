#pragma once
// The authored table of interface sounds: one clip per id, indexed by the id.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"

namespace engine::audio {
class AudioClip;
class AudioSource;
}  // namespace engine::audio

class GameSounds {
 public:
  enum class Clips : int32_t {
    DropItemToEquipment = 0,
    DropItemToSet = 1,
    SelectFishingSet = 2,
    ButtonClick = 3,
    ClickItemEquipment = 4,
    Click = 5,
    RemoveItem = 6,
    NatureSound = 7,
    TabClick = 8,
    BuyItem = 9,
    ReelSpeedChange = 10,
    WarningStrenght = 11,
    ItemFixed = 12,
    ItemDamage = 13,
    LineBroke = 14,
    DamageAccessory = 15,
    GetStar = 16,
    BonusStar = 17,
    FishGoAway = 18,
    FishPutToNet = 19,
    FishNetDrop = 20,
  };
  static constexpr int kClipCount = 21;
  static constexpr std::array<std::string_view, kClipCount> kClipNames{
      "DropItemToEquipment", "DropItemToSet", "SelectFishingSet", "ButtonClick", "ClickItemEquipment", "Click",
      "RemoveItem", "NatureSound", "TabClick", "BuyItem", "ReelSpeedChange", "WarningStrenght", "ItemFixed",
      "ItemDamage", "LineBroke", "DamageAccessory", "GetStar", "BonusStar", "FishGoAway", "FishPutToNet",
      "FishNetDrop"};

  // Clip names in the sound library, indexed by Clips.
  std::vector<std::string> audioClips;

  void Visit(engine::FieldVisitor& v) { engine::Field(v, "audioClips", audioClips); }

  // The clip of an id; empty for an id outside the table (which then plays nothing).
  std::string_view ClipName(Clips clip) const;

  // Sets the source's volume, then plays the clip once on top of whatever the source plays.
  void PlayOneShot(engine::audio::AudioSource* source, Clips clip, float volume) const;
  // Sets looping and volume, makes the clip the source's own and starts it.
  void Play(engine::audio::AudioSource* source, Clips clip, bool isLoop, float volume) const;

 private:
  std::shared_ptr<engine::audio::AudioClip> ClipOf(Clips clip) const;
};
