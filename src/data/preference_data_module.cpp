/*
 * Reads bools stored as ints, taking -1 as absent and other nonzero values as true.
 */
#include "data/preference_data_module.hpp"

namespace Tarsk {

bool PreferenceDataModule::GetBool(std::string_view key, bool defaultValue) {
  const int v = store().GetInt(key, -1);
  if (v == -1) return defaultValue;
  return v != 0;
}

}  // namespace Tarsk
