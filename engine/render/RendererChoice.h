#pragma once
// Which renderer a window gets. A GPU renderer through OpenGL pays off only with a real driver: on
// a software rasteriser (llvmpipe, softpipe, swrast: virtual machines, desktops without drivers)
// it costs several times the CPU of SDL's own software renderer drawing straight into the
// window's framebuffer, and loads tens of megabytes of rasteriser. So "auto" takes the GPU
// renderer only when the OpenGL driver is a real one.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class RendererRequest { Auto, Gpu, Software };
enum class RendererKind { Gpu, Software };

/// The device-store key that holds the player's choice ("auto", "gpu" or "software"); the
/// runner's --renderer option comes before it.
inline constexpr const char* kRendererSettingKey = "Renderer";

/// "auto", "gpu" or "software" in any case; nullopt for anything else.
std::optional<RendererRequest> ParseRendererRequest(std::string_view text);
const char* ToString(RendererRequest request);
const char* ToString(RendererKind kind);

/// What was asked for and by whom: the command line's value when given, else the device store's,
/// else auto. A stored value that is not one of the three is ignored (auto) and named in `note`.
struct RendererAsked {
  RendererRequest request = RendererRequest::Auto;
  /// "the --renderer option", "the device setting" or "the default".
  std::string source;
  /// Set when a stored value was ignored.
  std::string note;
};
/// option: the command line's value (already checked), empty when not given; stored: the device
/// store's value, nullopt when the key is absent.
RendererAsked ResolveRendererRequest(std::string_view option, const std::optional<std::string>& stored);

/// Whether an OpenGL renderer string names a software rasteriser.
bool IsSoftwareRasteriser(std::string_view glRenderer);

/// What the OpenGL driver is, as far as start-up learned it.
struct OpenGlDriver {
  /// The driver's renderer string (GL_RENDERER); nullopt when no OpenGL context could be made.
  std::optional<std::string> renderer;
  /// Why there is no renderer string (no graphics device, no context), for the log.
  std::string missingReason;
};

struct RendererDecision {
  RendererKind kind = RendererKind::Software;
  /// Why, in words for the log: "the OpenGL driver is llvmpipe (...), a software rasteriser".
  std::string reason;
};
/// auto: the GPU renderer with a real driver, the software renderer with a software rasteriser
/// or without a driver; gpu and software are taken as asked.
RendererDecision ChooseRenderer(const RendererAsked& asked, const OpenGlDriver& driver);

/// Whether the machine has a device node a hardware OpenGL driver would use (a DRI card or
/// render node under devDir/dri, or an NVIDIA device under devDir).
bool HasGraphicsDevice(const std::filesystem::path& devDir = "/dev");

/// Learns the OpenGL driver's renderer string without loading OpenGL into this process: a child
/// process makes a hidden window with a context and reports GL_RENDERER (a software rasteriser
/// alone costs tens of megabytes once loaded). Without a graphics device there is nothing to ask
/// (no hardware driver could run) and no child is started. Waits at most timeoutSeconds.
OpenGlDriver ProbeOpenGlDriver(double timeoutSeconds = 3.0);

}  // namespace engine
