#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/config/config_error.hpp"

namespace Tarsk {

struct AudioConfigSet;
struct ServicesConfig;
struct EmptyConfig;
struct DesignConfig;
struct DesignTweenScale;
struct UpgradeItem;
struct SideCannonConfig;
struct MultiShipData;
struct GameOverTextConfig;
struct GameResources;
struct ColorPreset;
struct BackgroundColor;
struct TextData;
struct BossPowerData;
struct SlotMachineData;
struct SimpleProgressConfig;
struct ArenaConfig;
struct ShipPowerConfig;
struct SniperConfig;
struct ShipCollectiblesEntity;

// The value rules of the configuration assets, beyond their shape: ranges, list lengths the code relies
// on, the ordering of the catalogues. Collects the first broken rule with the file and the member path.
class ConfigValidator {
 public:
  ConfigValidator(std::string file, std::string prefix)
      : m_File(std::move(file)), m_Path(std::move(prefix)) {}

  bool ok() const { return !m_Error.has_value(); }
  const std::optional<ConfigError>& error() const { return m_Error; }

  // Narrows the path for the checks made while it lives.
  class Scope {
   public:
    Scope(ConfigValidator& owner, std::size_t mark) : m_Owner(owner), m_Mark(mark) {}
    ~Scope() { m_Owner.m_Path.resize(m_Mark); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ConfigValidator& m_Owner;
    std::size_t m_Mark;
  };
  [[nodiscard]] Scope Enter(std::string_view member);
  [[nodiscard]] Scope Enter(std::size_t index);

  // `field` is relative to the current scope; empty means the scope itself.
  void Fail(std::string_view field, std::string problem);
  void NonNegative(std::string_view field, double value);
  void Positive(std::string_view field, double value);
  // From 0 (or above 0) to `max`; a value below says so the way NonNegative (or Positive) does.
  void UpTo(std::string_view field, double value, double max);
  void PositiveUpTo(std::string_view field, double value, double max);
  void Between(std::string_view field, double value, double min, double max);
  void Fraction(std::string_view field, double value) { Between(field, value, 0.0, 1.0); }
  void Percent(std::string_view field, double value) { Between(field, value, 0.0, 100.0); }
  void NotBlank(std::string_view field, std::string_view text);
  void MinCount(std::string_view field, std::size_t count, std::size_t min);

 private:
  std::string Path(std::string_view field) const;

  std::string m_File;
  std::string m_Path;
  std::optional<ConfigError> m_Error;
};

// One overload per asset type that a configuration file can hold.
void ValidateAsset(ConfigValidator& v, const EmptyConfig& asset);
void ValidateAsset(ConfigValidator& v, const DesignConfig& asset);
void ValidateAsset(ConfigValidator& v, const DesignTweenScale& asset);
void ValidateAsset(ConfigValidator& v, const UpgradeItem& asset);
void ValidateAsset(ConfigValidator& v, const SideCannonConfig& asset);
void ValidateAsset(ConfigValidator& v, const MultiShipData& asset);
void ValidateAsset(ConfigValidator& v, const GameOverTextConfig& asset);
void ValidateAsset(ConfigValidator& v, const GameResources& asset);
void ValidateAsset(ConfigValidator& v, const std::vector<ColorPreset>& asset);
void ValidateAsset(ConfigValidator& v, const std::vector<BackgroundColor>& asset);
void ValidateAsset(ConfigValidator& v, const TextData& asset);
void ValidateAsset(ConfigValidator& v, const BossPowerData& asset);
void ValidateAsset(ConfigValidator& v, const SlotMachineData& asset);
void ValidateAsset(ConfigValidator& v, const SimpleProgressConfig& asset);
void ValidateAsset(ConfigValidator& v, const ArenaConfig& asset);
void ValidateAsset(ConfigValidator& v, const ShipPowerConfig& asset);
void ValidateAsset(ConfigValidator& v, const SniperConfig& asset);
void ValidateAsset(ConfigValidator& v, const ShipCollectiblesEntity& asset);
void ValidateAsset(ConfigValidator& v, const ServicesConfig& asset);
void ValidateAsset(ConfigValidator& v, const AudioConfigSet& asset);

}  // namespace Tarsk
