#pragma once
// The player's mail: messages the server sends, each carrying a reward ("/userdata/mail", also
// refreshed by the ping), the claim that takes a message's reward ("/userdata/mailconfirm"), and
// which messages the player has read, kept only on the device under "NewMail".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataBase.h"
#include "data/Loot.h"
#include "data/Unconfirmed.h"

namespace Menu::Mail {

/// One message.
struct MailInfo {
  /// The message's id, also the id it is claimed by.
  int32_t lootID = 0;
  /// The message type; it picks the localised texts "mt" + type + "_title" / "_text".
  std::string type;
  std::shared_ptr<Menu::Loot> loot = std::make_shared<Menu::Loot>();
  /// The server's own texts, shown when the type has no localised ones.
  std::string title, description;
};

/// The read-state record, stored as {"openedMailIDs": [id, ...]}.
struct MailSave {
  std::vector<int32_t> openedMailIDs;
};

/// The one read-state record of the run; ids are only ever added.
class MailSaver {
 public:
  static constexpr const char* kPrefsKey = "NewMail";
  /// Reads the record from the device store (at every start of the menu scene). Without the
  /// key, or with a value that is not such a record (logged), the record starts empty and is
  /// stored at once.
  static void Init();
  /// True unless the player has read the message.
  static bool IsNew(int32_t id);
  /// Marks the message read and stores the whole record again.
  static void OnSelectMessage(int32_t id);
  /// The record (mailSave).
  static const MailSave& Record();

 private:
  static void Store();
};

}  // namespace Menu::Mail

class DataMail : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::Mail; }
  /// The list becomes empty, then holds the messages of "Data" when it is an array (an answer
  /// without it leaves the list empty, logged); then the common tail.
  void ParseJson(const engine::Json& json) override;
  /// Replaces the list with the messages of a message array (the mail answer's "Data", the
  /// ping's "Mail"), in array order; a message that lacks a key or has one of the wrong type is
  /// left out, logged.
  void ParseMailArray(const engine::Json& array);
  /// Removes a message from the list (its reward was taken).
  void Remove(int32_t lootID);

  /// The messages in server order; none before the first mail or ping answer.
  const std::optional<std::vector<Menu::Mail::MailInfo>>& MailInfos() const { return mailInfos; }
  /// True when some message of the list is not read yet; false while there is no list.
  bool HasNew() const;

 private:
  std::optional<std::vector<Menu::Mail::MailInfo>> mailInfos;
};

class DataGetMailReward : public PaidRequest {
 public:
  DataGetMailReward() : PaidRequest(PaidOutcome::Refused) {}
  RequestController::Request GetRequestType() const override { return RequestController::Request::MailGet; }
  /// args[0]: the message's id (int), sent as "MailID".
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// An answer without a "Result" (asked for once more by the transport) leaves the claim not
  /// confirmed; then any "Result" but the text "ok" is the server's refusal (as is an "error"
  /// beside no result); "ok" is the claim's success. Then the common tail.
  void ParseJson(const engine::Json& json) override;
};
