#include "data/run_state_switches.hpp"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "data/record_fields.hpp"

namespace Tarsk {

namespace {

// A switch file is a short list; anything bigger is not one.
constexpr std::streamsize kMaxFileBytes = 1 << 20;

const RecordField* Find(const std::vector<RecordField>& fields, std::string_view name) {
  for (const RecordField& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace

std::optional<std::string> RunStateSwitches::Add(std::string_view assignment, std::string_view origin) {
  const std::string where = std::string(origin) + ": ";
  const size_t eq = assignment.find('=');
  if (eq == std::string_view::npos)
    return where + "expected NAME=VALUE, got '" + std::string(assignment) + "'";
  const std::string name(field_text::Trim(assignment.substr(0, eq)));
  const std::string value(field_text::Trim(assignment.substr(eq + 1)));
  Game probe;
  const std::vector<RecordField> fields = PlainFields(probe);
  const RecordField* field = Find(fields, name);
  if (!field)
    return where + "the run state has no switch '" + name + "' (skarrow --list-switches lists them)";
  if (!field->set(value))
    return where + "switch '" + name + "' takes a " + FieldTypeName(field->type) +
           (field->type == FieldType::Bool ? " (true or false)" : " in range") + ", got '" + value + "'";
  m_Switches.push_back({name, value, std::string(origin)});
  return std::nullopt;
}

std::optional<std::string> RunStateSwitches::AddFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "--set-file " + path + ": cannot be read";
  if (!S_ISREG(st.st_mode)) return "--set-file " + path + ": not a regular file";
  if (st.st_size > kMaxFileBytes) return "--set-file " + path + ": larger than 1 MiB, not a switch file";
  std::ifstream in(path);
  if (!in) return "--set-file " + path + ": cannot be read";
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    if (field_text::Trim(line).empty()) continue;
    if (auto error = Add(line, path + ":" + std::to_string(number))) return error;
  }
  return std::nullopt;
}

void RunStateSwitches::Apply(Game& game) const {
  std::vector<RecordField> fields = PlainFields(game);
  for (const Switch& s : m_Switches)
    if (const RecordField* field = Find(fields, s.name)) field->set(s.value);
}

std::string RunStateSwitches::Describe() {
  Game defaults;
  std::ostringstream out;
  for (const RecordField& f : PlainFields(defaults))
    out << f.name << ' ' << FieldTypeName(f.type) << ' ' << f.get() << '\n';
  return out.str();
}

}  // namespace Tarsk
