#pragma once
// Helpers of the stand-in servers: gzip, tokens, form fields in their sending order, log lines.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devserver {

/// RFC 1952 gzip of the bytes.
std::string Gzip(std::string_view bytes);
/// Inflates gzip data; false when it is not complete gzip data or exceeds the cap.
bool Gunzip(std::string_view gz, std::string& out, size_t maxBytes = 64u << 20);

/// A fresh random login token (32 hex digits).
std::string NewToken();
/// SHA-256 of the text in hex; tokens are kept only in this form.
std::string Sha256Hex(std::string_view text);

/// True when the text is non-empty standard Base64 (with optional padding).
bool IsBase64(std::string_view text);
/// True for a name that may become a file name in a content URL: [A-Za-z0-9_-], 1 to 64 characters.
bool IsSafeName(std::string_view name);

/// The fields of a posted form, in the order they were sent.
class Form {
 public:
  void Add(std::string key, std::string value) { fields.emplace_back(std::move(key), std::move(value)); }
  /// The first field of that name, or nullptr.
  const std::string* Find(std::string_view key) const;
  std::string Get(std::string_view key, std::string fallback = "") const;
  /// The field as an integer; false when absent or not a whole decimal number.
  bool GetInt(std::string_view key, long long& out) const;
  const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields; }

 private:
  std::vector<std::pair<std::string, std::string>> fields;
};

/// Parses an application/x-www-form-urlencoded body, keeping the field order.
Form ParseUrlEncoded(std::string_view body);

/// One log line on stderr (thread-safe); quiet unless logging is on or it is an error.
void LogLine(std::string_view line, bool error = false);
void SetVerbose(bool on);

}  // namespace devserver
