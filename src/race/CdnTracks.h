#pragma once
// Downloads of recorded opponent tracks from the content server: one gzip JSON file per run,
// fetched through the transport's single queue with a policy that accepts only status 200.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/DataBase.h"
#include "net/Retrayer.h"

/// The base of the content-server models.
class CdnBase : public IData {
 public:
  bool IsSuccess() const override { return isSuccess; }
  void Init() override {}
  /// args[0]: the path below the content host (a std::string).
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// The body as it came: gunzipped (capped), parsed as a JSON object, then ParseJson. A body
  /// that is not gzip JSON is logged and ParseBad runs instead, so the caller always hears back.
  virtual void LoadDataReicve(const std::string& bytes);
  virtual void ParseJson(const engine::Json& json);
  /// A download that could not be read.
  virtual void ParseBad();
  bool IsPresentData() const override { return false; }

 protected:
  DataCallback callbackLoadData;
  bool isSuccess = false;

 private:
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

/// The tracks of a campaign race's opponents.
class CDNDataCompaignBotTracks : public CdnBase {
 public:
  struct EnemyCDNData {
    int32_t enemyID = 0;
    int32_t mapId = 0;
    std::string trackBase64;
    int32_t raceIndex = 0;
  };

  /// args: the file name (std::string) and the race index (int); downloads name + ".gzip".
  /// A name outside the safe file-name characters is refused with a log line and answered as a
  /// bad download at once.
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  void ParseJson(const engine::Json& json) override;
  void ParseBad() override;
  /// The last download; null when it could not be read.
  const EnemyCDNData* GetEnemy() const { return enemyCDNTrack ? &*enemyCDNTrack : nullptr; }
  int32_t RaceIndex() const { return raceIndex; }

  /// Letters, digits, '_', '-', '.', '/' (not leading, no "..") and at most 128 characters.
  static bool IsSafeFileName(std::string_view name);

 private:
  std::optional<EnemyCDNData> enemyCDNTrack;
  int32_t raceIndex = 0;
};

/// The download policy: the regular policy's overlays, back-off (1, 2, 4 and 8 s) and reconnect
/// message, but a GET without a form, and only status 200 counts as an answer.
class CDNRetrayer : public RegularRetrayer {
 public:
  static std::shared_ptr<CDNRetrayer> Create(INetwork* network);
  std::shared_ptr<WebRequest> CreateRequest() override;
  void Success() override;

 private:
  explicit CDNRetrayer(INetwork* network) : RegularRetrayer(network, false) {}
};

/// Queues a GET of "<scheme>://" + content prefix + content host + "/" + path.
void SendCDN(const std::string& path, std::function<void(const std::string& bytes)> callback);
