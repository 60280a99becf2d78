/*
 * Runs HTTP requests side by side on one curl multi handle, driven by Poll. Send checks a request,
 * sets up a Transfer and hands it to curl; the Transfer's static callbacks gather headers and body
 * into its response. Poll lets curl work, has Finish turn each ended transfer into a status or an
 * error, and queues the outcome in ready_, where Send also puts rejected requests. Outcomes then
 * move to dispatching_, from which the user callbacks run. Nothing here locks, so calls on one
 * client must not overlap between threads.
 */
#include "engine/io/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/LaunchOptions.h"

namespace engine {
namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// The URL without its query, for log lines (queries may carry identifiers).
std::string ForLog(std::string_view url) { return std::string(url.substr(0, url.find_first_of("?#"))); }

// Checks the characters only: "[::]" passes, while a bare "::1" fails on its colons, which could
// not be told from the one before the port.
bool ValidHost(std::string_view h) {
  if (h.empty() || h.size() > 253) return false;
  if (h.front() == '[') {
    if (h.back() != ']' || h.size() < 4) return false;
    return std::all_of(h.begin() + 1, h.end() - 1,
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; });
  }
  return std::all_of(h.begin(), h.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; });
}

}  // namespace

const char* ToString(HttpError e) {
  switch (e) {
    case HttpError::None:
      return "none";
    case HttpError::BadRequest:
      return "bad request";
    case HttpError::Resolve:
      return "host not found";
    case HttpError::Connect:
      return "cannot connect";
    case HttpError::Tls:
      return "TLS failure";
    case HttpError::Timeout:
      return "timed out";
    case HttpError::TooLarge:
      return "answer too large";
    case HttpError::Network:
      return "network error";
    case HttpError::Cancelled:
      return "cancelled";
  }
  return "?";
}

// Compares exactly. OnHeader lowers the stored names, so "content-type" can match and
// "Content-Type" cannot. The view points into this response and must not outlive it.
std::string_view HttpResponse::Header(std::string_view name) const {
  for (auto& [k, v] : headers)
    if (k == name) return v;
  return {};
}

// One request with its curl handle and everything that handle points to. It has to keep its
// address, because curl holds a raw pointer to it for the callbacks; the unique_ptr in transfers_
// allows the vector to grow without moving it.
struct Http::Transfer {
  HttpRequestId id = 0;
  CURL* easy = nullptr;
  curl_mime* mime = nullptr;
  curl_slist* headerList = nullptr;
  curl_slist* connectList = nullptr;
  HttpCallback callback;
  HttpResponse response;
  size_t maxBody = 0;
  bool overflow = false;
  std::string url;

  ~Transfer() {
    // The handle goes first: it may still refer to the form and the lists.
    if (easy) curl_easy_cleanup(easy);
    if (mime) curl_mime_free(mime);
    if (headerList) curl_slist_free_all(headerList);
    if (connectList) curl_slist_free_all(connectList);
  }

  static size_t OnBody(char* data, size_t size, size_t n, void* self) {
    auto* t = static_cast<Transfer*>(self);
    size_t bytes = size * n;
    // Taking fewer bytes than offered makes curl end with CURLE_WRITE_ERROR; overflow then tells
    // Finish that the cap was the cause and not some other write failure.
    if (t->response.body.size() + bytes > t->maxBody) {
      t->overflow = true;
      return 0;  // aborts the transfer
    }
    t->response.body.append(data, bytes);
    return bytes;
  }

