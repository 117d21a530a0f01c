#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/json/json_reader.hpp"
#include "platform/json/json_record.hpp"
#include "platform/json/json_writer.hpp"

namespace Tarsk {

// The game's JSON text service. C++ has no reflection, so the typed calls are templates over records
// (types with a Visit) that hand the record, with its type erased, to two virtual operations an
// implementation provides. The services controller binds one implementation and everyone else reaches
// it through this interface; tests can bind their own.
class IJsonService {
 public:
  virtual ~IJsonService() = default;

  template <engine::json::JsonRecord T>
  std::string ToJson(const T& obj) {
    return WriteText(RecordSource{&obj, [](const void* record, engine::json::JsonWriter& writer) {
                                    writer.Value(*static_cast<const T*>(record));
                                  }});
  }

  // A missing record is written as null.
  template <engine::json::JsonRecord T>
  std::string ToJson(const std::shared_ptr<T>& obj) {
    return obj ? ToJson(*obj) : std::string("null");
  }

  // A new T read from `text`: the constructor's defaults with every member the text holds. Null for an
  // empty text or the text null, and null (with the reason in `error`, and logged) for text that is not
  // a T.
  template <engine::json::JsonRecord T>
  std::shared_ptr<T> FromJson(std::string_view text, std::string* error = nullptr) {
    if (text.empty()) return nullptr;
    auto obj = std::make_shared<T>();
    RecordTarget target{obj.get(), [](void* record, engine::json::JsonReader& reader) {
                          return reader.ReadRoot(*static_cast<T*>(record));
                        }};
    if (!ReadText(text, target, error)) return nullptr;
    return obj;
  }

 protected:
  // A record to write, seen only through the writer it is given to.
  struct RecordSource {
    const void* record;
    void (*write)(const void* record, engine::json::JsonWriter& writer);
  };
  // A record to fill, seen only through the reader it is given to.
  struct RecordTarget {
    void* record;
    bool (*read)(void* record, engine::json::JsonReader& reader);
  };

  virtual std::string WriteText(const RecordSource& source) = 0;
  // False for a null document too, without an error.
  virtual bool ReadText(std::string_view text, const RecordTarget& target, std::string* error) = 0;
};

}  // namespace Tarsk
