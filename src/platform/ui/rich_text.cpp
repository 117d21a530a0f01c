#include "platform/ui/rich_text.hpp"

#include <cctype>
#include <charconv>
#include <optional>

namespace engine {

namespace {

bool IEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool IStartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && IEquals(s.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
  return v;
}

std::optional<int> ParseIndex(std::string_view v) {
  if (v.empty()) return std::nullopt;
  int out = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  if (ec != std::errc() || end != v.data() + v.size() || out < 0) return std::nullopt;
  return out;
}

// Reads one value after '=': a quoted string (spaces allowed) or a bare word.
// Returns false on an unterminated quote.
bool ReadValue(std::string_view s, size_t& i, std::string_view& value, bool& quoted) {
  quoted = i < s.size() && s[i] == '"';
  if (quoted) {
    const size_t end = s.find('"', i + 1);
    if (end == std::string_view::npos) return false;
    value = s.substr(i + 1, end - i - 1);
    i = end + 1;
    return true;
  }
  const size_t start = i;
  while (i < s.size() && s[i] != ' ' && s[i] != '"') ++i;
  value = s.substr(start, i - start);
  return true;
}

void SkipSpaces(std::string_view s, size_t& i) {
  while (i < s.size() && s[i] == ' ') ++i;
}

// The inside of a <sprite ...> tag after the word "sprite".
std::optional<RichTextRun> ParseSprite(std::string_view rest, Color current) {
  RichTextRun run;
  run.kind = RichTextRun::Kind::Sprite;
  run.color = {1.0f, 1.0f, 1.0f, current.a};
  std::string asset, name;
  bool haveName = false;
  size_t i = 0;
  if (i < rest.size() && rest[i] == '=') {
    ++i;
    std::string_view v;
    bool quoted = false;
    if (!ReadValue(rest, i, v, quoted) || v.empty()) return std::nullopt;
    if (auto idx = ParseIndex(v); idx && !quoted) {
      run.spriteIndex = *idx;
    } else {
      asset = std::string(v);
    }
  } else if (i < rest.size() && rest[i] != ' ') {
    return std::nullopt;  // "<spritex>" is another word
  }
  while (true) {
    SkipSpaces(rest, i);
    if (i >= rest.size()) break;
    const size_t eq = rest.find('=', i);
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view key = rest.substr(i, eq - i);
    i = eq + 1;
    std::string_view v;
    bool quoted = false;
    if (!ReadValue(rest, i, v, quoted)) return std::nullopt;
    if (IEquals(key, "name")) {
      if (v.empty()) return std::nullopt;
      name = std::string(v);
      haveName = true;
    } else if (IEquals(key, "index")) {
      auto idx = ParseIndex(v);
      if (!idx) return std::nullopt;
      run.spriteIndex = *idx;
    } else if (IEquals(key, "tint")) {
      // Icons keep their own colours here; accepted so authored texts stay valid.
    } else {
      return std::nullopt;
    }
    if (i < rest.size() && rest[i] != ' ') return std::nullopt;  // junk glued to a value
  }
  run.spriteName = haveName ? name : asset;
  if (run.spriteName.empty() && run.spriteIndex < 0) return std::nullopt;
  return run;
}

class Parser {
 public:
  explicit Parser(Color base) : m_Base(base), m_Current(base) {}

  std::vector<RichTextRun> Run(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
      if (s[i] == '<') {
        const size_t close = s.find('>', i + 1);
        if (close != std::string_view::npos && Tag(s.substr(i + 1, close - i - 1))) {
          i = close + 1;
          continue;
        }
      }
      // Not a tag we know: the '<' is a plain character and scanning goes on right after
      // it, so a later real tag is still found.
      m_Pending.push_back(s[i]);
      ++i;
    }
    Flush();
    return std::move(m_Runs);
  }

 private:
  bool Tag(std::string_view tag) {
    if (IEquals(tag, "/color")) {
      Flush();
      if (!m_Stack.empty()) m_Stack.pop_back();
      m_Current = m_Stack.empty() ? m_Base : m_Stack.back();
      return true;
    }
    if (IStartsWith(tag, "color=")) {
      Color c;
      if (!RichText::ParseHexColor(Unquote(tag.substr(6)), c)) return false;
      Flush();
      c.a *= m_Base.a;
      m_Stack.push_back(c);
      m_Current = c;
      return true;
    }
    if (IStartsWith(tag, "sprite")) {
      auto run = ParseSprite(tag.substr(6), m_Current);
      if (!run) return false;
      Flush();
      m_Runs.push_back(std::move(*run));
      return true;
    }
    return false;
  }

  void Flush() {
    if (m_Pending.empty()) return;
    if (!m_Runs.empty() && m_Runs.back().kind == RichTextRun::Kind::Text &&
        m_Runs.back().color == m_Current) {
      m_Runs.back().text += m_Pending;
    } else {
      m_Runs.push_back(RichTextRun::Plain(m_Pending, m_Current));
    }
    m_Pending.clear();
  }

  Color m_Base;
  Color m_Current;
  std::vector<Color> m_Stack;
  std::string m_Pending;
  std::vector<RichTextRun> m_Runs;
};

}  // namespace

bool RichText::ParseHexColor(std::string_view hex, Color& out) {
  if (hex.size() != 7 && hex.size() != 9) return false;
  if (hex[0] != '#') return false;
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (size_t k = 0; k * 2 + 1 < hex.size(); ++k) {
    const int hi = HexDigit(hex[1 + k * 2]);
    const int lo = HexDigit(hex[2 + k * 2]);
    if (hi < 0 || lo < 0) return false;
    channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

std::vector<RichTextRun> RichText::Parse(std::string_view source, Color base) {
  return Parser(base).Run(source);
}

std::string RichText::StripTags(std::string_view source) {
  std::string out;
  for (const auto& r : Parse(source))
    if (r.kind == RichTextRun::Kind::Text) out += r.text;
  return out;
}

}  // namespace engine
