#pragma once
// Sounds made from short recipes instead of recorded files: layers of tones or noise with an envelope,
// a pitch sweep, vibrato and tremolo, simple filters, repeats and random grains (raindrops, reel clicks).
// A recipe is a JSON file under data/sounds/ named after the sound.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"

namespace engine::audio {

struct SoundLayer {
  std::string wave = "sine";  // sine, triangle, square, saw, noise
  float start = 0;            // seconds into the clip
  float length = 0.2f;        // seconds
  float frequency = 440;      // Hz at the start (noise: ignored unless filtered)
  float frequencyEnd = 0;     // Hz at the end; 0 keeps the start frequency
  float volume = 0.5f;
  float attack = 0.005f, decay = 0.05f, sustain = 0.7f, release = 0.08f;
  float vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
  float tremoloRate = 0, tremoloDepth = 0;  // Hz, 0..1
  float lowpass = 0, highpass = 0;          // cut-off in Hz; 0 is off
  std::vector<float> harmonics;             // amplitudes of the 2nd, 3rd, ... partials of a sine
  int32_t repeat = 1;                       // the layer again every repeatInterval seconds
  float repeatInterval = 0;
  float repeatPitch = 1;                    // frequency factor from one repeat to the next
  float repeatGain = 1;                     // volume factor from one repeat to the next
  float grainsPerSecond = 0;                // > 0: random short blips instead of one long tone
  float grainLength = 0.02f;
  float jitter = 0;                         // random frequency spread of grains and repeats (ratio)
  int32_t seed = 1;

  void Visit(FieldVisitor& v);
};

struct SoundRecipe {
  float duration = 0.5f;  // seconds
  int32_t sampleRate = 22050;
  float gain = 0.8f;      // peak level after normalising
  bool loop = false;      // the end is blended into the start so the clip loops without a click
  float echoDelay = 0, echoFeedback = 0;
  std::vector<SoundLayer> layers;

  void Visit(FieldVisitor& v);
};

// Renders the recipe to a mono clip; always returns a clip (silence for an empty recipe).
std::shared_ptr<AudioClip> Synthesize(const SoundRecipe& recipe, std::string name);

}  // namespace engine::audio
