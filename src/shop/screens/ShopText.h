#pragma once
// Small steps the shop's screens share: showing an optional part, localised texts with their
// numbered arguments, the player's level, and authored values read without trusting their types.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/SafeAction.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Ref.h"
#include "ui/TimerTick.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Menu::Shop {

/// Shows or hides the object when there is one.
void Show(const engine::Ref<engine::GameObject>& obj, bool shown);
/// Writes the text when there is a label.
void Write(const engine::Ref<engine::Text>& label, const std::string& text);
/// The localised text of key with "{0}", "{1}", ... replaced by the numbers in order.
std::string Localized(const std::string& key, std::initializer_list<int32_t> args = {});
/// The player's level (0 without the user data).
int32_t PlayerLevel();
/// An authored string, integer or boolean; the fallback for a missing or mistyped key.
std::string ReadString(const engine::Json& v, const char* key, const std::string& fallback = {});
int32_t ReadInt(const engine::Json& v, const char* key, int32_t fallback = 0);
bool ReadBool(const engine::Json& v, const char* key, bool fallback = false);

}  // namespace Menu::Shop
