// Our half of bench/socketio_compare.sh: N echo round trips against a running test server.
// Usage: socketio_echo_client URL [COUNT]; prints "seconds S" on success.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "EchoRoundTrips.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s URL [COUNT]\n", argv[0]);
    return 2;
  }
  int count = argc > 2 ? std::atoi(argv[2]) : 10000;
  if (count <= 0) {
    std::fprintf(stderr, "the count must be a positive number\n");
    return 2;
  }
  engine::Log::SetQuiet(true);
  auto seconds = benchnet::EchoRoundTrips(argv[1], count, R"({"playerId":"bench","n":1})");
  if (!seconds) {
    std::fprintf(stderr, "the server did not answer in time\n");
    return 1;
  }
  std::printf("seconds %.6f\n", *seconds);
  return 0;
}
