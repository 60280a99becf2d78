#pragma once
// What a view is opened with: each view defines its own open-info type and casts to it.
#include <memory>

class IOpenInfo {
 public:
  virtual ~IOpenInfo() = default;
};

using OpenInfoPtr = std::shared_ptr<IOpenInfo>;
