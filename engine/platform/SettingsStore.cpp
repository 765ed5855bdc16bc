/*
 * Keeps text settings in memory and mirrors them to one SQLite table. Construction opens and
 * checks the file and loads every row; if the file proves broken it is renamed and the open is
 * tried once more, and any other failure leaves the store without a connection. Setters and
 * deletes touch only the in-memory map and record what changed in `dirty_`, `deleted_` and
 * `clearAll_`. Save replays those records in one transaction and forgets them only after the
 * commit, so a failed save can be repeated.
 */
#include "engine/platform/SettingsStore.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// One statement, finalised on every path out.
class Statement {
 public:
  // A failed prepare leaves `stmt_` null, and finalising null does nothing, so the destructor
  // needs no check. SQL holding no statement prepares with SQLITE_OK but a null `stmt_`, which is
  // why ok() tests both.
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return rc_ == SQLITE_OK && stmt_; }
  int prepareCode() const { return rc_; }
  sqlite3_stmt* get() { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_ERROR;
};

bool Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    Log::Error("stored settings: \"{}\" failed: {}", sql, message ? message : sqlite3_errstr(rc));
    // SQLite allocates the message, so its own free must release it; null is accepted, as when no
    // message was made.
    sqlite3_free(message);
    return false;
  }
  return true;
}

// Codes that say the file is not a store of ours, as opposed to a store we may not open right now.
bool IsBrokenFileCode(int rc) {
  // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779
  // & 0xff gives 11, SQLITE_CORRUPT. Without the mask such codes would not match.
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
         primary == SQLITE_ERROR;
}

// UTC to the second. Two calls within one second give the same text, so MoveAside has to resolve
// name clashes itself.
std::string TimestampForName() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Every row of the settings table into `out`; SQLITE_DONE once all are read, kNoTable when there is no
// such table, else the failing step's code.
constexpr int kNoTable = -1;
int ReadRows(sqlite3* db, std::map<std::string, std::string, std::less<>>& out) {
  Statement select(db, "SELECT key, value FROM settings");
  if (!select.ok()) return kNoTable;
  int stepRc;
  while ((stepRc = sqlite3_step(select.get())) == SQLITE_ROW) {
    // Read by pointer and byte count, so text with embedded zero bytes survives whole. A
    // zero-length value comes back as a null pointer with count 0, hence the "" fallback when
    // building the strings.
    auto* k = static_cast<const char*>(sqlite3_column_blob(select.get(), 0));
    int kn = sqlite3_column_bytes(select.get(), 0);
    auto* v = static_cast<const char*>(sqlite3_column_blob(select.get(), 1));
    int vn = sqlite3_column_bytes(select.get(), 1);
    out.insert_or_assign(std::string(k ? k : "", static_cast<size_t>(kn)), std::string(v ? v : "", static_cast<size_t>(vn)));
  }
  return stepRc;
}

}  // namespace

struct SettingsStore::Db {
  sqlite3* handle = nullptr;
  // Even a failed open can leave a handle that must be closed, so this runs for those too; a null
  // handle is ignored.
  ~Db() { sqlite3_close_v2(handle); }
};

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) { Open(); }

SettingsStore::~SettingsStore() = default;

bool SettingsStore::persistent() const { return db_ != nullptr; }

// Makes at most two attempts. If the rename in MoveAside fails, the second attempt meets the same
// file again, and the store ends up empty and in memory only.
void SettingsStore::Open() {
  std::error_code ec;
  fs::path parent = fs::path(path_).parent_path();
  // An error here is not reported: a missing folder makes the open in TryOpen fail, and that is
  // logged.
  if (!parent.empty()) fs::create_directories(parent, ec);
  bool broken = false;
  if (TryOpen(broken)) return;
  if (!broken) {
    Log::Error("stored settings: \"{}\" cannot be opened; settings are kept for this run only", path_);
    return;
  }
  MoveAside();
  if (TryOpen(broken)) return;
  Log::Error("stored settings: a fresh store at \"{}\" cannot be made; settings are kept for this run only", path_);
}

