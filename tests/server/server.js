#!/usr/bin/env node
// The game server for tests: every event of the game protocol, with its state held in memory, plus hooks
// that script the faults a real server or network shows.
//
// Start: node server.js [--port N] [--ping-interval MS] [--ping-timeout MS] [--max-payload BYTES]
//                       [--tls-cert FILE --tls-key FILE] [--first-player-id N] [--quiet] [--no-control]
// It listens on 127.0.0.1 (port 0 picks a free one) and prints "LISTENING <port>" on stdout once ready.
//
// Control: one JSON object per line on stdin, e.g. {"id":1,"cmd":"refuse","count":1}; each is answered
// with one JSON line on stdout {"id":1,"ok":true,...}. Commands are listed in `commands` below.
"use strict";

const http = require("http");
const https = require("https");
const fs = require("fs");
const readline = require("readline");
const { Server } = require("socket.io");

function parseArgs(argv) {
  const opts = {
    port: 0,
    pingInterval: 25000,
    pingTimeout: 20000,
    maxPayload: 1e6,
    tlsCert: "",
    tlsKey: "",
    firstPlayerId: 1,
    quiet: false,
    control: true,
  };
  for (let i = 2; i < argv.length; ++i) {
    const a = argv[i];
    const next = () => argv[++i];
    switch (a) {
      case "--port": opts.port = Number(next()); break;
      case "--ping-interval": opts.pingInterval = Number(next()); break;
      case "--ping-timeout": opts.pingTimeout = Number(next()); break;
      case "--max-payload": opts.maxPayload = Number(next()); break;
      case "--tls-cert": opts.tlsCert = next(); break;
      case "--tls-key": opts.tlsKey = next(); break;
      case "--first-player-id": opts.firstPlayerId = Number(next()); break;
      case "--quiet": opts.quiet = true; break;
      case "--no-control": opts.control = false; break;
      default:
        process.stderr.write(`server: unknown option ${a}\n`);
        process.exit(2);
    }
  }
  return opts;
}

const opts = parseArgs(process.argv);
const log = (...a) => { if (!opts.quiet) process.stderr.write(`server: ${a.join(" ")}\n`); };

// ---- In-memory game state ----------------------------------------------------------------------------

const TOURNAMENT_LENGTH_SECONDS = { DAILY: 24 * 3600, QUICK: 3600 };
const MAX_PARTICIPANTS = { DAILY: 1000, QUICK: 8 };

function freshState() {
  return {
    nextInsertId: opts.firstPlayerId,
    players: new Map(),        // playerId -> profile and totals
    fishRecords: new Map(),    // fishId -> FishRecordData (the biggest of the species)
    tournaments: new Map(),    // type -> running tournament
    nextTournamentId: 1,
    playerMessages: new Map(), // playerId -> [PlayerMessageSystemData]
    nextMessageId: 1,
  };
}
let state = freshState();

function startTournament(type, overrides = {}) {
  const t = {
    ID: state.nextTournamentId++,
    TYPE: type,
    GOAL_INDEX: type === "DAILY" ? 1 : 2,
    ENTRY_FEE: type === "DAILY" ? 0 : 100,
    endsAt: Date.now() + TOURNAMENT_LENGTH_SECONDS[type] * 1000,
    COUNTRY_NAME: type === "QUICK" ? "Poland" : "",
    LOCATION_INDEX: 0,
    maxParticipants: MAX_PARTICIPANTS[type],
    participants: [],  // TournamentParticipantData without PLAYER_POSITION
    ...overrides,
  };
  if (overrides.secondsLeft !== undefined) t.endsAt = Date.now() + overrides.secondsLeft * 1000;
  delete t.secondsLeft;
  state.tournaments.set(type, t);
  return t;
}

function tournamentRecord(t) {
  return {
    ID: t.ID,
    TYPE: t.TYPE,
    GOAL_INDEX: t.GOAL_INDEX,
    ENTRY_FEE: t.ENTRY_FEE,
    TIME_END: Math.max(0, Math.floor((t.endsAt - Date.now()) / 1000)),
    COUNTRY_NAME: t.COUNTRY_NAME,
    LOCATION_INDEX: t.LOCATION_INDEX,
    PARTICIPANTS_COUNT: t.participants.length,
  };
}

// The value a goal ranks by: most fish, greatest total weight, or the biggest fish.
function rankValue(p, goalIndex) {
  return goalIndex === 0 ? p.FISH_COUNT : p.FISH_WEIGHT;
}

