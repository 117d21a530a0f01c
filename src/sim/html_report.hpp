#pragma once

// The sweep's report as one self-contained page: the charts are drawn by Chart.js, inlined
// into the page from the system's copy, so the page opens in any browser without a network.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/band_table.hpp"

namespace skarrow::sim {

// Where the system keeps Chart.js; empty when it is not installed.
std::string FindChartJs();

// Writes the page for the tables (one, or two side by side); the text says what went wrong.
std::optional<std::string> WriteHtmlReport(const std::string& path,
                                           const std::vector<std::pair<std::string, BandTable>>& tables,
                                           const std::string& chartJsPath);

}  // namespace skarrow::sim