// The connection stays in a local until every check and the full read have passed. Each early
// return therefore closes it, so the file is no longer held when MoveAside renames it, and a
// non-null `db_` means the values were loaded. `brokenFile` tells Open whether moving the file is
// justified.
bool SettingsStore::TryOpen(bool& brokenFile) {
  brokenFile = false;
  values_.clear();
  auto db = std::make_unique<Db>();
  int rc = sqlite3_open_v2(path_.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    Log::Error("stored settings: opening \"{}\" failed: {}", path_, sqlite3_errstr(rc));
    return false;
  }
  sqlite3_extended_result_codes(db->handle, 1);
  // Another copy of the game may hold the file for a moment.
  sqlite3_busy_timeout(db->handle, 2000);

  // The first read is where a file that is not a database shows itself.
  {
    Statement check(db->handle, "PRAGMA quick_check");
    // When the prepare itself failed there is nothing to step, so its code stands in for the
    // step's. The check answers with the single row "ok" or with rows describing damage, so the
    // first row decides. The enclosing block finalises the statement before the journal mode is
    // changed below.
    int stepRc = check.ok() ? sqlite3_step(check.get()) : check.prepareCode();
    if (!check.ok() || stepRc != SQLITE_ROW) {
      brokenFile = IsBrokenFileCode(stepRc);
      Log::Error("stored settings: \"{}\" does not read as a store: {}", path_, sqlite3_errstr(stepRc));
      return false;
    }
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (!text || std::string_view(text) != "ok") {
      brokenFile = true;
      Log::Error("stored settings: \"{}\" is damaged: {}", path_, text ? text : "no answer");
      return false;
    }
  }
  // Rollback journal with a full sync at every commit: a commit is on disk when Save returns, and a
  // save cut short is rolled back the next time the file opens.
  if (!Exec(db->handle, "PRAGMA journal_mode=DELETE") || !Exec(db->handle, "PRAGMA synchronous=FULL")) return false;
  // An existing settings table is left as it is, even with other columns. The SELECT in ReadRows
  // then fails to prepare and the file is reported as kNoTable.
  if (!Exec(db->handle, "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)")) {
    // A read-only or locked file is not broken: it stays where it is.
    brokenFile = IsBrokenFileCode(sqlite3_extended_errcode(db->handle));
    return false;
  }
  int stepRc = ReadRows(db->handle, values_);
  if (stepRc == kNoTable) {
    // A database of another shape under our name.
    brokenFile = true;
    Log::Error("stored settings: \"{}\" holds no settings table of ours: {}", path_, sqlite3_errmsg(db->handle));
    return false;
  }
  if (stepRc != SQLITE_DONE) {
    brokenFile = IsBrokenFileCode(stepRc);
    Log::Error("stored settings: reading \"{}\" failed: {}", path_, sqlite3_errstr(stepRc));
    // Rows read before the failure are dropped, so the map never holds part of a store.
    values_.clear();
    return false;
  }
  db_ = std::move(db);
  return true;
}

