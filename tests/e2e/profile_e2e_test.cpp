// The player's profile side through the racing binary against the stand-in: the pending rewards'
// popups (a level-up whose garage button ends in the garage, an invitation reward's chest and
// gold), the settings screen (switches, nickname, avatar, the invite share), the rate popup with
// its report and store page, gift codes, and a language change that restarts the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// Waits for the race button to be active rather than tappable, because a popup may already cover
// the lobby. The further wait gives queued popups time to come up, so a later check that a popup
// is absent means something.
const char* const kToTheLobby =
    "waitactive Lobby/RaceButton 30\n"
    "wait 6\n";
// Leaves the settings screen open with its close button tappable. It ends in a newline, so the
// tests append their own steps straight after it.
const char* const kToSettings =
    "waittappable Lobby/UserInfo/AvatarButton 30\n"
    "wait 1\n"
    "tap Lobby/UserInfo/AvatarButton\n"
    "waittappable Settings/Content/CloseButton 10\n"
    "wait 0.5\n";

// Anything that is not an array, such as null, counts as not holding the name. An EXPECT_FALSE on
// this therefore also passes when there is no list at all.
bool Has(const engine::Json& list, const char* name) {
  return list.is_array() && std::find(list.begin(), list.end(), name) != list.end();
}

// Reads the whole file at once; a file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

