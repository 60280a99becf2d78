// The terms view and the first-run language popup built from their templates.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameSettings.h"
#include "core/Localizer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/core/StartupFixture.h"
#include "ui/LanguageLoaderPopup.h"
#include "ui/TermsPolicyView.h"

namespace {

using L = Localizer::Lang;

// Runs the loader's boot once per test, then lets each test build the popup or the terms view it
// needs from a template.
class LoaderPopupsTest : public testsupport::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    // Stored before BootLoader, so the boot already finds the terms key set.
    engine::Prefs::SetInt(kTermsOfUseKey, 1);
    BootLoader();  // for the game core and its localisation
  }
  // The popup comes back bare: a test calls Init with the selected language and then Open before
  // using it. The result is null if the template cannot be built.
  Menu::LanguageLoaderPopup* MakePopup() {
    auto* g = engine::Templates::Instantiate("loader/LanguagePopup");
    return g ? g->GetComponent<Menu::LanguageLoaderPopup>() : nullptr;
  }
};

TEST_F(LoaderPopupsTest, PopupLabelsEachLanguageInItselfAndMovesTheMarker) {
  auto* popup = MakePopup();
  ASSERT_NE(popup, nullptr);
  popup->Init(L::EN);
  int closed = 0;
  popup->Open(engine::Action<>([&] { ++closed; }));
  // Checked as an assertion because the lines below index into the list.
  ASSERT_EQ(popup->Items().size(), 9u);
  EXPECT_EQ(popup->Items()[1]->NameText(), "Русский");
  auto* label = popup->Items()[0]->GetTransform().Find("Name")->GetGameObject()->GetComponent<engine::Text>();
  EXPECT_EQ(label->GetText(), "English");
  EXPECT_EQ(popup->SelectedLang(), L::EN);

  popup->Items()[3]->ItemClick();
  EXPECT_EQ(popup->SelectedLang(), L::DE);
  // The marker is compared with the flag inside the item and not with the item as a whole.
  auto flag = popup->Items()[3]->GetRectItem()->Position();
  EXPECT_FLOAT_EQ(popup->SelectPosition().x, flag.x);
  EXPECT_FLOAT_EQ(popup->SelectPosition().y, flag.y);
  EXPECT_EQ(popup->GetLangSprite(L::DE), "icons/flags/de");
  // Portuguese has no flag among the sprites, and the answer is an empty string rather than a
  // made-up path.
  EXPECT_EQ(popup->GetLangSprite(L::PT), "");

  // Closing without accepting must not report a choice, so the callback stays uncalled until the
  // button is pressed.
  popup->Close();
  EXPECT_EQ(closed, 0);
  // The accept button is wired to accepting.
  auto* accept = popup->GetTransform().Find("Panel/AcceptButton")->GetGameObject()->GetComponent<engine::Button>();
  ASSERT_NE(accept, nullptr);
  accept->Press();
  accept->Press();  // locked once accepted
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(popup->IsOpen());
  // Accepting is what stores the language; the event name ends in the code of the new one, here
  // DE.
  EXPECT_EQ(GameSettings::gameSettingSaves.language, L::DE);
  EXPECT_TRUE(HasEvent("loader7_changelang_DE"));
}

