#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/StateReport.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/Fonts.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/ImageAssets.h"
#include "engine/render/SoftRaster.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/TextCache.h"
#include "engine/render/Triangulate.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

SDL_Color ToSdl(Color c) {
  auto ch = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

KeyCode MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_LEFT:
      return KeyCode::Left;
    case SDLK_RIGHT:
      return KeyCode::Right;
    case SDLK_UP:
      return KeyCode::Up;
    case SDLK_DOWN:
      return KeyCode::Down;
    case SDLK_a:
      return KeyCode::A;
    case SDLK_d:
      return KeyCode::D;
    case SDLK_w:
      return KeyCode::W;
    case SDLK_s:
      return KeyCode::S;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    default:
      break;
  }
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  return KeyCode::None;
}

uint64_t HashPoints(const std::vector<Vector2>& pts) {
  uint64_t h = 1469598103934665603ull ^ pts.size();
  for (auto& p : pts) {
    uint32_t bits[2];
    std::memcpy(bits, &p, sizeof(bits));
    h = (h ^ bits[0]) * 1099511628211ull;
    h = (h ^ bits[1]) * 1099511628211ull;
  }
  return h;
}

// One drawing command of a frame, in screen pixels (y down). A frame is recorded whole first,
// then drawn: wholly, or on the software path only where it differs from the frame the surface
// still holds (FrameDamage.h), which is most of a menu frame's saving.
struct DrawCmd {
  enum class Kind : uint8_t { Fill, Copy, Geometry, Spans } kind = Kind::Fill;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_Color color{255, 255, 255, 255};
  bool clipped = false;
  SDL_Rect clip{};
  SDL_Texture* tex = nullptr;
  const softraster::Picture* pic = nullptr;  // the texture's pixels, for drawing without SDL
  uint64_t texId = 0;                        // stands for the texture's pixels in the hash
  SDL_FRect dst{};
  uint32_t first = 0, count = 0;            // Geometry: vertices; Spans: rectangles
  uint32_t firstIndex = 0, indexCount = 0;  // Geometry: indices
  PixelRect bounds;
  uint64_t hash = 0;
};

// FNV-1a over the bytes that decide a command's pixels.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) {
    Bytes(&v, sizeof v);
  }
};

// A surface's pixels as premultiplied ARGB8888 words, rows packed; null when it cannot be
// converted.
std::shared_ptr<const softraster::Picture> PictureOf(SDL_Surface* s) {
  const bool converted = s->format->format != SDL_PIXELFORMAT_ARGB8888;
  SDL_Surface* argb = converted ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : s;
  if (!argb) return nullptr;
  auto pic = std::make_shared<softraster::Picture>();
  pic->width = argb->w;
  pic->height = argb->h;
  pic->pixels.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(pic->pixels.data() + static_cast<size_t>(y) * argb->w,
                static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                static_cast<size_t>(argb->w) * 4);
  SDL_UnlockSurface(argb);
  if (converted) SDL_FreeSurface(argb);
  softraster::Premultiply(pic->pixels);
  return pic;
}

// SDL's software renderer truncates a float rectangle's corner and size, and never makes a
// fill thinner than a pixel; drawing without it places pixels the same way.
softraster::Rect TruncatedFill(const SDL_FRect& r) {
  return {static_cast<int>(r.x), static_cast<int>(r.y), std::max(static_cast<int>(r.w), 1),
          std::max(static_cast<int>(r.h), 1)};
}

}  // namespace

struct Renderer::Impl : public DrawContext, public UiPainter {
  // Headless, nobody sees a frame until it is read: frames are drawn on demand, not every step.
  bool frameStale = true;
  RendererOptions options;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;
  bool videoInit = false;
  int width = 0, height = 0;
  /// The window's own size (screen pixels) while it does not cover the screen.
  int windowedWidth = 0, windowedHeight = 0;
  uint64_t frame = 0;

  struct TexEntry {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    uint64_t id = 0;
    uint64_t used = 0;
    // On the software path, the pixels too: copies at their own size are drawn from them.
    std::shared_ptr<const softraster::Picture> pic;
  };
  // A cached text run: its texture, and its pixels on the software path.
  struct TextRun {
    SDL_Texture* tex = nullptr;
    std::shared_ptr<const softraster::Picture> pic;
  };
  uint64_t nextTexId = 1;
  static constexpr uint64_t kTextTexIdBit = uint64_t{1} << 63;
  std::unordered_map<std::string, TexEntry> images;
  // Pictures drawn at another size than their own, scaled once (software path): a copy at the
  // picture's own size is many times cheaper than a scaled one, and draws the same pixels
  // whether the whole frame or only a part of it is drawn.
  std::unordered_map<std::string, TexEntry> scaled;
  struct ScaleHistory {
    uint64_t since = 0;  // the sizes made since this frame
    int made = 0;
    uint64_t animatingUntil = 0;  // drawn scaled, not copied at size, before this frame
  };
  std::unordered_map<std::string, ScaleHistory> scaleHistory;
  TextCache texts{[](void* t) {
    auto* run = static_cast<TextRun*>(t);
    if (run->tex) SDL_DestroyTexture(run->tex);
    delete run;
  }};
  std::unordered_map<uint64_t, std::vector<int>> triangles;
  std::vector<SDL_Rect> spans;
  std::vector<SDL_FPoint> polygon;
  std::vector<int> fan;
  // Drawing goes through SDL's software renderer (headless, or a window without acceleration).
  bool software = false;
  // On the software path, the pixels SDL draws into can be written directly (a 32-bit surface):
  // then pictures and text runs keep their own pixels for it.
  bool directPixels = false;
  RendererDecision decision;
  bool vsync = false;

  // The frame being recorded and what the surface shows. Commands are hashed only when the frame
  // may be compared with the last one: not when the camera moved, since then every world shape
  // moved with it.
  bool hashing = false;
  struct View {
    Vector2 pos;
    float ppu = 0;
    SDL_Color bg{};
    bool perspective = false;
    bool operator==(const View& o) const {
      return pos.x == o.pos.x && pos.y == o.pos.y && ppu == o.ppu && perspective == o.perspective &&
             std::memcmp(&bg, &o.bg, sizeof bg) == 0;
    }
  } lastView;
  std::vector<DrawCmd> cmds;
  std::vector<SDL_Vertex> cmdVerts;
  std::vector<int> cmdIndices;
  std::vector<SDL_Rect> cmdRects;
  std::vector<DrawnCommand> shown, next;
  bool surfaceValid = false;  // the surface holds the frame `shown` describes
  bool clipActive = false;    // the current clip state of the SDL renderer, to skip repeats
  SDL_Rect clipNow{};
  std::vector<SDL_FRect> fillBatch;
  struct FrameStats {
    uint64_t frames = 0, whole = 0, partial = 0, unchanged = 0;
  } stats;
  // The last frame changed pixels (the window needs to be shown again); the window lost what it
  // showed.
  bool drewPixels = false, exposed = true;

