/*
 * Checks server answers against lists of rules, each a dotted path with the type wanted there and
 * whether it may be absent or null. A request leads to its shape in a table built on first use;
 * Passes then walks the rules through the answer and stops at the first mismatch, which it words
 * for the log. A refusal passes before any rule is tried, if the shape reads refusals. IsBlank
 * answers a separate question: whether a well-formed answer says anything at all.
 */
#include "net/AnswerCheck.h"

#include <cstdint>
#include <limits>

#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace AnswerCheck {
namespace {

using R = RequestController::Request;
constexpr Presence kOpt = Presence::Optional;

// Every answer may name the achievements it reached.
const Rule kAch{"Ach", Want::Array, kOpt};

// The player's fuel ("Energy" of the fuel answer, the user data and the race start).
std::vector<Rule> EnergyRules(Presence section) {
  // The caller decides whether the section may be absent. The member rules need no such choice:
  // Walk passes a member whose section is missing or null, so an optional section takes its
  // members with it.
  return {{"Energy", Want::Object, section},
          {"Energy.BenzCur", Want::Int},
          {"Energy.BenzMax", Want::Int},
          {"Energy.BenzNextTick", Want::Int64}};
}

// Serves both the money answer, where the section must be there, and the user data, where it may
// be left out.
std::vector<Rule> MoneyRules(Presence section) {
  return {{"Resources", Want::Object, section},
          {"Resources.Silver", Want::Int},
          {"Resources.Gold", Want::Int},
          {"Resources.Powder", Want::Int},
          {"Resources.MarathonPoints", Want::Int},
          {"Resources.XPCurrent", Want::Int},
          {"Resources.AvailableSkins", Want::Object, kOpt}};
}

// "[]" after a name applies the rest of the path to each element, so one wrong element fails the
// whole answer. An empty list passes.
std::vector<Rule> IngredientRules(Presence section) {
  return {{"Ingredients", Want::Array, section}, {"Ingredients[].ID", Want::Int}, {"Ingredients[].Count", Want::Int}};
}

// The profile block: "Myself" and its members, the options (an object or null) and the links.
std::vector<Rule> MainRules(Presence section) {
  // A section's own rule stands before those of its members. Walk says nothing about a member
  // whose parent has the wrong type, so the parent must have a rule of its own.
  std::vector<Rule> r = {{"Main", Want::Object, section},
                         {"Main.Myself", Want::Object},
                         {"Main.AvailableAvatars", Want::Array, kOpt},
                         {"Main.Options", Want::Object, kOpt}};
  for (const char* k : {"Main.Myself.Aid", "Main.Myself.Level", "Main.Myself.AvatarID", "Main.Myself.Power"})
    r.push_back({k, Want::Int});
  for (const char* k : {"Main.Myself.Nickname", "Main.Myself.Country", "Main.Myself.InviteCode"})
    r.push_back({k, Want::String});
  for (const char* k :
       {"Main.Options.BenzinRestoreSeconds", "Main.Options.CampaignHeroicMaxTries", "Main.Options.ShowInviteFriend",
        "Main.Options.ShowUpdate", "Main.Options.MaxFriends", "Main.Options.AutoRaceGoldPrice",
        "Main.Options.AutoRaceVideoHoursShift", "Main.Options.ShowI", "Main.Options.InterP"})
    r.push_back({k, Want::Int});
  // Needs the wider type: as Want::Int, a value above 2147483647 would be refused.
  r.push_back({"Main.Options.ServerDT", Want::Int64});
  for (const char* k : {"Main.PrivacyPolicy", "Main.Terms", "Main.Y", "Main.I", "Main.W"})
    r.push_back({k, Want::String});
  return r;
}

std::vector<Rule> GarageRules() {
  std::vector<Rule> r = {{"Cars", Want::Array, kOpt}, {"Cars[].Bonus", Want::Array, kOpt}};
  for (const char* k : {"Cars[].ID", "Cars[].SlotMask", "Cars[].Shards", "Cars[].Level", "Cars[].Stars", "Cars[].Power",
                        "Cars[].Starts", "Cars[].SkinUqID", "Cars[].Set"})
    r.push_back({k, Want::Int});
  return r;
}

// Paths may go through two lists. A wrong third level of the first campaign is reported as
// "Campaigns[0].Levels[2].Lev".
std::vector<Rule> CampaignRules() {
  return {{"Campaigns", Want::Array, kOpt},          {"Campaigns[].ID", Want::Int},
          {"Campaigns[].Levels", Want::Array, kOpt}, {"Campaigns[].Levels[].Lev", Want::Int},
          {"Campaigns[].Levels[].Stars", Want::Int}, {"Campaigns[].Levels[].HeroicData", Want::Object, kOpt}};
}

// A heroic level's tries record, where the answer has one.
std::vector<Rule> HeroicRules() {
  return {{"HeroicData", Want::Object, kOpt},
          {"HeroicData.TriesLeft", Want::Int},
          {"HeroicData.BuysToday", Want::Int},
          {"HeroicData.ResetTime", Want::Int64}};
}

// Puts the achievements rule first and then the lists in the order given. Join(EnergyRules(kOpt))
// yields five rules: one for the achievements and four for the fuel.
template <class... Lists>
std::vector<Rule> Join(Lists... lists) {
  std::vector<Rule> out{kAch};
  (out.insert(out.end(), lists.begin(), lists.end()), ...);
  return out;
}

// The car upgrades: "Car" with the members its model reads, the player's totals beside it.
Shape CarUpgrade(std::vector<const char*> carInts, bool bonus, std::vector<const char*> totals) {
  Shape s;
  // Only carried along for whoever handles a failed answer; no check here looks at it.
  s.onFailure = OnFailure::ToModel;
  s.readsRefusal = true;
  s.rules = {kAch, {"Car", Want::Object}};
  // These names are full paths and include "Car.", while the totals below are members of the
  // answer itself.
  for (const char* k : carInts) s.rules.push_back({k, Want::Int});
  if (bonus) s.rules.push_back({"Car.Bonus", Want::Array, kOpt});
  for (const char* k : totals) s.rules.push_back({k, Want::Int});
  return s;
}

struct Entry {
  R request;
  Shape shape;
};

// Built once and never changed afterwards, which keeps the pointers ShapeOf hands out valid. A new
// request needs one entry; of two for the same request, the first would be used.
const std::vector<Entry>& Table() {
  static const std::vector<Entry> table = [] {
    std::vector<Entry> t;
    // The login: the members read when present; whether it logs in at all is the transport's own
    // login test.
    t.push_back({R::PlayerInit,
                 {Join(std::vector<Rule>{{"m", Want::Bool, kOpt},
                                         {"ab", Want::String, kOpt},
                                         {"apk", Want::Int, kOpt},
                                         {"extra", Want::String, kOpt}})}});
    // The sections are optional here, though the same lists require them in the four requests that
    // follow, which each ask for one section alone.
    t.push_back({R::UserData,
                 {Join(std::vector<Rule>{{"GlobalVersions", Want::Object}}, MainRules(kOpt), MoneyRules(kOpt),
                       EnergyRules(kOpt), IngredientRules(kOpt), GarageRules(), CampaignRules())}});
    t.push_back({R::Main, {Join(MainRules(Presence::Required))}});
    t.push_back({R::Resource, {Join(MoneyRules(Presence::Required))}});
    t.push_back({R::Energy, {Join(EnergyRules(Presence::Required))}});
    t.push_back({R::Ingredients, {Join(IngredientRules(Presence::Required))}});
    {
      Shape start{Join(std::vector<Rule>{{"CampaignID", Want::Int}, {"Level", Want::Int}}, EnergyRules(kOpt),
                       HeroicRules(),
                       std::vector<Rule>{{"Bots", Want::Array, kOpt},
                                         {"Bots[].ID", Want::Int},
                                         {"Bots[].CarPower", Want::Int},
                                         {"Bots[].BotInfo", Want::Object},
                                         {"Bots[].BotInfo.Fn", Want::String},
                                         {"Bots[].BotInfo.Nickname", Want::String},
                                         {"Bots[].BotInfo.Country", Want::String},
                                         {"Bots[].BotInfo.TimerSec", Want::Int},
                                         {"Bots[].Car", Want::Object},
                                         {"Bots[].Car.ID", Want::Int},
                                         {"Bots[].Car.Level", Want::Int},
                                         {"Bots[].Car.Set", Want::Int},
                                         {"Bots[].Car.Stars", Want::Int}})};
      // A refusal carries none of the members above. With this set, {"error": text} passes in
      // their place.
      start.readsRefusal = true;
      t.push_back({R::RaceStart, std::move(start)});
    }
    {
      // The marathon and tournament parts are checked as objects only; no rule looks at their
      // contents.
      Shape finish{Join(std::vector<Rule>{{"Stars", Want::Int},
                                          {"Loot", Want::Array, kOpt},
                                          {"LootChest", Want::Array, kOpt},
                                          {"MaratonData", Want::Object, kOpt},
                                          {"Tournament", Want::Object, kOpt}},
                        HeroicRules())};
      finish.readsRefusal = true;
      t.push_back({R::RaceFinish, std::move(finish)});
    }
    t.push_back({R::MissionRating, {Join(std::vector<Rule>{{"Data", Want::Array, kOpt}, {"Data[].T", Want::Int}})}});
    // Rewards are typed down to their members, but the mail and the woken friends only as a list
    // and an object.
    t.push_back({R::Ping,
                 {Join(std::vector<Rule>{{"Rewards", Want::Array, kOpt},
                                         {"Rewards[].Type", Want::String},
                                         {"Rewards[].LootID", Want::Int},
                                         {"Rewards[].Loot", Want::Array, kOpt},
                                         {"Mail", Want::Array, kOpt},
                                         {"FriendsAwake", Want::Object, kOpt}})}});
    t.push_back({R::LevelUp, CarUpgrade({"Car.ID", "Car.Level", "Car.Power"}, true, {"Silver", "Power"})});
    t.push_back({R::StarsUp, CarUpgrade({"Car.ID", "Car.Stars", "Car.Shards", "Car.Level", "Car.Power", "Car.SkinUqID"},
                                        true, {"Power", "Silver"})});
    // The set-up request serves both set-up models; the full one reads a part of these keys.
    t.push_back({R::SetUp, CarUpgrade({"Car.ID", "Car.Set", "Car.Power", "Car.SlotMask"}, true, {"Silver"})});
    // back() is the set-up entry added just above, so this line has to stay directly after it.
    t.back().shape.rules.push_back({"Power", Want::Int, kOpt});
    t.push_back({R::BuildPart, CarUpgrade({"Car.ID", "Car.SlotMask", "Car.Power"}, true, {"Power"})});
    t.push_back({R::SetSkin, CarUpgrade({"Car.ID", "Car.SkinUqID"}, false, {})});

    // The requests that pay or charge: what is lost on the way is asked for again, so that the
    // server's kept answer shows what it paid. Each reads {"error": text} as its refusal.
    // Four of them cannot tell paid from refused by a blank answer (Blank).
    auto paying = [&t](R request, std::vector<Rule> rules, Blank blank = Blank::NotJudged) {
      // Join adds the achievements rule, so the lists passed in leave it out.
      Shape s{Join(std::move(rules))};
      s.readsRefusal = true;
      s.blank = blank;
      t.push_back({request, std::move(s)});
    };
    // All these rules are optional, so even {} passes them and IsBlank has to tell the difference:
    // {} and {"Loot": null} are blank, while any member that is not null makes the answer count.
    paying(R::Buy,
           {{"Loot", Want::Array, kOpt},
            {"Options", Want::Object, kOpt},
            {"Options.Disabled", Want::Int, kOpt},
            {"Options.NextAvailable", Want::Int, kOpt}},
           Blank::NoMember);
    paying(R::TextQuestComplete, {{"DailyQuest", Want::Object}, {"DailyQuest.ID", Want::Int}}, Blank::NoMember);
    // The claim succeeds only with "Result" "ok", and the exchange's answer is the friend list: an
    // answer without them says nothing whatever else it holds.
    paying(R::MailGet, {{"Result", Want::String, kOpt}}, Blank::NoKeyRead);
    {
      // Nullable is stricter than optional: "BonusLoot" may be null, but the key has to be there.
      std::vector<Rule> r = {{"WeekQuest", Want::Object},
                             {"Loot", Want::Object},
                             {"BonusLoot", Want::Object, Presence::Nullable}};
      for (const char* k :
           {"WeekQuest.Day", "WeekQuest.Week", "WeekQuest.NextTime", "WeekQuest.CompleteTime", "WeekQuest.IsComplete"})
        r.push_back({k, Want::Int});
      paying(R::Quest7WeekTake, std::move(r));
    }
    paying(R::FuelChestReward,
           {{"EnergyChest", Want::Object},
            {"EnergyChest.Opens", Want::Int},
            {"EnergyChest.Close", Want::Int},
            {"Loot", Want::Array}});
    // The loot list must be present, while the gold and the status list are checked only when
    // sent.
    paying(R::ChestOpen,
           {{"Loot", Want::Array},
            {"Gold", Want::Int, kOpt},
            {"Status", Want::Array, kOpt},
            {"Status[].Type", Want::String},
            {"Status[].CurrentStatus", Want::Int}});
    {
      // The gift exchange answers with the friend list and the opened gifts ("Loot" null when
      // none was waiting); one with none of the three says nothing was exchanged.
      std::vector<Rule> r = {{"Friends", Want::Array, Presence::Nullable},
                             {"Friends[].Friend", Want::Object},
                             {"Friends[].Gifts", Want::Object},
                             {"Options", Want::Object, Presence::Nullable},
                             {"Options.ValidTill", Want::Int},
                             {"Loot", Want::Array, Presence::Nullable}};
      // Optional one by one: a friend without a level passes, a friend whose level has the wrong
      // type does not.
      for (const char* k : {"Friends[].Friend.Aid", "Friends[].Friend.Userlevel", "Friends[].Friend.Power",
                            "Friends[].Friend.AvatarID", "Friends[].Friend.LastActive", "Friends[].Gifts.S",
                            "Friends[].Gifts.W"})
        r.push_back({k, Want::Int, kOpt});
      for (const char* k : {"Friends[].Friend.Nickname", "Friends[].Friend.Country"})
        r.push_back({k, Want::String, kOpt});
      // With all three members null the answer passes every rule and is still blank. Achievements
      // alone do not change that.
      paying(R::FriendSendReceiveGifts, std::move(r), Blank::NoKeyRead);
    }
    paying(R::NikChange, {{"User", Want::Object}, {"User.n", Want::String}});
    paying(R::AvatarChange, {{"User", Want::Object}, {"User.avid", Want::Int}});
    // "Error" is an ordinary number here and unrelated to the lower-case "error" text that marks a
    // refusal.
    paying(R::Giftcode, {{"Loot", Want::Array, Presence::Nullable}, {"Error", Want::Int}});
    paying(R::AdsReward, {{"NextAvailable", Want::Int}, {"Loot", Want::Array}});
    {
      // The tries record is read only for a heroic level or an event: what it holds is typed.
      std::vector<Rule> r = EnergyRules(Presence::Required);
      r.push_back({"Powder", Want::Int});
      r.push_back({"Loot", Want::Array});
      // Each rule is copied, so the looser presence applies to this request only: a missing member
      // of the record passes, a wrongly typed one does not.
      for (Rule tries : HeroicRules()) {
        tries.presence = kOpt;
        r.push_back(tries);
      }
      paying(R::CompainRaceAutoFinish, std::move(r));
    }
    return t;
  }();
  return table;
}

// Both number types share one wording, so 3000000000 where an Int is wanted is reported as not "a
// whole number" although it is one; the range is what failed.
const char* WantName(Want w) {
  switch (w) {
    case Want::Int:
      return "a whole number";
    case Want::Int64:
      return "a whole number";
    case Want::Bool:
      return "true or false";
    case Want::String:
      return "a text";
    case Want::Object:
      return "an object";
    case Want::Array:
      return "a list";
  }
  return "?";
}

// Int and Int64 differ only in range: a value that does not fit 32 bits is refused here, before a
// model could cut it short.
bool HasType(const engine::Json& v, Want w) {
  switch (w) {
    case Want::Int: {
      auto i = engine::json::AsInt64(v);
      return i && *i >= std::numeric_limits<int32_t>::min() && *i <= std::numeric_limits<int32_t>::max();
    }
    case Want::Int64:
      return engine::json::AsInt64(v).has_value();
    case Want::Bool:
      return v.is_boolean();
    case Want::String:
      return v.is_string();
    case Want::Object:
      return v.is_object();
    case Want::Array:
      return v.is_array();
  }
  return false;
}

// Checks the rule's path from node on; where names the place for the problem line.
bool Walk(const engine::Json& node, std::string_view path, const Rule& rule, const std::string& where,
          std::string& problem) {
  // Each call takes one segment and leaves the rest to the next. "Bots[].Car.ID" gives "Bots[]"
  // first, then "Car.ID" is walked from each element. Without a dot the whole path is the last
  // segment.
  const size_t dot = path.find('.');
  std::string_view segment = path.substr(0, dot);
  const bool each = segment.size() > 2 && segment.substr(segment.size() - 2) == "[]";
  if (each) segment.remove_suffix(2);
  // Grows with the descent and gains the list index on the way, so the problem names one exact
  // element, such as "Bots[1].Car.ID".
  const std::string place = where.empty() ? std::string(segment) : where + "." + std::string(segment);
  if (!node.is_object()) return true;  // the parent's own rule says what is wrong with it
  auto it = node.find(segment);
  const bool last = dot == std::string_view::npos;
  // Halfway along the path an absent or null parent is no fault of this rule. At the end, optional
  // accepts both cases and nullable accepts null alone.
  if (it == node.end() || it->is_null()) {
    if (!last || rule.presence == Presence::Optional) return true;
    if (rule.presence == Presence::Nullable && it != node.end()) return true;
    problem = "\"" + place + "\" is " + (it == node.end() ? "missing" : "null");
    return false;
  }
  if (last) {
    if (HasType(*it, rule.want)) return true;
    // Cut to 40 characters, so a large object in the wrong place cannot flood the line.
    problem = "\"" + place + "\" is " + it->dump().substr(0, 40) + ", not " + WantName(rule.want);
    return false;
  }
  const std::string_view rest = path.substr(dot + 1);
  if (!each) return Walk(*it, rest, rule, place, problem);
  // The rule for the list itself reports a wrong type.
  if (!it->is_array()) return true;
  size_t i = 0;
  // Stops at the first bad element; an empty list has none and passes.
  for (const auto& element : *it) {
    if (!Walk(element, rest, rule, place + "[" + std::to_string(i) + "]", problem)) return false;
    ++i;
  }
  return true;
}

}  // namespace

