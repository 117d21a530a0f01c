/*
 * Publishes the configuration and the player record through Pool at start-up, and later writes the
 * record back through the secure data service. BehaviourAwake registers the configuration first
 * and then calls LoadData, which leaves a record in both Pool and m_PlayerSecret even when reading
 * fails. SaveData runs on pause and on quit, and tracks failures in m_LastSaveError, where an
 * empty string means that the latest attempted save worked.
 */
#include "data/data_controller.hpp"

#include <fmt/format.h>

#include <cstdio>

#include "data/player_record_limits.hpp"
#include "data/unreadable_record_keeper.hpp"
#include "framework/event_list.hpp"
#include "framework/pool.hpp"
#include "framework/utils/string_helper.hpp"
#include "platform/app/application.hpp"
#include "platform/log/log.hpp"
#include "platform/store/preference_store.hpp"

namespace Tarsk {

namespace {

// The player must hear of a lost record even when the log is not echoed (the simulation).
void ReportUnreadable(const std::string& line) {
  engine::Log::Error(line);
  if (!engine::Log::ConsoleEcho()) std::fprintf(stderr, "skarrow: %s\n", line.c_str());
}

}  // namespace

void DataController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
  if (gameEvent == EventList::NONE) engine::Log::Info("event none");
}

void DataController::BehaviourAwake() {
  if (m_GameConfig) {
    Pool::Set(m_GameConfig);
    // The sub-assets stay owned by the configuration; Pool shares that ownership.
    Pool::Set(std::shared_ptr<DesignConfig>(m_GameConfig, &m_GameConfig->design));
    // The aliasing constructor points at the member but counts references on the whole GameConfig,
    // so the member cannot outlive its parent.
    Pool::Set(std::shared_ptr<SideCannonConfig>(m_GameConfig, &m_GameConfig->sideCannonConfig));
  } else {
    engine::Log::Error("DataController: no game configuration in the scene");
  }
  m_GameData = Game();
  LoadData();
}

// A record already in Pool serves as the default for reading. Without a data service, or after an
// error, a new PlayerSecret takes its place.
void DataController::LoadData() {
  std::shared_ptr<PlayerSecret> loaded = Pool::GetShared<PlayerSecret>();
  if (!m_DataSecure) {
    engine::Log::Error("load data error:no secure data service");
    loaded = std::make_shared<PlayerSecret>();
  } else {
    std::string error;
    const std::string stored = m_DataSecure->StoredText(PLAYER_DATA_KEY);
    // The size is tested before GetObject, so an oversized value is never parsed.
    if (stored.size() > PlayerRecordLimits::kMaxRecordBytes) {
      error = fmt::format("the stored value is {} bytes long, more than any record", stored.size());
    } else {
      auto record = m_DataSecure->GetObject<PlayerSecret>(PLAYER_DATA_KEY, loaded, &error);
      // This compares pointers, not contents: if GetObject hands back the default itself, there is
      // no new record to check or adopt.
      if (error.empty() && record != loaded) {
        // Checked before anything sizes a list or a loop by one of its numbers.
        if (auto outOfBounds = PlayerRecordLimits::Check(*record))
          error = "the record holds a value out of bounds: " + *outOfBounds;
        else
          loaded = std::move(record);
      }
    }
    if (!error.empty()) {
      // The stored text goes to the keeper before the fresh record takes over, because a later
      // save writes to the same key.
      ReportUnreadable("load data error:" + error + "; " +
                       UnreadableRecordKeeper::Keep(PLAYER_DATA_KEY, stored));
      loaded = std::make_shared<PlayerSecret>();
    }
  }
  Pool::Set(loaded);
  m_PlayerSecret = loaded;

  const std::string& last = m_PlayerSecret->lastVersion.value_or(std::string());
  engine::Log::Info("m_PlayerSecret.lastVersion : " +
                    (StringHelper::IsBlank(last) ? std::string("0.0.0") : last));
  // Overwritten only after the previous version has been logged; `last` is a copy, so this
  // assignment does not change it.
  m_PlayerSecret->lastVersion = engine::Application::version();
  engine::Log::Info("Application.version : " + engine::Application::version());
}

bool DataController::SaveData() {
  // During a debug reset nothing is written, yet the caller is told of success.
  if (Game()->isDebugReset) return true;
  if (!m_DataSecure) return false;
  m_DataSecure->SetObject(PLAYER_DATA_KEY, *PlayerData());
  if (m_DataSecure->Save()) {
    // Read before the clear below, since the old error text is the only sign that this save ends a
    // run of failures.
    const bool wasFailing = !m_LastSaveError.empty();
    m_LastSaveError.clear();
    if (wasFailing && onSaveResult) onSaveResult(true, {});
    return true;
  }
  engine::Log::Error("Could not store preference value");
  ++m_SaveFailures;
  m_LastSaveError = engine::PreferenceStore::Current().lastSaveError();
  // The text must not stay empty, or the next successful save would not be reported as a recovery.
  if (m_LastSaveError.empty()) m_LastSaveError = "the preference store did not take the record";
  if (onSaveResult) onSaveResult(false, m_LastSaveError);
  return false;
}

void DataController::BehaviourPauseApp(bool isPause) {
  if (isPause) SaveData();
}

void DataController::SavePlayerFeedbackData() {
  if (m_PlayerSecret && m_DataSecure) m_DataSecure->SetObject(PLAYER_FEEDBACK_DATA, *m_PlayerSecret);
}

std::shared_ptr<PlayerSecret> DataController::GetPlayerFeedbackData() {
  if (!m_DataSecure) return nullptr;
  return m_DataSecure->GetObject<PlayerSecret>(PLAYER_FEEDBACK_DATA, nullptr);
}

}  // namespace Tarsk
