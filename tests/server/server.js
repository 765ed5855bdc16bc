#!/usr/bin/env node
// The game server for tests: every event of the game protocol, with its state held in memory, plus hooks
// that script the faults a real server or network shows.
//
// Start: node server.js [--settings FILE] [--port N] [--tls-port N] [--ping-interval MS] [--ping-timeout MS]
//                       [--max-payload BYTES] [--tls-cert FILE --tls-key FILE] [--first-player-id N]
//                       [--quick-seconds N] [--daily-seconds N] [--clock-speed X] [--quiet] [--no-control]
// `npm start` reads settings.json beside this file: a plain port and a TLS port, both on 127.0.0.1, with the
// certificate and key named there (made once with openssl when missing; never kept in the repository).
// With --tls-cert and no --tls-port the one port speaks TLS. Port 0 picks a free one; once ready it prints
// "LISTENING <port>" (the first port) on stdout, then "LISTENING_TLS <port>" when it runs both.
//
// Who is who: a login ("PLAYER_CONNECT") names a player id and carries the install's token; the first token
// seen for an id is bound to it, and a login with another token is refused and the connection closed.
// Everything else a connection sends counts for the player it logged in as, and nothing counts before.
//
// Control: one JSON object per line on stdin, e.g. {"id":1,"cmd":"refuse","count":1}; each is answered
// with one JSON line on stdout {"id":1,"ok":true,...}. Commands are listed in `commands` below.
"use strict";

const http = require("http");
const https = require("https");
const fs = require("fs");
const path = require("path");
const crypto = require("crypto");
const { execFileSync } = require("child_process");
const readline = require("readline");
const { Server } = require("socket.io");

