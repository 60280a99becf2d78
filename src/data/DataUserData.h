#pragma once
// The player's whole state ("/userdata/all_gzip"): the static tables' versions, the player's own
// profile, the server options and links, and one section per feature, routed to the feature's
// model once the static tables are current. DataMain ("/userdata/main") refreshes the profile.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataBase.h"
#include "data/EnergyInfo.h"
#include "engine/core/Action.h"
#include "engine/core/Json.h"
#include "engine/core/Routine.h"

namespace Menu::User {

/// A player's public profile.
class User {
 public:
  virtual ~User() = default;
  int32_t aid = 0;
  int32_t level = 0;
  std::string nickName;
  /// Country identity code.
  std::string country;
  int32_t avatarID = 0;
  int32_t power = 0;
  std::string invateCode;
  std::vector<int32_t> availableAvatars;

  engine::Event<int> onLevelChange;
  engine::Event<int> onAvatarChange;
  engine::Event<const std::string&> onNickNameChange;
  engine::Event<int> onPowerChange;

  int32_t Level() const { return level; }
  /// Stores and raises onLevelChange only when the value changes.
  void SetLevel(int32_t v);
  int32_t AvatarID() const { return avatarID; }
  void SetAvatarID(int32_t v);
  const std::string& NickName() const { return nickName; }
  void SetNickName(const std::string& v);
  int32_t Power() const { return power; }
  void SetPower(int32_t v);

  /// Fills the profile from a player object; members are read only when present.
  virtual void Parse(const engine::Json& json);
};

/// The server's options.
struct Options {
  int32_t benzinRestoreSeconds = 0;
  int32_t campaignHeroicMaxTries = 0;
  /// The server's clock, seconds since 1970.
  int32_t serverTime = 0;
  int32_t showInviteFriend = 0;
  int32_t showDownloadNewVersionSoft = 0;
  int32_t maxFriends = 0;
  int32_t autoRaceGoldPrice = 0;
  int32_t autoRaceVideoHoursShift = 0;
  int32_t showInterAfterLevels = 0;
  int32_t interPeriod = 0;
};

}  // namespace Menu::User

class DataUserData : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::UserData; }
  void ParseJson(const engine::Json& json) override;

  /// The start-up gate: the static tables are current and every section has been routed.
  bool IsStaticAndUserDataLoaded() const { return isStaticLoaded && isUserDataParsed; }
  bool IsStaticLoaded() const { return isStaticLoaded; }
  void SetStaticLoaded(bool v) { isStaticLoaded = v; }
  bool IsUserDataParsed() const { return isUserDataParsed; }

  /// Fills myself, the options and the links from a "Main" object; false when it lacks what it
  /// needs (what was read stays).
  bool ParseMyselfData(const engine::Json& main);
  /// Routes the sections of the kept answer to their models in document order.
  void ParseAllUserData();
  /// Asks for the user data again and routes only the named sections of its answer, in document
  /// order ("Main" fills the profile in place, so its subscribers see the changes); the static
  /// tables and the start-up gate are left alone. done gets whether an answer with the player's
  /// data came (an answer that does not have the shape of one is asked for again first).
  void ReloadSections(std::vector<std::string> sections, std::function<void(bool)> done);

  Menu::User::User* Myself() const { return myself.get(); }
  const Menu::User::Options& GetOptions() const { return options; }

  std::string privacyPolicyUrl, termsUrl, youtubeUrl, instUrl, siteUrl;

  /// Where a section goes: the receiver gets the section's value, or {name: value} for a
  /// wrapped section. Only the sections of the user-data format can be registered.
  using SectionReceiver = std::function<void(const engine::Json& argument)>;
  static bool RegisterSectionReceiver(const std::string& section, SectionReceiver receiver);
  /// The sections of the user-data format, in table order, with whether each is wrapped.
  static const std::vector<std::pair<std::string, bool>>& SectionTable();

  // --- the static-table sync

  /// One announced table version.
  struct VersionKeys {
    std::string serverKey;
    int32_t vers = 0;
  };
  /// Takes "GlobalVersions" ({server key: version}, in document order) and starts the pass.
  void ParseGlobalVersionData(const engine::Json& versions);
  /// What the local copies did for one announced key.
  enum class LocalLoad {
    /// No loader or no table for the key (logged).
    Skipped,
    /// The built-in or the stored copy has the announced version.
    Current,
    /// Neither has it: the table must be downloaded.
    Stale,
  };
  /// Loads the built-in copy of the key's table and, when its version differs from the
  /// announced one, the stored copy; the loader is kept as the current one.
  LocalLoad LoadStaticLocally(const VersionKeys& key);
  /// The download callback of the pass.
  void StaticLoadCallback(IData* data);

  const std::vector<VersionKeys>& StatKeys() const { return statKeys; }
  int32_t StaticDataIterator() const { return staticDataIterator; }
  bool IsLoadingProcess() const { return isLoadingProcess; }
  /// Tables downloaded in the current pass.
  int32_t DownloadedTables() const { return downloadedTables_; }

  /// Seconds between the waiter's looks at the gate.
  static constexpr double kPollSeconds = 0.1;
  /// Seconds the pass waits after each table taken locally, and between its looks while a
  /// download is under way.
  static constexpr double kStaticStepSeconds = 0.05;
  /// Waits before the retries of a table whose answer could not be used; after the last one
  /// the copy last loaded stays.
  static constexpr double kStaticRetrySeconds[] = {1, 2, 4, 8};

 private:
  engine::Routine AllLoadDataWaiter(std::weak_ptr<char> life);
  /// Hands one section to its receiver ("Main" excepted).
  void RouteSection(const std::string& name, const engine::Json& value);
  engine::Routine CheckLoadStatic(std::weak_ptr<char> life, uint64_t pass);

  std::vector<VersionKeys> statKeys;
  int32_t staticDataIterator = 0;
  bool isLoadingProcess = false;
  IDataStaticSettings* dataStaticSettingsCach = nullptr;
  int32_t failedDownloads_ = 0;
  int32_t downloadedTables_ = 0;
  uint64_t pass_ = 0;

  std::unique_ptr<Menu::User::User> myself = std::make_unique<Menu::User::User>();
  Menu::User::Options options;
  bool isUserDataParsed = false;
  bool isStaticLoaded = false;
  std::optional<engine::Json> jObjectTmp;
  uint64_t generation_ = 0;

  friend class DataMain;
};

class DataMain : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::Main; }
  void ParseJson(const engine::Json& json) override;
};