  // Stores "Content-Type: text/html\r\n" as "content-type" and "text/html". Ignored lines still
  // return their full size, since a smaller count would abort the transfer.
  static size_t OnHeader(char* data, size_t size, size_t n, void* self) {
    auto* t = static_cast<Transfer*>(self);
    std::string_view line(data, size * n);
    if (line.starts_with("HTTP/")) {
      t->response.headers.clear();  // a new answer (after 100 Continue, say)
      return size * n;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return size * n;
    std::string name(line.substr(0, colon));
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
      value.remove_suffix(1);
    // Headers past the 200th are dropped without failing the request.
    if (t->response.headers.size() < 200) t->response.headers.emplace_back(std::move(name), std::string(value));
    return size * n;
  }
};

Http::Http() {
  GlobalInit();
  multi_ = curl_multi_init();
  const std::string& server = LaunchOptions::Current().server;
  if (!server.empty()) SetConnectTo(server);
}

// Callbacks of dropped requests do not run. Each handle leaves the multi handle before its
// Transfer cleans it up, and the multi handle goes last.
Http::~Http() {
  if (!transfers_.empty()) Log::Info("http: dropping ", transfers_.size(), " request(s) still in flight");
  for (auto& t : transfers_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
  transfers_.clear();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

Http& Http::Current() {
  if (auto* rt = Runtime::Current()) return rt->EnsureSubsystem<Http>();
  static Http fallback;
  return fallback;
}

HttpRequest Http::Get(std::string url, double timeoutSeconds) {
  HttpRequest r;
  r.url = std::move(url);
  r.timeoutSeconds = timeoutSeconds;
  return r;
}

HttpRequest Http::Post(std::string url, std::vector<HttpFormField> form, double timeoutSeconds) {
  HttpRequest r;
  r.method = HttpRequest::Method::Post;
  r.url = std::move(url);
  r.form = std::move(form);
  r.timeoutSeconds = timeoutSeconds;
  return r;
}

std::optional<Http::ServerAddress> Http::ParseServerAddress(std::string_view server) {
  ServerAddress out;
  std::string_view s = server;
  if (auto p = s.find("://"); p != std::string_view::npos) {
    out.scheme = std::string(s.substr(0, p));
    if (out.scheme != "http" && out.scheme != "https") return std::nullopt;
    s.remove_prefix(p + 3);
  }
  if (!s.empty() && s.back() == '/') s.remove_suffix(1);
  auto colon = s.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view host = s.substr(0, colon), port = s.substr(colon + 1);
  if (!ValidHost(host) || port.empty() || port.size() > 5 ||
      !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  // At most five digits get here, so stoi cannot overflow; 99999 is then refused by the range
  // test.
  const int p = std::stoi(std::string(port));
  if (p <= 0 || p >= 65536) return std::nullopt;
  out.hostPort = std::string(host) + ":" + std::string(port);
  return out;
}

// Send reads connectTo_ while setting up a transfer, so a change affects later requests and not
// those in flight. A malformed value leaves the previous setting in place.
bool Http::SetConnectTo(std::string_view server) {
  if (server.empty()) {
    connectTo_.clear();
    return true;
  }
  auto address = ParseServerAddress(server);
  if (!address) {
    Log::Error("http: ignoring the server setting \"", server, "\": expected [http[s]://]host:port");
    return false;
  }
  connectTo_ = address->hostPort;
  Log::Info("http: every host goes to ", connectTo_);
  return true;
}

// The Transfer stays local until curl has accepted its handle, so an early return frees whatever
// was set up by then. A rejected request still gets an id, with which its pending report can be
// cancelled.
HttpRequestId Http::Send(HttpRequest req, HttpCallback callback) {
  auto t = std::make_unique<Transfer>();
  t->id = nextId_++;
  t->callback = std::move(callback);
  t->maxBody = req.maxBodyBytes;
  t->url = ForLog(req.url);
  HttpRequestId id = t->id;

  auto reject = [&](std::string why) {
    Log::Warning("http: ", why, " (", t->url, ")");
    HttpResponse r;
    r.error = HttpError::BadRequest;
    r.errorMessage = std::move(why);
    // Reported from the next Poll, like every other outcome.
    ready_.push_back({id, std::move(t->callback), std::move(r)});
    return id;
  };

  std::string lower = req.url.substr(0, 8);
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!lower.starts_with("http://") && !lower.starts_with("https://"))
    return reject("only http and https URLs are allowed");
  if (HasLineBreak(req.url) || req.url.find(' ') != std::string::npos) return reject("malformed URL");
  for (auto& [k, v] : req.headers)
    if (HasLineBreak(k) || HasLineBreak(v) || k.empty() || k.find(':') != std::string::npos)
      return reject("malformed request header");

  CURL* e = curl_easy_init();
  if (!e) return reject("cannot create a transfer");
  t->easy = e;
  curl_easy_setopt(e, CURLOPT_URL, req.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // curl takes a time-out of 0 as no limit, so the lower bound matters: 0 or a negative value
  // becomes 1 ms, 6 becomes 6000 ms, and one hour is the most.
  long timeoutMs = static_cast<long>(std::clamp(req.timeoutSeconds, 0.001, 3600.0) * 1000.0);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  // Ends a transfer early when the answer announces too large a size; OnBody catches bodies whose
  // length is not known beforehand.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req.maxBodyBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  if (!connectTo_.empty()) {
    // Empty host and port: every host and every port goes to the one address.
    t->connectList = curl_slist_append(nullptr, ("::" + connectTo_).c_str());
    curl_easy_setopt(e, CURLOPT_CONNECT_TO, t->connectList);
  }
  for (auto& [k, v] : req.headers) t->headerList = curl_slist_append(t->headerList, (k + ": " + v).c_str());
  // curl would otherwise add "Expect: 100-continue" to larger forms and wait for it.
  t->headerList = curl_slist_append(t->headerList, "Expect:");
  // curl uses the list in place without copying it, which is why the Transfer keeps it until the
  // handle is gone.
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);

  if (req.method == HttpRequest::Method::Post && req.form.empty()) {
    // A multipart body with no section at all is rejected by common server parsers; an empty
    // form body says the same and every server reads it.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, "");
    // curl keeps just a pointer to the POSTFIELDS data; a string literal outlives the transfer.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, 0L);
  } else if (req.method == HttpRequest::Method::Post) {
    t->mime = curl_mime_init(e);
    for (auto& f : req.form) {
      curl_mimepart* part = curl_mime_addpart(t->mime);
      curl_mime_name(part, f.name.c_str());
      // Copies the value, so the form may go away with req when Send returns.
      curl_mime_data(part, f.value.data(), f.value.size());
    }
    curl_easy_setopt(e, CURLOPT_MIMEPOST, t->mime);
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }

  CURLMcode mc = curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
  if (mc != CURLM_OK) return reject(std::string("cannot start the transfer: ") + curl_multi_strerror(mc));
  // Added only after curl took the handle: Cancel and the destructor rely on the entries here
  // being attached to multi_.
  transfers_.push_back(std::move(t));
  return id;
}

bool Http::Cancel(HttpRequestId id) {
  // An outcome already known but not yet reported is dropped too.
  for (auto* list : {&ready_, &dispatching_})
    for (auto& r : *list)
      if (r.id == id && r.callback) {
        // The entry itself stays, because Poll may be walking dispatching_ by index; it skips
        // entries whose callback is empty.
        r.callback = nullptr;
        return true;
      }
  auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](auto& t) { return t->id == id; });
  if (it == transfers_.end()) return false;
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), (*it)->easy);
  transfers_.erase(it);
  return true;
}

