/*
 * Hints are rows in one vector, and progress is the isComplete flag inside each row, so showing a
 * hint comes down to passing its needIdsPreviousComplete to IsIdsComplete. SetComplete and
 * SkipAllSteps change the flags first and raise onComplete afterwards, so subscribers that query
 * the table see the new state. Pointers from GetHelperAtId point into the vector and last only
 * until the rows are replaced.
 */
#include "data/HelperWindowsDatabase.h"

#include <algorithm>

#include "core/Logger.h"
#include "data/AuthoredAsset.h"
#include "engine/io/JsonAccess.h"

HelperWindowsDatabase::HelperWindowsDatabase() : DB("HelperWindowsDatabase", RowsShape::Array) {}

bool HelperWindowsDatabase::Load() { return AuthoredAsset::LoadInto(*this, "HelperWindowsDatabase"); }

void HelperWindowsDatabase::FromJson(const engine::Json& doc) {
  namespace J = engine::json;
  constexpr std::string_view ctx = "hint table";
  AuthoredAsset::ReadRows(doc, "helperInfos", helperInfos, [&](const engine::Json& r) {
    Menu::Tutorial::HelperInfo h;
    h.editorName = J::GetString(r, "editorName", "", ctx);
    h.id = J::GetInt(r, "id", 0, ctx);
    h.cntRetry = J::GetInt(r, "cntRetry", 0, ctx);
    h.isComplete = J::GetBool(r, "isComplete", false, ctx);
    // The list is optional: without the key GetArray is not called and the hint has no
    // prerequisites. Entries that are not integers are dropped one by one, and the others still
    // count.
    if (const engine::Json* need =
            r.contains("needIdsPreviousComplete") ? J::GetArray(r, "needIdsPreviousComplete", ctx) : nullptr)
      for (const auto& id : *need)
        if (id.is_number_integer()) h.needIdsPreviousComplete.push_back(id.get<int32_t>());
    return h;
  });
}

Menu::Tutorial::HelperInfo* HelperWindowsDatabase::GetHelperAtId(int32_t id) {
  for (auto& h : helperInfos)
    if (h.id == id) return &h;
  Logger::LogError("Database don't find helper by id ", id);
  return nullptr;
}

void HelperWindowsDatabase::SetComplete(Menu::Tutorial::HelperInfo& info) {
  info.isComplete = true;
  onComplete.Invoke();
}

// The walk goes over the rows, not the ids, so an empty list gives true. With ids {3, 99} and no
// row 99, row 3 alone decides.
bool HelperWindowsDatabase::IsIdsComplete(const std::vector<int32_t>& ids) const {
  return std::all_of(helperInfos.begin(), helperInfos.end(), [&](const Menu::Tutorial::HelperInfo& h) {
    return h.isComplete || std::find(ids.begin(), ids.end(), h.id) == ids.end();
  });
}

void HelperWindowsDatabase::SkipAllSteps() {
  for (auto& h : helperInfos) h.isComplete = true;
  onComplete.Invoke();
}

void HelperWindowsDatabase::ResetTutorial() {
  // Rows authored as complete are cleared too, so the result can differ from a fresh load.
  for (auto& h : helperInfos) h.isComplete = false;
}
