#pragma once
// The content-server models: one gzip JSON file per recorded opponent run
// ({"ID", "MapID", "Track"}), downloaded one at a time through the transport's queue. A file that
// cannot be used (a refused name, too large, not gzip JSON) is answered at once as a bad
// download, so the caller always hears back and never fetches it again.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/DataBase.h"

/// The base of the content-server models.
class CdnBase : public IData {
 public:
  bool IsSuccess() const override { return isSuccess; }
  void Init() override {}
  /// args[0]: the path below the content host (a std::string).
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// The body as it came: size-capped, gunzipped (capped), parsed as a JSON object, then
  /// ParseJson; anything else is logged and ParseBad runs instead.
  virtual void LoadDataReicve(const std::string& bytes);
  virtual void ParseJson(const engine::Json& json);
  /// A download that could not be used.
  virtual void ParseBad();
  /// Calls the caller's callback with the model (the download path does not use it).
  virtual void ParseData(const std::string& bytes);
  bool IsPresentData() const override { return false; }

  /// Largest body accepted, compressed and unpacked: a track file is a few hundred kilobytes.
  static constexpr size_t kMaxFileBytes = 4u << 20;
  static constexpr size_t kMaxUnpackedBytes = 16u << 20;

 protected:
  DataCallback callbackLoadData;
  bool isSuccess = false;

 private:
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

/// The tracks of a race's opponents, one file at a time; the campaign sends it, and the
/// marathon model below behaves the same.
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
  void ParseData(const std::string& bytes) override;
  /// The last download; null when it could not be read.
  const EnemyCDNData* GetEnemy() const { return enemyCDNTrack ? &*enemyCDNTrack : nullptr; }
  int32_t RaceIndex() const { return raceIndex; }

  /// Letters, digits, '_', '-', '.', '/' (not leading, no "..") and at most 128 characters.
  static bool IsSafeFileName(std::string_view name);

 private:
  std::optional<EnemyCDNData> enemyCDNTrack;
  int32_t raceIndex = 0;
};

/// The marathon's opponent tracks (registered; no mode sends it yet).
class CDNDataMarathonLoadBotsTrack : public CDNDataCompaignBotTracks {};
