#pragma once
// Daily quest entries as the server sends them, for tests of the quest model and the quests screen.
#include <vector>

#include "engine/core/Json.h"

namespace testdata {

struct Quest {
  int id, done, all;
  bool finished = false;
};

/// The quests as an array of {"ID", "IsFinished", "PartsAll", "PartsCompleted", "Loot"}, each
/// paying 100 × its id in silver.
inline engine::Json QuestEntries(const std::vector<Quest>& quests) {
  engine::Json list = engine::Json::array();
  for (const auto& q : quests)
    list.push_back({{"ID", q.id},
                    {"IsFinished", q.finished},
                    {"PartsAll", q.all},
                    {"PartsCompleted", q.done},
                    {"Loot", engine::Json::array({{{"ID", 2}, {"SubID", 0}, {"Count", 100 * q.id}}})}});
  return list;
}

}  // namespace testdata
