#pragma once
// The analytics singleton on the game core: holds the head of the chain and runs the server
// link's once-a-second sender.
#include <memory>

#include "core/AnalyticBase.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Menu {

class Analytics : public engine::Component {
 public:
  static Analytics* Instance() { return instance_.Get(); }

  /// Builds the chain once: a head link whose next link is the server link.
  void Init();
  /// The head of the chain (null before Init).
  AnalyticBase* Event() const { return analiticBase.get(); }
  /// The chain's server link (null before Init).
  ServerAnalytic* Server() const { return server_.get(); }

  /// Sends an event through the current chain; nothing when no chain exists yet.
  static void Send(const std::string& key);

  std::shared_ptr<AnalyticBase> analiticBase;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void StartSender();
  engine::RoutineHandle sender_;
  engine::Routine Sender(std::shared_ptr<ServerAnalytic> link);
  static engine::Ref<Analytics> instance_;
  std::shared_ptr<ServerAnalytic> server_;
};

}  // namespace Menu