function standings(t) {
  const sorted = [...t.participants].sort((a, b) => rankValue(b, t.GOAL_INDEX) - rankValue(a, t.GOAL_INDEX));
  return sorted.map((p, i) => ({ ...p, PLAYER_POSITION: i }));
}

// Prize shares of the top three: 70/20/10 percent of the pool, 80/20 with two players, all of it with one.
function prizeShares(count) {
  if (count === 1) return [1.0];
  if (count === 2) return [0.8, 0.2];
  return [0.7, 0.2, 0.1];
}

function endTournament(type) {
  const t = state.tournaments.get(type);
  if (!t) return;
  const pool = t.ENTRY_FEE * t.participants.length;
  const shares = prizeShares(t.participants.length);
  standings(t).slice(0, shares.length).forEach((p, i) => {
    addPlayerMessage(p.PLAYER_ID, "TOURNAMENT_PRIZE", String(pool * shares[i]));
  });
  startTournament(type);
}

function tournamentOf(type) {
  const t = state.tournaments.get(type);
  if (t && t.endsAt <= Date.now()) {
    endTournament(type);
    return state.tournaments.get(type);
  }
  return t;
}

function tournamentById(id) {
  for (const type of state.tournaments.keys()) {
    const t = tournamentOf(type);
    if (t && t.ID === id) return t;
  }
  return null;
}

function addPlayerMessage(playerId, type, params1) {
  const m = { ID: state.nextMessageId++, PLAYER_ID: playerId, TYPE: type, PARAMS1: params1 };
  if (!state.playerMessages.has(playerId)) state.playerMessages.set(playerId, []);
  state.playerMessages.get(playerId).push(m);
  return m;
}

function serverMessage(messageType, p1 = "", p2 = "", p3 = "", p4 = "") {
  return { messageType, param1: p1, param2: p2, param3: p3, param4: p4 };
}

startTournament("DAILY");
startTournament("QUICK");

// ---- Faults scripted by the tests ---------------------------------------------------------------------

const faults = {
  refuseCount: 0,          // connections still to refuse
  refuseMode: "transport", // "transport": the WebSocket upgrade is refused; "namespace": a connect error
  dropAfterLogin: false,   // close the connection right after answering "PLAYER_CONNECT"
  dropOnPlayerConnect: false, // close the connection on "PLAYER_CONNECT" without answering
  slowMs: 0,               // delay before every answer
  wrongTypes: false,       // answers carry values of the wrong JSON type
};

const stats = {
  connections: 0,          // connections that reached the namespace
  refused: 0,
  pongs: 0,
  perPlayer: {},           // playerId -> login requests ("PLAYER_CONNECT") made as that player
  events: {},              // event name -> count received
};

const wrongTyped = {
  LOGIN_RESPONSE: { id: 17 },
  ON_GET_FISH_RECORDS: { not: "an array" },
  ON_GET_GLOBAL_RANKING: 42,
  ON_GET_TOURNAMENT: [1, 2, 3],
  ON_GET_TOURNAMENT_PARTICIPANTS: "participants",
  ON_GET_TOURNAMENT_PLAYER_PARTICIPANT: [true],
  ON_JOIN_TOURNAMENT_MESSAGE: 3.5,
  SERVER_PLAYER_MESSAGES: { ID: 1 },
  SERVER_COLLECT_PLAYER_MESSAGES: ["TOURNAMENT_PRIZE"],
  SERVER_MESSAGES: false,
};

// ---- The server ---------------------------------------------------------------------------------------

const httpServer = opts.tlsCert
  ? https.createServer({ cert: fs.readFileSync(opts.tlsCert), key: fs.readFileSync(opts.tlsKey) })
  : http.createServer();

const io = new Server(httpServer, {
  transports: ["websocket", "polling"],
  pingInterval: opts.pingInterval,
  pingTimeout: opts.pingTimeout,
  maxHttpBufferSize: opts.maxPayload,
  serveClient: false,
  allowRequest: (req, callback) => {
    if (faults.refuseCount > 0 && faults.refuseMode === "transport") {
      faults.refuseCount--;
      stats.refused++;
      log("refused a connection at the transport");
      return callback("refused by the test", false);
    }
    callback(null, true);
  },
});

io.use((socket, next) => {
  if (faults.refuseCount > 0 && faults.refuseMode === "namespace") {
    faults.refuseCount--;
    stats.refused++;
    log("refused a connection at the namespace");
    return next(new Error("refused by the test"));
  }
  next();
});

