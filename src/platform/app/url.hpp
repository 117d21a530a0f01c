#pragma once

#include <string>
#include <string_view>

namespace engine {

// Text made safe to put into a link.
class Url {
 public:
  // Form encoding of the UTF-8 bytes: a space becomes "+", A-Z a-z 0-9 - _ . ~ stay as they
  // are, every other byte is written %XX in upper-case hex.
  static std::string Escape(std::string_view text);
};

}  // namespace engine
