#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Tarsk {

// Keeps a stored value that could not be read in a file of its own in the data folder
// ("PlayerData.unreadable-20261225T001500Z"), byte for byte, before the game starts over and
// its next save replaces the value in the store. A name already taken is never overwritten.
// `next` says what the game does instead ("a new player starts").
class UnreadableRecordKeeper {
 public:
  // Where the copy went, or why it could not be made, as the end of a sentence for the log
  // ("it was kept as ... and a new player starts").
  static std::string Keep(std::string_view key, std::string_view bytes,
                          std::string_view next = "a new player starts");
  // The same into `folder`; the path written, or empty with `error` set.
  static std::filesystem::path KeepIn(const std::filesystem::path& folder, std::string_view key,
                                      std::string_view bytes, std::string& error);
};

}  // namespace Tarsk
