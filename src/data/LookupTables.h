#pragma once
// The presentation tables that ship with the package and never change at run time: names,
// icons and texts of resource kinds and currencies, the tracks and their descriptions, a picture
// per car class, the icon lists, the texts of the daily text quests and the country flags.
// Images are paths under assets/ (empty: none).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/CarType.h"
#include "data/Loot.h"
#include "data/ResType.h"
#include "engine/core/Json.h"

namespace Menu {

struct ResInfo {
  std::string titleEditor;
  ResType resType = ResType::Free;
  std::string icon, bgIcon;
  std::string title, desc;
};

struct CurrencyInfo {
  std::string titleEditor;
  CurrencyType currencyType = CurrencyType::Free;
  std::string icon, bgIcon;
  std::string title, desc;
};

std::string_view ToString(CurrencyType type);

}  // namespace Menu

class ResourceDatabase {
 public:
  std::vector<Menu::ResInfo> questsInfos;
  std::vector<Menu::CurrencyInfo> currencyInfos;
  const Menu::ResInfo* GetResInfoAtType(Menu::ResType resType) const;
  const Menu::CurrencyInfo* GetCurrencyInfoAtType(Menu::CurrencyType currencyType) const;
  bool Load();
  void FromJson(const engine::Json& doc);
};

struct MapInfo {
  std::string titleEditor;
  int32_t mapID = 0;
  /// The name of the track's object template.
  std::string mapInstantiateName;
  std::string shortDesc, desc;
  std::string lagreIcon;
};

class MapDatabase {
 public:
  std::string editorSprite;
  std::vector<MapInfo> sandMapInfos, swampMapInfos, snowMapInfos, hillMapInfos, sportMapInfos, ramMapInfos,
      simplyMapInfos;
  /// Searches the lists in the order sand, swamp, snow, hill, sport, ram, simply.
  const MapInfo* GetMapInfoAtId(int32_t mapId) const;
  const MapInfo* GetMapInfoAtInstanceName(std::string_view name) const;
  bool Load();
  void FromJson(const engine::Json& doc);

 private:
  template <class Pred>
  const MapInfo* Search(Pred pred) const;
};

struct MapData {
  Menu::CarType carType = Menu::CarType::Non;
  std::string mapSprite;
};

class MapsDatabase {
 public:
  std::vector<MapData> mapParameters;
  /// The first picture of that car class, or null.
  const MapData* GetMap(Menu::CarType carType) const;
  bool Load();
  void FromJson(const engine::Json& doc);
};

/// An icon list by index; the part icons are laid out in blocks of ten per part.
class GraphicsResourceDatabase {
 public:
  explicit GraphicsResourceDatabase(std::string assetName = {}) : name_(std::move(assetName)) {}
  std::vector<std::string> listSprites;
  /// The image at index n; empty outside the list.
  std::string GetIconByNumber(int32_t n) const;
  /// The image at index set + part * 10.
  std::string GetPartIcon(int32_t set, int32_t part) const { return GetIconByNumber(set + part * 10); }
  bool Load();
  void FromJson(const engine::Json& doc);

 private:
  std::string name_;
};

namespace Menu::TextQuest {
struct TextQuestInfo {
  int32_t questId = 0;
  std::string icon;
  std::string titleQuest, descQuest;
};
}  // namespace Menu::TextQuest

class TextQuestsDatabase {
 public:
  std::vector<Menu::TextQuest::TextQuestInfo> questsInfos;
  const Menu::TextQuest::TextQuestInfo* GetTextQuestInfoAtID(int32_t questId) const;
  bool Load();
  void FromJson(const engine::Json& doc);
};

namespace Menu::Static {

struct Country {
  /// The country code as the server sends it in a player's profile.
  std::string identy;
  std::string flag;
};

class CountryIconDatabase {
 public:
  std::vector<Country> countries;
  /// The flag of the first country whose code equals exactly; empty (no log) when none does.
  std::string GetFlagSpriteAtIdentity(std::string_view code) const;
  const std::vector<Country>& GetList() const { return countries; }
  bool Load();
  void FromJson(const engine::Json& doc);
};

}  // namespace Menu::Static