// The marker stands on the selected tile from the popup's first frame: compared with where the
// tiles are laid out on screen, not with what the popup reads.
TEST_F(LoaderPopupsTest, MarkerStandsOnTheSelectedTileAsLaidOut) {
  auto* popup = MakePopup();
  ASSERT_NE(popup, nullptr);
  auto rectOf = [&](const std::string& path) {
    auto* t = popup->GetTransform().Find(path);
    return t ? t->GetGameObject()->GetComponent<engine::RectTransform>() : nullptr;
  };
  auto* marker = rectOf("Panel/Select");
  ASSERT_NE(marker, nullptr);
  // Lays the interface out first, because screen positions are only meaningful after that, then
  // compares the centres. Less than one pixel apart on each axis counts as a match, and a failure
  // reports both positions.
  auto centresMatch = [&](const std::string& tile) {
    engine::UiSystem::Ensure().Layout();
    auto* r = rectOf(tile);
    if (!r) return ::testing::AssertionFailure() << "no tile " << tile;
    engine::Vector2 a = marker->ScreenCenter(), b = r->ScreenCenter();
    if (std::abs(a.x - b.x) < 1 && std::abs(a.y - b.y) < 1) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "marker at " << a.x << "," << a.y << ", " << tile << " at " << b.x << ","
                                         << b.y;
  };
  popup->Init(L::IT);
  popup->Open(engine::Action<>([] {}));
  EXPECT_TRUE(centresMatch("Panel/Items/ItemIT/Flag")) << "on the first frame";
  // The condition is never met, so Until simply lets the runtime run on for its full count. The
  // second check then shows that later frames do not move the marker away.
  Until([] { return false; }, 3);
  EXPECT_TRUE(centresMatch("Panel/Items/ItemIT/Flag"));
  popup->Items()[7]->ItemClick();  // Español
  EXPECT_TRUE(centresMatch("Panel/Items/ItemES/Flag"));
}

// A tap anywhere on an item chooses its language: on its name as on its flag.
TEST_F(LoaderPopupsTest, ATapOnAnItemsNameOrFlagChoosesItsLanguage) {
  auto* popup = MakePopup();
  ASSERT_NE(popup, nullptr);
  popup->Init(L::EN);
  popup->Open(engine::Action<>([] {}));
  Until([] { return false; }, 2);
  // The popup starts on English and each case picks a language other than the one selected before
  // it, so a tap that does nothing cannot pass. The last case returns to English.
  struct Case {
    const char* part;
    L lang;
  } cases[] = {{"Panel/Items/ItemDE/Name", L::DE},
               {"Panel/Items/ItemRU/Flag", L::RU},
               {"Panel/Items/ItemPL/Name", L::PL},
               {"Panel/Items/ItemEN/Name", L::EN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    // The tap goes to a screen position, so the layout must be current before the centre is read.
    engine::UiSystem::Ensure().Layout();
    auto* r = popup->GetTransform().Find(c.part)->GetGameObject()->GetComponent<engine::RectTransform>();
    ASSERT_NE(r, nullptr);
    const engine::Vector2 at = r->ScreenCenter();
    // The pointer is held down for a frame and released at the same point, then given two more
    // frames, so the tap passes through the real input path instead of a direct call.
    engine::Input::PointerDown(1, at);
    Until([] { return false; }, 1);
    engine::Input::PointerUp(1, at);
    Until([] { return false; }, 2);
    EXPECT_EQ(popup->SelectedLang(), c.lang);
  }
}

TEST_F(LoaderPopupsTest, AcceptingTheStoredLanguageSendsNoChangeEvent) {
  // The stored language and the one given to Init are the same, so accepting changes nothing and
  // there is nothing to report.
  GameSettings::gameSettingSaves.language = L::RU;
  auto* popup = MakePopup();
  popup->Init(L::RU);
  popup->Open(nullptr);
  popup->ApplayChangedClick();
  EXPECT_FALSE(HasEventWithPrefix("loader7_changelang_"));
  EXPECT_FALSE(popup->IsOpen());  // without a close callback it simply closes
}

TEST_F(LoaderPopupsTest, TermsButtonsAreWired) {
  auto* g = engine::Templates::Instantiate("loader/TermsOfUse");
  auto* terms = g->GetComponent<Menu::TermsPolicyView>();
  int accepted = 0;
  terms->Open(engine::Action<>([&] { ++accepted; }));
  auto press = [&](const char* path) {
    g->GetTransform().Find(path)->GetGameObject()->GetComponent<engine::Button>()->Press();
  };
  press("Panel/PrivacyButton");
  press("Panel/TermsButton");
  // Each of the two link buttons opens exactly one address, and the count is asserted before the
  // first is read.
  ASSERT_EQ(openedUrls.size(), 2u);
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(openedUrls[0].rfind("https://", 0), 0u);
  press("Panel/OkButton");
  EXPECT_EQ(accepted, 1);
  EXPECT_FALSE(terms->IsOpen());
}

}  // namespace
