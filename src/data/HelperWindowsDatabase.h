#pragma once
// The hint table of the menu's hint windows: authored rows with prerequisites, whose completion
// lives in memory for the run. It belongs to the static tables' family, but the server never
// feeds it: its server operations do nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "core/SafeAction.h"
#include "data/DB.h"

namespace Menu::Tutorial {

/// One authored hint.
struct HelperInfo {
  std::string editorName;  ///< a label for the authors
  int32_t id = 0;
  int32_t cntRetry = 0;  ///< not used
  bool isComplete = false;
  /// Hints that must be complete before this one shows.
  std::vector<int32_t> needIdsPreviousComplete;
};

}  // namespace Menu::Tutorial

class HelperWindowsDatabase : public DB {
 public:
  HelperWindowsDatabase();

  std::vector<Menu::Tutorial::HelperInfo> helperInfos;
  /// Raised whenever completion changes.
  SafeAction<> onComplete;

  /// Reads the authored rows (assets/lookup/HelperWindowsDatabase.json); false when missing.
  bool Load();
  void FromJson(const engine::Json& doc);

  /// The first row with that id; null and "Database don't find helper by id " when none.
  Menu::Tutorial::HelperInfo* GetHelperAtId(int32_t id);
  /// Marks the row complete and raises onComplete.
  void SetComplete(Menu::Tutorial::HelperInfo& info);
  /// Whether every row whose id is listed is complete; ids without a row are ignored.
  bool IsIdsComplete(const std::vector<int32_t>& ids) const;
  /// Marks every row complete and raises onComplete once.
  void SkipAllSteps();
  /// Marks every row not complete, without raising onComplete.
  void ResetTutorial();

  // The server never sends this table.
  void ParseJson(const engine::Json&) override {}
  void ClearDB() override {}
  void LoadOriginalDB() override { Load(); }

 protected:
  void ParseData(const engine::Json&) override {}
};