function parseArgs(argv) {
  const opts = {
    port: 0,
    tlsPort: -1,        // -1: no second, TLS port
    quickSeconds: 3600,
    dailySeconds: 24 * 3600,
    clockSpeed: 1,      // server seconds per real second: a whole tournament in a short run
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
      case "--settings": Object.assign(opts, readSettings(next())); break;
      case "--tls-port": opts.tlsPort = Number(next()); break;
      case "--quick-seconds": opts.quickSeconds = Number(next()); break;
      case "--daily-seconds": opts.dailySeconds = Number(next()); break;
      case "--clock-speed": opts.clockSpeed = Number(next()); break;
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

// The settings file: {"port", "tlsPort", "tlsCert", "tlsKey", "quickSeconds", "dailySeconds", ...}; paths are
// taken from the file's folder.
function readSettings(file) {
  const dir = path.dirname(path.resolve(file));
  const s = JSON.parse(fs.readFileSync(file, "utf8"));
  for (const k of ["tlsCert", "tlsKey"]) if (s[k]) s[k] = path.resolve(dir, s[k]);
  return s;
}

const opts = parseArgs(process.argv);

// A self-signed certificate for 127.0.0.1 and localhost, made once where the settings name it.
function ensureCertificate(cert, key) {
  if (fs.existsSync(cert) && fs.existsSync(key)) return true;
  fs.mkdirSync(path.dirname(cert), { recursive: true });
  try {
    execFileSync("openssl", ["req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
      "-keyout", key, "-out", cert, "-days", "825", "-subj", "/CN=fishing test server",
      "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"], { stdio: "ignore" });
    fs.chmodSync(key, 0o600);
    return true;
  } catch (e) {
    process.stderr.write(`server: no certificate at ${cert}, and openssl could not make one (${e.message})\n`);
    return false;
  }
}
const log = (...a) => { if (!opts.quiet) process.stderr.write(`server: ${a.join(" ")}\n`); };

// ---- In-memory game state ----------------------------------------------------------------------------

const TOURNAMENT_LENGTH_SECONDS = { DAILY: opts.dailySeconds, QUICK: opts.quickSeconds };
const MAX_PARTICIPANTS = { DAILY: 1000, QUICK: 50 };

// The server's clock: the wall clock, running --clock-speed times as fast, which tests also move on with the
// "advance" command instead of waiting.
let clockOffsetMs = 0;
const startedAt = Date.now();
const now = () => startedAt + (Date.now() - startedAt) * opts.clockSpeed + clockOffsetMs;
const sha256 = (text) => crypto.createHash("sha256").update(text).digest("hex");

function freshState() {
  return {
    nextInsertId: opts.firstPlayerId,
    players: new Map(),        // playerId -> profile and totals
    fishRecords: new Map(),    // fishId -> FishRecordData (the biggest of the species)
    tournaments: new Map(),    // type -> running tournament
    nextTournamentId: 1,
    playerMessages: new Map(), // playerId -> [PlayerMessageSystemData]
    nextMessageId: 1,
    tokens: new Map(),         // playerId -> sha256 of the token bound to it (never the token itself)
    catches: new Set(),        // "event|playerId|catchId" of every catch counted
    paidPrizes: [],            // every prize paid: {ID, PLAYER_ID, amount, coinType}
  };
}
let state = freshState();

function startTournament(type, overrides = {}) {
  const t = {
    ID: state.nextTournamentId++,
    TYPE: type,
    GOAL_INDEX: type === "DAILY" ? 1 : 2,
    ENTRY_FEE: type === "DAILY" ? 50 : 100,
    COIN_TYPE: 0,
    endsAt: now() + TOURNAMENT_LENGTH_SECONDS[type] * 1000,
    COUNTRY_NAME: type === "QUICK" ? "Poland" : "",
    LOCATION_INDEX: 0,
    maxParticipants: MAX_PARTICIPANTS[type],
    participants: [],  // TournamentParticipantData without PLAYER_POSITION
    ...overrides,
  };
  if (overrides.secondsLeft !== undefined) t.endsAt = now() + overrides.secondsLeft * 1000;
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
    TIME_END: Math.max(0, Math.floor((t.endsAt - now()) / 1000)),
    COUNTRY_NAME: t.COUNTRY_NAME,
    LOCATION_INDEX: t.LOCATION_INDEX,
    PARTICIPANTS_COUNT: t.participants.length,
    COIN_TYPE: t.COIN_TYPE,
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

// Prize shares of the top three: 70/20/10 percent of the pool, 80/20 with two players, all of it with one;
// the pool is split only among those who took part.
function prizeShares(count) {
  if (count <= 0) return [];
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
    const amount = Math.round(pool * shares[i]);
    if (amount > 0) addPlayerMessage(p.PLAYER_ID, "TOURNAMENT_PRIZE", String(amount), String(t.COIN_TYPE));
  });
  log(`tournament ${t.ID} (${type}) ended: ${t.participants.length} took part, a pool of ${pool}`);
  const next = startTournament(type, { COUNTRY_NAME: t.COUNTRY_NAME, LOCATION_INDEX: t.LOCATION_INDEX,
    GOAL_INDEX: t.GOAL_INDEX, ENTRY_FEE: t.ENTRY_FEE, COIN_TYPE: t.COIN_TYPE });
  return next;
}

function tournamentOf(type) {
  const t = state.tournaments.get(type);
  if (t && t.endsAt <= now()) {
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

function addPlayerMessage(playerId, type, params1, params2 = "0") {
  const m = { ID: state.nextMessageId++, PLAYER_ID: playerId, TYPE: type, PARAMS1: params1, PARAMS2: params2 };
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
  overrides: {},           // event -> payloads that replace its next answers, one each, in order
};

const stats = {
  connections: 0,          // connections that reached the namespace
  refused: 0,
  pongs: 0,
  perPlayer: {},           // playerId -> login requests ("PLAYER_CONNECT") made as that player
  logins: 0,               // logins accepted
  refusedLogins: 0,        // logins refused: a token other than the one bound to the id, or none
  refusedEvents: 0,        // events before a login, or naming another player than the one logged in
  duplicateCatches: 0,     // catch reports counted already (sent again after a lost connection)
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

function makeIo(httpServer) {
  const server = new Server(httpServer, {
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
  server.use((socket, next) => {
    if (faults.refuseCount > 0 && faults.refuseMode === "namespace") {
      faults.refuseCount--;
      stats.refused++;
      log("refused a connection at the namespace");
      return next(new Error("refused by the test"));
    }
    next();
  });
  server.on("connection", onConnection);
  return server;
}

let tlsReady = !!(opts.tlsCert && opts.tlsKey);
if (tlsReady && !(fs.existsSync(opts.tlsCert) && fs.existsSync(opts.tlsKey))) tlsReady = ensureCertificate(opts.tlsCert, opts.tlsKey);
const tlsOptions = () => ({ cert: fs.readFileSync(opts.tlsCert), key: fs.readFileSync(opts.tlsKey) });
// One port: TLS when a certificate is given and no second port is asked for. Two: plain, then TLS.
const firstIsTls = tlsReady && opts.tlsPort < 0;
const httpServers = [firstIsTls ? https.createServer(tlsOptions()) : http.createServer()];
if (tlsReady && opts.tlsPort >= 0) httpServers.push(https.createServer(tlsOptions()));
const ios = httpServers.map(makeIo);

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
  const queued = faults.overrides[event];
  if (queued && queued.length) value = queued.shift();
  const send = () => {
    if (!socket.connected) return;
    if (faults.wrongTypes && event in wrongTyped) socket.emit(event, wrongTyped[event]);
    else if (value === undefined) socket.emit(event);
    else socket.emit(event, value);
  };
  if (faults.slowMs > 0) setTimeout(send, faults.slowMs);
  else send();
}

function allSockets() {
  return ios.flatMap((s) => [...s.of("/").sockets.values()]);
}

function socketOfPlayer(playerId) {
  for (const s of allSockets()) if (s.data.playerId === playerId) return s;
  return null;
}

function asObject(v) {
  return v && typeof v === "object" && !Array.isArray(v) ? v : null;
}

const text = (v, max = 256) => String(v ?? "").slice(0, max);
const isNumber = (v) => typeof v === "number" && Number.isFinite(v);

function playerOf(id) {
  if (!state.players.has(id)) {
    state.players.set(id, {
      playerId: id, playerName: "", countryCode: "", version: "", systemType: "", insertId: state.nextInsertId++,
      silverCoins: 0, goldCoins: 0, vipAccount: false, playerLevel: 0, totalFish: 0, totalFishWeight: 0,
    });
  }
  return state.players.get(id);
}

// The logged-in player of the connection, when `data` (if it names a player) names the same one.
function loggedIn(socket, data, event) {
  const me = socket.data.playerId;
  const named = data && typeof data === "object" ? data.playerId : undefined;
  if (!me || (named !== undefined && named !== me)) {
    stats.refusedEvents++;
    log(`${event} refused: ${me ? "it names another player" : "not logged in"}`);
    return null;
  }
  return me;
}

// A catch is counted once, however often a lost connection makes the client send it.
function firstTime(event, playerId, catchId) {
  if (typeof catchId !== "string" || catchId === "") return true;
  const key = `${event}|${playerId}|${catchId}`;
  if (state.catches.has(key)) {
    stats.duplicateCatches++;
    return false;
  }
  state.catches.add(key);
  return true;
}

const handlers = {
  PLAYER_CONNECT(socket, d) {
    const data = asObject(d);
    if (!data || typeof data.playerId !== "string" || data.playerId === "") return;
    stats.perPlayer[data.playerId] = (stats.perPlayer[data.playerId] || 0) + 1;
    if (faults.dropOnPlayerConnect) return closeConnection(socket);
    const token = typeof data.playerToken === "string" ? data.playerToken : "";
    const bound = state.tokens.get(data.playerId);
    if (token.length < 16 || (bound && bound !== sha256(token))) {
      stats.refusedLogins++;
      log(`login of ${data.playerId} refused: ${token ? "another install's token" : "no token"}`);
      return socket.disconnect(true);
    }
    if (!bound) state.tokens.set(data.playerId, sha256(token));
    stats.logins++;
    const p = playerOf(data.playerId);
    Object.assign(p, {
      playerName: text(data.playerName), countryCode: text(data.countryCode, 8),
      version: text(data.version, 32), systemType: text(data.systemType, 64),
    });
    socket.data.playerId = p.playerId;
    answer(socket, "LOGIN_RESPONSE", String(p.insertId));
    if (faults.dropAfterLogin) setTimeout(() => closeConnection(socket), faults.slowMs + 5);
  },

  PLAYER_DATA(socket, d) {
    const data = asObject(d);
    const me = data && loggedIn(socket, data, "PLAYER_DATA");
    if (!me) return;
    const p = playerOf(me);
    if ("playerName" in data) p.playerName = text(data.playerName);
    for (const k of ["silverCoins", "goldCoins", "playerLevel", "totalFish", "totalFishWeight"])
      if (isNumber(data[k]) && data[k] >= 0) p[k] = data[k];
    if (typeof data.vipAccount === "boolean") p.vipAccount = data.vipAccount;
  },

  PLAYER_CAUGHT_FISH(socket, d) {
    const data = asObject(d);
    const me = data && loggedIn(socket, data, "PLAYER_CAUGHT_FISH");
    if (!me || !Number.isInteger(data.fishId) || data.fishId < 0 || !isNumber(data.fishWeight) || data.fishWeight <= 0) return;
    if (!firstTime("PLAYER_CAUGHT_FISH", me, data.catchId)) return;
    stats.catches = (stats.catches || 0) + 1;
    const old = state.fishRecords.get(data.fishId);
    if (old && old.FISH_WEIGHT >= data.fishWeight) return;
    const p = playerOf(me);
    state.fishRecords.set(data.fishId, {
      PLAYER_ID: me, PLAYER_NAME: p.playerName, COUNTRY_CODE: p.countryCode, FISH_ID: data.fishId,
      FISH_WEIGHT: data.fishWeight, COUNTRY_NAME: text(data.country, 64), LOCATION_NAME: text(data.location, 64),
      BAIT_UNIQUEID: text(data.baitUniqueid, 64), TIME: Math.floor(now() / 1000),
    });
    // The holder of the beaten record hears of it while connected.
    if (old && old.PLAYER_ID !== me) {
      const holder = socketOfPlayer(old.PLAYER_ID);
      if (holder) {
        answer(holder, "SERVER_MESSAGES", serverMessage("PLAYER_SET_FISH_RECORD_POPUP", String(data.fishId),
          String(data.fishWeight), p.playerName, String(old.FISH_WEIGHT)));
      }
    }
  },

  GET_FISH_RECORDS(socket) {
    if (!loggedIn(socket, null, "GET_FISH_RECORDS")) return;
    const rows = [...state.fishRecords.values()].sort((a, b) => a.FISH_ID - b.FISH_ID);
    answer(socket, "ON_GET_FISH_RECORDS", rows);
  },

  PLAYER_GET_GLOBAL_RANKING(socket, d) {
    const data = asObject(d) || {};
    if (!loggedIn(socket, null, "PLAYER_GET_GLOBAL_RANKING")) return;
    const start = Math.max(0, Number(data.startRow) || 0);
    const limit = Math.min(1000, Math.max(0, Number(data.limit) || 0));
    const rows = [...state.players.values()]
      .filter((p) => p.totalFish > 0)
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
    if (!loggedIn(socket, data, "PLAYER_GET_TOURNAMENT_DATA")) return;
    const t = tournamentOf(String(data.tournamentType ?? ""));
    answer(socket, "ON_GET_TOURNAMENT", t ? tournamentRecord(t) : "null");
  },

  PLAYER_GET_TOURNAMENT_PARTICIPANTS_DATA(socket, d) {
    const data = asObject(d) || {};
    if (!loggedIn(socket, data, "PLAYER_GET_TOURNAMENT_PARTICIPANTS_DATA")) return;
    const t = tournamentById(Number(data.tournamentId));
    answer(socket, "ON_GET_TOURNAMENT_PARTICIPANTS", t ? standings(t) : []);
  },

  PLAYER_GET_TOURNAMENT_PLAYER_PARTICIPANT_DATA(socket, d) {
    const data = asObject(d) || {};
    const me = loggedIn(socket, data, "PLAYER_GET_TOURNAMENT_PLAYER_PARTICIPANT_DATA");
    if (!me) return;
    const t = tournamentById(Number(data.tournamentId));
    const row = t ? standings(t).find((p) => p.PLAYER_ID === me) : null;
    answer(socket, "ON_GET_TOURNAMENT_PLAYER_PARTICIPANT", row || null);
  },

  PLAYER_JOIN_TOURNAMENT_DATA(socket, d) {
    const data = asObject(d);
    const me = data && loggedIn(socket, data, "PLAYER_JOIN_TOURNAMENT_DATA");
    if (!me) return;
    const t = tournamentById(Number(data.tournamentId));
    if (!t) return;
    // The fee offered must be the tournament's: its fee in its own coins, or one gold coin for a silver one.
    const kind = data.coinTypeIndex, fee = data.joinPrize;
    const feeOk = (kind === t.COIN_TYPE && fee === t.ENTRY_FEE) || (kind === 1 && t.COIN_TYPE === 0 && fee === 1);
    if (!feeOk) {
      log(`join of ${me} to tournament ${t.ID} refused: a fee of ${fee} in coins ${kind}`);
      stats.refusedEvents++;
      return;
    }
    let m;
    if (t.participants.some((p) => p.PLAYER_ID === me)) {
      m = serverMessage("PLAYER_IS_ALLREADY_EXIST_ON_TOURNAMENT_JOIN");
    } else if (t.participants.length >= t.maxParticipants) {
      m = serverMessage("PLAYER_IS_OVERSIZE_PARTICIPANTS_TOURNAMENT_JOIN");
    } else {
      const p = playerOf(me);
      t.participants.push({
        ID: t.participants.length + 1, TOURNAMENT_ID: t.ID, PLAYER_ID: me, PLAYER_NAME: p.playerName,
        COUNTRY_CODE: p.countryCode, FISH_COUNT: 0, FISH_WEIGHT: 0, FISH_ID: -1,
      });
      m = serverMessage("PLAYER_IS_SUCCESS_TOURNAMENT_JOIN", String(kind), String(fee));
    }
    answer(socket, "ON_JOIN_TOURNAMENT_MESSAGE", m);
  },

  PLAYER_CAUGHT_TOURNAMENT_FISH(socket, d) {
    const data = asObject(d);
    const me = data && loggedIn(socket, data, "PLAYER_CAUGHT_TOURNAMENT_FISH");
    if (!me || !isNumber(data.fishWeight) || data.fishWeight <= 0 || !Number.isInteger(data.fishId)) return;
    const t = tournamentById(Number(data.tournamentId));
    const p = t && t.participants.find((x) => x.PLAYER_ID === me);
    if (!p) return;
    if (!firstTime("PLAYER_CAUGHT_TOURNAMENT_FISH", me, data.catchId)) return;
    p.FISH_COUNT += 1;
    if (t.GOAL_INDEX === 2) {
      if (data.fishWeight > p.FISH_WEIGHT) {
        p.FISH_WEIGHT = data.fishWeight;
        p.FISH_ID = data.fishId;
      }
    } else {
      p.FISH_WEIGHT += data.fishWeight;
      if (p.FISH_ID < 0) p.FISH_ID = data.fishId;
    }
    const note = serverMessage("PLAYER_CAUGHT_FISH", p.PLAYER_NAME, p.COUNTRY_CODE, String(data.fishId),
      String(data.fishWeight));
    for (const other of t.participants) {
      if (other.PLAYER_ID === me) continue;
      const s = socketOfPlayer(other.PLAYER_ID);
      if (s) answer(s, "SERVER_MESSAGES", note);
    }
  },

  PLAYER_GET_PLAYER_MESSAGES(socket, d) {
    const me = loggedIn(socket, { playerId: typeof d === "string" ? d : undefined }, "PLAYER_GET_PLAYER_MESSAGES");
    if (!me) return;
    answer(socket, "SERVER_PLAYER_MESSAGES", [...(state.playerMessages.get(me) || [])]);
  },

  // A prize is paid once, to its owner: the message leaves the list as it is paid.
  PLAYER_COLLECT_PLAYER_MESSAGES(socket, d) {
    const me = loggedIn(socket, null, "PLAYER_COLLECT_PLAYER_MESSAGES");
    const id = typeof d === "string" && /^\d+$/.test(d) ? Number(d) : NaN;
    if (!me || !Number.isInteger(id)) return;
    const list = state.playerMessages.get(me) || [];
    const i = list.findIndex((m) => m.ID === id);
    if (i < 0) return;
    const [m] = list.splice(i, 1);
    state.paidPrizes.push({ ID: m.ID, PLAYER_ID: me, amount: Number(m.PARAMS1), coinType: Number(m.PARAMS2) });
    answer(socket, "SERVER_COLLECT_PLAYER_MESSAGES", m);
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

function onConnection(socket) {
  stats.connections++;
  socket.conn.on("heartbeat", () => { stats.pongs++; });
  socket.onAny((event, ...args) => {
    stats.events[event] = (stats.events[event] || 0) + 1;
    const h = handlers[event];
    if (h) h(socket, ...args);
  });
}

// Tournaments end on the clock even when nobody asks: the prizes wait for their winners.
function endDueTournaments() {
  for (const type of [...state.tournaments.keys()]) tournamentOf(type);
}
setInterval(endDueTournaments, Math.max(50, 1000 / Math.max(1, opts.clockSpeed))).unref();

// ---- Control ------------------------------------------------------------------------------------------

const commands = {
  // Refuses the next `count` connections, at the transport ("transport") or with a connect error ("namespace").
  refuse: (c) => { faults.refuseCount = Number(c.count ?? 1); faults.refuseMode = c.mode || "transport"; },
  dropAfterLogin: (c) => { faults.dropAfterLogin = c.on !== false; },
  dropOnPlayerConnect: (c) => { faults.dropOnPlayerConnect = c.on !== false; },
  slow: (c) => { faults.slowMs = Number(c.ms ?? 0); },
  wrongTypes: (c) => { faults.wrongTypes = c.on !== false; },
  // The next answer of `event` carries `payload` in place of the true one.
  override: (c) => { (faults.overrides[c.event] = faults.overrides[c.event] || []).push(c.payload); },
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
  addPlayerMessage: (c) => ({
    message: addPlayerMessage(String(c.playerId), String(c.type), String(c.params1), String(c.params2 ?? "0")),
  }),
  startTournament: (c) => ({ tournament: tournamentRecord(startTournament(c.type, c.fields || {})) }),
  stopTournament: (c) => { state.tournaments.delete(c.type); },
  endTournament: (c) => ({ next: tournamentRecord(endTournament(c.type)) }),
  tournament: (c) => {
    const t = state.tournaments.get(c.type);
    return { tournament: t ? tournamentRecord(t) : null, standings: t ? standings(t) : [] };
  },
  // Moves the server's clock on; tournaments due by then end at once.
  advance: (c) => { clockOffsetMs += Number(c.seconds ?? 0) * 1000; endDueTournaments(); },
  player: (c) => {
    const p = state.players.get(String(c.playerId));
    return { player: p || null, messages: state.playerMessages.get(String(c.playerId)) || [] };
  },
  paidPrizes: () => ({ paid: state.paidPrizes }),
  setPlayer: (c) => { Object.assign(playerOf(String(c.playerId)), c.fields || {}); },
  setRecord: (c) => { state.fishRecords.set(Number(c.record.FISH_ID), c.record); },
  reset: () => {
    state = freshState();
    clockOffsetMs = 0;
    startTournament("DAILY");
    startTournament("QUICK");
    Object.assign(faults, { refuseCount: 0, dropAfterLogin: false, dropOnPlayerConnect: false, slowMs: 0,
      wrongTypes: false, overrides: {} });
    for (const k of ["logins", "refusedLogins", "refusedEvents", "duplicateCatches", "catches"]) stats[k] = 0;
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

httpServers[0].listen(opts.port, "127.0.0.1", () => {
  process.stdout.write(`LISTENING ${httpServers[0].address().port}\n`);
  if (httpServers.length < 2) return;
  httpServers[1].listen(opts.tlsPort, "127.0.0.1", () => {
    process.stdout.write(`LISTENING_TLS ${httpServers[1].address().port}\n`);
  });
});
