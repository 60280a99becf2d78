#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/Fonts.h"
#include "engine/render/ImageAssets.h"
#include "engine/render/SortingLayers.h"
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
    case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_a: return KeyCode::A;
    case SDLK_d: return KeyCode::D;
    case SDLK_w: return KeyCode::W;
    case SDLK_s: return KeyCode::S;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    default: break;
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
  uint64_t frame = 0;

  struct TextKey {
    std::string text;
    int size;
    bool bold, italic;
    bool operator==(const TextKey&) const = default;
  };
  struct TextKeyHash {
    size_t operator()(const TextKey& k) const {
      return std::hash<std::string>()(k.text) ^ (static_cast<size_t>(k.size) * 131u) ^ (k.bold ? 7u : 0u) ^ (k.italic ? 13u : 0u);
    }
  };
  struct TexEntry {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    uint64_t used = 0;
  };
  std::unordered_map<std::string, TexEntry> images;
  std::unordered_map<TextKey, TexEntry, TextKeyHash> texts;
  std::unordered_map<uint64_t, std::vector<int>> triangles;
  std::vector<SDL_Vertex> verts;
  std::vector<SDL_Rect> spans;
  std::vector<SDL_FPoint> polygon;
  std::vector<int> fan;
  // Drawing goes through SDL's software renderer (headless, or a window without acceleration).
  bool software = false;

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
    for (auto& [k, e] : images)
      if (e.tex) SDL_DestroyTexture(e.tex);
    for (auto& [k, e] : texts)
      if (e.tex) SDL_DestroyTexture(e.tex);
    images.clear();
    texts.clear();
  }

  bool Create() {
    width = std::max(1, options.width);
    height = std::max(1, options.height);
    if (!options.headless) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("No display for a window (", SDL_GetError(), "); drawing off-screen");
        options.headless = true;
      } else {
        videoInit = true;
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) {
          Log::Error("No window renderer (", SDL_GetError(), "); drawing off-screen");
          if (window) SDL_DestroyWindow(window);
          window = nullptr;
          options.headless = true;
        } else {
          SDL_GetRendererOutputSize(renderer, &width, &height);
        }
      }
    }
    if (options.headless && !MakeSurface()) return false;
    SDL_RendererInfo info;
    software = options.headless || (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE));
    Screen::SetSize(width, height);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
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

  TexEntry* Image(const std::string& key) {
    auto it = images.find(key);
    if (it == images.end()) {
      TexEntry e;
      auto path = ImageAssets::Resolve(key);
      if (!path.empty()) {
        if (SDL_Surface* s = IMG_Load(path.string().c_str())) {
          e.tex = SDL_CreateTextureFromSurface(renderer, s);
          e.w = s->w;
          e.h = s->h;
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

  TexEntry* TextTexture(const UiTexture& t) {
    TextKey key{t.key, t.pixelSize, t.bold, t.italic};
    auto it = texts.find(key);
    if (it != texts.end()) {
      it->second.used = frame;
      return it->second.tex ? &it->second : nullptr;
    }
    TexEntry e;
    e.used = frame;
    if (auto* font = static_cast<TTF_Font*>(Fonts::Handle(t.pixelSize, t.bold, t.italic))) {
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, t.key.c_str(), SDL_Color{255, 255, 255, 255})) {
        e.tex = SDL_CreateTextureFromSurface(renderer, s);
        e.w = s->w;
        e.h = s->h;
        SDL_FreeSurface(s);
        if (e.tex) SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
      }
    }
    // Keep the cache bounded: drop what has not been drawn for a while.
    if (texts.size() > 2048)
      for (auto i = texts.begin(); i != texts.end();) {
        if (frame - i->second.used > 120) {
          if (i->second.tex) SDL_DestroyTexture(i->second.tex);
          i = texts.erase(i);
        } else {
          ++i;
        }
      }
    it = texts.emplace(std::move(key), e).first;
    return it->second.tex ? &it->second : nullptr;
  }

  // ---- UiPainter
  void Draw(const UiMesh& mesh, const Rect* clip) override {
    if (mesh.vertices.empty() || mesh.indices.empty()) return;
    if (clip) {
      SDL_Rect r{static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(height - clip->YMax())),
                 static_cast<int>(std::ceil(clip->width)), static_cast<int>(std::ceil(clip->height))};
      if (r.w <= 0 || r.h <= 0) return;
      SDL_RenderSetClipRect(renderer, &r);
    }
    SDL_Texture* tex = nullptr;
    if (mesh.texture.kind == UiTexture::Kind::Image) {
      if (TexEntry* e = Image(mesh.texture.key)) tex = e->tex;
    } else if (mesh.texture.kind == UiTexture::Kind::Text) {
      TexEntry* e = TextTexture(mesh.texture);
      if (!e) {
        if (clip) SDL_RenderSetClipRect(renderer, nullptr);
        return;  // no font: text is not drawn
      }
      tex = e->tex;
    }
    if (!FastQuad(mesh, tex)) {
      verts.clear();
      for (auto& v : mesh.vertices) verts.push_back({ScreenToSdl(v.position), ToSdl(v.color), {v.uv.x, v.uv.y}});
      SDL_RenderGeometry(renderer, tex, verts.data(), static_cast<int>(verts.size()), mesh.indices.data(),
                         static_cast<int>(mesh.indices.size()));
    }
    if (clip) SDL_RenderSetClipRect(renderer, nullptr);
  }

  // An upright quad of one colour showing its whole texture (most UI) takes the rectangle paths,
  // which the software renderer does far faster than triangles.
  bool FastQuad(const UiMesh& m, SDL_Texture* tex) {
    if (m.vertices.size() != 4 || m.indices.size() != 6) return false;
    const auto& v = m.vertices;
    if (!(v[0].color == v[1].color && v[0].color == v[2].color && v[0].color == v[3].color)) return false;
    if (v[0].position.x != v[1].position.x || v[2].position.x != v[3].position.x || v[0].position.y != v[3].position.y ||
        v[1].position.y != v[2].position.y)
      return false;
    if (v[0].position.x > v[2].position.x || v[0].position.y > v[1].position.y) return false;
    SDL_Color c = ToSdl(v[0].color);
    SDL_FRect dst{v[0].position.x, static_cast<float>(height) - v[1].position.y, v[2].position.x - v[0].position.x,
                  v[1].position.y - v[0].position.y};
    if (!tex) {
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(renderer, &dst);
      return true;
    }
    if (v[1].uv.x != 0 || v[1].uv.y != 0 || v[3].uv.x != 1 || v[3].uv.y != 1) return false;
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_RenderCopyF(renderer, tex, nullptr, &dst);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return true;
  }

  // ---- DrawContext (world units)
  void Geometry(const std::vector<SDL_FPoint>& pts, const std::vector<int>& idx, Color c, SDL_Texture* tex = nullptr,
                const std::vector<SDL_FPoint>* uvs = nullptr) {
    SDL_Color col = ToSdl(c);
    verts.clear();
    for (size_t i = 0; i < pts.size(); ++i) verts.push_back({pts[i], col, uvs ? (*uvs)[i] : SDL_FPoint{0, 0}});
    SDL_RenderGeometry(renderer, tex, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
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
      for (auto& e : active)
        if (e.y0 <= cy) crossings.push_back(e.x0 + (cy - e.y0) * e.slope);
      std::sort(crossings.begin(), crossings.end());
      for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
        const int x0 = std::max(0, static_cast<int>(std::ceil(crossings[i] - 0.5f)));
        const int x1 = std::min(width, static_cast<int>(std::ceil(crossings[i + 1] - 0.5f)));
        if (x1 > x0) spans.push_back({x0, y, x1 - x0, 1});
      }
    }
    if (spans.empty()) return;
    SDL_SetRenderDrawColor(renderer, col.r, col.g, col.b, col.a);
    // An opaque colour needs no blending: plain fills are many times faster.
    if (col.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRects(renderer, spans.data(), static_cast<int>(spans.size()));
    if (col.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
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
    Geometry(pts, {0, 1, 2, 0, 2, 3}, tint, e ? e->tex : nullptr, &uvs);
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

  void DrawAll() {
    ++frame;
    FollowScreen();
    Camera* cam = Camera::Main();
    Color bg = cam ? cam->BackgroundColor() : Color::Black();
    camPos = cam ? cam->GetTransform().Position().XY() : Vector2{};
    ppu = cam ? cam->PixelsPerUnit() : static_cast<float>(height) / 10.f;
    const bool perspective = cam && !cam->Orthographic();
    SDL_Color b = ToSdl(bg);
    SDL_SetRenderDrawColor(renderer, b.r, b.g, b.b, 255);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderClear(renderer);

    // The world's drawables, in hierarchy order, then sorted by layer and order.
    struct WorldItem {
      int layer, order;
      size_t seq;
      WorldDrawable* d;
    };
    std::vector<WorldItem> world;
    if (Runtime* rt = Runtime::Current())
      for (Scene* s : {&rt->Scenes().ActiveScene(), &rt->Scenes().PersistentScene()})
        for (GameObject* root : s->RootObjects())
          for (WorldDrawable* d : root->GetComponentsInChildren<WorldDrawable>())
            if (d->IsActiveAndEnabled()) world.push_back({SortingLayers::Index(d->SortingLayer()), d->SortingOrder(), world.size(), d});
    std::stable_sort(world.begin(), world.end(), [](const WorldItem& a, const WorldItem& b) {
      return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
    UiSystem* ui = UiSystem::Find();
    const std::vector<UiSystem::Batch> empty;
    const auto& batches = ui ? ui->Batches() : empty;
    // Canvases sorted with the world share its order; overlays come last.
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
}

Renderer::~Renderer() = default;

bool Renderer::Ok() const { return impl_->renderer != nullptr; }
bool Renderer::Windowed() const { return impl_->window != nullptr; }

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
  SDL_RenderPresent(impl_->renderer);
}

bool Renderer::SaveScreenshot(const std::string& path) {
  if (!impl_->renderer) {
    Log::Error("No screenshot: nothing can be drawn");
    return false;
  }
  if (UiSystem* ui = UiSystem::Find()) ui->Layout();
  impl_->DrawAll();
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, impl_->width, impl_->height, 32, SDL_PIXELFORMAT_ARGB8888);
  bool ok = shot && SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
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
      case SDL_QUIT: open = false; break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.repeat) break;
        KeyCode k = MapKey(e.key.keysym.sym);
        if (k == KeyCode::None) break;
        if (e.type == SDL_KEYDOWN) Input::Press(k);
        else Input::Release(k);
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::MouseMove({e.motion.x * sx, h - e.motion.y * sy});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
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
          case SDL_WINDOWEVENT_SIZE_CHANGED: impl_->FollowScreen(); break;
          // A minimised or unfocused window is the game in the background.
          case SDL_WINDOWEVENT_MINIMIZED: Application::SetWindowMinimised(true); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED: Application::SetWindowMinimised(false); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: Application::SetWindowFocused(false); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SetWindowFocused(true); break;
          default: break;
        }
        break;
      default: break;
    }
  }
  return open;
}

}  // namespace engine
