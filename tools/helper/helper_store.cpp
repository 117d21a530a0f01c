/*
 * Keeps gift codes, their grants, pastes and address ranges in one SQLite file. Open prepares the
 * file and hands out the store; an operation then takes m_Mutex, prepares a Statement, binds its
 * values, steps it, and lets the scope's end finalise it. The normalised code is the key in both
 * codes and grants. GrantUse takes a use and records the grant in one transaction, and ConfirmUse
 * later dates that grant without touching the uses.
 */
#include "helper_store.hpp"

#include <sqlite3.h>

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

namespace skarrow::helper {

namespace {

// Run at each Open. IF NOT EXISTS leaves existing tables as they are, so a column added here does
// not reach a file made earlier. A null expires_at means no expiry and a null confirmed_at a grant
// still open; uses_total keeps the number issued while uses_left counts down. AUTOINCREMENT does
// not hand out an id again, so a paste's number stays its own.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS codes (
  code TEXT PRIMARY KEY,
  kind INTEGER NOT NULL,
  amount INTEGER NOT NULL,
  uses_total INTEGER NOT NULL,
  uses_left INTEGER NOT NULL,
  expires_at INTEGER,
  revoked INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS grants (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  code TEXT NOT NULL,
  client TEXT NOT NULL,
  granted_at INTEGER NOT NULL,
  confirmed_at INTEGER
);
CREATE INDEX IF NOT EXISTS grants_by_code ON grants(code, client, confirmed_at);
CREATE TABLE IF NOT EXISTS pastes (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  received_at INTEGER NOT NULL,
  name TEXT NOT NULL,
  client TEXT NOT NULL,
  content TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS geo_ranges (
  first INTEGER NOT NULL,
  last INTEGER NOT NULL,
  country_code TEXT NOT NULL,
  country_name TEXT NOT NULL,
  region TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS geo_by_first ON geo_ranges(first);
)sql";

// One prepared statement, finalised on every path.
class Statement {
 public:
  // A failed prepare is not reported here: it leaves m_Ok false, and Step then returns
  // SQLITE_ERROR, so callers need to check only Step.
  Statement(sqlite3* db, const char* sql) {
    m_Ok = sqlite3_prepare_v2(db, sql, -1, &m_Stmt, nullptr) == SQLITE_OK;
  }
  // Finalising a null statement does nothing, so a failed prepare needs no special case.
  ~Statement() { sqlite3_finalize(m_Stmt); }
  // A copy would finalise the same statement twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return m_Ok; }
  // Parameters count from 1, columns from 0. SQLITE_TRANSIENT makes SQLite take its own copy,
  // which lets callers bind a temporary such as Normalise's result that is gone before Step.
  Statement& Bind(int i, std::string_view text) {
    sqlite3_bind_text(m_Stmt, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int i, std::int64_t value) {
    sqlite3_bind_int64(m_Stmt, i, value);
    return *this;
  }
  Statement& BindNull(int i) {
    sqlite3_bind_null(m_Stmt, i);
    return *this;
  }
  // SQLITE_ROW or SQLITE_DONE; anything else is an error.
  int Step() { return m_Ok ? sqlite3_step(m_Stmt) : SQLITE_ERROR; }
  // The column readers hold good only while Step's last result was SQLITE_ROW.
  std::int64_t Int(int col) const { return sqlite3_column_int64(m_Stmt, col); }
  bool IsNull(int col) const { return sqlite3_column_type(m_Stmt, col) == SQLITE_NULL; }
  // SQLite's pointer lasts only until the next step, so the text is copied. The length is asked
  // for after the text, so it is that of the UTF-8 form, and zeros inside are kept. NULL reads as
  // an empty string.
  std::string Text(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_Stmt, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(m_Stmt, col))) : std::string();
  }

 private:
  sqlite3_stmt* m_Stmt = nullptr;
  bool m_Ok = false;
};

// The numbers are positions in kCodeColumns; a change to one needs the same change in the other.
// The kind is cast without a check, so a row may yield a value outside the enum.
HelperStore::Code ReadCode(const Statement& s) {
  HelperStore::Code c;
  c.code = s.Text(0);
  c.kind = static_cast<HelperStore::Kind>(s.Int(1));
  c.amount = s.Int(2);
  c.usesTotal = s.Int(3);
  c.usesLeft = s.Int(4);
  if (!s.IsNull(5)) c.expiresAt = s.Int(5);
  c.revoked = s.Int(6) != 0;
  c.createdAt = s.Int(7);
  return c;
}

constexpr const char* kCodeColumns =
    "SELECT code, kind, amount, uses_total, uses_left, expires_at, revoked, created_at FROM codes";

// isspace is undefined for negative values, hence the casts to unsigned char. Text of spaces alone
// gives an empty string.
std::string Trim(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  return std::string(text.substr(b, e - b));
}

}  // namespace

std::unique_ptr<HelperStore> HelperStore::Open(const std::string& path, std::string* error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open can still yield a handle. It holds the error message, so the text is read
    // before the handle is closed.
    if (error) *error = "cannot open database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  // From here the store owns the handle, and the early return below closes it through the
  // destructor.
  std::unique_ptr<HelperStore> store(new HelperStore(db));
  // Several servers may share the file: wait for the write lock instead of failing at once.
  sqlite3_busy_timeout(db, 5000);
  std::string why;
  // WAL with NORMAL syncing: a crash of the program loses nothing; a power cut may lose the
  // last grants, never the file.
  if (!store->Exec("PRAGMA journal_mode=WAL;", &why) || !store->Exec("PRAGMA synchronous=NORMAL;", &why) ||
      !store->Exec(kSchema, &why)) {
    if (error) *error = "cannot prepare database " + path + ": " + why;
    return nullptr;
  }
  return store;
}

// sqlite3_close refuses while statements are open; the methods keep theirs as locals, so none
// outlives its call.
HelperStore::~HelperStore() { sqlite3_close(m_Db); }

// Takes no lock itself: callers hold m_Mutex, except Open, whose store nobody else has yet. The
// message is SQLite's memory and must go back through sqlite3_free, which accepts null.
bool HelperStore::Exec(const char* sql, std::string* error) {
  char* message = nullptr;
  if (sqlite3_exec(m_Db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  if (error) *error = message ? message : "unknown error";
  sqlite3_free(message);
  return false;
}

// " ab-12x " becomes "AB-12X". Codes are stored and looked up in this form, so a change here would
// leave existing rows unreachable.
std::string HelperStore::Normalise(std::string_view code) {
  std::string out = Trim(code);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Neither AddCode nor GrantUse calls this, so checking is up to their callers. Spaces are refused,
// so normalise first.
bool HelperStore::IsValidCode(std::string_view code) {
  if (code.size() < 4 || code.size() > 64) return false;
  for (char c : code)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

std::string_view HelperStore::KindName(Kind kind) {
  switch (kind) {
    case Kind::Gold:
      return "gold";
    case Kind::SkipLevel:
      return "skip-level";
    case Kind::GameData:
      return "gamedata";
  }
  // Reached when the kind came from a row holding a number outside the enum.
  return "?";
}

// HelperApi uses this as the JSON member that carries the amount, so the spelling is part of what
// clients read. It differs from KindName for SkipLevel.
std::string_view HelperStore::ReplyMember(Kind kind) {
  switch (kind) {
    case Kind::Gold:
      return "gold";
    case Kind::SkipLevel:
      return "skipLevel";
    case Kind::GameData:
      return "gamedata";
  }
  return "";
}

bool HelperStore::AddCode(const Code& code, std::string* error) {
  std::lock_guard lock(m_Mutex);
  Statement s(
      m_Db,
      "INSERT INTO codes (code, kind, amount, uses_total, uses_left, expires_at, revoked, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?, 0, ?)");
  // usesTotal is bound twice because a new code starts with all its uses left. The usesLeft and
  // revoked fields of the argument are not read.
  s.Bind(1, Normalise(code.code))
      .Bind(2, static_cast<std::int64_t>(code.kind))
      .Bind(3, code.amount)
      .Bind(4, code.usesTotal)
      .Bind(5, code.usesTotal);
  if (code.expiresAt)
    s.Bind(6, *code.expiresAt);
  else
    s.BindNull(6);
  s.Bind(7, code.createdAt);
  // The lock is still held while the error is read, so another thread's call cannot replace it.
  // The extended code tells a duplicate key from other constraint failures.
  const int rc = s.Step();
  if (rc == SQLITE_DONE) return true;
  if (error)
    *error = (sqlite3_extended_errcode(m_Db) == SQLITE_CONSTRAINT_PRIMARYKEY) ? "the code exists already"
                                                                              : sqlite3_errmsg(m_Db);
  return false;
}

// Ordering by code as well gives codes made in the same second a fixed order.
std::vector<HelperStore::Code> HelperStore::ListCodes() {
  std::lock_guard lock(m_Mutex);
  Statement s(m_Db, (std::string(kCodeColumns) + " ORDER BY created_at, code").c_str());
  std::vector<Code> out;
  while (s.Step() == SQLITE_ROW) out.push_back(ReadCode(s));
  return out;
}

// Revoked, expired and used-up codes are returned too; the caller reads their state from the
// fields.
std::optional<HelperStore::Code> HelperStore::FindCode(std::string_view code) {
  std::lock_guard lock(m_Mutex);
  Statement s(m_Db, (std::string(kCodeColumns) + " WHERE code = ?").c_str());
  s.Bind(1, Normalise(code));
  if (s.Step() != SQLITE_ROW) return std::nullopt;
  return ReadCode(s);
}

// The change count includes rows that already held the value, so revoking twice returns true both
// times, and only an unknown code or an error gives false.
bool HelperStore::RevokeCode(std::string_view code) {
  std::lock_guard lock(m_Mutex);
  Statement s(m_Db, "UPDATE codes SET revoked = 1 WHERE code = ?");
  s.Bind(1, Normalise(code));
  return s.Step() == SQLITE_DONE && sqlite3_changes(m_Db) == 1;
}

// Returns the code as it stands after the take: one with 3 uses left comes back with usesLeft 2
// and gains a row in grants. An empty result covers unknown, expired, revoked and used-up codes as
// well as database errors.
std::optional<HelperStore::Code> HelperStore::GrantUse(std::string_view code, std::string_view client,
                                                       std::int64_t now) {
  const std::string key = Normalise(code);
  std::lock_guard lock(m_Mutex);
  // IMMEDIATE takes the write lock first, so the check and the take are one step for every
  // process sharing the file.
  if (!Exec("BEGIN IMMEDIATE")) return std::nullopt;
  // The block below finalises its statements before COMMIT or ROLLBACK runs; `read` stops on its
  // row and would otherwise still be open.
  std::optional<Code> granted;
  {
    // The conditions sit in the UPDATE itself, so a change count of 1 means that the code was good
    // and the use is taken. Expiry is exclusive: a code with expires_at 1000 works at 999 and no
    // longer at 1000.
    Statement take(
        m_Db,
        "UPDATE codes SET uses_left = uses_left - 1 WHERE code = ? AND uses_left > 0 AND revoked = 0 "
        "AND (expires_at IS NULL OR expires_at > ?)");
    take.Bind(1, key).Bind(2, now);
    if (take.Step() == SQLITE_DONE && sqlite3_changes(m_Db) == 1) {
      Statement read(m_Db, (std::string(kCodeColumns) + " WHERE code = ?").c_str());
      read.Bind(1, key);
      if (read.Step() == SQLITE_ROW) granted = ReadCode(read);
      Statement record(m_Db, "INSERT INTO grants (code, client, granted_at) VALUES (?, ?, ?)");
      record.Bind(1, key).Bind(2, client).Bind(3, now);
      // Without its grant row the use could not be confirmed later, so the result is dropped and
      // the rollback gives the use back.
      if (record.Step() != SQLITE_DONE) granted.reset();
    }
  }
  if (!granted) {
    Exec("ROLLBACK");
    return std::nullopt;
  }
  // A failed commit can leave the transaction open, and the next BEGIN would then fail, hence the
  // rollback.
  if (!Exec("COMMIT")) {
    Exec("ROLLBACK");
    return std::nullopt;
  }
  return granted;
}

// The oldest open grant goes first. With grants 4 and 7 open for one client, the first call closes
// 4, the second 7, and a third returns false. `client` must be the same text GrantUse was given.
bool HelperStore::ConfirmUse(std::string_view code, std::string_view client, std::int64_t now) {
  std::lock_guard lock(m_Mutex);
  Statement s(
      m_Db,
      "UPDATE grants SET confirmed_at = ? WHERE id = (SELECT id FROM grants WHERE code = ? AND client = ? "
      "AND confirmed_at IS NULL ORDER BY id LIMIT 1)");
  s.Bind(1, now).Bind(2, Normalise(code)).Bind(3, client);
  return s.Step() == SQLITE_DONE && sqlite3_changes(m_Db) == 1;
}

// Counts confirmed and open grants alike, so subtracting ConfirmedCount gives the open ones. A
// failed query also reads as 0.
std::int64_t HelperStore::GrantCount(std::string_view code) {
  std::lock_guard lock(m_Mutex);
  Statement s(m_Db, "SELECT COUNT(*) FROM grants WHERE code = ?");
  s.Bind(1, Normalise(code));
  return s.Step() == SQLITE_ROW ? s.Int(0) : 0;
}

std::int64_t HelperStore::ConfirmedCount(std::string_view code) {
  std::lock_guard lock(m_Mutex);
  Statement s(m_Db, "SELECT COUNT(*) FROM grants WHERE code = ? AND confirmed_at IS NOT NULL");
  s.Bind(1, Normalise(code));
  return s.Step() == SQLITE_ROW ? s.Int(0) : 0;
}

std::int64_t HelperStore::AddPaste(std::string_view name, std::string_view content, std::string_view client,
                                   std::int64_t now) {
  std::lock_guard lock(m_Mutex);
  Statement s(m_Db, "INSERT INTO pastes (received_at, name, client, content) VALUES (?, ?, ?, ?)");
  s.Bind(1, now).Bind(2, name).Bind(3, client).Bind(4, content);
  // The id is read under the same lock as the insert, before another insert on this connection can
  // change it.
  if (s.Step() != SQLITE_DONE) return 0;
  return sqlite3_last_insert_rowid(m_Db);
}

std::vector<HelperStore::PasteInfo> HelperStore::ListPastes() {
  std::lock_guard lock(m_Mutex);
  // length() of text counts characters; the cast to BLOB makes it count bytes, which agrees with
  // the size GetPaste reports.
  Statement s(m_Db,
              "SELECT id, received_at, name, client, length(CAST(content AS BLOB)) FROM pastes ORDER BY id");
  std::vector<PasteInfo> out;
  while (s.Step() == SQLITE_ROW)
    out.push_back({s.Int(0), s.Int(1), s.Text(2), s.Text(3), static_cast<std::size_t>(s.Int(4))});
  return out;
}

std::optional<HelperStore::Paste> HelperStore::GetPaste(std::int64_t id) {
  std::lock_guard lock(m_Mutex);
  Statement s(m_Db, "SELECT id, received_at, name, client, content FROM pastes WHERE id = ?");
  s.Bind(1, id);
  if (s.Step() != SQLITE_ROW) return std::nullopt;
  Paste p;
  // The size stays 0 until the content has been read below.
  p.info = {s.Int(0), s.Int(1), s.Text(2), s.Text(3), 0};
  p.content = s.Text(4);
  p.info.size = p.content.size();
  return p;
}

// Both ends belong to the range, and first may equal last. Overlapping ranges are accepted;
// LookupGeo chooses between them.
bool HelperStore::AddGeoRange(std::uint32_t first, std::uint32_t last, const GeoEntry& entry,
                              std::string* error) {
  if (first > last) {
    if (error) *error = "the range ends before it starts";
    return false;
  }
  std::lock_guard lock(m_Mutex);
  Statement s(
      m_Db,
      "INSERT INTO geo_ranges (first, last, country_code, country_name, region) VALUES (?, ?, ?, ?, ?)");
  s.Bind(1, static_cast<std::int64_t>(first))
      .Bind(2, static_cast<std::int64_t>(last))
      .Bind(3, entry.countryCode)
      .Bind(4, entry.countryName)
      .Bind(5, entry.region);
  if (s.Step() == SQLITE_DONE) return true;
  if (error) *error = sqlite3_errmsg(m_Db);
  return false;
}

std::optional<int> HelperStore::LoadGeoCsv(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  struct Row {
    std::uint32_t first, last;
    GeoEntry entry;
  };
  // The whole file is parsed before the database is touched, so a bad line leaves the table as it
  // was.
  std::vector<Row> rows;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines are counted too, so an error names the line as an editor shows it.
    ++number;
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    // Commas split without any quoting: a comma inside a name makes a sixth field, and an empty
    // region at the end leaves only four. Both lines are refused.
    std::vector<std::string> fields;
    std::stringstream ss(trimmed);
    std::string f;
    while (std::getline(ss, f, ',')) fields.push_back(Trim(f));
    auto first = fields.size() == 5 ? ParseIPv4(fields[0]) : std::nullopt;
    auto last = fields.size() == 5 ? ParseIPv4(fields[1]) : std::nullopt;
    if (!first || !last || *first > *last || fields[2].empty()) {
      if (error) *error = path + ":" + std::to_string(number) + ": expected first,last,code,name,region";
      return std::nullopt;
    }
    rows.push_back({*first, *last, {fields[2], fields[3], fields[4]}});
  }
  {
    std::lock_guard lock(m_Mutex);
    Exec("BEGIN IMMEDIATE");
  }
  for (const Row& r : rows) {
    if (!AddGeoRange(r.first, r.last, r.entry, error)) {
      std::lock_guard lock(m_Mutex);
      Exec("ROLLBACK");
      return std::nullopt;
    }
  }
  std::lock_guard lock(m_Mutex);
  if (!Exec("COMMIT", error)) return std::nullopt;
  // The rows of this file only; ranges loaded earlier stay in the table beside them.
  return static_cast<int>(rows.size());
}

std::optional<HelperStore::GeoEntry> HelperStore::LookupGeo(std::uint32_t address) {
  std::lock_guard lock(m_Mutex);
  // The narrowest range that holds the address wins, so an operator can carve out exceptions.
  Statement s(m_Db,
              "SELECT country_code, country_name, region FROM geo_ranges WHERE first <= ? AND last >= ? "
              "ORDER BY (last - first) LIMIT 1");
  s.Bind(1, static_cast<std::int64_t>(address)).Bind(2, static_cast<std::int64_t>(address));
  if (s.Step() != SQLITE_ROW) return std::nullopt;
  return GeoEntry{s.Text(0), s.Text(1), s.Text(2)};
}

int HelperStore::GeoRangeCount() {
  std::lock_guard lock(m_Mutex);
  Statement s(m_Db, "SELECT COUNT(*) FROM geo_ranges");
  return s.Step() == SQLITE_ROW ? static_cast<int>(s.Int(0)) : 0;
}

// Takes exactly four decimal parts, after an optional "::ffff:" as an IPv6 socket puts before an
// IPv4 peer.
std::optional<std::uint32_t> HelperStore::ParseIPv4(std::string_view text) {
  if (text.substr(0, 7) == "::ffff:") text.remove_prefix(7);
  std::uint32_t value = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (text.empty() || text[0] != '.') return std::nullopt;
      text.remove_prefix(1);
    }
    unsigned octet = 0;
    // from_chars takes no spaces, and no sign for an unsigned number. The digit limit refuses
    // "0001", and the range check refuses "256".
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), octet);
    const std::size_t used = static_cast<std::size_t>(end - text.data());
    if (ec != std::errc() || used == 0 || used > 3 || octet > 255) return std::nullopt;
    value = (value << 8) | octet;
    text.remove_prefix(used);
  }
  if (!text.empty()) return std::nullopt;
  return value;
}

}  // namespace skarrow::helper