// Null means that no rules exist for the request. The overloads below then let the answer pass and
// never call it blank.
const Shape* ShapeOf(RequestController::Request request) {
  for (const auto& e : Table())
    if (e.request == request) return &e.shape;
  return nullptr;
}

// A file's shape and not an answer's, so it stands outside the table and has no achievements rule.
const Shape& TrackFile() {
  static const Shape shape{{{"ID", Want::Int}, {"MapID", Want::Int}, {"Track", Want::String}}, OnFailure::ToModel};
  return shape;
}

// Only a text under "error" counts. {"error": 5} is no refusal and goes through the rules like any
// other answer.
bool IsRefusal(const Shape& shape, const engine::Json& answer) {
  if (!shape.readsRefusal || !answer.is_object()) return false;
  auto it = answer.find("error");
  return it != answer.end() && it->is_string();
}

// Shapes that are not judged, answers that are not objects and refusals are never blank: a refusal
// does say something.
bool IsBlank(const Shape& shape, const engine::Json& answer) {
  if (shape.blank == Blank::NotJudged || !answer.is_object() || IsRefusal(shape, answer)) return false;
  if (shape.blank == Blank::NoMember) {
    // Looks at every member, named in a rule or not, so an unknown key with a value is enough to
    // make the answer count.
    for (const auto& member : answer)
      if (!member.is_null()) return false;
    return true;
  }
  // Here a member counts only if a rule names it. For the mail claim {"Ach": [1]} is blank, and
  // {"Result": "ok"} is not.
  for (const Rule& rule : shape.rules) {
    const std::string_view path = rule.path;
    // Only the answer's own members: a nested rule is looked at through its parent's.
    if (path.find('.') != std::string_view::npos || path == kAch.path) continue;
    std::string_view name = path;
    if (name.ends_with("[]")) name.remove_suffix(2);
    auto it = answer.find(name);
    // Being there with a value is enough; whether the type is right is for Passes to say.
    if (it != answer.end() && !it->is_null()) return false;
  }
  return true;
}

bool IsBlank(RequestController::Request request, const engine::Json& answer) {
  const Shape* shape = ShapeOf(request);
  return shape && IsBlank(*shape, answer);
}

// problem is written only on failure, so callers should read it only after false.
bool Passes(const Shape& shape, const engine::Json& answer, std::string& problem) {
  if (!answer.is_object()) {
    problem = "the answer is not an object";
    return false;
  }
  // Must come before the rules, which would report the refusal's missing members as faults.
  if (IsRefusal(shape, answer)) return true;
  for (const Rule& rule : shape.rules)
    if (!Walk(answer, rule.path, rule, "", problem)) return false;
  return true;
}

// A request without a shape passes unchecked, even when its answer is not an object.
bool Passes(RequestController::Request request, const engine::Json& answer, std::string& problem) {
  const Shape* shape = ShapeOf(request);
  return !shape || Passes(*shape, answer, problem);
}

}  // namespace AnswerCheck
