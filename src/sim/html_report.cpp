/*
 * Assembles the page in memory and writes it in one go. Each table goes in twice: as an entry of
 * the JSON array the chart script reads, and as plain text in a <pre> block. The script needs the
 * Chart.js code, the `report` constant and the canvases to exist before it runs, which fixes the
 * order of the output.
 */
#include "sim/html_report.hpp"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace skarrow::sim {

namespace {

// Escapes text for an HTML element's content.
std::string Html(const std::string& text) {
  // Works through the input once, so the ampersands it adds are not escaped again. Quotes pass
  // unchanged, which suits element content but not an attribute value.
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Draws the three charts from `report` (the data below) and then writes into #drawn how many
// of them put paint on their canvas, so a test reading the page can tell.
constexpr const char* kScript = R"JS(
const colours = ['#1f77b4', '#d62728', '#2ca02c', '#ff7f0e'];
const common = {animation: false, responsive: false, plugins: {legend: {position: 'bottom'}}};
const maxLevels = Math.max(...report.map(r => r.tries.length));
const levels = Array.from({length: maxLevels}, (_, i) => i + 1);
new Chart(document.getElementById('tries'), {type: 'line', data: {labels: levels,
  datasets: report.map((r, i) => ({label: r.title, data: r.tries, borderColor: colours[i], pointRadius: 0}))},
  options: {...common, scales: {y: {title: {display: true, text: 'tries per level'}}}}});
const bands = report[0].bands.map(b => b.first_level + '-' + b.last_level);
new Chart(document.getElementById('winrate'), {type: 'bar', data: {labels: bands,
  datasets: report.map((r, i) => ({label: r.title, data: r.bands.map(b => 100 * b.win_rate), backgroundColor: colours[i]}))},
  options: {...common, scales: {y: {min: 0, max: 100, title: {display: true, text: 'won plays %'}}}}});
new Chart(document.getElementById('gold'), {type: 'line', data: {labels: levels,
  datasets: report.flatMap((r, i) => [
    {label: r.title + ': gold per level', data: r.gold, borderColor: colours[i], pointRadius: 0},
    {label: r.title + ': cheapest upgrade', data: r.upgrade, borderColor: colours[i], borderDash: [6, 4], pointRadius: 0}])},
  options: {...common, scales: {y: {title: {display: true, text: 'gold'}}}}});
let drawn = 0;
for (const id of ['tries', 'winrate', 'gold']) {
  const c = document.getElementById(id);
  const pixels = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  for (let k = 3; k < pixels.length; k += 4) if (pixels[k] > 0) { drawn++; break; }
}
document.getElementById('drawn').textContent = 'charts drawn: ' + drawn;
)JS";

}  // namespace

// The candidates differ only in the case of the file name, and the first regular file found wins.
std::string FindChartJs() {
  for (const char* path :
       {"/usr/share/javascript/chart.js/chart.min.js", "/usr/share/javascript/chart.js/Chart.min.js"})
    if (std::filesystem::is_regular_file(path)) return path;
  return "";
}

// Returns nullopt on success and a message on failure. At least one table is needed, because the
// script takes the band labels from report[0]; with two tables of unequal length, the first
// decides those labels.
std::optional<std::string> WriteHtmlReport(const std::string& path,
                                           const std::vector<std::pair<std::string, BandTable>>& tables,
                                           const std::string& chartJsPath) {
  // Read before the output is opened, so a missing Chart.js leaves an earlier report at `path`
  // untouched.
  std::ifstream chartIn(chartJsPath);
  if (!chartIn) return "--report: Chart.js is not installed (Debian's libjs-chart.js)";
  std::stringstream chartJs;
  chartJs << chartIn.rdbuf();

  nlohmann::json data = nlohmann::json::array();
  std::string text;
  for (const auto& [title, table] : tables) {
    nlohmann::json t;
    t["title"] = title;
    t["tries"] = table.triesByLevel;
    t["gold"] = table.goldByLevel;
    t["upgrade"] = table.upgradeByLevel;
    // Taken from ToJson so that the band keys are defined in one place; the script depends on
    // first_level, last_level and win_rate.
    t["bands"] = nlohmann::json::parse(table.ToJson())["bands"];
    data.push_back(t);
    text += table.ToText(title) + "\n";
  }
  // Opening truncates the file, so from here on an existing report is lost even if writing fails.
  std::ofstream out(path);
  if (!out) return "--report " + path + ": cannot be written";
  // "</" never appears inside the inlined data: a title cannot end the script early.
  std::string json = data.dump();
  // JavaScript reads "\/" in a string as "/", so the titles keep their value: "</b>" is stored as
  // "<\/b>" and shows as before. Moving on by 3 steps over the replacement just written.
  for (size_t at = 0; (at = json.find("</", at)) != std::string::npos; at += 3) json.replace(at, 2, "<\\/");
  // The canvases precede the scripts because the script looks them up by id as soon as it runs.
  // The text tables go through Html, since a title may hold markup characters.
  out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Skarrow balance report</title>\n"
      << "<style>body{font-family:sans-serif;margin:20px;background:#fff}canvas{display:block;margin:10px 0}"
      << "pre{font-size:12px}</style></head><body>\n<h1>Skarrow balance report</h1>\n<p id=\"drawn\">charts "
         "drawn: 0</p>\n"
      << "<h2>Tries per level</h2><canvas id=\"tries\" width=\"900\" height=\"280\"></canvas>\n"
      << "<h2>Won plays by band</h2><canvas id=\"winrate\" width=\"900\" height=\"280\"></canvas>\n"
      << "<h2>Gold per level against the cheapest upgrade</h2><canvas id=\"gold\" width=\"900\" "
         "height=\"280\"></canvas>\n"
      << "<pre>" << Html(text) << "</pre>\n"
      << "<script>\n"
      << chartJs.str() << "\n</script>\n<script>\nconst report = " << json << ";\n"
      << kScript << "</script>\n</body></html>\n";
  // A failed write leaves the stream in an error state, so one test here covers the chain of
  // writes above.
  if (!out) return "--report " + path + ": cannot be written";
  return std::nullopt;
}

}  // namespace skarrow::sim
