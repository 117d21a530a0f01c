/*
 * Splits tagged text into runs of one colour each. Parse keeps a stack of open colours and a
 * buffer of pending text, and closes the buffer into a run whenever the colour changes; ParseColor
 * reads the tag values, and Plain joins the runs back together without tags.
 */
#include "platform/render/rich_text.hpp"

#include <cctype>

namespace engine {
namespace {

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view v) {
  // Quotes around the value are cut off, so "red" in quotes matches the name red.
  if (!v.empty() && (v.front() == '"' || v.front() == '\'') && v.size() >= 2) v = v.substr(1, v.size() - 2);
  if (!v.empty() && v.front() == '#') {
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return std::nullopt;
    // Alpha stays 1 when only six digits are given: #FF8000 becomes 1, 128/255 (about 0.5), 0, 1.
    float ch[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < v.size(); i += 2) {
      const int hi = Hex(v[i]), lo = Hex(v[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color(ch[0], ch[1], ch[2], ch[3]);
  }
  struct Named {
    const char* name;
    Color color;
  };
  static const Named names[] = {
      {"white", {1, 1, 1, 1}},       {"black", {0, 0, 0, 1}},    {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},    {"blue", {0, 0, 1, 1}},     {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.65f, 0, 1}},  {"cyan", {0, 1, 1, 1}},     {"magenta", {1, 0, 1, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
  };
  // Names match exactly, in lower case only.
  for (const Named& n : names)
    if (v == n.name) return n.color;
  return std::nullopt;
}

std::vector<RichText::Run> RichText::Parse(std::string_view text, bool rich) {
  std::vector<Run> runs;
  std::vector<Color> stack;
  std::string current;
  auto flush = [&] {
    if (current.empty()) return;
    // The innermost open colour applies; with none open the run carries no colour.
    runs.push_back({current, stack.empty() ? std::nullopt : std::optional<Color>(stack.back())});
    current.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (rich && text[i] == '<') {
      const size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        bool known = true;
        if (StartsWith(tag, "color=")) {
          if (auto c = ParseColor(tag.substr(6))) {
            // The pending text must leave before the stack changes, or it would take the new
            // colour.
            flush();
            stack.push_back(*c);
          } else {
            known = false;
          }
        } else if (tag == "/color") {
          flush();
          // A closing tag with nothing open is still removed from the text.
          if (!stack.empty()) stack.pop_back();
        } else if (!(tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || StartsWith(tag, "size=") ||
                     tag == "/size" || StartsWith(tag, "sprite"))) {
          known = false;
        }
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    // For a rejected tag only the '<' is taken as text and scanning goes on right behind it, so a
    // good tag further in still counts: "<x<b>" gives "<x".
    current += text[i++];
  }
  flush();
  return runs;
}

std::string RichText::Plain(std::string_view text) {
  std::string out;
  for (const Run& r : Parse(text)) out += r.text;
  return out;
}

}  // namespace engine