  // World view of this frame.
  Vector2 camPos;
  float ppu = 72;

  ~Impl() override {
    ClearTextures();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    if (videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void ClearTextures() {
    for (auto* cache : {&images, &scaled})
      for (auto& [k, e] : *cache)
        if (e.tex) SDL_DestroyTexture(e.tex);
    images.clear();
    scaled.clear();
    scaleHistory.clear();
    texts.Clear();
    surfaceValid = false;
  }

  bool Create() {
    width = std::max(1, options.width);
    height = std::max(1, options.height);
    if (!options.renderer.note.empty()) Log::Warning("Renderer: ", options.renderer.note);
    if (!options.headless) OpenWindow();
    if (options.headless) {
      if (!MakeSurface()) return false;
      decision = {RendererKind::Software, "no window: frames are drawn off-screen when they are read"};
    }
    SDL_RendererInfo info;
    software = options.headless || (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE));
    softraster::Target target;
    directPixels = options.drawDirectly && DirectTarget(target);
    Screen::SetSize(width, height);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
  }

  // A window and its renderer, as RendererChoice decides; without either, drawing goes
  // off-screen (options.headless is set).
  void OpenWindow() {
    // The driver is asked before this process opens the display (the asking happens in a child).
    OpenGlDriver driver;
    if (options.renderer.request == RendererRequest::Auto) driver = ProbeOpenGlDriver();
    decision = ChooseRenderer(options.renderer, driver);
    // Without this SDL would show the software renderer's frames through an OpenGL texture.
    if (decision.kind == RendererKind::Software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Error("No display for a window (", SDL_GetError(), "); drawing off-screen");
      options.headless = true;
      return;
    }
    videoInit = true;
    windowedWidth = width;
    windowedHeight = height;
    window = SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (window && decision.kind == RendererKind::Gpu) {
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
      if (!renderer) {
        decision = {RendererKind::Software, "no GPU renderer could be made (" + std::string(SDL_GetError()) + ")"};
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      }
    }
    if (window && !renderer)
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
      Log::Error("No window renderer (", SDL_GetError(), "); drawing off-screen");
      if (window) SDL_DestroyWindow(window);
      window = nullptr;
      options.headless = true;
      return;
    }
    SDL_GetRendererOutputSize(renderer, &width, &height);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Log::Info("Renderer: ", ToString(decision.kind), " (",
              decision.kind == RendererKind::Gpu ? std::string("SDL's ") + info.name + " renderer"
                                                 : std::string("SDL's software renderer on the window's framebuffer"),
              ", vsync ", vsync ? "on" : "off", "), as ", ToString(options.renderer.request),
              " chose: ", decision.reason);
  }

  Json Report() const {
    const auto& limits = texts.GetLimits();
    return {
        {"kind", ToString(decision.kind)},
        {"asked", ToString(options.renderer.request)},
        {"reason", decision.reason},
        {"windowed", window != nullptr},
        {"vsync", vsync},
        {"scaledPictures", scaled.size()},
        {"frames",
         {{"drawn", stats.frames}, {"whole", stats.whole}, {"partly", stats.partial}, {"unchanged", stats.unchanged}}},
        {"textCache",
         {{"entries", texts.Size()},
          {"recent", texts.RecentCount()},
          {"kept", texts.KeptCount()},
          {"limit", limits.recent + limits.kept},
          {"megabytes", static_cast<double>(texts.Bytes()) / (1024.0 * 1024.0)},
          {"made", texts.Made()},
          {"dropped", texts.Dropped()}}}};
  }

  bool MakeSurface() {
    ClearTextures();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    renderer = nullptr;
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
      Log::Error("The software renderer cannot start: ", SDL_GetError());
      return false;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
  }

  // Follows the screen size: a headless surface is remade, a window is sized by the player.
  void FollowScreen() {
    if (window) {
      int w = 0, h = 0;
      SDL_GetRendererOutputSize(renderer, &w, &h);
      if (w > 0 && h > 0 && (w != width || h != height)) {
        width = w;
        height = h;
        Screen::SetSize(w, h);
        surfaceValid = false;
      }
      return;
    }
    if (Screen::Width() != width || Screen::Height() != height) {
      width = Screen::Width();
      height = Screen::Height();
      MakeSurface();
    }
  }

  SDL_FPoint ScreenToSdl(Vector2 p) const { return {p.x, static_cast<float>(height) - p.y}; }
  SDL_FPoint WorldToSdl(Vector2 w) const {
    return {(w.x - camPos.x) * ppu + width / 2.f, height - ((w.y - camPos.y) * ppu + height / 2.f)};
  }

  // ---- textures

