#pragma once
// What the transport shows on the overlay-message layer above it: the small request notice, the
// full-screen waiter and its modal messages. The transport owns this interface and the
// composition root installs the menu's overlay behind it; without one the transport goes on
// without showing anything.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

class ITransportOverlay {
 public:
  virtual ~ITransportOverlay() = default;
  /// The small request notice, with a message ("" for none).
  virtual void OpenNotify(const std::string& text) = 0;
  virtual void CloseNotify() = 0;
  /// The full-screen waiter tinted with color; an open waiter keeps its first colour.
  virtual void OpenWaiter(engine::Color color) = 0;
  virtual void CloseWaiter() = 0;
  /// The server-error message: a title, a description and no action of its own.
  virtual void OpenError(const std::string& title, const std::string& description) = 0;
  /// The reconnect message; onReconnect runs when the player presses its button. False when
  /// there is no overlay to show it on.
  virtual bool OpenReconnect(const std::string& title, const std::string& description,
                             std::function<void()> onReconnect) = 0;

  /// The waiter's colour while a request is retried after an unexpected status.
  static constexpr engine::Color kYellow{1.f, 0.92f, 0.016f, 1.f};

  /// The installed overlay, or null.
  static ITransportOverlay* Current();
  static void Install(std::shared_ptr<ITransportOverlay> overlay);
};
