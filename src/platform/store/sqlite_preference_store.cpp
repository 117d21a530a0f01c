/*
 * Keeps preferences in memory and writes the changes to a SQLite file, one transaction per save.
 * Opening checks the file, loads its rows into m_Values and prepares the statements; an unreadable
 * file is renamed aside and a new one started, while other failures leave m_Db null and the store
 * working in memory. Reads use m_Values alone. Writes change m_Values and mark the key in m_Dirty,
 * or set m_ClearAll, and Save turns those marks into deletes and upserts, clearing them only after
 * a successful commit.
 */
#include "platform/store/sqlite_preference_store.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/log/log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// One transaction, so a crash midway leaves neither table nor version. The value column has no
// declared type, so SQLite stores what is bound without converting it: the text "1" stays text,
// and LoadRows can compare the storage class with the type column.
constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
    "PRAGMA user_version = 1;"
    "COMMIT;";

// Extended result codes keep the primary code in their low byte, so the mask catches the variants
// too: 267 & 0xff is 11, SQLITE_CORRUPT.
bool IsUnreadableCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// With a connection the text describes its latest failed call, so this must run before another
// SQLite call on it. Without one, only the code can be put into words.
std::string Describe(sqlite3* db, int rc) {
  return fmt::format("{} (SQLite code {})", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc);
}

struct RowsResult {
  int rc = SQLITE_OK;     // SQLITE_DONE when every row was read
  bool prepared = false;  // false: the statement itself was rejected (missing table or column)
};

// Calls onRow for each row and returns the code that ended the loop. An error can come after some
// rows were already handed over, so callers must check for SQLITE_DONE before they trust what they
// collected.
template <class F>
RowsResult ForEachRow(sqlite3* db, const char* sql, F&& onRow) {
  sqlite3_stmt* st = nullptr;
  RowsResult r;
  r.rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (r.rc != SQLITE_OK) return r;
  r.prepared = true;
  while ((r.rc = sqlite3_step(st)) == SQLITE_ROW) onRow(st);
  sqlite3_finalize(st);
  return r;
}

// TEXT and BLOB alike, byte for byte: keys and values may hold any bytes, NULs included.
std::string ColumnBytes(sqlite3_stmt* st, int col) {
  // The pointer is fetched before the length, as SQLite advises, and the bytes are copied because
  // the pointer does not outlive the next step.
  const void* p = sqlite3_column_blob(st, col);
  const int n = sqlite3_column_bytes(st, col);
  if (!p || n <= 0) return {};
  return std::string(static_cast<const char*>(p), static_cast<std::size_t>(n));
}

// Outside edits can hold doubles no float can; converting those directly is undefined.
float ToFloat(double d) {
  if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
  // A float ends near 3.4e38, so a stored 1e39 becomes infinity.
  if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Looks at the name itself without following a link, so a dangling link still counts as present.
bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Appends to the file name, where the / operator would go one folder deeper: prefs.db with -wal
// gives prefs.db-wal, the name SQLite uses for its side file.
fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
  fs::path r = p;
  r += std::string(suffix);
  return r;
}

