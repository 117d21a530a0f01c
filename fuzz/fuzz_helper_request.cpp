// The helper's request handling: any method, path, parameters and address must get an answer
// with a status, and never a grant of a code that does not exist.
//
// Input: lines "method", "path", "address", then "name=value" parameter lines.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "helper_api.hpp"
#include "helper_store.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto store = [] {
    auto s = skarrow::helper::HelperStore::Open(":memory:", nullptr);
    skarrow::helper::HelperStore::Code code;
    code.code = "FUZZGOLD";
    code.amount = 5;
    code.usesTotal = 1000000000;
    s->AddCode(code, nullptr);
    s->AddGeoRange(0x7F000000u, 0x7FFFFFFFu, {"DE", "Germany", "Europe"}, nullptr);
    return s;
  }();
  static skarrow::helper::HelperApi api(*store, {});

  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  skarrow::helper::HelperRequest request;
  std::getline(in, request.method);
  std::getline(in, request.path);
  std::getline(in, request.remoteAddr);
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    request.params.emplace(line.substr(0, eq), eq == std::string::npos ? "" : line.substr(eq + 1));
  }
  const auto reply = api.Handle(request);
  if (reply.status < 200 || reply.status > 599) __builtin_trap();
  if (reply.status == 200 && request.path == "/helper/check_giftcode") {
    auto it = request.params.find("code");
    if (it == request.params.end() || skarrow::helper::HelperStore::Normalise(it->second) != "FUZZGOLD")
      __builtin_trap();
  }
  return 0;
}
