/*
 * Turns mail answers into the message list, keeps the ids of read messages in the device's
 * preferences, and sorts the answer to a reward claim into accepted, refused or unconfirmed. A
 * mail answer passes through ParseMailArray, which drops unreadable messages and then replaces the
 * whole list. HasNew compares that list with the read-state record, so MailSaver::Init has to load
 * the record first. A claim leaves the list alone; taking the message out is a separate call to
 * Remove.
 */
#include "social/DataMail.h"

#include <algorithm>

#include "core/Logger.h"
#include "data/DataArgs.h"
#include "engine/core/Json.h"
#include "engine/core/Statics.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/Prefs.h"

namespace J = engine::json;

namespace Menu::Mail {

namespace {

// The one record of the run (MailSaver's).
MailSave mailSave;
// Exists only to register the reset, which empties the record in memory but not the stored one.
// Init must run again before OnSelectMessage, or Store would write the emptied record over the
// saved ids.
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] { mailSave = MailSave{}; });

// The stored record, or none when the text is not {"openedMailIDs": [whole numbers]}.
std::optional<MailSave> ReadRecord(const std::string& text) {
  auto doc = J::Parse(text, "mail read state");
  if (!doc || !doc->is_object()) return std::nullopt;
  const engine::Json* ids = J::Find(*doc, "openedMailIDs");
  if (!ids || !ids->is_array()) return std::nullopt;
  MailSave record;
  // One bad id rejects the whole record: [5, 2147483648] yields none, so 5 is lost too.
  for (const auto& id : *ids) {
    auto v = J::AsInt64(id);
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
    record.openedMailIDs.push_back(static_cast<int32_t>(*v));
  }
  return record;
}

}  // namespace

void MailSaver::Init() {
  mailSave = MailSave{};
  const std::string text = engine::Prefs::GetString(kPrefsKey, "");
  if (text.empty()) {
    Store();
    return;
  }
  if (auto record = ReadRecord(text)) {
    mailSave = std::move(*record);
    return;
  }
  // Logged before Store, which overwrites the unreadable text with an empty record.
  Logger::LogError("The mail read state \"", kPrefsKey,
                   "\" is not a read-state record; every message counts as new: ", text.substr(0, 200));
  Store();
}

const MailSave& MailSaver::Record() { return mailSave; }

bool MailSaver::IsNew(int32_t id) {
  const auto& ids = mailSave.openedMailIDs;
  return std::find(ids.begin(), ids.end(), id) == ids.end();
}

void MailSaver::OnSelectMessage(int32_t id) {
  mailSave.openedMailIDs.push_back(id);
  Store();
}

// Writes the complete list from memory, so an id missing there also disappears from the device.
void MailSaver::Store() {
  engine::Json ids = engine::Json::array();
  for (int32_t id : mailSave.openedMailIDs) ids.push_back(id);
  engine::Prefs::SetString(kPrefsKey, engine::Json{{"openedMailIDs", std::move(ids)}}.dump());
  engine::Prefs::Save();
}

}  // namespace Menu::Mail

// ---------------------------------------------------------------- the list