// Bitwise for floats: 0.0 and -0.0 compare equal but are different settings.
bool SameValue(const PreferenceValue& a, const PreferenceValue& b) {
  if (a.index() != b.index()) return false;
  // Comparing bits also lets an identical NaN count as unchanged; under == it would differ from
  // itself and be marked for writing each time it is set.
  if (const float* fa = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

// Steps a statement that returns no rows and resets it, so no lock outlives the call.
bool StepOnce(sqlite3* db, sqlite3_stmt* st, std::string& reason) {
  const int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE) reason = Describe(db, rc);
  sqlite3_reset(st);
  // A reset keeps the bindings. Clearing them drops the pointers set by BindText, which do not own
  // their text.
  sqlite3_clear_bindings(st);
  return rc == SQLITE_DONE;
}

// Static binding is safe: the bound strings outlive the step that reads them.
int BindText(sqlite3_stmt* st, int index, std::string_view text) {
  // The length is passed in bytes, so a NUL inside the text does not cut it short.
  return sqlite3_bind_text64(st, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

// The result carries a store whatever the outcome. When the status is Failed it still serves
// values from memory, but its Save returns false.
SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const std::filesystem::path& folder) {
  auto store = std::make_shared<SqlitePreferenceStore>(folder / kFileName);
  OpenResult result;
  result.status = store->status();
  result.message = store->message();
  result.store = std::move(store);
  return result;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file,
                                             std::chrono::milliseconds busyTimeout)
    : m_Path(std::move(file)), m_BusyTimeout(busyTimeout) {
  OpenFile();
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  // Only moves already committed saves from the log into the file. Values changed since the last
  // successful Save are not written here.
  if (m_Db) Checkpoint();
  CloseDb();
}

// SQLite may fall back to a read-only connection for a write-protected file although TryOpen asks
// for read and write, so the connection itself is asked.
bool SqlitePreferenceStore::readOnly() const { return m_Db && sqlite3_db_readonly(m_Db, "main") == 1; }

bool SqlitePreferenceStore::Checkpoint() {
  if (!m_Db) return false;
  int logPages = 0, folded = 0;
  // TRUNCATE also cuts the log file to zero length once its pages are copied. If another
  // connection is in the way this fails, but nothing is lost: committed saves stay in the log, and
  // m_WalPages keeps its value.
  const int rc = sqlite3_wal_checkpoint_v2(m_Db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logPages, &folded);
  if (rc != SQLITE_OK) {
    Log::Warningf("Preference store {}: the write-ahead log could not be folded into the file: {}",
                  m_Path.string(), Describe(m_Db, rc));
    return false;
  }
  m_WalPages = 0;
  return true;
}

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const int* v = ValueAt<int>(m_Values, key);
  return v ? *v : defaultValue;
}

float SqlitePreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  const float* v = ValueAt<float>(m_Values, key);
  return v ? *v : defaultValue;
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* v = ValueAt<std::string>(m_Values, key);
  return v ? *v : std::string(defaultValue);
}

void SqlitePreferenceStore::MarkDirty(std::string_view key) {
  if (m_Dirty.find(key) == m_Dirty.end()) m_Dirty.emplace(key);  // emplace would build the key first
}

void SqlitePreferenceStore::GetStringInto(std::string_view key, std::string& out,
                                          std::string_view defaultValue) const {
  const std::string* v = ValueAt<std::string>(m_Values, key);
  out.assign(v ? std::string_view(*v) : defaultValue);
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
  std::string* v = ValueAt<std::string>(m_Values, key);
  // The key is missing or holds another type; Put covers both.
  if (!v) return Put(key, std::string(value));
  // Written into the entry's own storage; unchanged values are not rewritten.
  if (*v == value) return;
  v->assign(value);
  MarkDirty(key);
}

void SqlitePreferenceStore::Put(std::string_view key, Value value) {
  auto it = m_Values.find(key);
  if (it == m_Values.end()) {
    m_Values.emplace(std::string(key), std::move(value));
  } else {
    // Unchanged values are not rewritten, which keeps routine saves small.
    if (SameValue(it->second, value)) return;
    it->second = std::move(value);
  }
  MarkDirty(key);
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
  auto it = m_Values.find(key);
  if (it == m_Values.end()) return;
  m_Values.erase(it);
  // A dirty key without an entry in m_Values is how RunSave knows that the row must be deleted.
  MarkDirty(key);
}

void SqlitePreferenceStore::DeleteAll() {
  m_Values.clear();
  // Emptying the whole table covers the keys marked so far. Keys set afterwards are marked anew:
  // DeleteAll followed by SetInt("a", 1) saves as one delete of all rows and then one upsert of
  // "a".
  m_Dirty.clear();
  m_ClearAll = true;
}