// Shows committed rows only, never the changes pending in some store's memory. A missing file
// gives nothing, since this open mode does not create one.
std::optional<SettingsStore::Values> SettingsStore::ReadFromDisk(const std::string& path) {
  Db db;
  // Read-only and without creating anything: a look at the file must not change it.
  if (sqlite3_open_v2(path.c_str(), &db.handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return std::nullopt;
  sqlite3_busy_timeout(db.handle, 2000);
  Values values;
  if (ReadRows(db.handle, values) != SQLITE_DONE) return std::nullopt;
  return values;
}

void SettingsStore::MoveAside() {
  std::string base = path_ + ".broken-" + TimestampForName();
  std::string target = base;
  std::error_code ec;
  // A second broken file within the same second gets "-1" after the timestamp, the next one "-2",
  // and so on.
  for (int i = 1; fs::exists(target, ec) && i < 1000; ++i) target = base + "-" + std::to_string(i);
  fs::rename(path_, target, ec);
  if (ec) {
    Log::Error("stored settings: \"{}\" could not be moved aside: {}", path_, ec.message());
    return;
  }
  // A journal left by the broken file belongs to it, not to the fresh store.
  std::error_code journalEc;
  // SQLite pairs a journal with its database by name, so both take the same new base name.
  if (fs::exists(path_ + "-journal", journalEc)) fs::rename(path_ + "-journal", target + "-journal", journalEc);
  backupPath_ = target;
  Log::Warn("stored settings: \"{}\" was not a readable store; kept it as \"{}\" and started a fresh one", path_,
            target);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  return it->second;
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// A key is in `dirty_` or in `deleted_`, never both: the latest call wins. Each key in `dirty_`
// also has an entry in `values_`, which Save relies on.
void SettingsStore::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
  dirty_.emplace(key);
  if (auto it = deleted_.find(key); it != deleted_.end()) deleted_.erase(it);
}

// A key absent from memory needs no record: it was never stored, or an earlier delete already
// covers it. A key that was set but never saved still goes into `deleted_`, where its DELETE
// simply matches no row.
void SettingsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  if (auto d = dirty_.find(key); d != dirty_.end()) dirty_.erase(d);
  deleted_.emplace(key);
}

// The flag covers every row on disk, so the per-key records are dropped. Keys set afterwards
// become dirty again and are written after the table is emptied.
void SettingsStore::DeleteAll() {
  values_.clear();
  dirty_.clear();
  deleted_.clear();
  clearAll_ = true;
}

// The order is clear, delete, write. After DeleteAll and then SetString("a", "1"), the table is
// emptied first and "a" inserted second; the other way round the new value would be lost.
bool SettingsStore::Save() {
  if (!hasUnsavedChanges()) return true;
  if (!db_) return false;
  sqlite3* db = db_->handle;
  // IMMEDIATE takes the write lock at the start, so waiting for another process happens here,
  // within the busy timeout, and not halfway through the changes.
  if (!Exec(db, "BEGIN IMMEDIATE")) return false;
  auto fail = [&](const char* what) {
    // Logged before the rollback, which would replace the connection's error message.
    Log::Error("stored settings: saving failed while {}: {}", what, sqlite3_errmsg(db));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  if (clearAll_ && sqlite3_exec(db, "DELETE FROM settings", nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail("deleting all keys");
  if (!deleted_.empty()) {
    Statement del(db, "DELETE FROM settings WHERE key = ?1");
    if (!del.ok()) return fail("preparing a delete");
    for (const std::string& key : deleted_) {
      // SQLITE_STATIC makes no copy: the bytes must stay put until the step is done, which holds
      // because the set is not modified in this loop.
      sqlite3_bind_text(del.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (sqlite3_step(del.get()) != SQLITE_DONE) return fail("deleting a key");
      // A statement must be reset before it can take the next key's binding.
      sqlite3_reset(del.get());
    }
  }
  if (!dirty_.empty()) {
    Statement put(db, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)");
    if (!put.ok()) return fail("preparing a write");
    for (const std::string& key : dirty_) {
      const std::string& value = values_.at(key);
      sqlite3_bind_text(put.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      // An empty string still has a non-null data pointer, so it is bound as a zero-length blob
      // and not as NULL, which the column would refuse.
      sqlite3_bind_blob64(put.get(), 2, value.data(), value.size(), SQLITE_STATIC);
      if (sqlite3_step(put.get()) != SQLITE_DONE) return fail("writing a key");
      sqlite3_reset(put.get());
    }
  }
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("committing");
  // Cleared only once the commit has succeeded; every failure above returns with the records
  // intact for the next Save.
  clearAll_ = false;
  dirty_.clear();
  deleted_.clear();
  return true;
}

}  // namespace engine
