// Everything the screen asks to draw has its drawing: every sprite name of the scene (its
// pictures, world sprites and the icons inside texts) and of the configuration, and every
// character of every text, at the moments a player sees them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/config/game_config.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"
#include "platform/anim/sprite_renderer.hpp"
#include "platform/anim/world_text.hpp"
#include "platform/render/glyph_ranges.hpp"
#include "platform/render/sprite_shapes.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rich_text.hpp"
#include "platform/ui/text.hpp"

using harness::GameHarness;
using GP = Tarsk::EventList::GamePlay;

namespace {

// What one pass over the scene or the configuration met. The walkers only collect; the judging
// comes afterwards, so one run reports all the gaps together.
struct Seen {
  std::set<std::string> sprites;           // sprite name -> where it was met (first)
  std::vector<std::string> missingGlyphs;  // "object: text"
  std::map<std::string, std::string> usedBy;

  // `emplace` leaves an existing entry alone, so a sprite used in many places is reported with the
  // first place it was met.
  void Sprite(const std::string& name, const std::string& where) {
    sprites.insert(name);
    usedBy.emplace(name, where);
  }
  void TextOf(const std::string& text, bool rich, const std::string& where) {
    // Only the first missing character of a text is reported; a second one shows up once the first
    // has its drawing.
    if (auto missing = engine::GlyphRanges::FirstMissing(text))
      missingGlyphs.push_back(where + ": U+" + std::to_string(static_cast<unsigned>(*missing)) + " in '" +
                              text + "'");
    // Without rich text, markup is just characters, so there are no inline icons to look for.
    if (!rich) return;
    // The colour is merely the base the parser asks for; only the sprite names of the runs are
    // used.
    for (const auto& run : engine::RichText::Parse(text, engine::Color(1.0f)))
      if (run.kind == engine::RichTextRun::Kind::Sprite)
        Sprite(run.spriteName, where + " (inline in '" + text + "')");
  }
};

// Every object of the scene, hidden ones too.
void Walk(const engine::Scene& scene, Seen& seen) {
  // The finder fills a vector for each component type; `true` includes inactive objects, so popups
  // not yet opened are checked as well.
  std::vector<engine::Image*> images;
  std::vector<engine::SpriteRenderer*> sprites;
  std::vector<engine::Text*> texts;
  std::vector<engine::WorldText*> worldTexts;
  scene.FindObjectsOfType(images, true);
  scene.FindObjectsOfType(sprites, true);
  scene.FindObjectsOfType(texts, true);
  scene.FindObjectsOfType(worldTexts, true);
  for (const auto* i : images) seen.Sprite(i->sprite, i->gameObject()->name());
  for (const auto* s : sprites) seen.Sprite(s->sprite, s->gameObject()->name());
  for (const auto* t : texts) seen.TextOf(t->text, t->richText, t->gameObject()->name());
  // World texts are always read as rich, so their inline icons are collected too.
  for (const auto* t : worldTexts) seen.TextOf(t->text, true, t->gameObject()->name());
}

// Covers names that no object of the scene may be using at the moment, such as card backgrounds by
// rarity and country flags.
void ConfigNames(const Tarsk::GameConfig& config, Seen& seen) {
  const auto& r = config.gameResources;
  for (const std::string* name : {&r.iconAtk, &r.iconHp, &r.iconAtkShadow, &r.iconHpShadow})
    seen.Sprite(*name, "gameResources");
  for (const auto& card : r.listShipCardInfoByRarity)
    for (const std::string* name : {&card.infoBG, &card.infoMid, &card.infoCountBG, &card.infoStatBG,
                                    &card.infoStatSideCannonBG, &card.cardBack})
      seen.Sprite(*name, "gameResources.listShipCardInfoByRarity");
  for (const auto& country : config.arenaConfig.listCountry)
    seen.Sprite(country.flag, "arenaConfig.listCountry");
}

// Expectations, not assertions, so all the gaps of a moment are listed. `at` finds its entry
// because each name goes into both containers together.
void ExpectAllDrawn(const Seen& seen, const std::string& moment) {
  for (const std::string& name : seen.sprites)
    EXPECT_TRUE(engine::SpriteShapes::Has(name))
        << moment << ": no drawing for the sprite '" << name << "' of " << seen.usedBy.at(name);
  for (const std::string& text : seen.missingGlyphs) ADD_FAILURE() << moment << ": the font lacks " << text;
}

}  // namespace