bool SqlitePreferenceStore::Save() {
  if (!m_Db) {
    m_LastSaveError = fmt::format("preference store {} is not open: {}", m_Path.string(), m_Message);
    Log::Errorf("Preference store {} is not open, nothing was written: {}", m_Path.string(), m_Message);
    return false;
  }
  m_LastSaveError.clear();
  // With nothing changed, Save succeeds without touching the file.
  if (!m_ClearAll && m_Dirty.empty()) return true;
  std::string reason;
  if (RunSave(reason)) {
    m_Dirty.clear();
    m_ClearAll = false;
    // The commit has already succeeded, so a checkpoint that fails only logs a warning and the
    // save still counts as done.
    if (m_WalPages > kCheckpointPages) Checkpoint();
    return true;
  }
  // Autocommit is off only while a transaction is open. If BEGIN failed, or SQLite rolled back by
  // itself, there is nothing to undo; otherwise the open transaction would make the next BEGIN
  // fail. The rollback's own error is ignored so that the first reason is reported.
  if (!sqlite3_get_autocommit(m_Db)) {
    std::string ignored;
    StepOnce(m_Db, m_Rollback, ignored);
  }
  m_LastSaveError = fmt::format("preference store {}: {}", m_Path.string(), reason);
  Log::Errorf("Preference store {}: the save failed and nothing was written: {}", m_Path.string(), reason);
  return false;
}

// Returns at the first failure and may leave the transaction open; Save rolls it back. The dirty
// marks are not touched here, so a failed save can be repeated in full.
bool SqlitePreferenceStore::RunSave(std::string& reason) {
  // BEGIN IMMEDIATE takes the write lock at once, so another writer is met here, after the busy
  // timeout, and not halfway through the rows.
  if (!StepOnce(m_Db, m_Begin, reason)) return false;
  // Must come before the loop, or it would delete the rows just written.
  if (m_ClearAll && !StepOnce(m_Db, m_DeleteAll, reason)) return false;
  // A failed bind (a value beyond SQLite's size limit) would leave NULL in its place.
  auto bound = [&](sqlite3_stmt* st, int rc) {
    if (rc == SQLITE_OK) return true;
    reason = Describe(m_Db, rc);
    // StepOnce, which normally clears the bindings, is not reached after a failed bind.
    sqlite3_clear_bindings(st);
    return false;
  };
  for (const std::string& key : m_Dirty) {
    auto it = m_Values.find(key);
    if (it == m_Values.end()) {
      if (!bound(m_Delete, BindText(m_Delete, 1, key)) || !StepOnce(m_Db, m_Delete, reason)) return false;
      continue;
    }
    // Carries the first bind error through the branches below: each later bind is skipped once one
    // has failed, and bound() reports it before the statement can run.
    int rc = BindText(m_Upsert, 1, key);
    if (const int* i = std::get_if<int>(&it->second)) {
      if (rc == SQLITE_OK) rc = BindText(m_Upsert, 2, "int");
      if (rc == SQLITE_OK) rc = sqlite3_bind_int64(m_Upsert, 3, *i);
    } else if (const float* f = std::get_if<float>(&it->second)) {
      // SQLite stores NaN as NULL; loading reads a NULL float back as NaN.
      if (rc == SQLITE_OK) rc = BindText(m_Upsert, 2, "float");
      if (rc == SQLITE_OK) rc = sqlite3_bind_double(m_Upsert, 3, *f);
    } else {
      if (rc == SQLITE_OK) rc = BindText(m_Upsert, 2, "string");
      if (rc == SQLITE_OK) rc = BindText(m_Upsert, 3, std::get<std::string>(it->second));
    }
    if (!bound(m_Upsert, rc) || !StepOnce(m_Db, m_Upsert, reason)) return false;
  }
  return StepOnce(m_Db, m_Commit, reason);
}

