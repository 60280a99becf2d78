#pragma once
// Stores the player's settings record on the server ("/auth/setextra", sent to the init host):
// "Extra" = the record's JSON text. The model keeps nothing between requests.
#include <string>

#include "data/DataOneParametr.h"

class DataSaves : public DataOneParametr {
 public:
  DataSaves() : DataOneParametr("Extra") {}
  RequestController::Request GetRequestType() const override { return RequestController::Request::Saves; }

  /// Where the game's settings saves go. The record is sent at once while the player is logged
  /// in. Before a login has succeeded (the request needs its token) the latest record waits and
  /// goes out right after it; a save whose transport went away before it was answered (a reload
  /// of the loader scene) is sent again through the next one once it has logged in.
  static void SaveRecord(const std::string& json);
  /// A record waits to be sent, or was sent and not yet answered.
  static bool IsSavePending();
  /// Forgets every waiting save (tests).
  static void ResetPending();
};
