#!/usr/bin/env node
// The reference half of bench/socketio_compare.sh: N echo round trips through npm's socket.io-client.
// Usage: node bench_client.js URL [COUNT]; prints "seconds S" on success.
"use strict";
const { io } = require("socket.io-client");

const url = process.argv[2];
const count = Number(process.argv[3] || 10000);
if (!url || !(count > 0)) {
  process.stderr.write("usage: node bench_client.js URL [COUNT]\n");
  process.exit(2);
}
const payload = JSON.stringify({ playerId: "bench", n: 1 });
const socket = io(url, { transports: ["websocket"], reconnection: false });
let done = 0;
let start = 0;
const timer = setTimeout(() => {
  process.stderr.write("the server did not answer in time\n");
  process.exit(1);
}, 120000);

socket.on("connect", () => {
  start = process.hrtime.bigint();
  // Our client sends an object's text as that object; the reference sends the same object.
  socket.emit("ECHO", JSON.parse(payload));
});
socket.on("ECHO_RESPONSE", () => {
  if (++done < count) return socket.emit("ECHO", JSON.parse(payload));
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  clearTimeout(timer);
  process.stdout.write(`seconds ${seconds.toFixed(6)}\n`);
  socket.close();
  process.exit(0);
});
socket.on("connect_error", (e) => {
  process.stderr.write(`could not connect: ${e.message}\n`);
  process.exit(1);
});