function rawSocketOf(socket) {
  const transport = socket.conn && socket.conn.transport;
  return transport && transport.socket ? transport.socket : null;  // the ws WebSocket
}

function closeConnection(socket) {
  socket.conn.close();
}

// Stops every byte to the client without closing anything, as a dead link or a hung server would.
function silence(socket) {
  const ws = rawSocketOf(socket);
  if (!ws || !ws._socket) return;
  const tcp = ws._socket;
  tcp.pause();
  tcp.write = () => true;
  tcp.end = () => tcp;
  tcp.destroy = () => tcp;
}

function answer(socket, event, value) {
  const send = () => {
    if (!socket.connected) return;
    if (faults.wrongTypes && event in wrongTyped) socket.emit(event, wrongTyped[event]);
    else if (value === undefined) socket.emit(event);
    else socket.emit(event, value);
  };
  if (faults.slowMs > 0) setTimeout(send, faults.slowMs);
  else send();
}

function socketOfPlayer(playerId) {
  for (const s of io.of("/").sockets.values()) if (s.data.playerId === playerId) return s;
  return null;
}

function asObject(v) {
  return v && typeof v === "object" && !Array.isArray(v) ? v : null;
}

function playerOf(id) {
  if (!state.players.has(id)) {
    state.players.set(id, {
      playerId: id, playerName: "", countryCode: "", version: "", systemType: "", insertId: state.nextInsertId++,
      silverCoins: 0, goldCoins: 0, vipAccount: false, playerLevel: 0, totalFish: 0, totalFishWeight: 0,
    });
  }
  return state.players.get(id);
}