void SqlitePreferenceStore::OpenFile() {
  std::string reason;
  bool created = false;
  Attempt attempt = Attempt::Failed;
  std::error_code ec;
  // Measured before TryOpen, because SQLite accepts an empty file as a new database and then fills
  // it, after which its size no longer tells.
  const bool wasEmpty = fs::is_regular_file(m_Path, ec) && fs::file_size(m_Path, ec) == 0 && !ec;
  if (m_Path.has_parent_path()) fs::create_directories(m_Path.parent_path(), ec);
  if (ec)
    reason = fmt::format("could not create the folder {}: {}", m_Path.parent_path().string(), ec.message());
  else
    attempt = TryOpen(created, reason);

  if (attempt == Attempt::Unreadable) {
    // The connection must let go of the files before they are renamed. Closing on checkpoint is
    // still switched off at this point, so the log is not written into the file.
    CloseDb();
    m_Values.clear();
    // MoveAside and the second TryOpen put their own failure into reason, while the messages still
    // need the first one.
    const std::string unreadable = reason;
    if (MoveAside(reason)) {
      m_Message = fmt::format(
          "Preference store {} could not be read ({}); it was kept as {} and a new empty store was started",
          m_Path.string(), unreadable, m_MovedAsidePath.string());
      Log::Error(m_Message);
      // Tried once more only. If the new file fails as well, control falls through to the Failed
      // ending below, whose message replaces the one just logged.
      attempt = TryOpen(created, reason);
      if (attempt == Attempt::Ok) {
        m_Status = OpenStatus::MovedAside;
        return;
      }
    } else {
      reason = fmt::format("it could not be read ({}) and could not be moved aside: {}", unreadable, reason);
    }
  }
  if (attempt == Attempt::Ok) {
    m_Status = created ? OpenStatus::Created : OpenStatus::Opened;
    if (created && wasEmpty) {
      // Nothing to keep aside, but the player had a save here: say that it was empty.
      m_Message = fmt::format("Preference store {} was an empty file (0 bytes); a new store was started",
                              m_Path.string());
      Log::Warning(m_Message);
    }
    return;
  }
  // From here m_Db is null: gets and sets go on working with m_Values, and Save reports failure.
  // Rows loaded before a later step failed stay readable.
  CloseDb();
  m_Status = OpenStatus::Failed;
  m_Message = fmt::format("Preference store {} could not be opened, values are kept in memory only: {}",
                          m_Path.string(), reason);
  Log::Error(m_Message);
}

