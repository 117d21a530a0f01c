/*
 * Sorts countries into regions by two-letter lower-case code, from constant tables. RegionOf walks
 * kRegions from top to bottom and returns the first region whose table holds the code; a code may
 * stand in several tables, so the order of kRegions decides. Regions hands out the tables
 * themselves, overlaps included.
 */
#include "services/country_region_db.hpp"

#include <cctype>
#include <string>

namespace Tarsk {

namespace {

using C = CountryRegionDB::Country;

// Every code here is also in kEurope. As this table comes first in kRegions, RegionOf answers
// "gdpr" for these countries and not "europe".
constexpr C kGdpr[] = {
    {"ch", "switzerland"},    {"ee", "estonia"},   {"cz", "czech republic"}, {"at", "austria"},
    {"ie", "ireland"},        {"gr", "greece"},    {"nl", "netherlands"},    {"pt", "portugal"},
    {"lv", "latvia"},         {"lt", "lithuania"}, {"lu", "luxembourg"},     {"es", "spain"},
    {"it", "italy"},          {"ro", "romania"},   {"pl", "poland"},         {"be", "belgium"},
    {"fr", "france"},         {"bg", "bulgaria"},  {"dk", "denmark"},        {"hr", "croatia"},
    {"de", "germany"},        {"hu", "hungary"},   {"fi", "finland"},        {"cy", "cyprus"},
    {"sk", "slovakia"},       {"mt", "malta"},     {"si", "slovenia"},       {"se", "sweden"},
    {"gb", "united kingdom"},
};

// RegionOf gives "europe" only for the 14 codes that kGdpr lacks, such as "no", "is" and "va"; the
// other 29 of the 43 are found in kGdpr first. Their rows here still serve callers that read the
// whole region through Regions.
constexpr C kEurope[] = {
    {"va", "vatican city"},
    {"ch", "switzerland"},
    {"ad", "andorra"},
    {"ee", "estonia"},
    {"is", "iceland"},
    {"am", "armenia"},
    {"al", "albania"},
    {"cz", "czech republic"},
    {"ge", "georgia"},
    {"at", "austria"},
    {"ie", "ireland"},
    {"gi", "gibraltar"},
    {"gr", "greece"},
    {"nl", "netherlands"},
    {"pt", "portugal"},
    {"no", "norway"},
    {"lv", "latvia"},
    {"lt", "lithuania"},
    {"lu", "luxembourg"},
    {"es", "spain"},
    {"it", "italy"},
    {"ro", "romania"},
    {"pl", "poland"},
    {"be", "belgium"},
    {"fr", "france"},
    {"bg", "bulgaria"},
    {"dk", "denmark"},
    {"hr", "croatia"},
    {"de", "germany"},
    {"hu", "hungary"},
    {"ba", "bosnia and herzegovina"},
    {"fi", "finland"},
    {"by", "belarus"},
    {"fo", "faroe islands"},
    {"mc", "monaco"},
    {"cy", "cyprus"},
    {"mk", "north macedonia"},
    {"sk", "slovakia"},
    {"mt", "malta"},
    {"si", "slovenia"},
    {"sm", "san marino"},
    {"se", "sweden"},
    {"gb", "united kingdom"},
};

// Papua new guinea is not here but in kAsia, so "pg" gives "asia".
constexpr C kOceania[] = {
    {"ck", "cook islands"}, {"pw", "palau"},    {"tv", "tuvalu"},
    {"na", "nauru"},        {"ki", "kiribati"}, {"mh", "marshall islands"},
    {"nu", "niue"},         {"to", "tonga"},    {"nz", "new zealand"},
    {"au", "australia"},    {"vu", "vanuatu"},  {"sb", "solomon islands"},
    {"ws", "samoa"},        {"fj", "fiji"},     {"fm", "micronesia"},
};

// Codes do not always follow the name: "td" is chad, "km" comoros and "dz" algeria. RegionOf
// compares only the code, so the name is no check on a mistyped row.
constexpr C kAfrica[] = {
    {"gw", "guinea-bissau"},
    {"zm", "zambia"},
    {"ci", "ivory coast"},
    {"eh", "western sahara"},
    {"gq", "equatorial guinea"},
    {"eg", "egypt"},
    {"cg", "congo"},
    {"cf", "central african republic"},
    {"ao", "angola"},
    {"ga", "gabon"},
    {"et", "ethiopia"},
    {"gn", "guinea"},
    {"gm", "gambia"},
    {"zw", "zimbabwe"},
    {"cv", "cape verde"},
    {"gh", "ghana"},
    {"rw", "rwanda"},
    {"tz", "tanzania"},
    {"cm", "cameroon"},
    {"na", "namibia"},
    {"ne", "niger"},
    {"ng", "nigeria"},
    {"tn", "tunisia"},
    {"lr", "liberia"},
    {"ls", "lesotho"},
    {"tg", "togo"},
    {"td", "chad"},
    {"er", "eritrea"},
    {"ly", "libya"},
    {"bf", "burkina faso"},
    {"dj", "djibouti"},
    {"sl", "sierra leone"},
    {"bi", "burundi"},
    {"bj", "benin"},
    {"za", "south africa"},
    {"bw", "botswana"},
    {"dz", "algeria"},
    {"sz", "eswatini"},
    {"mg", "madagascar"},
    {"ma", "morocco"},
    {"ke", "kenya"},
    {"ml", "mali"},
    {"km", "comoros"},
    {"st", "sao tome and principe"},
    {"mu", "mauritius"},
    {"mw", "malawi"},
    {"so", "somalia"},
    {"sn", "senegal"},
    {"mr", "mauritania"},
    {"sc", "seychelles"},
    {"ug", "uganda"},
    {"sd", "sudan"},
    {"mz", "mozambique"},
};

// Armenia and georgia are in kEurope as well, which is searched earlier, so "am" and "ge" give
// "europe"; their rows here matter only to readers of Regions.
constexpr C kAsia[] = {
    {"mn", "mongolia"},
    {"cn", "china"},
    {"af", "afghanistan"},
    {"am", "armenia"},
    {"vn", "vietnam"},
    {"ge", "georgia"},
    {"in", "india"},
    {"az", "azerbaijan"},
    {"id", "indonesia"},
    {"ru", "russia"},
    {"la", "laos"},
    {"tw", "taiwan"},
    {"tr", "turkey"},
    {"lk", "sri lanka"},
    {"tm", "turkmenistan"},
    {"tj", "tajikistan"},
    {"pg", "papua new guinea"},
    {"th", "thailand"},
    {"np", "nepal"},
    {"pk", "pakistan"},
    {"ph", "philippines"},
    {"bd", "bangladesh"},
    {"ua", "ukraine"},
    {"bn", "brunei"},
    {"jp", "japan"},
    {"bt", "bhutan"},
    {"hk", "hong kong"},
    {"kg", "kyrgyzstan"},
    {"uz", "uzbekistan"},
    {"mm", "myanmar"},
    {"sg", "singapore"},
    {"mo", "macau"},
    {"kh", "cambodia"},
    {"kr", "south korea"},
    {"mv", "maldives"},
    {"kz", "kazakhstan"},
    {"my", "malaysia"},
};

// Takes in central america and the caribbean too, such as "pa" and "bb".
constexpr C kNorthAmerica[] = {
    {"gt", "guatemala"},
    {"ag", "antigua and barbuda"},
    {"vg", "british virgin islands"},
    {"ai", "anguilla"},
    {"vi", "us virgin islands"},
    {"ca", "canada"},
    {"gd", "grenada"},
    {"aw", "aruba"},
    {"cr", "costa rica"},
    {"cu", "cuba"},
    {"pr", "puerto rico"},
    {"ni", "nicaragua"},
    {"tt", "trinidad and tobago"},
    {"gp", "guadeloupe"},
    {"pa", "panama"},
    {"do", "dominican republic"},
    {"dm", "dominica"},
    {"bb", "barbados"},
    {"ht", "haiti"},
    {"jm", "jamaica"},
    {"hn", "honduras"},
    {"bs", "bahamas"},
    {"bz", "belize"},
    {"sx", "sint maarten"},
    {"sv", "el salvador"},
    {"us", "united states"},
    {"mq", "martinique"},
    {"ms", "montserrat"},
    {"ky", "cayman islands"},
    {"mx", "mexico"},
};

// Grenada is in kNorthAmerica as well and is found there first, so "gd" never gives "south
// america".
constexpr C kSouthAmerica[] = {
    {"gd", "grenada"},       {"py", "paraguay"},  {"co", "colombia"},         {"ve", "venezuela"},
    {"cl", "chile"},         {"sr", "suriname"},  {"bo", "bolivia"},          {"ec", "ecuador"},
    {"gf", "french guiana"}, {"ar", "argentina"}, {"gy", "guyana"},           {"br", "brazil"},
    {"pe", "peru"},          {"uy", "uruguay"},   {"fk", "falkland islands"},
};

// No code here is in another table, so the last place in kRegions hides none of them. Some
// neighbours are filed elsewhere: "tr" gives "asia", "eg" gives "africa" and "cy" gives "gdpr".
constexpr C kMiddleEast[] = {
    {"om", "oman"},         {"lb", "lebanon"}, {"iq", "iraq"},   {"ye", "yemen"},
    {"ir", "iran"},         {"bh", "bahrain"}, {"sy", "syria"},  {"qa", "qatar"},
    {"jo", "jordan"},       {"kw", "kuwait"},  {"il", "israel"}, {"ae", "united arab emirates"},
    {"sa", "saudi arabia"},
};

// The order is the priority of RegionOf. With europe above gdpr, "de" would give "europe" and no
// code would give "gdpr" any more; with asia above europe, "am" would change to "asia".
constexpr CountryRegionDB::Region kRegions[] = {
    {"gdpr", kGdpr},
    {"europe", kEurope},
    {"oceania", kOceania},
    {"africa", kAfrica},
    {"asia", kAsia},
    {"north america", kNorthAmerica},
    {"south america", kSouthAmerica},
    {"middle east", kMiddleEast},
};

}  // namespace

// The span points at a static table, so it stays valid for the whole run.
std::span<const CountryRegionDB::Region> CountryRegionDB::Regions() { return kRegions; }

// Case does not matter, but the code must match in full: "DE" becomes "de" and gives "gdpr", while
// "deu", "germany" and " de" give an empty view, as does an empty code.
std::string_view CountryRegionDB::RegionOf(std::string_view countryCode) {
  if (countryCode.empty()) return {};
  std::string code(countryCode);
  // std::tolower is undefined for a negative char other than EOF, hence the cast to unsigned char
  // first.
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const Region& region : kRegions)
    for (const Country& country : region.countries)
      if (country.code == code) return region.name;
  return {};
}

}  // namespace Tarsk