const handlers = {
  PLAYER_CONNECT(socket, d) {
    const data = asObject(d);
    if (!data || typeof data.playerId !== "string") return;
    stats.perPlayer[data.playerId] = (stats.perPlayer[data.playerId] || 0) + 1;
    if (faults.dropOnPlayerConnect) return closeConnection(socket);
    const p = playerOf(data.playerId);
    Object.assign(p, {
      playerName: String(data.playerName ?? ""), countryCode: String(data.countryCode ?? ""),
      version: String(data.version ?? ""), systemType: String(data.systemType ?? ""),
    });
    socket.data.playerId = p.playerId;
    answer(socket, "LOGIN_RESPONSE", String(p.insertId));
    if (faults.dropAfterLogin) setTimeout(() => closeConnection(socket), faults.slowMs + 5);
  },

  PLAYER_DATA(socket, d) {
    const data = asObject(d);
    if (!data || typeof data.playerId !== "string") return;
    const p = playerOf(data.playerId);
    for (const k of ["playerName", "silverCoins", "goldCoins", "vipAccount", "playerLevel", "totalFish",
      "totalFishWeight"]) {
      if (k in data) p[k] = data[k];
    }
  },

  PLAYER_CAUGHT_FISH(socket, d) {
    const data = asObject(d);
    if (!data || typeof data.fishId !== "number" || typeof data.fishWeight !== "number") return;
    const old = state.fishRecords.get(data.fishId);
    if (old && old.FISH_WEIGHT >= data.fishWeight) return;
    state.fishRecords.set(data.fishId, {
      PLAYER_ID: String(data.playerId ?? ""), PLAYER_NAME: String(data.playerName ?? ""),
      COUNTRY_CODE: String(data.countryCode ?? ""), FISH_ID: data.fishId, FISH_WEIGHT: data.fishWeight,
      COUNTRY_NAME: String(data.country ?? ""), LOCATION_NAME: String(data.location ?? ""),
      BAIT_UNIQUEID: String(data.baitUniqueid ?? ""), TIME: Date.now() / 1000,
    });
    // The holder of the beaten record hears of it while connected.
    if (old && old.PLAYER_ID !== data.playerId) {
      const holder = socketOfPlayer(old.PLAYER_ID);
      if (holder) {
        answer(holder, "SERVER_MESSAGES", serverMessage("PLAYER_SET_FISH_RECORD_POPUP", String(data.fishId),
          String(data.fishWeight), String(data.playerName ?? ""), String(old.FISH_WEIGHT)));
      }
    }
  },

  GET_FISH_RECORDS(socket) {
    const rows = [...state.fishRecords.values()].sort((a, b) => a.FISH_ID - b.FISH_ID);
    answer(socket, "ON_GET_FISH_RECORDS", rows);
  },

  PLAYER_GET_GLOBAL_RANKING(socket, d) {
    const data = asObject(d) || {};
    const start = Math.max(0, Number(data.startRow) || 0);
    const limit = Math.max(0, Number(data.limit) || 0);
    const rows = [...state.players.values()]
      .sort((a, b) => b.totalFishWeight - a.totalFishWeight)
      .slice(start, start + limit)
      .map((p) => ({
        PLAYER_ID: p.playerId, PLAYER_NAME: p.playerName, PLAYER_COUNTRY_CODE: p.countryCode,
        TOTAL_FISH: p.totalFish, TOTAL_FISH_WEIGHT: p.totalFishWeight,
      }));
    answer(socket, "ON_GET_GLOBAL_RANKING", rows);
  },

  PLAYER_GET_TOURNAMENT_DATA(socket, d) {
    const data = asObject(d) || {};
    const t = tournamentOf(String(data.tournamentType ?? ""));
    answer(socket, "ON_GET_TOURNAMENT", t ? tournamentRecord(t) : "null");
  },

  PLAYER_GET_TOURNAMENT_PARTICIPANTS_DATA(socket, d) {
    const data = asObject(d) || {};
    const t = tournamentById(Number(data.tournamentId));
    answer(socket, "ON_GET_TOURNAMENT_PARTICIPANTS", t ? standings(t) : []);
  },

  PLAYER_GET_TOURNAMENT_PLAYER_PARTICIPANT_DATA(socket, d) {
    const data = asObject(d) || {};
    const t = tournamentById(Number(data.tournamentId));
    const row = t ? standings(t).find((p) => p.PLAYER_ID === data.playerId) : null;
    answer(socket, "ON_GET_TOURNAMENT_PLAYER_PARTICIPANT", row || null);
  },

  PLAYER_JOIN_TOURNAMENT_DATA(socket, d) {
    const data = asObject(d);
    if (!data) return;
    const t = tournamentById(Number(data.tournamentId));
    if (!t) return;
    let m;
    if (t.participants.some((p) => p.PLAYER_ID === data.playerId)) {
      m = serverMessage("PLAYER_IS_ALLREADY_EXIST_ON_TOURNAMENT_JOIN");
    } else if (t.participants.length >= t.maxParticipants) {
      m = serverMessage("PLAYER_IS_OVERSIZE_PARTICIPANTS_TOURNAMENT_JOIN");
    } else {
      t.participants.push({
        ID: t.participants.length + 1, TOURNAMENT_ID: t.ID, PLAYER_ID: String(data.playerId ?? ""),
        PLAYER_NAME: String(data.playerName ?? ""), COUNTRY_CODE: String(data.countryCode ?? ""),
        FISH_COUNT: 0, FISH_WEIGHT: 0, FISH_ID: -1,
      });
      m = serverMessage("PLAYER_IS_SUCCESS_TOURNAMENT_JOIN", String(data.coinTypeIndex ?? 0),
        String(data.joinPrize ?? 0));
    }
    answer(socket, "ON_JOIN_TOURNAMENT_MESSAGE", m);
  },

  PLAYER_CAUGHT_TOURNAMENT_FISH(socket, d) {
    const data = asObject(d);
    if (!data || typeof data.fishWeight !== "number") return;
    const t = tournamentById(Number(data.tournamentId));
    const p = t && t.participants.find((x) => x.PLAYER_ID === data.playerId);
    if (!p) return;
    p.FISH_COUNT += 1;
    if (t.GOAL_INDEX === 2) {
      if (data.fishWeight > p.FISH_WEIGHT) {
        p.FISH_WEIGHT = data.fishWeight;
        p.FISH_ID = Number(data.fishId);
      }
    } else {
      p.FISH_WEIGHT += data.fishWeight;
      if (p.FISH_ID < 0) p.FISH_ID = Number(data.fishId);
    }
    const note = serverMessage("PLAYER_CAUGHT_FISH", String(data.playerName ?? ""), String(data.countryCode ?? ""),
      String(data.fishId), String(data.fishWeight));
    for (const other of t.participants) {
      if (other.PLAYER_ID === data.playerId) continue;
      const s = socketOfPlayer(other.PLAYER_ID);
      if (s) answer(s, "SERVER_MESSAGES", note);
    }
  },

  PLAYER_GET_PLAYER_MESSAGES(socket, d) {
    const playerId = typeof d === "string" ? d : "";
    answer(socket, "SERVER_PLAYER_MESSAGES", [...(state.playerMessages.get(playerId) || [])]);
  },

  PLAYER_COLLECT_PLAYER_MESSAGES(socket, d) {
    const id = typeof d === "string" && /^-?\d+$/.test(d) ? Number(d) : NaN;
    for (const [playerId, list] of state.playerMessages) {
      const i = list.findIndex((m) => m.ID === id);
      if (i < 0) continue;
      if (socket.data.playerId && socket.data.playerId !== playerId) return;  // not this player's prize
      const [m] = list.splice(i, 1);
      return answer(socket, "SERVER_COLLECT_PLAYER_MESSAGES", m);
    }
  },

  // Not part of the game: tests of the transport send these to see what arrived and get it back.
  ECHO(socket, ...args) {
    answer(socket, "ECHO_RESPONSE", args.length === 0 ? undefined : args[0]);
  },
  DESCRIBE(socket, ...args) {
    answer(socket, "DESCRIBE_RESPONSE", {
      count: args.length,
      types: args.map((a) => (a === null ? "null" : Array.isArray(a) ? "array" : typeof a)),
      values: args,
    });
  },
};