// Unreadable means that the content is at fault, and makes OpenFile move the file aside. Failed
// leaves the file in place, as when a lock outlasts the busy timeout. The steps meant to write,
// switching to WAL and creating the schema, come after the checks and the load, so a file judged
// unreadable by those has not been through them.
SqlitePreferenceStore::Attempt SqlitePreferenceStore::TryOpen(bool& created, std::string& reason) {
  std::error_code ec;
  const auto st = fs::status(m_Path, ec);
  if (fs::exists(st) && !fs::is_regular_file(st)) {
    reason = "the path is not a regular file";
    return Attempt::Failed;
  }
  // SQLite would make the file a dangling link points to, somewhere nobody looks for a save.
  if (fs::is_symlink(fs::symlink_status(m_Path, ec)) && !fs::exists(st)) {
    reason = "the path is a link to nothing";
    return Attempt::Failed;
  }

  int rc = sqlite3_open_v2(m_Path.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    reason = Describe(m_Db, rc);
    // SQLite usually hands back a connection even when opening fails, and it has to be closed.
    CloseDb();
    return Attempt::Failed;
  }
  sqlite3_extended_result_codes(m_Db, 1);
  sqlite3_busy_timeout(m_Db, static_cast<int>(m_BusyTimeout.count()));
  // Until the file has passed the checks, closing must not checkpoint a WAL into it: an unreadable file
  // is kept aside exactly as it was found.
  sqlite3_db_config(m_Db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  auto fail = [&](int code, Attempt kind) {
    reason = Describe(m_Db, code);
    return kind;
  };
  auto classify = [](int code) { return IsUnreadableCode(code) ? Attempt::Unreadable : Attempt::Failed; };

  std::string check;
  RowsResult r = ForEachRow(m_Db, "PRAGMA quick_check", [&](sqlite3_stmt* s) {
    // The check gives a single row "ok", or one row for each problem; the first is enough for the
    // message.
    if (check.empty()) check = ColumnBytes(s, 0);
  });
  if (r.rc != SQLITE_DONE) return fail(r.rc, classify(r.rc));
  if (check != "ok") {
    reason = "integrity check failed: " + check;
    return Attempt::Unreadable;
  }

  bool hasTable = false;
  bool hasOtherTables = false;
  // An unescaped _ in LIKE matches any character. Escaped, the pattern leaves out SQLite's own
  // tables such as sqlite_sequence, but still counts one named sqliteX.
  r = ForEachRow(
      m_Db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
      [&](sqlite3_stmt* s) { (ColumnBytes(s, 0) == "preferences" ? hasTable : hasOtherTables) = true; });
  if (r.rc != SQLITE_DONE) return fail(r.rc, classify(r.rc));
  // A database with no tables passes and gets the schema below, so an empty file counts as new.
  // Other tables beside preferences are tolerated.
  if (!hasTable && hasOtherTables) {
    reason = "the file is a database of something else";
    return Attempt::Unreadable;
  }
  if (hasTable) {
    const Attempt loaded = LoadRows(reason);
    if (loaded != Attempt::Ok) return loaded;
  }

  std::string mode;
  r = ForEachRow(m_Db, "PRAGMA journal_mode = WAL", [&](sqlite3_stmt* s) { mode = ColumnBytes(s, 0); });
  if (r.rc != SQLITE_DONE) return fail(r.rc, classify(r.rc));
  if (mode != "wal")
    Log::Warningf("Preference store {}: journal mode is {} instead of wal; saves stay atomic",
                  m_Path.string(), mode);
  // A save the game reported done must survive a power cut too, not only a crash.
  rc = sqlite3_exec(m_Db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, classify(rc));

  created = !hasTable;
  if (!hasTable) {
    rc = sqlite3_exec(m_Db, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      // Described before the ROLLBACK, which would replace the connection's error message. The
      // rollback is needed because a failure midway leaves the schema's BEGIN open.
      const Attempt kind = fail(rc, classify(rc));
      sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
      return kind;
    }
  }
  // Comes after the schema, since SQLite looks up tables and columns when it compiles a statement.
  if (!PrepareStatements(reason)) return Attempt::Failed;
  // The hook replaces SQLite's own automatic checkpoint (which leaves the log at full length):
  // Save checkpoints, truncating, once the log passes kCheckpointPages.
  sqlite3_wal_hook(
      m_Db,
      [](void* self, sqlite3*, const char*, int pages) {
        // Called after a commit in WAL mode with the log's total length in pages, so Save finds
        // the current figure as soon as RunSave returns.
        static_cast<SqlitePreferenceStore*>(self)->m_WalPages = pages;
        return SQLITE_OK;
      },
      this);
  // All checks have passed, so closing may fold the log into the file again.
  sqlite3_db_config(m_Db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return Attempt::Ok;
}

SqlitePreferenceStore::Attempt SqlitePreferenceStore::LoadRows(std::string& reason) {
  m_Values.clear();
  int skipped = 0;
  // A row is taken only when its type name and its storage class agree. Skipped rows stay in the
  // file, because Save writes dirty keys only; setting the same key or calling DeleteAll replaces
  // or removes them.
  const RowsResult r = ForEachRow(m_Db, "SELECT key, type, value FROM preferences", [&](sqlite3_stmt* s) {
    const int keyType = sqlite3_column_type(s, 0);
    if (keyType != SQLITE_TEXT && keyType != SQLITE_BLOB) {
      ++skipped;
      return;
    }
    std::string key = ColumnBytes(s, 0);
    const std::string type = ColumnBytes(s, 1);
    // Read before the value is fetched, because a fetch may convert the column and leave its
    // reported type undefined.
    const int valueType = sqlite3_column_type(s, 2);
    if (type == "int" && valueType == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(s, 2);
      // With a 32-bit int, a stored 3000000000 is above 2147483647 and is skipped instead of
      // wrapping to a negative number.
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        ++skipped;
        return;
      }
      m_Values.emplace(std::move(key), static_cast<int>(v));
    } else if (type == "float" && valueType == SQLITE_NULL) {
      m_Values.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
    } else if (type == "float" && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
      // An outside edit may have left a whole number as INTEGER; it is accepted, so 2 loads as
      // 2.0f.
      m_Values.emplace(std::move(key), ToFloat(sqlite3_column_double(s, 2)));
    } else if (type == "string" && (valueType == SQLITE_TEXT || valueType == SQLITE_BLOB)) {
      m_Values.emplace(std::move(key), ColumnBytes(s, 2));
    } else {
      ++skipped;
    }
  });
  if (r.rc != SQLITE_DONE) {
    // Reading may have failed partway, and half of the settings must not pass for all of them.
    m_Values.clear();
    reason = Describe(m_Db, r.rc);
    // A preferences table without our columns was not written by this game.
    const bool foreignSchema = !r.prepared && (r.rc & 0xff) == SQLITE_ERROR;
    return foreignSchema || IsUnreadableCode(r.rc) ? Attempt::Unreadable : Attempt::Failed;
  }
  if (skipped > 0)
    Log::Warningf("Preference store {}: {} stored values had an unknown form and were ignored",
                  m_Path.string(), skipped);
  return Attempt::Ok;
}

bool SqlitePreferenceStore::PrepareStatements(std::string& reason) {
  struct Entry {
    sqlite3_stmt** stmt;
    const char* sql;
  };
  const Entry entries[] = {
      {&m_Begin, "BEGIN IMMEDIATE"},
      {&m_Commit, "COMMIT"},
      {&m_Rollback, "ROLLBACK"},
      {&m_Upsert,
       "INSERT INTO preferences(key, type, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&m_Delete, "DELETE FROM preferences WHERE key = ?1"},
      {&m_DeleteAll, "DELETE FROM preferences"},
  };
  for (const Entry& e : entries) {
    // The persistent flag tells SQLite that these statements live long; they are kept until
    // CloseDb. If one fails to compile, those before it stay set, and OpenFile's CloseDb finalizes
    // them.
    const int rc = sqlite3_prepare_v3(m_Db, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.stmt, nullptr);
    if (rc != SQLITE_OK) {
      reason = Describe(m_Db, rc);
      return false;
    }
  }
  return true;
}

bool SqlitePreferenceStore::MoveAside(std::string& reason) {
  const fs::path folder = m_Path.parent_path();
  const std::string base = m_Path.filename().string() + ".unreadable-" + UtcStamp();
  fs::path target = folder / base;
  // The side files move with the file, so the name must be free for them too.
  auto taken = [](const fs::path& p) {
    return Exists(p) || Exists(WithSuffix(p, "-wal")) || Exists(WithSuffix(p, "-journal"));
  };
  // A second move within the same second would build the same name, and a POSIX rename silently
  // replaces an existing file. The names tried are the base, then base-2, base-3 and so on.
  for (int n = 2; taken(target); ++n) target = folder / fmt::format("{}-{}", base, n);

  std::error_code ec;
  // The main file goes first: if this fails, nothing has moved yet.
  fs::rename(m_Path, target, ec);
  if (ec) {
    reason = fmt::format("renaming it to {} failed: {}", target.string(), ec.message());
    return false;
  }
  m_MovedAsidePath = target;
  // The WAL holds part of the old file's content, and SQLite would delete it or pair it with the new
  // file, so it goes along. (A rollback journal is normally already replayed or dropped by SQLite while
  // reading; one still there goes along for the same reason.) The shared-memory index is only a cache
  // of the WAL and is rebuilt on demand.
  for (std::string_view suffix : {"-wal", "-journal"}) {
    const fs::path side = WithSuffix(m_Path, suffix);
    if (!Exists(side)) continue;
    fs::rename(side, WithSuffix(target, suffix), ec);
    if (ec) {
      reason = fmt::format("moving {} aside failed: {}", side.string(), ec.message());
      // The main file is already aside here. Reporting failure keeps OpenFile from starting a new
      // database next to the old log.
      return false;
    }
  }
  fs::remove(WithSuffix(m_Path, "-shm"), ec);
  return true;
}

void SqlitePreferenceStore::CloseDb() {
  for (sqlite3_stmt** st : {&m_Begin, &m_Commit, &m_Rollback, &m_Upsert, &m_Delete, &m_DeleteAll}) {
    // SQLite refuses to close a connection that still has statements, so these go first.
    // Finalizing null does nothing, which lets this run on a half-opened store or a second time.
    sqlite3_finalize(*st);
    *st = nullptr;
  }
  if (m_Db) sqlite3_close(m_Db);
  m_Db = nullptr;
}

}  // namespace engine