  TexEntry* Image(const std::string& key) {
    auto it = images.find(key);
    if (it == images.end()) {
      TexEntry e;
      auto path = ImageAssets::Resolve(key);
      if (!path.empty()) {
        if (SDL_Surface* s = IMG_Load(path.string().c_str())) {
          e.tex = SDL_CreateTextureFromSurface(renderer, s);
          if (directPixels) e.pic = PictureOf(s);
          e.w = s->w;
          e.h = s->h;
          e.id = nextTexId++;
          SDL_FreeSurface(s);
          if (e.tex) {
            SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.tex, SDL_ScaleModeLinear);
          }
        } else {
          Log::Warning("Picture '", key, "' cannot be read: ", IMG_GetError());
        }
      } else {
        Log::Warning("Picture '", key, "' not found; drawn as a tinted rectangle");
      }
      it = images.emplace(key, e).first;
    }
    return it->second.tex ? &it->second : nullptr;
  }

  // The picture scaled to w x h pixels once, or null when it cannot be (then it is drawn scaled).
  TexEntry* Scaled(const std::string& key, const TexEntry& source, int w, int h) {
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
    const std::string id = key + '@' + std::to_string(w) + 'x' + std::to_string(h);
    if (auto it = scaled.find(id); it != scaled.end()) {
      it->second.used = frame;
      return it->second.tex ? &it->second : nullptr;
    }
    // A picture whose size keeps changing (a pulse, a zoom, a progress bar growing a pixel at a
    // time) would make a new copy at every size: once it has been asked for at more than 8 sizes
    // in 5 s, and as long as it still is, it is drawn scaled from its own pixels instead. A
    // picture shown at a few sizes at once (an icon in a list and in a header) is still copied.
    if (directPixels && source.pic) {
      ScaleHistory& history = scaleHistory[key];
      if (frame < history.animatingUntil) {
        history.animatingUntil = frame + 120;  // still changing size
        return nullptr;
      }
      if (frame - history.since > 300) {
        history.since = frame;
        history.made = 0;
      }
      if (++history.made > 8) {
        history.animatingUntil = frame + 120;
        return nullptr;
      }
    }
    // Sizes a picture is no longer drawn at go once there are many.
    if (scaled.size() >= 256)
      for (auto i = scaled.begin(); i != scaled.end();) {
        if (frame - i->second.used > 120) {
          if (i->second.tex) SDL_DestroyTexture(i->second.tex);
          i = scaled.erase(i);
        } else {
          ++i;
        }
      }
    TexEntry e;
    e.used = frame;
    e.w = w;
    e.h = h;
    e.id = nextTexId++;
    e.tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (e.tex) {
      SDL_Texture* before = SDL_GetRenderTarget(renderer);
      bool ok = SDL_SetRenderTarget(renderer, e.tex) == 0;
      if (ok) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetTextureBlendMode(source.tex, SDL_BLENDMODE_NONE);
        ok = SDL_RenderCopy(renderer, source.tex, nullptr, nullptr) == 0;
        SDL_SetTextureBlendMode(source.tex, SDL_BLENDMODE_BLEND);
        if (ok && directPixels) {
          auto pic = std::make_shared<softraster::Picture>();
          pic->width = w;
          pic->height = h;
          pic->pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
          if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pic->pixels.data(), w * 4) == 0) {
            softraster::Premultiply(pic->pixels);
            e.pic = std::move(pic);
          }
        }
        SDL_SetRenderTarget(renderer, before);
        clipActive = false;  // a target change resets the clip
      }
      if (!ok) {
        SDL_DestroyTexture(e.tex);
        e.tex = nullptr;
      } else {
        SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
      }
    }
    return scaled.emplace(id, e).first->second.tex ? &scaled[id] : nullptr;
  }

  SDL_Texture* TextureOf(SDL_Surface* s) {
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, s);
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return tex;
  }

  // A texture for a text run kept only as premultiplied pixels: white letters, so the colour
  // comes back whole wherever the alpha is not zero.
  SDL_Texture* TextureOf(const TextRun& run) {
    if (!run.pic) return nullptr;
    std::vector<uint32_t> straight(run.pic->pixels.size());
    for (size_t i = 0; i < straight.size(); ++i) straight[i] = (run.pic->pixels[i] & 0xFF000000u) | 0x00FFFFFFu;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(straight.data(), run.pic->width, run.pic->height, 32,
                                                        run.pic->width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_Texture* tex = TextureOf(s);
    SDL_FreeSurface(s);
    return tex;
  }

  const TextCache::Entry* TextTexture(const UiTexture& t) {
    TextRunKey key{t.key, t.pixelSize, t.bold, t.italic};
    if (const TextCache::Entry* e = texts.Find(key, frame)) return e;
    TextRun* run = nullptr;
    int w = 0, h = 0;
    if (auto* font = static_cast<TTF_Font*>(Fonts::Handle(t.pixelSize, t.bold, t.italic))) {
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, t.key.c_str(), SDL_Color{255, 255, 255, 255})) {
        run = new TextRun;
        if (directPixels) run->pic = PictureOf(s);
        if (!run->pic) run->tex = TextureOf(s);
        if (!run->tex && !run->pic) {
          delete run;
          run = nullptr;
        }
        w = s->w;
        h = s->h;
        SDL_FreeSurface(s);
      }
    }
    return &texts.Insert(key, run, w, h, frame);
  }

  // ---- recording

  static PixelRect BoundsOf(float x0, float y0, float x1, float y1) {
    const int l = static_cast<int>(std::floor(x0)), t = static_cast<int>(std::floor(y0));
    return {l, t, static_cast<int>(std::ceil(x1)) - l, static_cast<int>(std::ceil(y1)) - t};
  }

  // Finishes a command: its bounds cut to its clip and the screen, and its hash; commands that
  // touch no pixel are dropped.
  void Record(DrawCmd c, const SDL_Rect* clip) {
    if (clip) {
      c.clipped = true;
      c.clip = *clip;
      c.bounds = Intersect(c.bounds, {clip->x, clip->y, clip->w, clip->h});
    }
    c.bounds = Intersect(c.bounds, {0, 0, width, height});
    if (c.bounds.Empty()) return;
    if (!hashing) {
      cmds.push_back(c);
      return;
    }
    Hasher h;
    h.Add(c.kind);
    h.Add(c.blend);
    h.Add(c.color);
    h.Add(c.clipped);
    if (c.clipped) h.Add(c.clip);
    h.Add(c.texId);
    h.Add(c.bounds);
    switch (c.kind) {
      case DrawCmd::Kind::Fill:
      case DrawCmd::Kind::Copy:
        h.Add(c.dst);
        break;
      case DrawCmd::Kind::Geometry:
        h.Bytes(cmdVerts.data() + c.first, sizeof(SDL_Vertex) * c.count);
        h.Bytes(cmdIndices.data() + c.firstIndex, sizeof(int) * c.indexCount);
        break;
      case DrawCmd::Kind::Spans:
        h.Bytes(cmdRects.data() + c.first, sizeof(SDL_Rect) * c.count);
        break;
    }
    c.hash = h.h;
    cmds.push_back(c);
  }

  void RecordFill(const SDL_FRect& dst, SDL_Color c, const SDL_Rect* clip) {
    DrawCmd cmd;
    cmd.kind = DrawCmd::Kind::Fill;
    // An opaque colour needs no blending: plain fills are many times faster.
    cmd.blend = c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    cmd.color = c;
    cmd.dst = dst;
    cmd.bounds = BoundsOf(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
    Record(cmd, clip);
  }

  void RecordCopy(const TexEntry& t, const SDL_FRect& dst, SDL_Color c, const SDL_Rect* clip) {
    DrawCmd cmd;
    cmd.kind = DrawCmd::Kind::Copy;
    cmd.tex = t.tex;
    cmd.pic = t.pic.get();
    cmd.texId = t.id;
    cmd.color = c;
    cmd.dst = dst;
    cmd.bounds = BoundsOf(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
    Record(cmd, clip);
  }

  void RecordGeometry(SDL_Texture* tex, uint64_t texId, const SDL_Vertex* v, size_t nv, const int* idx, size_t ni,
                      const SDL_Rect* clip) {
    if (nv == 0 || ni == 0) return;
    DrawCmd cmd;
    cmd.kind = DrawCmd::Kind::Geometry;
    cmd.tex = tex;
    cmd.texId = texId;
    cmd.first = static_cast<uint32_t>(cmdVerts.size());
    cmd.count = static_cast<uint32_t>(nv);
    cmd.firstIndex = static_cast<uint32_t>(cmdIndices.size());
    cmd.indexCount = static_cast<uint32_t>(ni);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t i = 0; i < nv; ++i) {
      x0 = std::min(x0, v[i].position.x), y0 = std::min(y0, v[i].position.y);
      x1 = std::max(x1, v[i].position.x), y1 = std::max(y1, v[i].position.y);
    }
    // Triangle edges are rounded to pixels: one pixel more on each side covers them.
    cmd.bounds = BoundsOf(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
    cmdVerts.insert(cmdVerts.end(), v, v + nv);
    cmdIndices.insert(cmdIndices.end(), idx, idx + ni);
    Record(cmd, clip);
  }

  void RecordSpans(const std::vector<SDL_Rect>& rects, SDL_Color c) {
    if (rects.empty()) return;
    DrawCmd cmd;
    cmd.kind = DrawCmd::Kind::Spans;
    cmd.blend = c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    cmd.color = c;
    cmd.first = static_cast<uint32_t>(cmdRects.size());
    cmd.count = static_cast<uint32_t>(rects.size());
    int x0 = rects[0].x, y0 = rects[0].y, x1 = x0 + rects[0].w, y1 = y0 + rects[0].h;
    for (auto& r : rects) {
      x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
      x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
    }
    cmd.bounds = {x0, y0, x1 - x0, y1 - y0};
    cmdRects.insert(cmdRects.end(), rects.begin(), rects.end());
    Record(cmd, nullptr);
  }

  // ---- UiPainter
  void Draw(const UiMesh& mesh, const Rect* clip) override {
    if (mesh.vertices.empty() || mesh.indices.empty()) return;
    SDL_Rect clipRect;
    if (clip) {
      clipRect = {static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(height - clip->YMax())),
                  static_cast<int>(std::ceil(clip->width)), static_cast<int>(std::ceil(clip->height))};
      if (clipRect.w <= 0 || clipRect.h <= 0) return;
    }
    const SDL_Rect* c = clip ? &clipRect : nullptr;
    TexEntry tex;
    std::string imageKey;
    if (mesh.texture.kind == UiTexture::Kind::Image) {
      if (TexEntry* e = Image(mesh.texture.key)) {
        tex = *e;
        imageKey = mesh.texture.key;
      }
    } else if (mesh.texture.kind == UiTexture::Kind::Text) {
      const TextCache::Entry* e = TextTexture(mesh.texture);
      if (!e || !e->texture) return;  // no font: text is not drawn
      // The text cache counts its own ids: they are kept apart from the pictures' in the hash.
      auto* run = static_cast<TextRun*>(e->texture);
      // Drawn straight from its pixels, a run needs no SDL texture; one is made the first time
      // the run is drawn any other way.
      const std::optional<SDL_FRect> quad = UprightQuad(mesh, true);
      if (!run->tex && !(directPixels && run->pic && quad && OwnSize(*quad, e->width, e->height)))
        run->tex = TextureOf(*run);
      if (!run->tex && !run->pic) return;
      tex = {run->tex, e->width, e->height, e->id | kTextTexIdBit, frame, run->pic};
    }
    if (FastQuad(mesh, tex, imageKey, c)) return;
    polygonVerts.clear();
    for (auto& v : mesh.vertices) polygonVerts.push_back({ScreenToSdl(v.position), ToSdl(v.color), {v.uv.x, v.uv.y}});
    RecordGeometry(tex.tex, tex.id, polygonVerts.data(), polygonVerts.size(), mesh.indices.data(), mesh.indices.size(),
                   c);
  }
  std::vector<SDL_Vertex> polygonVerts;

  // An upright quad of one colour showing its whole texture (most UI) takes the rectangle paths,
  // which the software renderer does far faster than triangles.
  // The screen rectangle of a mesh that is an upright quad of one colour (showing its whole
  // texture when `textured`), or nothing.
  std::optional<SDL_FRect> UprightQuad(const UiMesh& m, bool textured) const {
    if (m.vertices.size() != 4 || m.indices.size() != 6) return std::nullopt;
    const auto& v = m.vertices;
    if (!(v[0].color == v[1].color && v[0].color == v[2].color && v[0].color == v[3].color)) return std::nullopt;
    if (v[0].position.x != v[1].position.x || v[2].position.x != v[3].position.x ||
        v[0].position.y != v[3].position.y || v[1].position.y != v[2].position.y)
      return std::nullopt;
    if (v[0].position.x > v[2].position.x || v[0].position.y > v[1].position.y) return std::nullopt;
    if (textured && (v[1].uv.x != 0 || v[1].uv.y != 0 || v[3].uv.x != 1 || v[3].uv.y != 1)) return std::nullopt;
    return SDL_FRect{v[0].position.x, static_cast<float>(height) - v[1].position.y, v[2].position.x - v[0].position.x,
                     v[1].position.y - v[0].position.y};
  }

  // Whether a quad of this size shows a w x h texture pixel for pixel (within rounding).
  static bool OwnSize(const SDL_FRect& dst, int w, int h) { return std::lround(dst.w) == w && std::lround(dst.h) == h; }

  bool FastQuad(const UiMesh& m, const TexEntry& tex, const std::string& imageKey, const SDL_Rect* clip) {
    const bool textured = tex.tex || tex.pic;
    const std::optional<SDL_FRect> quad = UprightQuad(m, textured);
    if (!quad) return false;
    const SDL_FRect& dst = *quad;
    SDL_Color c = ToSdl(m.vertices[0].color);
    if (!textured) {
      RecordFill(dst, c, clip);
      return true;
    }
    const int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
    if (software && (w != tex.w || h != tex.h) && !imageKey.empty()) {
      if (TexEntry* s = Scaled(imageKey, tex, w, h)) {
        RecordCopy(*s, {std::round(dst.x), std::round(dst.y), static_cast<float>(w), static_cast<float>(h)}, c, clip);
        return true;
      }
    }
    // At its own size on whole pixels: copied as it is, never resampled.
    if (software && w == tex.w && h == tex.h) {
      RecordCopy(tex, {std::round(dst.x), std::round(dst.y), static_cast<float>(w), static_cast<float>(h)}, c, clip);
      return true;
    }
    RecordCopy(tex, dst, c, clip);
    return true;
  }

  // ---- DrawContext (world units)
  void Geometry(const std::vector<SDL_FPoint>& pts, const std::vector<int>& idx, Color c, SDL_Texture* tex = nullptr,
                uint64_t texId = 0, const std::vector<SDL_FPoint>* uvs = nullptr) {
    SDL_Color col = ToSdl(c);
    polygonVerts.clear();
    for (size_t i = 0; i < pts.size(); ++i) polygonVerts.push_back({pts[i], col, uvs ? (*uvs)[i] : SDL_FPoint{0, 0}});
    RecordGeometry(tex, texId, polygonVerts.data(), polygonVerts.size(), idx.data(), idx.size(), nullptr);
  }

  // The software renderer fills triangles pixel by pixel; a flat-coloured polygon goes far faster
  // as one span per row and crossing pair. A pixel is filled when its centre lies inside (even-odd
  // rule), with half-open spans, so shapes that share an edge neither overlap nor leave a gap.
  struct Edge {
    float y0, y1, x0, slope;
  };
  std::vector<Edge> edges, active;
  std::vector<float> crossings;

  void FillPolygonSpans(const std::vector<SDL_FPoint>& pts, SDL_Color col) {
    edges.clear();
    for (size_t i = 0; i < pts.size(); ++i) {
      SDL_FPoint a = pts[i], b = pts[(i + 1) % pts.size()];
      if (a.y == b.y) continue;
      if (a.y > b.y) std::swap(a, b);
      edges.push_back({a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y)});
    }
    if (edges.empty()) return;
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.y0 < r.y0; });
    float top = edges.front().y0, bottom = top;
    for (auto& e : edges) bottom = std::max(bottom, e.y1);
    const int y0 = std::max(0, static_cast<int>(std::ceil(top - 0.5f)));
    const int y1 = std::min(height, static_cast<int>(std::ceil(bottom - 0.5f)));
    spans.clear();
    active.clear();
    size_t next = 0;
    for (int y = y0; y < y1; ++y) {
      const float cy = static_cast<float>(y) + 0.5f;
      while (next < edges.size() && edges[next].y0 <= cy) active.push_back(edges[next++]);
      std::erase_if(active, [cy](const Edge& e) { return e.y1 <= cy; });
      crossings.clear();
      for (auto& e : active) {
        if (e.y0 > cy) continue;
        // A row crosses few edges: kept in order as they come.
        const float x = e.x0 + (cy - e.y0) * e.slope;
        size_t k = crossings.size();
        crossings.push_back(x);
        for (; k > 0 && crossings[k - 1] > x; --k) crossings[k] = crossings[k - 1];
        crossings[k] = x;
      }
      for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
        const int x0 = std::max(0, static_cast<int>(std::ceil(crossings[i] - 0.5f)));
        const int x1 = std::min(width, static_cast<int>(std::ceil(crossings[i + 1] - 0.5f)));
        if (x1 > x0) spans.push_back({x0, y, x1 - x0, 1});
      }
    }
    RecordSpans(spans, col);
  }

  /// A filled simple polygon in screen points: spans on the software renderer, triangles else.
  void FillScreenPolygon(const std::vector<SDL_FPoint>& pts, const std::vector<int>* triangulation, Color color) {
    if (software) {
      FillPolygonSpans(pts, ToSdl(color));
      return;
    }
    if (triangulation) {
      Geometry(pts, *triangulation, color);
      return;
    }
    fan.clear();
    for (int i = 1; i + 1 < static_cast<int>(pts.size()); ++i) fan.insert(fan.end(), {0, i, i + 1});
    Geometry(pts, fan, color);
  }

  // Whether a shape with these screen bounds misses the screen.
  bool OffScreen(float x0, float y0, float x1, float y1) const {
    return x1 < 0 || y1 < 0 || x0 > static_cast<float>(width) || y0 > static_cast<float>(height);
  }

  void FillPolygon(const std::vector<Vector2>& points, Color color) override {
    if (points.size() < 3 || color.a <= 0) return;
    polygon.clear();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& p : points) {
      SDL_FPoint q = WorldToSdl(p);
      x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
      polygon.push_back(q);
    }
    if (OffScreen(x0, y0, x1, y1)) return;
    if (software) {
      FillScreenPolygon(polygon, nullptr, color);
      return;
    }
    uint64_t h = HashPoints(points);
    auto it = triangles.find(h);
    if (it == triangles.end()) {
      if (triangles.size() > 512) triangles.clear();
      it = triangles.emplace(h, Triangulate(points)).first;
    }
    Geometry(polygon, it->second, color);
  }

  void FillCircle(Vector2 c, float r, Color color) override {
    if (r <= 0 || color.a <= 0) return;
    SDL_FPoint centre = WorldToSdl(c);
    const float rp = r * ppu;
    if (OffScreen(centre.x - rp, centre.y - rp, centre.x + rp, centre.y + rp)) return;
    int seg = std::clamp(static_cast<int>(r * ppu / 2), 12, 64);
    polygon.clear();
    for (int i = 0; i < seg; ++i) {
      float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(seg);
      polygon.push_back({centre.x + rp * std::cos(a), centre.y - rp * std::sin(a)});
    }
    FillScreenPolygon(polygon, nullptr, color);
  }

  void Line(Vector2 a, Vector2 b, float w, Color color) override {
    if (color.a <= 0) return;
    Vector2 d = b - a;
    if (d.SqrMagnitude() < 1e-12f) return;
    float half = std::max(w, 1.f / ppu) / 2;
    Vector2 n = Vector2{-d.y, d.x}.Normalized() * half;
    polygon = {WorldToSdl(a + n), WorldToSdl(b + n), WorldToSdl(b - n), WorldToSdl(a - n)};
    FillScreenPolygon(polygon, nullptr, color);
  }

  void Sprite(const std::string& image, Vector2 c, Vector2 size, float deg, Color tint) override {
    if (tint.a <= 0) return;
    float rad = deg * Mathf::Deg2Rad, cs = std::cos(rad), sn = std::sin(rad);
    auto corner = [&](float x, float y) {
      Vector2 l{x * size.x / 2, y * size.y / 2};
      return WorldToSdl({c.x + cs * l.x - sn * l.y, c.y + sn * l.x + cs * l.y});
    };
    std::vector<SDL_FPoint> pts{corner(-1, -1), corner(-1, 1), corner(1, 1), corner(1, -1)};
    TexEntry* e = image.empty() ? nullptr : Image(image);
    std::vector<SDL_FPoint> uvs{{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    Geometry(pts, {0, 1, 2, 0, 2, 3}, tint, e ? e->tex : nullptr, e ? e->id : 0, &uvs);
  }

  void DrawUiBatch(const UiSystem::Batch& b) {
    for (auto& item : b.items) {
      Graphic* g = item.graphic.Get();
      if (!g || !item.visible || !g->IsActiveAndEnabled()) continue;
      // Skip what lies wholly outside its mask or the screen (long scroll lists).
      if (RectTransform* rt = g->GetRectTransform()) {
        Rect r = rt->ScreenRect();
        Rect area = item.clipped ? item.clip : Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
        if (r.XMax() < area.x || r.x > area.XMax() || r.YMax() < area.y || r.y > area.YMax()) continue;
      }
      g->Paint(*this, item.alpha, item.clipped ? &item.clip : nullptr);
    }
  }

  // Records the whole frame: the background, the world's drawables in hierarchy order sorted by
  // layer and order, the canvases sorted with the world, then the overlays.
  void RecordFrame() {
    cmds.clear();
    cmdVerts.clear();
    cmdIndices.clear();
    cmdRects.clear();
    Camera* cam = Camera::Main();
    Color bg = cam ? cam->BackgroundColor() : Color::Black();
    camPos = cam ? cam->GetTransform().Position().XY() : Vector2{};
    ppu = cam ? cam->PixelsPerUnit() : static_cast<float>(height) / 10.f;
    const bool perspective = cam && !cam->Orthographic();
    SDL_Color b = ToSdl(bg);
    b.a = 255;
    const View view{camPos, ppu, b, perspective};
    // A frame after one that could not be used (the first, a resize) is hashed: the next can use it.
    hashing = options.drawOnlyWhatChanged && software && (view == lastView || !surfaceValid);
    lastView = view;
    RecordFill({0, 0, static_cast<float>(width), static_cast<float>(height)}, b, nullptr);

    world.clear();
    if (Runtime* rt = Runtime::Current())
      for (Scene* s : {&rt->Scenes().ActiveScene(), &rt->Scenes().PersistentScene()})
        for (GameObject* root : s->RootObjects())
          for (WorldDrawable* d : root->GetComponentsInChildren<WorldDrawable>())
            if (d->IsActiveAndEnabled())
              world.push_back({SortingLayers::Index(d->SortingLayer()), d->SortingOrder(), world.size(), d});
    std::stable_sort(world.begin(), world.end(), [](const WorldItem& a, const WorldItem& b) {
      return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
    UiSystem* ui = UiSystem::Find();
    const std::vector<UiSystem::Batch> empty;
    const auto& batches = ui ? ui->Batches() : empty;
    size_t bi = 0;
    for (auto& w : world) {
      while (bi < batches.size() && batches[bi].mode == RenderMode::ScreenSpaceCamera &&
             (batches[bi].layer < w.layer || (batches[bi].layer == w.layer && batches[bi].order < w.order)))
        DrawUiBatch(batches[bi++]);
      if (perspective) {
        // Each flat drawable is scaled by its own distance from the camera.
        ppu = cam->PixelsPerUnit(w.d->GetTransform().Position().z);
        if (ppu <= 0) continue;
      }
      w.d->Draw(*this);
    }
    for (; bi < batches.size(); ++bi) DrawUiBatch(batches[bi]);
  }
  struct WorldItem {
    int layer, order;
    size_t seq;
    WorldDrawable* d;
  };
  std::vector<WorldItem> world;

  // ---- drawing the recorded frame

  void SetClip(const SDL_Rect* r) {
    if (!r) {
      if (clipActive) SDL_RenderSetClipRect(renderer, nullptr);
      clipActive = false;
      return;
    }
    if (clipActive && r->x == clipNow.x && r->y == clipNow.y && r->w == clipNow.w && r->h == clipNow.h) return;
    SDL_RenderSetClipRect(renderer, r);
    clipActive = true;
    clipNow = *r;
  }

  // The pixels SDL's software renderer draws into, when they can be written directly.
  bool DirectTarget(softraster::Target& t) {
    if (!software || !renderer) return false;
    SDL_Surface* s = window ? SDL_GetWindowSurface(window) : surface;
    if (!s || SDL_MUSTLOCK(s) || s->w != width || s->h != height || s->pitch % 4 != 0) return false;
    const Uint32 f = s->format->format;
    if (f != SDL_PIXELFORMAT_ARGB8888 && f != SDL_PIXELFORMAT_RGB888) return false;
    t = {static_cast<uint32_t*>(s->pixels), s->pitch / 4, s->w, s->h};
    return true;
  }

  // For a whole frame drawn straight into the pixels: from the front command to the back one,
  // each opaque fill and span cut to what later opaque ones leave showing, and each other
  // command marked hidden when they cover its bounds.
  struct Culled {
    uint32_t first = 0, count = 0;  // opaque fills and spans: their visible rows in `visibleRows`
    bool cut = false, hidden = false;
  };
  std::vector<Culled> culled;
  std::vector<softraster::Rect> visibleRows;
  softraster::Coverage coverage;

  void CullHidden(const softraster::Target& t) {
    coverage.Reset(width, height);
    culled.assign(cmds.size(), {});
    visibleRows.clear();
    for (size_t k = cmds.size(); k-- > 0;) {
      const DrawCmd& c = cmds[k];
      Culled& out = culled[k];
      const bool opaque = (c.kind == DrawCmd::Kind::Fill || c.kind == DrawCmd::Kind::Spans) &&
                          (c.blend == SDL_BLENDMODE_NONE || c.color.a == 255);
      if (!opaque) {
        out.hidden = coverage.Covers(c.bounds);
        continue;
      }
      const softraster::Rect clip{c.clip.x, c.clip.y, c.clip.w, c.clip.h};
      auto take = [&](const softraster::Rect& r) {
        const softraster::Rect a = softraster::Clipped(r, t, c.clipped ? &clip : nullptr);
        for (int y = a.y; y < a.y + a.h; ++y) coverage.Take(y, a.x, a.x + a.w, visibleRows);
      };
      out.cut = true;
      out.first = static_cast<uint32_t>(visibleRows.size());
      if (c.kind == DrawCmd::Kind::Fill) {
        take(TruncatedFill(c.dst));
      } else {
        for (uint32_t r = 0; r < c.count; ++r) {
          const SDL_Rect& span = cmdRects[c.first + r];
          take({span.x, span.y, span.w, span.h});
        }
      }
      out.count = static_cast<uint32_t>(visibleRows.size()) - out.first;
      out.hidden = out.count == 0;
    }
  }

  // Draws the recorded commands where they meet `area` (everywhere when null). On the software
  // path, fills, row spans and pictures at their own size are written straight into the pixels;
  // the rest goes through SDL, whose queue is emptied before the next direct write so the order
  // of the frame holds.
  void Execute(const PixelRect* area, const softraster::Target* target) {
    const bool direct = target != nullptr;
    const bool culling = direct && !area;
    if (culling) CullHidden(*target);
    bool queued = false;
    if (direct) SDL_RenderFlush(renderer);
    auto beginDirect = [&] {
      if (queued) SDL_RenderFlush(renderer);
      queued = false;
    };
    for (size_t i = 0; i < cmds.size(); ++i) {
      const DrawCmd& c = cmds[i];
      if (area && Intersect(c.bounds, *area).Empty()) continue;
      if (culling && culled[i].hidden) continue;
      if (culling && culled[i].cut) {
        beginDirect();
        // An opaque colour: replaced whatever the blend mode (a fill without blending keeps the
        // colour's own alpha, which the window does not show).
        if (c.blend == SDL_BLENDMODE_NONE && c.color.a != 255) {
          for (uint32_t k = 0; k < culled[i].count; ++k)
            softraster::Fill(*target, visibleRows[culled[i].first + k], {c.color.r, c.color.g, c.color.b, c.color.a},
                             false, nullptr);
        } else {
          softraster::FillRows(*target, visibleRows.data() + culled[i].first, culled[i].count,
                               {c.color.r, c.color.g, c.color.b, 255});
        }
        continue;
      }
      SDL_Rect clip;
      bool clipped = c.clipped || area;
      if (c.clipped) clip = c.clip;
      if (area) {
        PixelRect a = c.clipped ? Intersect({clip.x, clip.y, clip.w, clip.h}, *area) : *area;
        if (a.Empty()) continue;
        clip = {a.x, a.y, a.w, a.h};
      }
      const PixelRect directClip{clip.x, clip.y, clip.w, clip.h};
      const PixelRect* dclip = clipped ? &directClip : nullptr;
      const softraster::Rgba colour{c.color.r, c.color.g, c.color.b, c.color.a};
      switch (c.kind) {
        case DrawCmd::Kind::Fill: {
          if (direct) {
            beginDirect();
            softraster::Fill(*target, TruncatedFill(c.dst), colour, c.blend != SDL_BLENDMODE_NONE, dclip);
            break;
          }
          // Fills of one colour in a row go to the renderer together.
          fillBatch.assign(1, c.dst);
          while (i + 1 < cmds.size()) {
            const DrawCmd& n = cmds[i + 1];
            if (n.kind != DrawCmd::Kind::Fill || n.blend != c.blend ||
                std::memcmp(&n.color, &c.color, sizeof c.color) || n.clipped != c.clipped ||
                (c.clipped && std::memcmp(&n.clip, &c.clip, sizeof c.clip)))
              break;
            if (!area || !Intersect(n.bounds, *area).Empty()) fillBatch.push_back(n.dst);
            ++i;
          }
          SetClip(clipped ? &clip : nullptr);
          SDL_SetRenderDrawBlendMode(renderer, c.blend);
          SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
          SDL_RenderFillRectsF(renderer, fillBatch.data(), static_cast<int>(fillBatch.size()));
          break;
        }
        case DrawCmd::Kind::Copy:
          if (direct && c.pic && static_cast<int>(c.dst.w) == c.pic->width &&
              static_cast<int>(c.dst.h) == c.pic->height) {
            beginDirect();
            softraster::Copy(*target, *c.pic, static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), colour, dclip);
            break;
          }
          if (direct && c.pic) {
            beginDirect();
            softraster::CopyScaled(*target, *c.pic, c.dst.x, c.dst.y, c.dst.w, c.dst.h, colour, dclip);
            break;
          }
          if (!c.tex) break;
          SetClip(clipped ? &clip : nullptr);
          SDL_SetTextureColorMod(c.tex, c.color.r, c.color.g, c.color.b);
          SDL_SetTextureAlphaMod(c.tex, c.color.a);
          SDL_RenderCopyF(renderer, c.tex, nullptr, &c.dst);
          SDL_SetTextureColorMod(c.tex, 255, 255, 255);
          SDL_SetTextureAlphaMod(c.tex, 255);
          queued = true;
          break;
        case DrawCmd::Kind::Geometry:
          SetClip(clipped ? &clip : nullptr);
          SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
          SDL_RenderGeometry(renderer, c.tex, cmdVerts.data() + c.first, static_cast<int>(c.count),
                             cmdIndices.data() + c.firstIndex, static_cast<int>(c.indexCount));
          queued = true;
          break;
        case DrawCmd::Kind::Spans:
          if (direct) {
            beginDirect();
            for (uint32_t k = 0; k < c.count; ++k) {
              const SDL_Rect& r = cmdRects[c.first + k];
              softraster::Fill(*target, {r.x, r.y, r.w, r.h}, colour, c.blend != SDL_BLENDMODE_NONE, dclip);
            }
            break;
          }
          SetClip(clipped ? &clip : nullptr);
          SDL_SetRenderDrawBlendMode(renderer, c.blend);
          SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
          SDL_RenderFillRects(renderer, cmdRects.data() + c.first, static_cast<int>(c.count));
          break;
      }
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SetClip(nullptr);
  }

  // Records the frame and draws what differs from the surface's (all of it when `whole`, on the
  // GPU path, or when the surface holds nothing usable).
  void DrawAll(bool whole = false) {
    ++frame;
    FollowScreen();
    RecordFrame();
    texts.EndFrame(frame);
    next.clear();
    next.reserve(cmds.size());
    for (auto& c : cmds) next.push_back({c.hash, c.bounds});
    FrameDamage damage;
    if (hashing && surfaceValid && !whole) damage = CompareFrames(shown, next, width, height);
    ++stats.frames;
    // The last frame ended unclipped, and so does drawing a scaled picture (its target is left):
    // the frame starts unclipped. Claiming a stale clip here skipped the first clip of a frame drawn
    // in parts when it equalled the last one set, and the background was then filled everywhere.
    SDL_RenderSetClipRect(renderer, nullptr);
    clipActive = false;
    drewPixels = damage.kind != FrameDamage::Kind::None;
    // The pixels to write into, looked up once for all the frame's areas.
    softraster::Target pixels;
    const softraster::Target* direct = directPixels && DirectTarget(pixels) ? &pixels : nullptr;
    if (damage.kind == FrameDamage::Kind::Full) {
      ++stats.whole;
      Execute(nullptr, direct);
    } else if (damage.kind == FrameDamage::Kind::Rects) {
      ++stats.partial;
      for (const PixelRect& r : damage.rects) Execute(&r, direct);
    } else {
      ++stats.unchanged;
    }
    shown.swap(next);
    surfaceValid = software;
  }
};

Renderer& Renderer::Install(Runtime& runtime, RendererOptions options) {
  runtime.EnsureSubsystem<UiSystem>();
  auto r = std::make_unique<Renderer>(std::move(options));
  Renderer& ref = *r;
  runtime.AddSubsystem(std::move(r));
  return ref;
}

Renderer* Renderer::Find() {
  Runtime* rt = Runtime::Current();
  return rt ? rt->FindSubsystem<Renderer>() : nullptr;
}

Renderer::Renderer(RendererOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  if (!impl_->Create()) Log::Error("Nothing will be drawn");
  Impl* impl = impl_.get();
  StateReport::Set("renderer", [impl] { return impl->Report(); });
}

Renderer::~Renderer() { StateReport::Remove("renderer"); }

bool Renderer::Ok() const { return impl_->renderer != nullptr; }
const RendererDecision& Renderer::Decision() const { return impl_->decision; }

bool Renderer::IsFullScreen() const {
  return impl_->window &&
         (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Renderer::SetFullScreen(bool on) {
  if (!impl_->window) return;
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning("The window cannot ", on ? "cover the screen" : "leave full screen", ": ", SDL_GetError());
  impl_->FollowScreen();
}

void Renderer::SetWindowSize(int width, int height) {
  if (!impl_->window || width <= 0 || height <= 0) return;
  impl_->windowedWidth = width;
  impl_->windowedHeight = height;
  SDL_SetWindowSize(impl_->window, width, height);
  SDL_SetWindowPosition(impl_->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  impl_->FollowScreen();
}

bool Renderer::WindowSize(int& width, int& height) const {
  if (!impl_->window) return false;
  if (!IsFullScreen()) SDL_GetWindowSize(impl_->window, &impl_->windowedWidth, &impl_->windowedHeight);
  width = impl_->windowedWidth;
  height = impl_->windowedHeight;
  return width > 0 && height > 0;
}

void Renderer::DrawFrame() {
  if (!impl_->renderer) return;
  impl_->DrawAll();
  impl_->frameStale = false;
}

void Renderer::Render() {
  if (!impl_->renderer) return;
  if (!impl_->window) {
    impl_->frameStale = true;
    return;
  }
  impl_->DrawAll();
  impl_->frameStale = false;
  // A frame like the one on screen is not sent again, unless the window lost what it showed.
  if (impl_->drewPixels || impl_->exposed) SDL_RenderPresent(impl_->renderer);
  impl_->exposed = false;
}

bool Renderer::SaveScreenshot(const std::string& path) {
  if (!impl_->renderer) {
    Log::Error("No screenshot: nothing can be drawn");
    return false;
  }
  if (UiSystem* ui = UiSystem::Find()) ui->Layout();
  impl_->DrawAll(true);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, impl_->width, impl_->height, 32, SDL_PIXELFORMAT_ARGB8888);
  bool ok =
      shot && SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
  if (ok) ok = IMG_SavePNG(shot, path.c_str()) == 0;
  if (!ok) Log::Error("Screenshot ", path, " cannot be written: ", SDL_GetError());
  if (shot) SDL_FreeSurface(shot);
  return ok;
}

bool Renderer::ReadPixel(int x, int y, Color& out) {
  if (!impl_->renderer || x < 0 || y < 0 || x >= impl_->width || y >= impl_->height) return false;
  if (impl_->frameStale) DrawFrame();
  SDL_Rect r{x, impl_->height - 1 - y, 1, 1};
  Uint32 px = 0;
  if (SDL_RenderReadPixels(impl_->renderer, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0) return false;
  out = {((px >> 16) & 0xFF) / 255.f, ((px >> 8) & 0xFF) / 255.f, (px & 0xFF) / 255.f, ((px >> 24) & 0xFF) / 255.f};
  return true;
}

bool Renderer::ReadFrame(std::vector<uint32_t>& argb, int& width, int& height) {
  if (!impl_->renderer) return false;
  if (impl_->frameStale) DrawFrame();
  width = impl_->width;
  height = impl_->height;
  argb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  return SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4) == 0;
}

bool Renderer::HasWindow() const { return impl_->window != nullptr; }

bool Renderer::PumpEvents() {
  if (!impl_->window) return true;
  bool open = true;
  SDL_Event e;
  const float h = static_cast<float>(impl_->height), w = static_cast<float>(impl_->width);
  // Window coordinates may differ from drawable pixels on high-density screens.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  const float sx = w / static_cast<float>(std::max(ww, 1)), sy = h / static_cast<float>(std::max(wh, 1));
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.repeat) break;
        KeyCode k = MapKey(e.key.keysym.sym);
        if (k == KeyCode::None) break;
        // F11 is the desktop's full-screen key in every screen of the game.
        if (k == KeyCode::F11 && e.type == SDL_KEYDOWN) SetFullScreen(!IsFullScreen());
        if (e.type == SDL_KEYDOWN) Input::Press(k);
        else Input::Release(k);
        break;
      }
      case SDL_TEXTINPUT:
        Input::TypeText(e.text.text);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::MouseMove({e.motion.x * sx, h - e.motion.y * sy});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                : e.button.button == SDL_BUTTON_RIGHT  ? 1
                : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                       : -1;
        if (b < 0) break;
        Input::MouseMove({e.button.x * sx, h - e.button.y * sy});
        Input::MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int id = static_cast<int>(e.tfinger.fingerId & 0x7FFFFFFF);
        Vector2 p{e.tfinger.x * w, (1 - e.tfinger.y) * h};
        if (e.type == SDL_FINGERDOWN) Input::PointerDown(id, p);
        else if (e.type == SDL_FINGERMOTION) Input::PointerMove(id, p);
        else Input::PointerUp(id, p);
        break;
      }
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            impl_->FollowScreen();
            if (!IsFullScreen()) SDL_GetWindowSize(impl_->window, &impl_->windowedWidth, &impl_->windowedHeight);
            break;
          // A minimised or unfocused window is the game in the background.
          case SDL_WINDOWEVENT_MINIMIZED:
            Application::SetWindowMinimised(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            Application::SetWindowMinimised(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            Application::SetWindowFocused(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            Application::SetWindowFocused(true);
            break;
          default:
            break;
        }
        // The window's pixels may be gone (or its surface remade): the next frame is drawn and
        // shown whole.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED ||
            e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
          impl_->surfaceValid = false;
          impl_->exposed = true;
        }
        break;
      default:
        break;
    }
  }
  return open;
}

}  // namespace engine
