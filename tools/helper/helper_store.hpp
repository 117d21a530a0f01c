#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace skarrow::helper {

// The helper's data in one SQLite file: gift codes with their uses and grants, support
// pastes, and the operator's table of address ranges. Every call is one transaction; a use
// is taken under the database's write lock, so two servers sharing the file cannot hand out
// the same last use twice.
class HelperStore {
 public:
  enum class Kind { Gold, SkipLevel, GameData };

  struct Code {
    std::string code;
    Kind kind = Kind::Gold;
    std::int64_t amount = 0;
    std::int64_t usesTotal = 1;
    std::int64_t usesLeft = 1;
    // Unix seconds from which the code no longer grants; none: never expires.
    std::optional<std::int64_t> expiresAt;
    bool revoked = false;
    std::int64_t createdAt = 0;
  };

  struct PasteInfo {
    std::int64_t id = 0;
    std::int64_t receivedAt = 0;
    std::string name;
    std::string client;
    std::size_t size = 0;
  };
  struct Paste {
    PasteInfo info;
    std::string content;
  };

  struct GeoEntry {
    std::string countryCode;
    std::string countryName;
    std::string region;
  };

  // Creates the file and its tables when they are missing. Null with the reason on failure.
  static std::unique_ptr<HelperStore> Open(const std::string& path, std::string* error);
  ~HelperStore();
  HelperStore(const HelperStore&) = delete;
  HelperStore& operator=(const HelperStore&) = delete;

  // The form codes are kept and looked up in: trimmed and upper-cased.
  static std::string Normalise(std::string_view code);
  // 4 to 64 of A-Z a-z 0-9 - _.
  static bool IsValidCode(std::string_view code);
  static std::string_view KindName(Kind kind);
  // The reply member that carries the kind: "gold", "skipLevel", "gamedata".
  static std::string_view ReplyMember(Kind kind);

  // False (with the reason) when the code exists already or cannot be written.
  bool AddCode(const Code& code, std::string* error);
  std::vector<Code> ListCodes();
  std::optional<Code> FindCode(std::string_view code);
  // False when there is no such code.
  bool RevokeCode(std::string_view code);

  // Takes one use of a live code at once and records the grant for `client`; nothing when
  // the code is unknown, used up, revoked or expired at `now`.
  std::optional<Code> GrantUse(std::string_view code, std::string_view client, std::int64_t now);
  // Marks the oldest unconfirmed grant of the code to `client` as redeemed. False when there is none.
  bool ConfirmUse(std::string_view code, std::string_view client, std::int64_t now);
  std::int64_t GrantCount(std::string_view code);
  std::int64_t ConfirmedCount(std::string_view code);

  // The new paste's id, or 0 when it could not be stored.
  std::int64_t AddPaste(std::string_view name, std::string_view content, std::string_view client,
                        std::int64_t now);
  std::vector<PasteInfo> ListPastes();
  std::optional<Paste> GetPaste(std::int64_t id);

  // Inclusive IPv4 range, host order.
  bool AddGeoRange(std::uint32_t first, std::uint32_t last, const GeoEntry& entry, std::string* error);
  // Lines "first,last,code,name,region" (addresses in dotted form; '#' starts a comment).
  // Returns the number of ranges loaded; on a bad line nothing is loaded and the error names it.
  std::optional<int> LoadGeoCsv(const std::string& path, std::string* error);
  std::optional<GeoEntry> LookupGeo(std::uint32_t address);
  int GeoRangeCount();

  // "1.2.3.4" (also "::ffff:1.2.3.4") in host order.
  static std::optional<std::uint32_t> ParseIPv4(std::string_view text);

 private:
  explicit HelperStore(sqlite3* db) : m_Db(db) {}
  bool Exec(const char* sql, std::string* error = nullptr);

  std::mutex m_Mutex;
  sqlite3* m_Db = nullptr;
};

}  // namespace skarrow::helper