io.on("connection", (socket) => {
  stats.connections++;
  socket.conn.on("heartbeat", () => { stats.pongs++; });
  socket.onAny((event, ...args) => {
    stats.events[event] = (stats.events[event] || 0) + 1;
    const h = handlers[event];
    if (h) h(socket, ...args);
  });
});

// ---- Control ------------------------------------------------------------------------------------------

function allSockets() {
  return [...io.of("/").sockets.values()];
}

const commands = {
  // Refuses the next `count` connections, at the transport ("transport") or with a connect error ("namespace").
  refuse: (c) => { faults.refuseCount = Number(c.count ?? 1); faults.refuseMode = c.mode || "transport"; },
  dropAfterLogin: (c) => { faults.dropAfterLogin = c.on !== false; },
  dropOnPlayerConnect: (c) => { faults.dropOnPlayerConnect = c.on !== false; },
  slow: (c) => { faults.slowMs = Number(c.ms ?? 0); },
  wrongTypes: (c) => { faults.wrongTypes = c.on !== false; },
  // Sends raw WebSocket messages to every client: text frames as given, `binary` ones as bytes.
  raw: (c) => {
    for (const s of allSockets()) {
      const ws = rawSocketOf(s);
      if (!ws) continue;
      for (const f of c.frames || []) ws.send(String(f));
      for (const b of c.binary || []) ws.send(Buffer.from(String(b)));
    }
  },
  // Emits an event to every client, with the given arguments (none when `args` is empty).
  emit: (c) => { for (const s of allSockets()) s.emit(c.event, ...(c.args || [])); },
  silence: () => { for (const s of allSockets()) silence(s); },
  disconnect: () => { for (const s of allSockets()) s.disconnect(true); },
  drop: () => { for (const s of allSockets()) closeConnection(s); },
  stats: () => ({ ...stats, open: allSockets().length }),
  addPlayerMessage: (c) => ({ message: addPlayerMessage(String(c.playerId), String(c.type), String(c.params1)) }),
  startTournament: (c) => ({ tournament: tournamentRecord(startTournament(c.type, c.fields || {})) }),
  stopTournament: (c) => { state.tournaments.delete(c.type); },
  endTournament: (c) => { endTournament(c.type); },
  player: (c) => ({ player: state.players.get(String(c.playerId)) || null }),
  reset: () => {
    state = freshState();
    startTournament("DAILY");
    startTournament("QUICK");
    Object.assign(faults, { refuseCount: 0, dropAfterLogin: false, dropOnPlayerConnect: false, slowMs: 0,
      wrongTypes: false });
  },
};

function reply(obj) {
  process.stdout.write(JSON.stringify(obj) + "\n");
}

function onControlLine(line) {
  if (!line.trim()) return;
  let c;
  try {
    c = JSON.parse(line);
  } catch (e) {
    return reply({ ok: false, error: "not JSON" });
  }
  const fn = commands[c.cmd];
  if (!fn) return reply({ id: c.id, ok: false, error: `unknown command ${c.cmd}` });
  const result = fn(c) || {};
  reply({ id: c.id, ok: true, ...result });
}

// The test harness ends the server by closing stdin or with a signal; without control it runs until a signal.
if (opts.control) {
  readline.createInterface({ input: process.stdin }).on("line", onControlLine);
  process.stdin.on("end", () => process.exit(0));
}
process.on("SIGTERM", () => process.exit(0));

httpServer.listen(opts.port, "127.0.0.1", () => {
  process.stdout.write(`LISTENING ${httpServer.address().port}\n`);
});