// Two rewards wait at the server before the game starts. The first run takes both through their
// popups and ends in the garage; a second run on the same server and device folder shows whether
// they were really confirmed.
TEST(ProfileE2E, LevelUpEndsInTheGarageAndTheInvitationChestPaysItsGold) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  int aid = 0;
  ASSERT_TRUE(MakePlayer(server, dir, {.gold = 20}, &aid));
  // The script below expects the popups in the order in which the rewards are posted here, so
  // swapping the two Control calls would break its steps. This one adds 30 gold to the preset's
  // 20.
  ASSERT_TRUE(Control(server, {{"reward",
                                {{"aid", aid},
                                 {"Type", "friendinvite"},
                                 {"Loot", engine::Json::parse(R"([{"ID":3,"SubID":0,"Count":30}])")}}}}));
  // The Info values come back in the checks: level 12 on the popup's badge and in the profile, and
  // 40 as the player's experience. The loot adds another 5 gold.
  ASSERT_TRUE(Control(server, {{"reward",
                                {{"aid", aid},
                                 {"Type", "userlevelup"},
                                 {"Loot", engine::Json::parse(R"([{"ID":3,"SubID":0,"Count":5}])")},
                                 {"Info", {{"Level", 12}, {"UserXP", 40}}}}}}));

  // The paths are kept as strings because they are spliced into the script text. Only the level-up
  // picture is read back below.
  const std::string levelShot = (dir / "levelup.png").string(), chestShot = (dir / "invite_reward.png").string();
  // Taking the invitation reward has to close its popup before the level-up one can be reached.
  // The script leaves the level-up popup by its upgrade button, not by a close button, since that
  // is the way into the garage.
  const std::string script = std::string(kToTheLobby) +
                             // The invitation reward is first in the queue: its chest falls and opens.
                             "waittappable PopupShareReward/Panel/TakeButton 20\n"
                             "wait 2\n"
                             "expect text PopupShareReward/Panel/Gold/Count \"30\"\n"
                             "screenshot " +
                             chestShot +
                             "\n"
                             "tap PopupShareReward/Panel/TakeButton\n"
                             "waitactive PopupLevelUp/Panel/UpgradeCarButton 20\n"
                             "wait 1\n"
                             "expect text PopupLevelUp/Panel/Badge/Level \"12\"\n"
                             "screenshot " +
                             levelShot +
                             "\n"
                             "tap PopupLevelUp/Panel/UpgradeCarButton\n"
                             "waitactive Garage 10\n"
                             "wait 3\n";
  GameRun run = RunGame(server, dir, script, 2400, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  const engine::Json& menu = run.state["menu"];
  // The garage has to take the lobby's place among the open views; a garage merely opened on top
  // of the lobby would pass this check but fail the next one.
  EXPECT_TRUE(Has(menu["openViews"], "Garage")) << menu.dump();
  EXPECT_FALSE(Has(menu["openViews"], "Lobby")) << "no way back to the lobby: " << menu.dump();
  EXPECT_FALSE(Has(menu["openPopups"], "PopupLevelUp")) << menu.dump();
  // 55 in all: the preset's 20, then 30 from the invitation and 5 from the level-up.
  EXPECT_EQ(run.state["player"]["gold"], 20 + 30 + 5) << run.state["player"].dump();
  EXPECT_EQ(run.state["profile"]["level"], 12) << run.state["profile"].dump();
  EXPECT_EQ(run.state["player"]["xp"], 40);
  // One confirmation for each reward. They are counted before the second run, which would
  // otherwise add its own requests to the number.
  EXPECT_EQ(Requests(server).value("/userdata/rewardsconfirm", 0), 2);

  // Both confirmed: the next start pops neither up again and the gold is the server's.
  GameRun again = RunGame(server, dir, kToTheLobby, 900, 0.05);
  ASSERT_EQ(again.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_FALSE(Has(again.state["menu"]["openPopups"], "PopupLevelUp")) << again.state["menu"].dump();
  EXPECT_FALSE(Has(again.state["menu"]["openPopups"], "PopupShareReward")) << again.state["menu"].dump();
  // Still 55. Gold added only on the device would fall back to 20 here, and a reward paid a second
  // time would raise it, to 60 for the level-up or 85 for the invitation.
  EXPECT_EQ(again.state["player"]["gold"], 20 + 30 + 5);

  // The level-up popup: its badge is drawn in its own orange on the green panel.
  Screenshot shot;
  ASSERT_TRUE(shot.Read(levelShot));
  // Offsets are given for a 1280x720 picture and scaled to the real size. At 1280x720 the sampled
  // point is x 640 - 50 = 590, y 360 - 150 = 210; at 1920x1080 it is 885, 315. Multiplying before
  // dividing matters, as 50 / 1280 alone is 0 in integers.
  const int cx = shot.width / 2, badgeY = shot.height / 2 - shot.height * 150 / 720;
  EXPECT_TRUE(Near(shot.At(cx - shot.width * 50 / 1280, badgeY), {0xFF, 0xB3, 0x00}, 16))
      << shot.At(cx - shot.width * 50 / 1280, badgeY)[0];
}

// Changes several settings in one visit, closes the screen, and then compares three places: the
// requests and record at the server, the state of this run, and the state of a fresh start.
TEST(ProfileE2E, SettingsSwitchesNicknameAvatarAndInviteReachTheStandIn) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  PlayerPreset preset;
  int aid = 0;
  // The preset stays in a variable because its clientId is needed later to look up the stored
  // settings; aid goes into the expected nickname and invitation code.
  ASSERT_TRUE(MakePlayer(server, dir, preset, &aid));
  // Taken before the game runs, so that requests made while setting up the player do not count as
  // saves by the settings screen.
  const int savesBefore = Requests(server).value("/auth/setextra", 0);
  // The script types plain "Zed", but the server keeps a name that also depends on the account, so
  // the lobby and both runs are compared with this form.
  const std::string zed = StandInNickname("Zed", aid);
  // The number is offset by the account's id: an aid of 7 would give R100007.
  const std::string code = "R" + std::to_string(100000 + aid);

  const std::string shotPath = (dir / "settings.png").string();
  // The screenshot comes first, before anything is changed. Music is switched once and sound
  // twice, so they end up in different positions. The nickname is sent by the enter key, while the
  // switches wait for the screen to close. Both toasts are read from the same strip, so each is
  // checked soon after the tap that raises it.
  const std::string script = std::string(kToSettings) + "screenshot " + shotPath +
                             "\n"
                             "tap Settings/Content/Options/Music/Switch\n"
                             "wait 0.5\n"
                             "tap Settings/Content/Options/Sound/Switch\n"
                             "wait 0.5\n"
                             "tap Settings/Content/Options/Sound/Switch\n"
                             "wait 0.5\n"
                             // No account service: the button says so.
                             "tap Settings/Content/Buttons/FacebookButton\n"
                             "wait 0.5\n"
                             "expect text Notifications/Strip/Achievement/Title \"Logowanie kontem jest niedostępne\"\n"
                             "type Settings/Content/Profile/NickName Zed\n"
                             "key enter\n"
                             "wait 2\n"
                             "tap Settings/Content/Profile/AvatarButton\n"
                             "waittappable Settings/Avatars/Items/Viewport/Content/Avatar3 10\n"
                             "tap Settings/Avatars/Items/Viewport/Content/Avatar3\n"
                             "wait 0.5\n"
                             "tap Settings/Avatars/ChoseButton\n"
                             "waittappable Settings/Content/CloseButton 10\n"
                             "tap Settings/Content/CloseButton\n"
                             "waittappable Lobby/UserInfo/AvatarButton 10\n"
                             "wait 2\n"
                             "expect text Lobby/UserInfo/Nickname \"" +
                             zed +
                             "\"\n"
                             "tap Lobby/ChestsBlock/InviteButton\n"
                             "waittappable PopupInviteFriend/Panel/ShareButton 10\n"
                             "tap PopupInviteFriend/Panel/ShareButton\n"
                             "wait 1\n"
                             // No share sheet on a desktop: the code goes to the clipboard and
                             // the toast strip tells the player so, in the player's Polish.
                             "expect text Notifications/Strip/Achievement/Title \"Skopiowano do schowka: " +
                             code + "\"\n";
  GameRun run = RunGame(server, dir, script, 2400, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  // The switches were tapped three times, so a save on each tap would raise the count by three
  // instead of one.
  EXPECT_EQ(Requests(server).value("/auth/setextra", 0), savesBefore + 1) << "the record goes once, on close";
  // With exceptions turned off, unreadable text gives a discarded value instead of throwing, and
  // the is_object check then ends the test with a plain failure.
  const engine::Json record = engine::Json::parse(StoredSettings(server, preset.clientId), nullptr, false);
  ASSERT_TRUE(record.is_object());
  // One tap turned music off; two taps took sound off and on again. A switch that ignored its taps
  // would leave music on, and one that could not go back would leave sound off.
  EXPECT_EQ(record["isMusicOn"], false);
  EXPECT_EQ(record["isSoundOn"], true);
  EXPECT_EQ(run.state["profile"]["nickname"], zed);
  EXPECT_EQ(run.state["profile"]["avatar"], 3);
  const std::string log = ReadFile(dir / "game.log");
  // The toast puts a Polish phrase before the code, but what was copied must be the code and
  // nothing else.
  EXPECT_EQ(run.state["profile"]["lastCopied"], code) << "the bare invitation code is shared";

  // The stand-in kept both: the next start shows them from its answer.
  GameRun again = RunGame(server, dir, kToTheLobby, 900, 0.05);
  ASSERT_EQ(again.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(again.state["profile"]["nickname"], zed);
  EXPECT_EQ(again.state["profile"]["avatar"], 3);

  // The settings screen's avatar shows the player's car picture: car colours across its middle,
  // not a bare white tile (a picture that failed to load) nor the button's own grey.
  Screenshot shot;
  ASSERT_TRUE(shot.Read(shotPath));
  // The avatar's centre, again as offsets from the middle of a 1280x720 layout: 640 - 420 = 220
  // across and 360 - 160 = 200 down. The picture dates from before Avatar3 was chosen, so it shows
  // the avatar the player started with.
  const int ax = shot.width / 2 - shot.width * 420 / 1280, ay = shot.height / 2 - shot.height * 160 / 720;
  int car = 0;
  // Samples 29 points along one row, from 70 left to 70 right of the centre in steps of 5; at 1280
  // wide that is x 150 to 290.
  for (int dx = -70; dx <= 70; dx += 5) {
    const auto p = shot.At(ax + dx * shot.width / 1280, ay);
    if (!Near(p, {0xFF, 0xFF, 0xFF}, 10) && !Near(p, {0x37, 0x47, 0x4F}, 10)) ++car;
  }
  // At least 6 of the 29 points must be neither white nor the button's grey, which leaves room for
  // pale or grey parts in the picture itself.
  EXPECT_GT(car, 5) << "the avatar picture is drawn";
}

// Typed as a player types, one field after another: letters into the settings screen's own
// field, then "Change name" (which ends that edit and sends its text), a new name in the popup,
// then a gift code in its popup. Each request carries only what was typed into its own field,
// and the settings field ends up showing the stored name, nothing typed elsewhere.
TEST(ProfileE2E, TypedTextStaysInItsOwnFieldAndEachRequestCarriesOnlyItsOwn) {
  // The other tests use "type", which names its target field. Here the script taps and then uses
  // "keyboard", which names none, so text lands wherever the focus really is and a focus left
  // behind would show up in the wrong request.
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  int aid = 0;
  ASSERT_TRUE(MakePlayer(server, dir, {.gold = 20}, &aid));
  std::string erase;
  // A key a frame, as fingers type.
  for (int i = 0; i < 30; ++i) erase += "key backspace\nwaitframes 2\n";
  // Snapshots from the middle of the run. They are needed because the settings screen is closed by
  // the time the script ends, and the final state could not show what its field held.
  const fs::path popupState = dir / "popup.json", giftState = dir / "gift.json", closing = dir / "closing.json";
  // Tapping the change-name button while the settings field is being edited is what ends that edit
  // and sends it. The popup's field is never tapped, so the keys rely on it having the focus when
  // it opens. The first snapshot is taken with "Zed" typed but not yet confirmed.
  const std::string script = std::string(kToSettings) +
                             "tap Settings/Content/Profile/NickName\n"
                             "wait 0.3\n"
                             "keyboard \"Dü\"\n"
                             "wait 0.3\n"
                             "tap Settings/Content/Profile/ChangeNameButton\n"
                             "waittappable PopupChangeName/Panel/ConfirmButton 10\n"
                             "wait 0.5\n" +
                             erase +
                             "keyboard \"Zed\"\n"
                             "wait 0.3\n"
                             "state " +
                             popupState.string() +
                             "\n"
                             "tap PopupChangeName/Panel/ConfirmButton\n"
                             "waittappable Settings/Content/Buttons/GiftCodeButton 10\n"
                             "wait 1\n"
                             "tap Settings/Content/Buttons/GiftCodeButton\n"
                             "waittappable PopupGiftCode/Panel/CodeStage/Code 10\n"
                             "wait 0.5\n"
                             "tap PopupGiftCode/Panel/CodeStage/Code\n"
                             "wait 0.3\n"
                             "keyboard \"WELCOME50\"\n"
                             "wait 0.3\n"
                             "tap PopupGiftCode/Panel/CodeStage/OkButton\n"
                             "waittappable PopupGiftCode/Panel/GiftStage/GetButton 10\n"
                             "state " +
                             giftState.string() +
                             "\n"
                             "tap PopupGiftCode/Panel/CloseButton\n"
                             "waittappable Settings/Content/CloseButton 10\n"
                             "wait 0.5\n"
                             "state " +
                             closing.string() +
                             "\n"
                             "tap Settings/Content/CloseButton\n"
                             "waittappable Lobby/UserInfo/AvatarButton 10\n"
                             "wait 1\n";
  GameRun run = RunGame(server, dir, script, 2400, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  // Built the way the name itself came about: the inner call is the name the player starts with,
  // the typing adds "Dü" at its end, and the outer call is what the server makes of the result.
  // The edit extends the old name and does not replace it.
  const std::string first = StandInNickname(StandInNickname("Racer", aid) + "Dü", aid);
  const std::string chosen = StandInNickname("Zed", aid);
  // The settings field's own edit went alone, and the screen below the popup shows its answer.
  const engine::Json popup = ReadJsonFile(popupState);
  // The popup already holds "Zed" at this moment, so both the field beneath it and the profile
  // must still show the answer to the first edit.
  EXPECT_EQ(popup["settings"].value("nickname", ""), first) << popup["settings"].dump();
  EXPECT_EQ(popup["profile"].value("nickname", ""), first);
  // The popup sent exactly its name; the gift code paid (it was sent as typed).
  const engine::Json gift = ReadJsonFile(giftState);
  // Built from "Zed" alone: leftovers of the old name, or the earlier "Dü", would give a different
  // nickname.
  EXPECT_EQ(gift["profile"].value("nickname", ""), chosen);
  // The preset's 20 gold and 50 from the code. Stray letters in the code field would have sent
  // another code and left the gold at 20.
  EXPECT_EQ(gift["player"].value("gold", 0), 70);
  // Taken after the gift popup has closed, when the settings field is on view again: it must have
  // followed the popup's change and must not have picked up the gift code.
  EXPECT_EQ(ReadJsonFile(closing)["settings"].value("nickname", ""), chosen);
  EXPECT_EQ(run.state["profile"]["nickname"], chosen);
  // One request from the settings field and one from the popup. A third would mean that opening
  // the gift popup or closing a screen sent a name again.
  EXPECT_EQ(Requests(server).value("/auth/change", 0), 2);
  EXPECT_EQ(Requests(server).value("/giftcode", 0), 1);
  // The next start shows the stored name.
  GameRun again = RunGame(server, dir, kToTheLobby, 900, 0.05);
  ASSERT_EQ(again.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(again.state["profile"]["nickname"], chosen);
}

// Follows the rating through to both of its results: a report at the server and a page opened by
// the store button.
TEST(ProfileE2E, FiveStarsReportTheRatingAndOpenTheStorePage) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakePlayer(server, dir));
  const std::string shotPath = (dir / "rate.png").string();
  // The stars are tapped on the first stage, but the picture is taken on the second, before the
  // store button is used, so it also shows that the rating is carried over to that stage.
  const std::string script = std::string(kToSettings) +
                             "tap Settings/Content/Buttons/RateButton\n"
                             "waittappable PopupRateGame/Panel/Stars/Star5 10\n"
                             "tap PopupRateGame/Panel/Stars/Star5\n"
                             "wait 0.5\n"
                             "tap PopupRateGame/Panel/Stage1/ConfirmButton\n"
                             "waittappable PopupRateGame/Panel/Stage2/StoreButton 10\n"
                             "screenshot " +
                             shotPath +
                             "\n"
                             "tap PopupRateGame/Panel/Stage2/StoreButton\n"
                             "wait 2\n";
  GameRun run = RunGame(server, dir, script, 1800, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  // No store opens market links on the desktop: the store button opens the game's web page.
  EXPECT_EQ(run.state["profile"]["lastOpenedUrl"], "https://www.example.net/racing/") << run.state["profile"].dump();
  const engine::Json reports = ServerControl(server)["reports"];
  bool rated = false;
  // The report carries the stars as text, so they are compared with "5" and not with a number. One
  // matching report is enough, whatever else is in the list.
  for (const auto& r : reports) rated = rated || r.value("Stars", "") == "5";
  EXPECT_TRUE(rated) << reports.dump();

  // Five lit stars on the store stage.
  Screenshot shot;
  ASSERT_TRUE(shot.Read(shotPath));
  const int y = shot.height / 2 - shot.height * 90 / 720;
  for (int i = 1; i <= 5; ++i) {
    // The stars are 110 apart around the third one: at 1280 wide their centres lie at x 420, 530,
    // 640, 750 and 860, all at y 270.
    const int x = shot.width / 2 + (i - 3) * 110 * shot.width / 1280;
    // A drawn star, lit: gold in its middle, shaded from light to dark amber; between its points
    // (its box's corners, where a square would be gold too) the panel shows.
    auto gold = [](std::array<int, 3> c) { return c[0] > 220 && c[1] > 150 && c[1] < 215 && c[2] < 90; };
    const auto c = shot.At(x, y);
    // An amber such as 255, 179, 0 passes, while white fails on both green and blue.
    EXPECT_TRUE(gold(c)) << "star " << i << ": " << c[0] << "," << c[1] << "," << c[2];
    const int corner = 38 * shot.width / 1280;
    // The first entry names std::pair because the list's element type is deduced from it; the
    // plain braces after it would not be enough. For the middle star at 1280x720 the corners are x
    // 602 and 678, y 232 and 308.
    for (auto [dx, dy] : {std::pair{-corner, -corner}, {corner, -corner}, {-corner, corner}, {corner, corner}})
      EXPECT_FALSE(gold(shot.At(x + dx, y + dy))) << "star " << i << " is a star, not a square";
  }
}

// Tries the same code twice in one run, so that a grant and a refusal are seen side by side, and
// then uses a second run for a code that restarts the game.
TEST(ProfileE2E, GiftCodesGrantOrAreRefused) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakePlayer(server, dir, {.gold = 20}));
  // The get button leads back to the code stage, where the same code is typed again. The state is
  // saved while the refusal is on screen, because the steps after it dismiss the message and the
  // final state no longer shows it.
  const std::string script = std::string(kToSettings) +
                             "tap Settings/Content/Buttons/GiftCodeButton\n"
                             "waitactive PopupGiftCode/Panel/CodeStage/Code 10\n"
                             "type PopupGiftCode/Panel/CodeStage/Code WELCOME50\n"
                             "tap PopupGiftCode/Panel/CodeStage/OkButton\n"
                             "waittappable PopupGiftCode/Panel/GiftStage/GetButton 10\n"
                             "tap PopupGiftCode/Panel/GiftStage/GetButton\n"
                             "wait 0.5\n"
                             "type PopupGiftCode/Panel/CodeStage/Code WELCOME50\n"
                             "tap PopupGiftCode/Panel/CodeStage/OkButton\n"
                             "waitactive PopupInfo 10\n"
                             "wait 1\n"
                             "state " +
                             (dir / "refused.json").string() +
                             "\n"
                             // The refusal's message has its own button, which leads back to an empty
                             // code field for another code.
                             "waittappable PopupInfo/Panel/OkButton 5\n"
                             "expect fits PopupInfo/Panel\n"
                             "screenshot " +
                             (dir / "refused.png").string() +
                             "\n"
                             "tap PopupInfo/Panel/OkButton\n"
                             "waittappable PopupGiftCode/Panel/CodeStage/Code 10\n"
                             "wait 1\n"
                             "expect inactive PopupInfo\n";
  GameRun run = RunGame(server, dir, script, 1800, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  // 20 and one grant of 50. If the second try had paid as well, this would be 120.
  EXPECT_EQ(run.state["player"]["gold"], 70) << "granted once";
  const engine::Json refused = ReadJsonFile(dir / "refused.json");
  EXPECT_EQ(refused["menu"]["openedView"], "PopupInfo") << refused["menu"].dump();
  // The message takes the gift popup's place among the open views and does not just lie over it,
  // so its button has to bring the popup back; the next check looks for that in the final state.
  EXPECT_FALSE(Has(refused["menu"]["openViews"], "PopupGiftCode")) << refused["menu"].dump();
  EXPECT_EQ(run.state["menu"]["openedView"], "PopupGiftCode") << run.state["menu"].dump();
  // Both tries reached the server, so the game does not itself hold back a code it has already
  // used.
  EXPECT_EQ(Requests(server).value("/giftcode", 0), 2);

  // A code taken without a reward restarts the game, which loads everything from the server.
  const int logins = Requests(server).value("/user/init", 0);
  // No step closes the popup or the settings screen, so the lobby's avatar button becomes tappable
  // again through the restart alone. The short wait before it gives the restart time to begin.
  const std::string reload = std::string(kToSettings) +
                             "tap Settings/Content/Buttons/GiftCodeButton\n"
                             "waitactive PopupGiftCode/Panel/CodeStage/Code 10\n"
                             "type PopupGiftCode/Panel/CodeStage/Code RELOAD\n"
                             "tap PopupGiftCode/Panel/CodeStage/OkButton\n"
                             "wait 2\n"
                             "waittappable Lobby/UserInfo/AvatarButton 60\n"
                             "wait 2\n";
  GameRun restarted = RunGame(server, dir, reload, 2400, 0.05);
  ASSERT_EQ(restarted.exitCode, 0) << "see " << (dir / "game.log");
  // Starting the game accounts for one request by itself, so logins + 1 would be reached without a
  // restart. With 1 counted before, at least 3 are needed.
  EXPECT_GT(Requests(server).value("/user/init", 0), logins + 1) << "the start-up ran again";
  // The code paid nothing, and the 50 gold from the first run is still there after everything has
  // been loaded afresh.
  EXPECT_EQ(restarted.state["player"]["gold"], 70);
}

// Follows the choice through a restart inside the same run, then through a separate start, and
// checks the server's record in between.
TEST(ProfileE2E, ANewLanguageRestartsTheGameAndHoldsOnScreenAndAtTheStandIn) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  PlayerPreset preset;  // playing in Polish
  ASSERT_TRUE(MakePlayer(server, dir, preset));
  const int logins = Requests(server).value("/user/init", 0);
  const std::string shotPath = (dir / "english_lobby.png").string();
  // The choice takes two confirmations, one in the language list and one in the question after it.
  // The same button is read before and after, "PL" and then "EN", and the title shows that the
  // screen's texts changed too, not just the button.
  const std::string script = std::string(kToSettings) +
                             "expect text Settings/Content/Options/Language/LanguageButton/Name \"PL\"\n"
                             "tap Settings/Content/Options/Language/LanguageButton\n"
                             "waittappable Settings/LanguagePopup/Items/ItemEN 10\n"
                             "tap Settings/LanguagePopup/Items/ItemEN\n"
                             "wait 0.5\n"
                             "tap Settings/LanguagePopup/ConfirmButton\n"
                             "waittappable Settings/LanguagePopup/YN/AcceptButton 10\n"
                             "tap Settings/LanguagePopup/YN/AcceptButton\n"
                             "wait 2\n"
                             "waittappable Lobby/UserInfo/AvatarButton 60\n"
                             "wait 4\n"
                             "tap Lobby/UserInfo/AvatarButton\n"
                             "waittappable Settings/Content/CloseButton 10\n"
                             "expect text Settings/Content/Options/Language/LanguageButton/Name \"EN\"\n"
                             "expect text Settings/Content/Title \"Settings\"\n"
                             "screenshot " +
                             shotPath + "\n";
  GameRun run = RunGame(server, dir, script, 3000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  // As with the gift code, one request belongs to the ordinary start, so it takes a second one to
  // prove the restart.
  EXPECT_GT(Requests(server).value("/user/init", 0), logins + 1) << "the start-up ran again";
  EXPECT_EQ(run.state["profile"]["language"], "EN");
  const engine::Json record = engine::Json::parse(StoredSettings(server, preset.clientId), nullptr, false);
  ASSERT_TRUE(record.is_object());
  // The record keeps the language as a number, while the profile state above gives it as the
  // letters "EN".
  EXPECT_EQ(record["language"], 1) << "English at the stand-in";

  // A fresh start keeps English.
  GameRun again =
      RunGame(server, dir,
              std::string(kToSettings) + "expect text Settings/Content/Options/Language/LanguageButton/Name \"EN\"\n",
              1200, 0.05);
  // The language is checked by a step in the script, so the exit code is the one thing to test
  // here. The run uses the same server and device folder as before, which is what makes it a fresh
  // start of the same player.
  ASSERT_EQ(again.exitCode, 0) << "see " << (dir / "game.log");
}
