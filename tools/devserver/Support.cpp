/*
 * Converts between raw bytes or text and the forms a server exchanges: gzip, hex digests, random
 * tokens and decoded form fields. A posted body goes through ParseUrlEncoded, which cuts it up and
 * has Unescape decode each piece, into a Form whose typed getters all rest on Find. Unusable input
 * is answered with false, null or a fallback rather than an exception. The only state shared
 * between calls is the random source, the verbose flag and the log's lock.
 */
#include "Support.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <random>

namespace devserver {

std::string Gzip(std::string_view bytes) {
  z_stream zs{};
  // 16 + MAX_WBITS asks zlib for the gzip wrapper.
  if (deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  std::string out;
  // deflateBound covers the worst case for these settings, so the single deflate call with
  // Z_FINISH can complete without a loop for more output space.
  out.resize(deflateBound(&zs, static_cast<uLong>(bytes.size())) + 32);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zs.avail_in = static_cast<uInt>(bytes.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

// Inflates in 16 KB pieces and checks the cap after each, so a small input that expands hugely is
// stopped at most one piece past maxBytes. After a false result, out may still hold the part
// inflated so far.
bool Gunzip(std::string_view gz, std::string& out, size_t maxBytes) {
  out.clear();
  z_stream zs{};
  if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) return false;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
  zs.avail_in = static_cast<uInt>(gz.size());
  char buf[16384];
  int rc = Z_OK;
  while (rc == Z_OK) {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out.append(buf, sizeof buf - zs.avail_out);
    if (out.size() > maxBytes) {
      // Any code other than Z_STREAM_END makes the result false, even if this piece was the last
      // one.
      rc = Z_MEM_ERROR;
      break;
    }
    if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) break;  // input ran out mid-stream
  }
  inflateEnd(&zs);
  return rc == Z_STREAM_END;
}

std::string NewToken() {
  static std::mutex m;
  static std::random_device rd;
  std::lock_guard lock(m);
  static const char* hex = "0123456789abcdef";
  std::string t;
  for (int i = 0; i < 4; ++i) {
    uint32_t v = rd();
    // Each 32-bit value gives eight digits, lowest first: 0x1234abcd becomes "dcba4321".
    for (int k = 0; k < 8; ++k) t += hex[(v >> (k * 4)) & 15];
  }
  return t;
}

std::string Sha256Hex(std::string_view text) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(text.data(), text.size(), md, &len, EVP_sha256(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (unsigned i = 0; i < len; ++i) {
    s += hex[md[i] >> 4];
    s += hex[md[i] & 15];
  }
  return s;
}

bool IsBase64(std::string_view t) {
  if (t.empty() || t.size() % 4 != 0) return false;
  size_t pad = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    if (c == '=') {
      // Padding may stand only in the last two places: "QQ==" passes, while "Q===" fails at its
      // first sign.
      if (i + 2 < t.size()) return false;
      ++pad;
    } else if (!alpha || pad) {
      return false;
    }
  }
  return pad <= 2;
}

bool IsSafeName(std::string_view n) {
  if (n.empty() || n.size() > 64) return false;
  for (char c : n)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

const std::string* Form::Find(std::string_view key) const {
  for (auto& [k, v] : fields)
    if (k == key) return &v;
  return nullptr;
}

std::string Form::Get(std::string_view key, std::string fallback) const {
  const std::string* v = Find(key);
  return v ? *v : fallback;
}

// The number must fill the whole field, so "12a", " 12" and values too large for long long are
// refused. Use out only after true, since "12a" still writes 12 to it.
bool Form::GetInt(std::string_view key, long long& out) const {
  const std::string* v = Find(key);
  if (!v || v->empty()) return false;
  auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
  return ec == std::errc() && p == v->data() + v->size();
}

// A percent sign without two hex digits after it is kept as plain text, so "100%" comes through
// unchanged.
static std::string Unescape(std::string_view s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      r += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() + 0 && i + 2 <= s.size() - 1) {
      int v = 0;
      auto [p, ec] = std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16);
      if (ec == std::errc() && p == s.data() + i + 3) {
        r += static_cast<char>(v);
        i += 2;
      } else {
        r += s[i];
      }
    } else {
      r += s[i];
    }
  }
  return r;
}

// Splits before decoding, so an escaped "%26" or "%3D" stays part of its value. "a=1&&b&c=x=y"
// gives a with "1", b with an empty text and c with "x=y"; the empty part is dropped.
Form ParseUrlEncoded(std::string_view body) {
  Form f;
  size_t pos = 0;
  while (pos <= body.size() && !body.empty()) {
    size_t amp = body.find('&', pos);
    std::string_view part = body.substr(pos, amp == std::string_view::npos ? std::string_view::npos : amp - pos);
    if (!part.empty()) {
      size_t eq = part.find('=');
      if (eq == std::string_view::npos) f.Add(Unescape(part), "");
      else f.Add(Unescape(part.substr(0, eq)), Unescape(part.substr(eq + 1)));
    }
    if (amp == std::string_view::npos) break;
    pos = amp + 1;
  }
  return f;
}

static std::atomic<bool> verbose{false};
void SetVerbose(bool on) { verbose = on; }

void LogLine(std::string_view line, bool error) {
  if (!error && !verbose) return;
  static std::mutex m;
  // Keeps lines from different threads from mixing.
  std::lock_guard lock(m);
  std::cerr << "devserver: " << line << '\n';
}

}  // namespace devserver
