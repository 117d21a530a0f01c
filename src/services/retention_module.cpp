#include "services/retention_module.hpp"

#include <array>
#include <charconv>
#include <string>

#include "platform/log/log.hpp"

namespace Tarsk {

namespace {
// Ticks as the store keeps them: decimal text, written into `buffer`.
std::string_view TicksText(std::int64_t ticks, std::array<char, 24>& buffer) {
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), ticks);
  return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

// A stored tick count; what does not read as one counts as `fallback`. `text` is storage kept
// between reads.
std::int64_t ReadTicks(IDataService& data, std::string_view key, std::int64_t fallback, std::string& text) {
  std::array<char, 24> buffer;
  data.GetStringInto(key, text, TicksText(fallback, buffer));
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > DateTime::kMaxTicks) {
    engine::Log::Error("Retention: unreadable " + std::string(key) + ", counting from now");
    return fallback;
  }
  return value;
}
}  // namespace

// Once a minute: the stored texts are read and written in storage they already have.
void RetentionModule::UpdateTimeNow() {
  if (!m_Data || !m_Time) return;
  const DateTime now = m_Time->GetTimeNowToLocal();
  std::array<char, 24> buffer;
  const std::string_view nowText = TicksText(now.ticks, buffer);
  std::int64_t first = now.ticks, last = now.ticks;
  if (m_Data->HasKey(kFirstTime)) {
    first = ReadTicks(*m_Data, kFirstTime, now.ticks, m_Text);
    last = ReadTicks(*m_Data, kLastTime, now.ticks, m_Text);
  } else {
    m_Data->SetString(kFirstTime, nowText);
    m_Data->SetString(kLastTime, nowText);
  }
  m_FirstTime = DateTime::FromTicks(first, now.kind);
  m_LastTime = DateTime::FromTicks(last, now.kind);
  m_CountDate = m_Data->GetInt(kCountDate, 1);
  m_CountDay = m_Data->GetInt(kCountDay, 1);

  if (m_LastTime.DateTicks() != now.DateTicks()) m_CountDate += 1;
  m_Data->SetString(kLastTime, nowText);
  const std::int64_t days = now.WholeDaysSince(m_FirstTime);
  // A clock set back before the first use leaves the count as it was.
  if (days >= 0) m_CountDay = static_cast<int>(days + 1);
  m_Data->SetInt(kCountDate, m_CountDate);
  m_Data->SetInt(kCountDay, m_CountDay);
}

}  // namespace Tarsk
