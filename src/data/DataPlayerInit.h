#pragma once
// The login ("/user/init"): the answer gives the account id, the token and the host labels of
// the transport, the minimum build, the A/B test id and the player's saved settings record.
#include <functional>
#include <string>
#include <string_view>

#include "data/DataBase.h"

class DataPlayerInit : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::PlayerInit; }
  /// args: client id, local time text, device data; sent as "Gaid", "LT", "Data".
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  void ParseJson(const engine::Json& json) override;

  /// The running build is older than the server's minimum.
  bool IsVersionInvalid() const { return isVersionInvalid; }
  const std::string& ABTestId() const { return abTestId; }
  bool IsMigrateUser() const { return isMigrateUser; }
  bool IsABTestActivated() const { return true; }

  /// A host label as the server may give it: 1 to 63 letters, digits or inner hyphens.
  static bool IsDnsLabel(std::string_view label);

  /// Reads the settings record text of the answer into the game's settings (the settings owner
  /// installs it).
  static void SetSettingsReader(std::function<void(const std::string& extra)> reader);

 private:
  bool isVersionInvalid = false;
  std::string abTestId;
  bool isMigrateUser = false;
};
