/*
 * Renders a recipe to 16-bit mono samples. Synthesize adds every accepted layer into one buffer of
 * doubles through Tone, which shapes the output of Wave with filters, Envelope and tremolo. Echo,
 * loop blending and normalising then run on the finished mix, in that order. Each layer seeds its
 * own generator, so its draws repeat from run to run and do not shift those of other layers.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

void SoundLayer::Visit(FieldVisitor& v) {
  Field(v, "wave", wave);
  Field(v, "start", start);
  Field(v, "length", length);
  Field(v, "frequency", frequency);
  Field(v, "frequencyEnd", frequencyEnd);
  Field(v, "volume", volume);
  Field(v, "attack", attack);
  Field(v, "decay", decay);
  Field(v, "sustain", sustain);
  Field(v, "release", release);
  Field(v, "vibratoRate", vibratoRate);
  Field(v, "vibratoDepth", vibratoDepth);
  Field(v, "tremoloRate", tremoloRate);
  Field(v, "tremoloDepth", tremoloDepth);
  Field(v, "lowpass", lowpass);
  Field(v, "highpass", highpass);
  Field(v, "harmonics", harmonics);
  Field(v, "repeat", repeat);
  Field(v, "repeatInterval", repeatInterval);
  Field(v, "repeatPitch", repeatPitch);
  Field(v, "repeatGain", repeatGain);
  Field(v, "grainsPerSecond", grainsPerSecond);
  Field(v, "grainLength", grainLength);
  Field(v, "jitter", jitter);
  Field(v, "seed", seed);
}

void SoundRecipe::Visit(FieldVisitor& v) {
  Field(v, "duration", duration);
  Field(v, "sampleRate", sampleRate);
  Field(v, "gain", gain);
  Field(v, "loop", loop);
  Field(v, "echoDelay", echoDelay);
  Field(v, "echoFeedback", echoFeedback);
  Field(v, "layers", layers);
}

namespace {

constexpr double kTau = 6.283185307179586;

// A 32-bit xorshift generator. The added 1 makes seed 0 start from state 1; from state 0 the
// shifts and xors would yield nothing but 0.
struct Rng {
  uint32_t s;
  explicit Rng(int32_t seed) : s(static_cast<uint32_t>(seed) * 2654435761u + 1u) {}
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  double Unit() { return (Next() >> 8) * (1.0 / 16777216.0); }  // [0, 1)
  double Signed() { return Unit() * 2.0 - 1.0; }
};

// Only the fraction of the phase counts. An unknown kind falls through to the sine, the one shape
// that uses the harmonics; entry 0 is the second partial, hence h + 2.
double Wave(const std::string& kind, double phase, Rng& rng, const std::vector<float>& harmonics) {
  double p = phase - std::floor(phase);
  if (kind == "square") return p < 0.5 ? 0.8 : -0.8;
  if (kind == "saw") return 2.0 * p - 1.0;
  if (kind == "triangle") return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
  if (kind == "noise") return rng.Signed();
  double s = std::sin(kTau * p);
  for (size_t h = 0; h < harmonics.size(); ++h) s += harmonics[h] * std::sin(kTau * p * static_cast<double>(h + 2));
  return s;
}

// With attack 0.1, decay 0.2 and sustain 0.7, the level at 0.2 s is 1 - 0.3 * 0.5 = 0.85. The
// release is counted back from the end and scales whatever level the earlier stages give.
double Envelope(const SoundLayer& l, double t, double length) {
  if (t < 0 || t >= length) return 0;
  double a = std::max(1e-4, static_cast<double>(l.attack));
  double env;
  if (t < a) env = t / a;
  else if (t < a + l.decay) env = 1.0 - (1.0 - l.sustain) * ((t - a) / std::max(1e-4, static_cast<double>(l.decay)));
  else env = l.sustain;
  double r = std::min(static_cast<double>(l.release), length);
  if (r > 0 && t > length - r) env *= (length - t) / r;
  return env;
}

// One pass of a layer's tone, from clip sample `begin` for `length` seconds.
void Tone(const SoundLayer& l, double f0, double f1, double gain, size_t begin, double length, int rate,
          Rng& rng, std::vector<double>& out, size_t& budget) {
  // The budget is shared by all tones of the clip; once it is spent, later tones are cut short or
  // empty. Samples that would fall past the end of the clip are charged too.
  size_t n = std::min(static_cast<size_t>(length * rate), budget);
  budget -= n;
  double phase = 0;
  double lp = 0, hpState = 0;
  // Coefficients of one-pole filters: 1000 Hz at a rate of 22050 gives about 0.25. A value of 1
  // passes the signal unchanged; the high-pass subtracts a smoothed copy.
  double lpA = l.lowpass > 0 ? 1.0 - std::exp(-kTau * l.lowpass / rate) : 1.0;
  double hpA = l.highpass > 0 ? 1.0 - std::exp(-kTau * l.highpass / rate) : 0.0;
  for (size_t i = 0; i < n && begin + i < out.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    double u = length > 0 ? t / length : 0;
    double f = f0 * std::pow(f1 / f0, u);  // sweeps sound even in pitch, so interpolate exponentially
    if (l.vibratoDepth != 0) f *= std::pow(2.0, l.vibratoDepth / 12.0 * std::sin(kTau * l.vibratoRate * t));
    // Phase is summed step by step because the frequency changes; computing it as f * t would make
    // the wave jump during sweeps and vibrato.
    phase += f / rate;
    double s = Wave(l.wave, phase, rng, l.harmonics);
    lp += lpA * (s - lp);
    s = lp;
    if (hpA > 0) {
      hpState += hpA * (s - hpState);
      s -= hpState;
    }
    // A depth of 0.4 swings the level between 1.0 and 0.6, so tremolo only lowers it.
    double trem = l.tremoloDepth > 0 ? 1.0 - l.tremoloDepth * 0.5 * (1.0 + std::sin(kTau * l.tremoloRate * t)) : 1.0;
    out[begin + i] += s * Envelope(l, t, length) * trem * gain;
  }
}

}  // namespace

std::shared_ptr<AudioClip> Synthesize(const SoundRecipe& recipe, std::string name) {
  int rate = std::clamp(recipe.sampleRate, 8000, 48000);
  double duration = std::clamp(static_cast<double>(recipe.duration), 0.01, 30.0);
  std::vector<double> mix(static_cast<size_t>(duration * rate), 0.0);

  // A recipe is data: whatever it asks for, the work stays bounded by the clip's own length.
  constexpr int kMaxRepeats = 512;
  constexpr size_t kMaxGrains = 20000, kMaxLayers = 64;
  size_t layerCount = 0;
  size_t budget = mix.size() * 24;  // samples of tone, over all layers: two dozen times the clip
  for (SoundLayer l : recipe.layers) {
    if (++layerCount > kMaxLayers) break;
    if (l.harmonics.size() > 32) l.harmonics.resize(32);
    l.length = std::min(l.length, static_cast<float>(duration));
    l.grainLength = std::clamp(l.grainLength, 0.001f, 1.0f);
    Rng rng(l.seed);
    double f0 = std::max(1.0f, l.frequency);
    double f1 = l.frequencyEnd > 0 ? l.frequencyEnd : f0;
    double length = std::max(0.001f, l.length);
    if (l.grainsPerSecond > 0) {
      // Grains fall at random moments through the layer's span, each a short tone of its own.
      SoundLayer grain = l;
      // Attack and release fit the grain exactly at most: a 0.02 s grain rises for up to 0.006 s
      // and falls over the last 0.014 s.
      grain.attack = std::min(l.attack, l.grainLength * 0.3f);
      grain.release = l.grainLength * 0.7f;
      grain.decay = 0;
      grain.sustain = 1;
      double expected = l.grainsPerSecond * length;
      size_t count = std::min(kMaxGrains, static_cast<size_t>(std::max(0.0, expected)));
      for (size_t g = 0; g < count; ++g) {
        double at = l.start + rng.Unit() * length;
        double ratio = 1.0 + l.jitter * rng.Signed();
        // Each grain gets 0.4 to 1.0 of the layer's volume, scaled by the layer's envelope at the
        // moment it falls.
        double gain = l.volume * (0.4 + 0.6 * rng.Unit()) * Envelope(l, at - l.start, length);
        Tone(grain, f0 * ratio, f1 * ratio, gain, static_cast<size_t>(at * rate), l.grainLength, rate, rng, mix, budget);
      }
      continue;
    }
    double fs = f0, fe = f1, gain = l.volume;
    for (int r = 0; r < std::clamp(l.repeat, 1, kMaxRepeats); ++r) {
      double at = l.start + r * static_cast<double>(l.repeatInterval);
      double ratio = 1.0 + l.jitter * rng.Signed();
      Tone(l, fs * ratio, fe * ratio, gain, static_cast<size_t>(at * rate), length, rate, rng, mix, budget);
      // The factors compound: 440 Hz with a repeatPitch of 0.5 gives 440, 220, then 110.
      fs *= l.repeatPitch;
      fe *= l.repeatPitch;
      gain *= l.repeatGain;
    }
  }

  if (recipe.echoDelay > 0 && recipe.echoFeedback > 0) {
    size_t d = static_cast<size_t>(recipe.echoDelay * rate);
    double fb = std::min(0.9f, recipe.echoFeedback);
    // Running forwards reads samples that already carry echo, so with a feedback of 0.5 a click of
    // 1 returns as 0.5, then 0.25. A delay of zero samples is skipped, as each sample would add to
    // itself.
    for (size_t i = d; d > 0 && i < mix.size(); ++i) mix[i] += mix[i - d] * fb;
  }

  if (recipe.loop && mix.size() > 64) {
    // Blend the tail into the head and drop the tail: the loop point then has no step.
    size_t xf = std::min(mix.size() / 4, static_cast<size_t>(0.08 * rate));
    // Half a second at 22050 Hz is 11025 samples; 1764 are blended and 9261 remain. The new first
    // sample equals the old mix[n], which followed the last one kept.
    size_t n = mix.size() - xf;
    for (size_t i = 0; i < xf; ++i) {
      double w = static_cast<double>(i) / static_cast<double>(xf);
      mix[i] = mix[i] * w + mix[n + i] * (1.0 - w);
    }
    mix.resize(n);
  }

  double peak = 0;
  for (double s : mix) peak = std::max(peak, std::fabs(s));
  // A peak of 2 with a gain of 0.8 gives a scale of 0.4, so layer volumes matter only relative to
  // each other. Near silence the scale is 0, which avoids dividing by a tiny peak.
  double scale = peak > 1e-9 ? std::clamp(static_cast<double>(recipe.gain), 0.0, 1.0) / peak : 0.0;
  std::vector<int16_t> samples(mix.size());
  for (size_t i = 0; i < mix.size(); ++i)
    samples[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] * scale, -1.0, 1.0) * 32767.0));
  return std::make_shared<AudioClip>(std::move(name), rate, 1, std::move(samples));
}

}  // namespace engine::audio
