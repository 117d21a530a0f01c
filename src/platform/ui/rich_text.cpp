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

// What a <sprite ...> tag names: views into the tag, so nothing is copied until the run is
// filled.
struct SpriteTag {
  std::string_view name;
  int index = -1;
};

// The inside of a <sprite ...> tag after the word "sprite".
std::optional<SpriteTag> ParseSprite(std::string_view rest) {
  SpriteTag tag;
  std::string_view asset, name;
  bool haveName = false;
  size_t i = 0;
  if (i < rest.size() && rest[i] == '=') {
    ++i;
    std::string_view v;
    bool quoted = false;
    if (!ReadValue(rest, i, v, quoted) || v.empty()) return std::nullopt;
    if (auto idx = ParseIndex(v); idx && !quoted) {
      tag.index = *idx;
    } else {
      asset = v;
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
      name = v;
      haveName = true;
    } else if (IEquals(key, "index")) {
      auto idx = ParseIndex(v);
      if (!idx) return std::nullopt;
      tag.index = *idx;
    } else if (IEquals(key, "tint")) {
      // Icons keep their own colours here; accepted so authored texts stay valid.
    } else {
      return std::nullopt;
    }
    if (i < rest.size() && rest[i] != ' ') return std::nullopt;  // junk glued to a value
  }
  tag.name = haveName ? name : asset;
  if (tag.name.empty() && tag.index < 0) return std::nullopt;
  return tag;
}

// Fills `runs` from the front, reusing what is there: a label whose text changes every
// frame (a counter, a timer) parses into the strings it had.
class Parser {
 public:
  Parser(Color base, std::vector<RichTextRun>& runs) : m_Base(base), m_Current(base), m_Runs(runs) {}

  std::size_t Run(std::string_view s) {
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
      Character(s[i]);
      ++i;
    }
    return m_Used;
  }

 private:
  bool Tag(std::string_view tag) {
    if (IEquals(tag, "/color")) {
      if (m_Depth > 0) --m_Depth;
      m_Current = m_Depth == 0 ? m_Base : ColorAt(m_Depth - 1);
      m_TextOpen = false;
      return true;
    }
    if (IStartsWith(tag, "color=")) {
      Color c;
      if (!RichText::ParseHexColor(Unquote(tag.substr(6)), c)) return false;
      c.a *= m_Base.a;
      Push(c);
      m_Current = c;
      m_TextOpen = false;
      return true;
    }
    if (IStartsWith(tag, "sprite")) {
      auto sprite = ParseSprite(tag.substr(6));
      if (!sprite) return false;
      RichTextRun& run = Next();
      run.kind = RichTextRun::Kind::Sprite;
      run.text.clear();
      run.color = {1.0f, 1.0f, 1.0f, m_Current.a};
      run.spriteName.assign(sprite->name);
      run.spriteIndex = sprite->index;
      m_TextOpen = false;
      return true;
    }
    return false;
  }

  // Characters in one colour between tags make one run, joined to the run before when that
  // is text of the same colour (a tag that changed nothing in between).
  void Character(char c) {
    if (!m_TextOpen) {
      m_TextOpen = true;
      if (m_Used == 0 || m_Runs[m_Used - 1].kind != RichTextRun::Kind::Text ||
          !(m_Runs[m_Used - 1].color == m_Current)) {
        RichTextRun& run = Next();
        run.kind = RichTextRun::Kind::Text;
        run.text.clear();
        run.color = m_Current;
        run.spriteName.clear();
        run.spriteIndex = -1;
      }
    }
    m_Runs[m_Used - 1].text.push_back(c);
  }

  RichTextRun& Next() {
    if (m_Used == m_Runs.size()) m_Runs.emplace_back();
    return m_Runs[m_Used++];
  }

  // The open colours: a few in place, deeper nesting (never authored) on the heap.
  static constexpr std::size_t kInline = 8;
  void Push(Color c) {
    if (m_Depth < kInline) {
      m_Inline[m_Depth] = c;
    } else {
      m_Deep.resize(m_Depth - kInline + 1);
      m_Deep[m_Depth - kInline] = c;
    }
    ++m_Depth;
  }
  Color ColorAt(std::size_t depth) const {
    return depth < kInline ? m_Inline[depth] : m_Deep[depth - kInline];
  }

  Color m_Base;
  Color m_Current;
  Color m_Inline[kInline];
  std::vector<Color> m_Deep;
  std::size_t m_Depth = 0;
  bool m_TextOpen = false;
  std::vector<RichTextRun>& m_Runs;
  std::size_t m_Used = 0;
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
  std::vector<RichTextRun> runs;
  runs.resize(ParseInto(source, base, runs));
  return runs;
}

std::size_t RichText::ParseInto(std::string_view source, Color base, std::vector<RichTextRun>& runs) {
  return Parser(base, runs).Run(source);
}

std::string RichText::StripTags(std::string_view source) {
  std::string out;
  for (const auto& r : Parse(source))
    if (r.kind == RichTextRun::Kind::Text) out += r.text;
  return out;
}

}  // namespace engine