TEST(ScreenDrawings, EverySpriteNameAndEveryCharacterHasItsDrawing) {
  GameHarness::Options options;
  options.beforeStart = [](GameHarness& h) {
    h.player().levelGame = 12;  // several enemies, their arrows and the target marker
    Tarsk::EventController::RaiseEvent(GP::RESET_CONFIG);
    // The game plays itself, so the later moments come without any input from the test.
    h.game().isAutoPlay = true;
  };
  GameHarness h(options);
  Seen seen;
  ConfigNames(*h.content().config, seen);
  ExpectAllDrawn(seen, "the configuration");
  // Guards against an empty pass: with no names collected, the check above would succeed without
  // having looked at anything.
  ASSERT_GT(seen.sprites.size(), 10u) << "the configuration's names were read";

  struct Moment {
    const char* name;
    std::string_view event;
  };
  for (const Moment& m :
       {Moment{"the start", GP::CAMERA_NEW_GAME}, Moment{"the ally's turn", GP::READY_ALLY_AIM},
        Moment{"the shot", GP::ALLY_SHIP_SHOOT}, Moment{"the game over", GP::GAMEOVER}}) {
    // All moments belong to one running game, so the list must keep the order in which a level
    // reaches them. The event is named if it does not come in time.
    ASSERT_TRUE(h.StepUntilEvent(m.event, 300.0f)) << m.name;
    // Lets what the event set off appear on the screen before the scene is read.
    h.StepFrames(3);
    // Collected afresh each time, so a gap is reported under each moment that has it.
    Seen now;
    Walk(h.backend().scene(), now);
    ExpectAllDrawn(now, m.name);
  }
}

// Makes sure the check can fail at all: if the lookup accepted any name or character, the test
// above would prove nothing.
TEST(ScreenDrawings, ANameWithoutADrawingIsFoundOutAndDrawsNothing) {
  // The check itself: the known names of each kind, and names the game never gave a drawing.
  for (const char* known : {"card", "CARD", "pill", "coin", "ads", "close", "replay", "arrow_left", "gear",
                            "skull", "crown", "icon_hp", "card_epic_bg", "flag_us"})
    EXPECT_TRUE(engine::SpriteShapes::Has(known)) << known;
  EXPECT_EQ(engine::SpriteShapes::Of(""), engine::SpriteShapes::Quad) << "no picture: a plain rectangle";
  // Near misses count as unknown: "flag" is only the beginning of "flag_us", and "cardx" only
  // begins like "card".
  for (const char* unknown : {"icon", "asset", "flag", "cardx", "sprite_01"})
    EXPECT_FALSE(engine::SpriteShapes::Has(unknown)) << unknown;
  EXPECT_EQ(engine::SpriteShapes::Of("no such picture"), engine::SpriteShapes::None);
  // The font: plain text and the symbols it carries, but not the arrows of other blocks.
  EXPECT_FALSE(engine::GlyphRanges::FirstMissing("LEVEL 12 \xE2\x98\x85 \xE2\x9C\x95\nNEXT"));
  // The three bytes decode to U+21BB (2, 06 and 3B joined as 4, 6 and 6 bits); the plain "A "
  // before it passes.
  EXPECT_EQ(engine::GlyphRanges::FirstMissing("A \xE2\x86\xBB"), char32_t{0x21BB});
  EXPECT_EQ(engine::GlyphRanges::FirstMissing("\xE2\x96\xB6"), char32_t{0x25B6});
  // A three-byte character cut off after two bytes is reported as the replacement character, not
  // skipped or read past the end.
  EXPECT_EQ(engine::GlyphRanges::FirstMissing("broken \xE2\x86"), char32_t{0xFFFD});
}
