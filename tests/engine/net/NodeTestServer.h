/*
 * Runs the server with one pipe to its standard input for commands and one from its standard
 * output for answers, both carrying one line per message. Start has to succeed before the port,
 * the address or the control commands are of use. Control numbers each command and reads lines
 * until the answer with that number comes. Both get their lines from ReadLine, which keeps surplus
 * bytes for the next call. Stop, which the destructor also calls, ends the process and closes the
 * pipes.
 */
#pragma once
// Starts the Node test game server (tests/server) as a child process on 127.0.0.1 and talks to its
// control channel. Tests call SkipReason() first: without Node or the server's packages they skip.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Json.h"

extern char** environ;

namespace enginetest {

class NodeTestServer {
 public:
  static std::string ServerDir() { return std::string(FISHING_SOURCE_DIR) + "/tests/server"; }

  static std::string NodePath() {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "";
    size_t start = 0;
    // Empty entries are passed over: "/a::/b" tries /a/node, then /b/node. A trailing colon puts
    // start at p.size(), where the search finds no further colon and the loop ends.
    while (start <= p.size()) {
      size_t end = p.find(':', start);
      std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!dir.empty()) {
        std::string candidate = dir + "/node";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
      }
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return {};
  }

  // Empty when the server can run; otherwise why the test is skipped.
  static std::string SkipReason() {
    if (NodePath().empty()) return "Node.js is not installed; the tests against the test game server are skipped";
    if (!std::filesystem::exists(ServerDir() + "/node_modules/socket.io"))
      return "tests/server/node_modules is missing (run `make test` or `npm ci` in tests/server); skipped";
    return {};
  }

  NodeTestServer() = default;
  // The object owns a process and two descriptors; a copy would end and close them a second time.
  NodeTestServer(const NodeTestServer&) = delete;
  NodeTestServer& operator=(const NodeTestServer&) = delete;
  ~NodeTestServer() { Stop(); }

  // Starts the server with extra options; false (and `error`) when it does not report its port in time.
  bool Start(const std::vector<std::string>& options = {}, std::string* error = nullptr) {
    // Writing to a child that has exited would otherwise raise SIGPIPE and end the test process;
    // ignored, the write fails and Control returns null. The setting holds for the whole process.
    signal(SIGPIPE, SIG_IGN);
    // Named from the child's side: it reads in[0] as standard input and writes out[1] as standard
    // output.
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return Fail(error, "no pipes");
    std::string node = NodePath();
    std::string script = ServerDir() + "/server.js";
    std::vector<std::string> args = {node, script, "--quiet"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // If the child kept this writing end, closing ours would not give it an end of input.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    int rc = posix_spawn(&pid_, node.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // With this writing end still open here, a read would not see the end of the output when the
    // child exits.
    close(out[1]);
    toServer_ = in[1];
    fromServer_ = out[0];
    if (rc != 0) {
      // Keeps Stop from signalling or waiting for a process that was not started; it still closes
      // the pipes.
      pid_ = -1;
      return Fail(error, "node did not start");
    }
    std::string line;
    if (!ReadLine(line, 10.0) || line.rfind("LISTENING ", 0) != 0) return Fail(error, "no port reported: " + line);
    // "LISTENING " is ten characters long, so "LISTENING 40123" leaves "40123".
    port_ = std::stoi(line.substr(10));
    return true;
  }

  // Can be called before Start or twice, since handles at -1 are passed over. The wait blocks
  // until the child is gone and reaps it.
  void Stop() {
    if (toServer_ >= 0) close(toServer_);
    toServer_ = -1;
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    if (fromServer_ >= 0) close(fromServer_);
    fromServer_ = -1;
  }

  int port() const { return port_; }
  std::string Url(bool secure = false, const std::string& host = "127.0.0.1") const {
    return std::string(secure ? "wss://" : "ws://") + host + ":" + std::to_string(port_);
  }

  // Sends one control command and waits for its answer; a null JSON value when none comes.
  engine::Json Control(engine::Json command, double seconds = 10.0) {
    command["id"] = ++nextId_;
    std::string line = command.dump() + "\n";
    if (write(toServer_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return nullptr;
    std::string reply;
    // Lines with another id are dropped, such as a late answer to command 4 while 5 is awaited.
    // The time limit applies to each line.
    while (ReadLine(reply, seconds)) {
      auto j = engine::ParseJson(reply);
      if (j && j->is_object() && j->value("id", -1) == nextId_) return *j;
    }
    return nullptr;
  }

 private:
  static bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
  }

  bool ReadLine(std::string& line, double seconds) {
    // One deadline covers all the partial reads of a line; an unfinished line stays in pending_
    // when it passes.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      size_t nl = pending_.find('\n');
      if (nl != std::string::npos) {
        line = pending_.substr(0, nl);
        pending_.erase(0, nl + 1);
        return true;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{fromServer_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
      char buf[4096];
      ssize_t n = read(fromServer_, buf, sizeof buf);
      if (n <= 0) return false;
      pending_.append(buf, static_cast<size_t>(n));
    }
  }

  pid_t pid_ = -1;
  int toServer_ = -1;
  int fromServer_ = -1;
  int port_ = 0;
  int nextId_ = 0;
  std::string pending_;
};

}  // namespace enginetest
