#pragma once
// The race hand-off between the menu and the race scene. This file carries the recorded-track
// codec: a track travels as an MS-NRBF object stream ("Gameplay.BotRout" with generic lists of
// "CarStampControl" and "CarStampBehaviur"), in Base64 when it goes through JSON.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "track/BotRout.h"

class CrossSceneData {
 public:
  /// The library name the track classes are written with.
  static const std::string& TrackLibrary();

  /// A new track of the two lists (carID 0), as standard Base64 of its stream.
  static std::string SerializeCarStampClassToBase64(const std::vector<CarStampBehaviur>& behaviurs,
                                                    const std::vector<CarStampControl>& controls);
  /// The track of a Base64 stream; null and a log line when the text is not Base64, the bytes
  /// are not a valid stream, or the root is not a "Gameplay.BotRout".
  static std::shared_ptr<Gameplay::BotRout> DeserializeCarStampBase64ToClass(std::string_view text);

  static std::vector<uint8_t> SerializeCarStampClassToByte(const std::vector<CarStampBehaviur>& behaviurs,
                                                           const std::vector<CarStampControl>& controls);
  static std::shared_ptr<Gameplay::BotRout> DeserializeCarStampByteToClass(std::span<const uint8_t> bytes);
};
