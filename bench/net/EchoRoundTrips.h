#pragma once
// Sequential echo round trips through our client: emit, wait for the server's answer on the main thread,
// emit the next. Shared by the benchmark and the comparison with the reference client.
#include <chrono>
#include <optional>
#include <string>

#include "engine/net/SocketIOClient.h"

namespace benchnet {

// Seconds for `count` round trips after connecting; nothing when the server does not answer in time.
inline std::optional<double> EchoRoundTrips(const std::string& url, int count, const std::string& payload) {
  engine::SocketIOSettings settings;
  settings.url = url;
  engine::SocketIOClient client(settings);
  int answers = 0;
  client.On("ECHO_RESPONSE", [&](const std::string&) { ++answers; });
  client.Connect();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!client.IsConnected()) {
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    client.WaitForArrival(0.1);
    client.Pump();
  }
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) {
    client.Emit("ECHO", payload);
    while (answers <= i) {
      if (!client.WaitForArrival(5.0)) return std::nullopt;
      client.Pump();
    }
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  client.Close();
  return seconds;
}

}  // namespace benchnet
