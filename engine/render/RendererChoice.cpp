/*
 * Decides whether a window is drawn by the GPU or in software, and puts the reason in words for
 * the log. A request is settled first, from the command line, then the stored setting, then the
 * default. Only an automatic request depends on the driver, whose renderer string is matched
 * against known software rasterisers. That string comes from a forked child that creates the
 * OpenGL context and sends one tagged answer through a pipe, so the driver is never loaded in the
 * calling process and a hung one can be killed.
 */
#include "engine/render/RendererChoice.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace engine {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
  // above 0x7F can be where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// In the child: the renderer string of a context on a hidden window, written to fd; the child
// never returns.
[[noreturn]] void ProbeInChild(int fd) {
  // Driver loaders may complain on stderr; the parent's log says what matters.
  if (int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, STDERR_FILENO);
  // "R" and the renderer string, or "E" and why there is none.
  std::string answer;
  // SDL_GetError is read at the moment of the call, so this must run right after the step that
  // failed. failed("display") gives "Eno display (...)", which the parent logs without the E.
  auto failed = [&answer](const char* what) {
    answer.assign("Eno ").append(what).append(" (").append(SDL_GetError()).append(")");
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    if (SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
      if (SDL_GLContext c = SDL_GL_CreateContext(w)) {
        using GetString = const GLubyte* (*)(GLenum);
        auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (const GLubyte* r = get ? get(GL_RENDERER) : nullptr)
          answer.assign("R").append(reinterpret_cast<const char*>(r));
        SDL_GL_DeleteContext(c);
      }
      // Still empty when there was no context, no glGetString or a null string; all three are
      // reported alike.
      if (answer.empty()) failed("OpenGL context");
    } else {
      failed("OpenGL window");
    }
  } else {
    failed("display");
  }
  // At 400 bytes the answer fits in the pipe's buffer, so the write cannot block even before the
  // parent reads.
  answer.resize(std::min<size_t>(answer.size(), 400));
  ssize_t ignored = write(fd, answer.data(), answer.size());
  (void)ignored;
  // _exit skips the exit handlers and stdio buffers inherited from the parent, which exit would
  // run and flush a second time.
  _exit(0);
}

}  // namespace

std::optional<RendererRequest> ParseRendererRequest(std::string_view text) {
  const std::string t = Lower(text);
  if (t == "auto") return RendererRequest::Auto;
  if (t == "gpu") return RendererRequest::Gpu;
  if (t == "software") return RendererRequest::Software;
  return std::nullopt;
}

const char* ToString(RendererRequest r) {
  switch (r) {
    case RendererRequest::Gpu:
      return "gpu";
    case RendererRequest::Software:
      return "software";
    default:
      return "auto";
  }
}

const char* ToString(RendererKind k) { return k == RendererKind::Gpu ? "gpu" : "software"; }

// An option that does not parse counts as not given, so the stored setting is tried next.
RendererAsked ResolveRendererRequest(std::string_view option, const std::optional<std::string>& stored) {
  RendererAsked asked;
  if (!option.empty()) {
    if (auto r = ParseRendererRequest(option)) {
      asked.request = *r;
      asked.source = "the --renderer option";
      return asked;
    }
  }
  if (stored) {
    if (auto r = ParseRendererRequest(*stored)) {
      asked.request = *r;
      asked.source = "the device setting";
      return asked;
    }
    std::string shown = stored->substr(0, 40);
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    asked.note = std::string("the device setting ") + kRendererSettingKey + " = '" + shown +
                 "' is not auto, gpu or software; it is ignored";
  }
  asked.source = "the default";
  return asked;
}

bool IsSoftwareRasteriser(std::string_view glRenderer) {
  const std::string r = Lower(glRenderer);
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (r.find(name) != std::string::npos) return true;
  return false;
}

// An explicit request returns before the driver is looked at, so an empty OpenGlDriver will do for
// it.
RendererDecision ChooseRenderer(const RendererAsked& asked, const OpenGlDriver& driver) {
  RendererDecision d;
  if (asked.request == RendererRequest::Gpu) {
    d.kind = RendererKind::Gpu;
    d.reason = asked.source + " asks for it";
    return d;
  }
  if (asked.request == RendererRequest::Software) {
    d.kind = RendererKind::Software;
    d.reason = asked.source + " asks for it";
    return d;
  }
  if (!driver.renderer) {
    d.kind = RendererKind::Software;
    d.reason = "there is no OpenGL driver to use (" +
               (driver.missingReason.empty() ? "none found" : driver.missingReason) + ")";
    return d;
  }
  if (IsSoftwareRasteriser(*driver.renderer)) {
    d.kind = RendererKind::Software;
    d.reason = "the OpenGL driver is " + *driver.renderer + ", a software rasteriser";
    return d;
  }
  d.kind = RendererKind::Gpu;
  d.reason = "the OpenGL driver is " + *driver.renderer;
  return d;
}

bool HasGraphicsDevice(const std::filesystem::path& devDir) {
  std::error_code ec;
  // With ec, a missing dri directory gives an empty loop instead of an exception.
  for (const auto& e : std::filesystem::directory_iterator(devDir / "dri", ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
  }
  return std::filesystem::exists(devDir / "nvidia0", ec) || std::filesystem::exists(devDir / "nvidiactl", ec);
}

OpenGlDriver ProbeOpenGlDriver(double timeoutSeconds) {
  OpenGlDriver out;
  if (!HasGraphicsDevice()) {
    out.missingReason = "no graphics device under /dev, so OpenGL could only be a software rasteriser";
    return out;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    out.missingReason = "the driver could not be asked (no pipe)";
    return out;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    ProbeInChild(fds[1]);
  }
  // The parent must drop its write end: read reports end of file only once every copy is closed,
  // here when the child exits.
  close(fds[1]);
  if (child < 0) {
    close(fds[0]);
    out.missingReason = "the driver could not be asked (no child process)";
    return out;
  }
  std::string answer;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  bool timedOut = false;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Less than a whole millisecond counts as expired, which also keeps a negative timeout,
    // meaning wait forever, from reaching poll.
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[256];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    answer.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  // The kill comes before waitpid, which would otherwise block on a hung child; waitpid then reaps
  // it so no zombie stays.
  if (timedOut) kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  // A timeout discards any partial answer. Otherwise "Rllvmpipe" yields the renderer "llvmpipe",
  // while a lone "R", an empty renderer string, counts as no answer.
  if (timedOut) out.missingReason = "the driver did not answer within " + std::to_string(timeoutSeconds) + " s";
  else if (answer.size() > 1 && answer[0] == 'R') out.renderer = answer.substr(1);
  else if (answer.size() > 1) out.missingReason = answer.substr(1);
  else out.missingReason = "the driver could not be asked";
  return out;
}

}  // namespace engine