// Leaves out requests that were rejected or have ended and wait in ready_ for their callback.
size_t Http::InFlight() const { return transfers_.size(); }

// A completed exchange, a 404 included, takes the first branch and keeps error None. A failure
// wipes the status, body and headers, so the callback does not see half an answer.
void Http::Finish(Transfer& t, int code) {
  auto c = static_cast<CURLcode>(code);
  HttpResponse& r = t.response;
  if (c == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = static_cast<int>(status);
    return;
  }
  switch (c) {
    case CURLE_OPERATION_TIMEDOUT:
      r.error = HttpError::Timeout;
      break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      r.error = HttpError::Resolve;
      break;
    case CURLE_COULDNT_CONNECT:
      r.error = HttpError::Connect;
      break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      r.error = HttpError::Tls;
      break;
    case CURLE_FILESIZE_EXCEEDED:
      r.error = HttpError::TooLarge;
      break;
    case CURLE_WRITE_ERROR:
      r.error = t.overflow ? HttpError::TooLarge : HttpError::Network;
      break;
    case CURLE_URL_MALFORMAT:
      r.error = HttpError::BadRequest;
      break;
    default:
      r.error = HttpError::Network;
      break;
  }
  r.errorMessage = curl_easy_strerror(c);
  r.status = 0;
  r.body.clear();
  r.headers.clear();
  Log::Info("http: ", t.url, ": ", ToString(r.error), " (", r.errorMessage, ")");
}

void Http::Poll() {
  // A callback that polls again would re-enter curl and the list being reported; its
  // outcomes wait for the next frame instead.
  if (polling_) return;
  polling_ = true;
  auto* m = static_cast<CURLM*>(multi_);
  if (!transfers_.empty()) {
    int running = 0;
    curl_multi_perform(m, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* e = msg->easy_handle;
      int code = msg->data.result;
      auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](auto& t) { return t->easy == e; });
      if (it == transfers_.end()) continue;
      Finish(**it, code);
      // Detached before erase destroys the Transfer and cleans up the handle. Removal also
      // invalidates msg, so it must not be read after this.
      curl_multi_remove_handle(m, e);
      ready_.push_back({(*it)->id, std::move((*it)->callback), std::move((*it)->response)});
      transfers_.erase(it);
    }
  }
  // Callbacks run after the bookkeeping, so they may send or cancel freely.
  dispatching_ = std::move(ready_);
  // A moved-from vector need not be empty, and callbacks may add new outcomes to this one.
  ready_.clear();
  for (size_t i = 0; i < dispatching_.size(); ++i) {
    // Taken out first, so a callback that cancels its own id gets false. Cancelling a later entry
    // of the same batch empties its callback, and the loop passes over it.
    HttpCallback cb = std::move(dispatching_[i].callback);
    dispatching_[i].callback = nullptr;
    if (cb) cb(dispatching_[i].response);
  }
  dispatching_.clear();
  polling_ = false;
}

// Outcomes already waiting are reported at once instead of after the network wait. With nothing in
// flight there is no wait either.
void Http::Wait(int maxMs) {
  if (!ready_.empty()) {
    Poll();
    return;
  }
  if (!transfers_.empty()) curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, std::max(maxMs, 0), nullptr);
  Poll();
}

}  // namespace engine
