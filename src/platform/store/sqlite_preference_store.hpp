#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/store/preference_store.hpp"
#include "platform/store/preference_values.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The preference store on disk: one SQLite file, read into memory when opened (gets never touch the
// disk) and written back by Save() in a single transaction, so a crash leaves either the previous save
// or the new one, never a mix.
class SqlitePreferenceStore : public PreferenceStore {
 public:
  enum class OpenStatus {
    Opened,      // an existing store file was read
    Created,     // there was no store yet; a new file was made
    MovedAside,  // the file was unreadable; it was kept under another name and a new file was made
    Failed,      // no file could be used; values live in memory only and Save() fails
  };

  struct OpenResult {
    std::shared_ptr<SqlitePreferenceStore> store;  // never null
    OpenStatus status = OpenStatus::Failed;
    std::string message;  // empty when the store simply opened or was created from nothing
  };

  static constexpr std::string_view kFileName = "preferences.db";
  static constexpr std::chrono::milliseconds kDefaultBusyTimeout{1000};
  // A save that leaves the write-ahead log longer than this folds it into the file, so the file
  // itself holds the game between clean exits and the log stays small.
  static constexpr int kCheckpointPages = 256;

  // Opens `folder`/preferences.db, creating the folder and the file when missing.
  static OpenResult Open(const std::filesystem::path& folder);

  // `busyTimeout` is how long a call waits for another process that holds the file locked.
  explicit SqlitePreferenceStore(std::filesystem::path file,
                                 std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);
  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  void SetInt(std::string_view key, int value) override { Put(key, value); }
  int GetInt(std::string_view key, int defaultValue = 0) const override;
  void SetFloat(std::string_view key, float value) override { Put(key, value); }
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  void SetString(std::string_view key, std::string_view value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  void GetStringInto(std::string_view key, std::string& out,
                     std::string_view defaultValue = {}) const override;
  bool HasKey(std::string_view key) const override { return m_Values.find(key) != m_Values.end(); }
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  // Writes every change since the last successful Save in one transaction. On failure nothing is
  // written, the error is logged, the changes stay pending and false is returned.
  bool Save() override;
  std::string lastSaveError() const override { return m_LastSaveError; }

  // Folds the write-ahead log into the file and empties it; also done on closing. False (and
  // logged) when another connection kept it from finishing.
  bool Checkpoint();
  // Pages in the write-ahead log after the last commit.
  int walPages() const { return m_WalPages; }

  OpenStatus status() const { return m_Status; }
  const std::string& message() const { return m_Message; }
  const std::filesystem::path& path() const { return m_Path; }
  // Where an unreadable file was kept; empty unless status() is MovedAside.
  const std::filesystem::path& movedAsidePath() const { return m_MovedAsidePath; }
  bool backedByFile() const { return m_Db != nullptr; }
  // The file could only be opened for reading (its folder or disk is read-only): every save fails.
  bool readOnly() const;

 private:
  using Value = PreferenceValue;
  enum class Attempt { Ok, Unreadable, Failed };

  void Put(std::string_view key, Value value);
  void MarkDirty(std::string_view key);
  void OpenFile();
  Attempt TryOpen(bool& created, std::string& reason);
  Attempt LoadRows(std::string& reason);
  bool PrepareStatements(std::string& reason);
  bool MoveAside(std::string& reason);
  bool RunSave(std::string& reason);
  void CloseDb();

  std::filesystem::path m_Path;
  std::chrono::milliseconds m_BusyTimeout;
  OpenStatus m_Status = OpenStatus::Failed;
  std::string m_Message;
  std::filesystem::path m_MovedAsidePath;

  PreferenceValues m_Values;
  // Keys set or deleted since the last Save; a deleted key is one missing from m_Values.
  std::set<std::string, std::less<>> m_Dirty;
  bool m_ClearAll = false;

  int m_WalPages = 0;
  std::string m_LastSaveError;
  sqlite3* m_Db = nullptr;
  sqlite3_stmt* m_Begin = nullptr;
  sqlite3_stmt* m_Commit = nullptr;
  sqlite3_stmt* m_Rollback = nullptr;
  sqlite3_stmt* m_Upsert = nullptr;
  sqlite3_stmt* m_Delete = nullptr;
  sqlite3_stmt* m_DeleteAll = nullptr;
};

}  // namespace engine
