#pragma once
// What the transport shows on the overlay-message layer above it: the small request notice, the
// full-screen waiter and its modal messages. The transport owns this interface and the menu
// installs its overlay behind it (engine::Hook<ITransportOverlay>); without one the transport
// goes on without showing anything.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

class ITransportOverlay {
 public:
  virtual ~ITransportOverlay() = default;
  /// The small request notice, with a message ("" for none).
  virtual void OpenNotify(const std::string& text) { (void)text; }
  virtual void CloseNotify() {}
  /// The full-screen waiter tinted with color; an open waiter keeps its first colour.
  virtual void OpenWaiter(engine::Color color) { (void)color; }
  virtual void CloseWaiter() {}
  /// The server-error message: a title, a description and no action of its own.
  virtual void OpenError(const std::string& title, const std::string& description) {
    (void)title;
    (void)description;
  }
  /// The reconnect message; onReconnect runs when the player presses its button. False when
  /// there is no overlay to show it on.
  virtual bool OpenReconnect(const std::string& title, const std::string& description,
                             std::function<void()> onReconnect) {
    (void)title;
    (void)description;
    (void)onReconnect;
    return false;
  }

  /// The waiter's colour while a request is retried after an unexpected status.
  static constexpr engine::Color kYellow{1.f, 0.92f, 0.016f, 1.f};
};