namespace {

// One message of a message array; none when a key is missing or of the wrong type (logged).
std::optional<Menu::Mail::MailInfo> ReadMessage(const engine::Json& m) {
  const char* missing = nullptr;
  const engine::Json* info = m.is_object() ? J::Find(m, "Info") : nullptr;
  const engine::Json* idValue = m.is_object() ? J::Find(m, "LootID") : nullptr;
  const std::optional<int64_t> id = idValue ? J::AsInt64(*idValue) : std::nullopt;
  // The order matters: each key is proven present before the const operator[] reads it, which
  // nlohmann-style JSON does not allow for a missing key. The first failed test names the problem.
  if (!m.is_object()) missing = "an object";
  else if (!id || *id < INT32_MIN || *id > INT32_MAX) missing = "a whole \"LootID\"";
  else if (!J::Find(m, "Type") || !m["Type"].is_string()) missing = "\"Type\"";
  else if (!m.contains("Loot") || !(m["Loot"].is_array() || m["Loot"].is_null())) missing = "\"Loot\"";
  else if (!info || !info->is_object()) missing = "\"Info\"";
  else if (!J::Find(*info, "Title") || !(*info)["Title"].is_string()) missing = "\"Info\".\"Title\"";
  else if (!J::Find(*info, "Message") || !(*info)["Message"].is_string()) missing = "\"Info\".\"Message\"";
  if (missing) {
    Logger::LogWarning("A mail message without ", missing, " is left out: ", m.dump().substr(0, 200));
    return std::nullopt;
  }
  Menu::Mail::MailInfo mail;
  mail.lootID = static_cast<int32_t>(*id);
  mail.type = m["Type"].get<std::string>();
  // A null "Loot" passed the checks above and reaches FromArray as a null pointer.
  mail.loot = Menu::Loot::FromArray(m["Loot"].is_array() ? &m["Loot"] : nullptr);
  mail.title = (*info)["Title"].get<std::string>();
  mail.description = (*info)["Message"].get<std::string>();
  return mail;
}

}  // namespace

void DataMail::ParseJson(const engine::Json& json) {
  // Runs before any check, so even a failed answer drops the earlier messages and leaves a list
  // that is present but empty.
  mailInfos.emplace();
  const engine::Json* data = json.is_object() ? J::Find(json, "Data") : nullptr;
  // "Data" null is a player without mail; anything else but an array is not a mail answer.
  const bool none = json.is_object() && json.contains("Data") && json["Data"].is_null();
  // {"Data": null} and {"Data": []} both succeed with no mail; {"Data": {}} or a missing key
  // fails.
  isSuccess = none || (data && data->is_array());
  if (data && data->is_array()) ParseMailArray(*data);
  else if (!none) Logger::LogWarning("The mail answer has no message list; the mail is empty");
  DataBase::ParseJson(json);
}

// Anything but an array also replaces the list, with an empty one.
void DataMail::ParseMailArray(const engine::Json& array) {
  std::vector<Menu::Mail::MailInfo> list;
  if (array.is_array())
    for (const auto& m : array)
      if (auto mail = ReadMessage(m)) list.push_back(std::move(*mail));
  Logger::Log("Mail: ", list.size(), " messages");
  mailInfos = std::move(list);
}

// Erases every message with this id and does nothing before the first list; the id stays in the
// read-state record.
void DataMail::Remove(int32_t lootID) {
  if (mailInfos) std::erase_if(*mailInfos, [&](const auto& m) { return m.lootID == lootID; });
}

bool DataMail::HasNew() const {
  if (!mailInfos) return false;
  return std::any_of(mailInfos->begin(), mailInfos->end(),
                     [](const auto& m) { return Menu::Mail::MailSaver::IsNew(m.lootID); });
}

// ---------------------------------------------------------------- the claim

void DataGetMailReward::LoadData(DataCallback callback, const DataArgs& args) {
  parametrsLoadData = {{"MailID", std::to_string(ArgOr<int>(args, 0, 0))}};
  Send(callback, args);
}

void DataGetMailReward::ParseJson(const engine::Json& json) {
  // The test returns true for a refusal: only the exact text "ok" gives false, so "OK" or the
  // number 1 is refused.
  outcome = Unconfirmed::Classify(RequestController::Request::MailGet, json, [&] {
    const engine::Json* result = J::Find(json, "Result");
    return !(result && result->is_string() && result->get<std::string>() == "ok");
  });
  // False for both a refused and an unconfirmed claim; only outcome tells them apart.
  isSuccess = outcome == PaidOutcome::Accepted;
  if (outcome == PaidOutcome::Unconfirmed)
    Logger::LogWarning("The mail claim's answer holds no result; the claim is not confirmed");
  DataBase::ParseJson(json);
}
