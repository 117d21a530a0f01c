#pragma once

#include <string_view>

namespace Tarsk {

// What a helper reply to a gift-code check grants: a JSON object's "gold", "skipLevel" and
// "gamedata"; members that are missing or not whole numbers that fit an int count as 0, and
// anything but an object grants nothing.
struct GiftCodeReply {
  bool isObject = false;
  int gold = 0;
  int skipLevel = 0;
  int gamedata = 0;

  static GiftCodeReply Parse(std::string_view body);
};

}  // namespace Tarsk
