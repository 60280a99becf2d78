#pragma once
// The loaders of the static tables: one model per table that downloads it ("/stat/..._gzip",
// no parameters of its own) and hands a usable answer to its table. A download counts only when
// its rows member is present and of the table's shape; anything else leaves the table as it was.
#include <string>

#include "data/DataBase.h"

class DataManager;

class DataStaticSettingsBase : public DataBase, public IDataStaticSettings {
 public:
  using TableOf = DB* (*)(const DataManager&);
  DataStaticSettingsBase(RequestController::Request request, const char* serverKey, TableOf table)
      : request_(request), serverKey_(serverKey), table_(table) {}

  RequestController::Request GetRequestType() const override { return request_; }
  /// Success when the table can read the answer; only then does the table take it.
  void ParseJson(const engine::Json& json) override;
  bool IsPresentData() const override;

  int32_t GetVersionDB() const override;
  std::string GetVersionServerKey() const override { return serverKey_; }
  DB* GetDatabase() const override { return CurrentDB(); }
  /// The registry's table of this loader.
  DB* CurrentDB() const;

 private:
  RequestController::Request request_;
  const char* serverKey_;
  TableOf table_;
};

class DataChestSettings : public DataStaticSettingsBase {
 public:
  DataChestSettings();
};

class DataUserUpSettings : public DataStaticSettingsBase {
 public:
  DataUserUpSettings();
};

class DataCompaignGiftPassSettings : public DataStaticSettingsBase {
 public:
  DataCompaignGiftPassSettings();
};

namespace Menu::SearchIngr {
class DataCompaignRewardSettings : public DataStaticSettingsBase {
 public:
  DataCompaignRewardSettings();
};
}  // namespace Menu::SearchIngr

namespace Menu::Static {
class DataCompaignLootOnceSettings : public DataStaticSettingsBase {
 public:
  DataCompaignLootOnceSettings();
};
}  // namespace Menu::Static

class DataCompaignPriceTriesResetSettings : public DataStaticSettingsBase {
 public:
  DataCompaignPriceTriesResetSettings();
};

namespace Menu::SearchIngr {
class DataCompainReqSettings : public DataStaticSettingsBase {
 public:
  DataCompainReqSettings();
};
}  // namespace Menu::SearchIngr

namespace Menu::Static {
class DataCompainLevelStatSettings : public DataStaticSettingsBase {
 public:
  DataCompainLevelStatSettings();
};
}  // namespace Menu::Static

class DataCarStaticSettings : public DataStaticSettingsBase {
 public:
  DataCarStaticSettings();
};

class DataLevelUpPriceSettings : public DataStaticSettingsBase {
 public:
  DataLevelUpPriceSettings();
};

class DataSetUpPriceSettings : public DataStaticSettingsBase {
 public:
  DataSetUpPriceSettings();
};

class DataStarsUpPriceSettings : public DataStaticSettingsBase {
 public:
  DataStarsUpPriceSettings();
};

class DataCraftPartSettings : public DataStaticSettingsBase {
 public:
  DataCraftPartSettings();
};

class DataEventStaticSettings : public DataStaticSettingsBase {
 public:
  DataEventStaticSettings();
};

namespace Menu::Static {
class DataShopSettings : public DataStaticSettingsBase {
 public:
  DataShopSettings();
};
}  // namespace Menu::Static

class DataShareInviteLootSettings : public DataStaticSettingsBase {
 public:
  DataShareInviteLootSettings();
};

class DataCarParameterFormulaSettings : public DataStaticSettingsBase {
 public:
  DataCarParameterFormulaSettings();
};

class DataMarathonSettings : public DataStaticSettingsBase {
 public:
  DataMarathonSettings();
};

namespace Menu::Static {
class DataQuest7WeekSettings : public DataStaticSettingsBase {
 public:
  DataQuest7WeekSettings();
};
}  // namespace Menu::Static

namespace Menu::Static {
class DataSkinsSettings : public DataStaticSettingsBase {
 public:
  DataSkinsSettings();
};
}  // namespace Menu::Static

class DataTournamentSettings : public DataStaticSettingsBase {
 public:
  DataTournamentSettings();
  /// Writes the whole answer to the log first.
  void ParseJson(const engine::Json& json) override;
};

class DataAchievementSettings : public DataStaticSettingsBase {
 public:
  DataAchievementSettings();
};
