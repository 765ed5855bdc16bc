// Runs a fuzz target without libFuzzer (GCC builds): over the files named on the command line, then over
// seeded random mutations of them, so the target is exercised in every build.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Each input goes through this one entry point, which the linked fuzz target defines. The driver
// first replays the seeds unchanged, then builds each mutated input from a new copy of a seed, so
// edits do not pile up from one input to the next. The return value is ignored: a target reports a
// fault by ending the process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  std::vector<std::string> seeds;
  long mutations = 20000;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--mutations=", 0) == 0) {
      // The 12 skips past "--mutations=". Text that is not a number reads as 0, which leaves only
      // the seed runs.
      mutations = std::strtol(arg.c_str() + 12, nullptr, 10);
      continue;
    }
    std::ifstream in(arg, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "fuzz driver: cannot read %s\n", arg.c_str());
      return 2;
    }
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (seeds.empty()) seeds.emplace_back("{}");
  for (const std::string& s : seeds) LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  // The fixed seed lets a failing run be repeated with the same files in the same order.
  std::mt19937 rng(1);
  for (long i = 0; i < mutations; ++i) {
    std::string s = seeds[rng() % seeds.size()];
    for (int m = 1 + rng() % 8; m > 0; --m) {
      size_t at = s.empty() ? 0 : rng() % s.size();
      switch (rng() % 4) {
        case 0: s.insert(s.begin() + static_cast<long>(at), static_cast<char>(rng())); break;
        case 1: if (!s.empty()) s.erase(at, 1 + rng() % 4); break;
        case 2: if (!s.empty()) s[at] = static_cast<char>(rng()); break;
        default: s.insert(at, seeds[rng() % seeds.size()].substr(0, rng() % 32));
      }
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  }
  std::printf("fuzz driver: %zu seeds and %ld mutations read without a fault\n", seeds.size(), mutations);
  return 0;
}
