/*
 * Writes JSON string literals and object keys for the templates in json_writer.hpp. Key puts the
 * separator, the quoted name and the colon; String escapes what JSON demands and checks non-ASCII
 * bytes with Utf8SequenceLength, so the text it appends stays valid UTF-8.
 */
#include "platform/json/json_writer.hpp"

#include "platform/log/log.hpp"

namespace engine::json {
namespace {

// Length of the UTF-8 sequence starting at text[pos], or 0 when it is not well formed (overlong forms,
// surrogates and code points above U+10FFFF included).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the first continuation byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 9F BF would spell U+07FF, which fits in two bytes, and ED A0 80 is the surrogate U+D800;
    // the narrowed range refuses both.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must precede the reads below: a sequence cut off by the end of the text would be read past it.
  if (pos + length > text.size()) return 0;
  if (byte(pos + 1) < low || byte(pos + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(pos + i) < 0x80 || byte(pos + i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

void JsonWriter::Key(std::string_view name) {
  Separator();
  String(name);
  m_Out += ':';
}

void JsonWriter::String(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  m_Out += '"';
  std::size_t pos = 0;
  while (pos < text.size()) {
    auto c = static_cast<unsigned char>(text[pos]);
    if (c >= 0x80) {
      std::size_t length = Utf8SequenceLength(text, pos);
      if (length == 0) {
        m_Out += "\xEF\xBF\xBD";
        // Steps over one byte, so the text resumes at the next valid start: E2 82 41 gives two
        // U+FFFD and then "A".
        ++pos;
      } else {
        m_Out.append(text, pos, length);
        pos += length;
      }
      continue;
    }
    switch (c) {
      case '"':
        m_Out += "\\\"";
        break;
      case '\\':
        m_Out += "\\\\";
        break;
      case '\b':
        m_Out += "\\b";
        break;
      case '\f':
        m_Out += "\\f";
        break;
      case '\n':
        m_Out += "\\n";
        break;
      case '\r':
        m_Out += "\\r";
        break;
      case '\t':
        m_Out += "\\t";
        break;
      default:
        if (c < 0x20) {
          m_Out += "\\u00";
          m_Out += kHex[c >> 4];
          m_Out += kHex[c & 0xF];
        } else {
          m_Out += static_cast<char>(c);
        }
    }
    ++pos;
  }
  m_Out += '"';
}

void JsonWriter::ReportTooDeep() {
  Log::Errorf("JSON: records nested deeper than {} levels (a reference cycle?) are written as null",
              kMaxDepth);
}

}  // namespace engine::json
