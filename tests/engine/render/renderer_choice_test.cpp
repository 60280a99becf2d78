// Which renderer a window gets: the OpenGL driver's name decides "auto", the command line and the
// device setting can ask for either renderer, and a machine without a driver draws in software.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/LaunchOptions.h"
#include "engine/render/RendererChoice.h"

using namespace engine;

namespace {

// One OpenGL driver as the machine reports it, and the renderer "auto" has to pick for it.
struct DriverCase {
  // Holds nullopt for a machine without a driver, which has to end in software.
  std::optional<std::string> renderer;
  RendererKind want;
};

TEST(RendererChoice, AutoTakesTheGpuOnlyWithARealDriver) {
  // Near misses sit side by side: "Mesa" occurs in a software and in a hardware name, and "LLVM"
  // in both llvmpipe and the Radeon, so neither word alone may decide.
  const DriverCase cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", RendererKind::Software},
      {"softpipe", RendererKind::Software},
      {"Software Rasterizer", RendererKind::Software},
      {"Mesa swrast", RendererKind::Software},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", RendererKind::Gpu},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", RendererKind::Gpu},
      // A hardware driver built with LLVM is still hardware.
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", RendererKind::Gpu},
      {"virgl (Intel(R) Iris(R) Xe Graphics)", RendererKind::Gpu},
      {std::nullopt, RendererKind::Software},
  };
  for (const auto& c : cases) {
    // Only one of the two fields is filled: a name when there is a driver, otherwise the text
    // saying why there is none.
    OpenGlDriver driver{c.renderer, c.renderer ? "" : "no OpenGL context (no matching visual)"};
    RendererDecision d = ChooseRenderer(ResolveRendererRequest("", std::nullopt), driver);
    const std::string name = c.renderer.value_or("(no driver)");
    EXPECT_EQ(d.kind, c.want) << name;
    // The log says why: the driver's name, or why there is none.
    EXPECT_NE(d.reason.find(c.renderer ? *c.renderer : "no OpenGL context"), std::string::npos) << d.reason;
    // The row without a driver is software too, but its reason is the missing context, so this
    // phrase is asked for only when a name was matched.
    if (c.want == RendererKind::Software && c.renderer) {
      EXPECT_NE(d.reason.find("software rasteriser"), std::string::npos) << d.reason;
    }
  }
}

struct AskCase {
  const char* option;
  // nullopt is a setting that was never stored, "" one stored empty: both give Auto, but only the
  // second is noted.
  std::optional<std::string> stored;
  RendererRequest want;
  const char* source;
  bool noted;
};

TEST(RendererChoice, TheOptionComesBeforeTheDeviceSetting) {
  // An empty option means none was given, so the setting is looked at; "auto" is a choice of its
  // own and beats a stored "software". With "gpu" given, the bad setting "fast" decides nothing
  // and leaves no note.
  const AskCase cases[] = {
      {"", std::nullopt, RendererRequest::Auto, "the default", false},
      {"gpu", std::nullopt, RendererRequest::Gpu, "the --renderer option", false},
      {"", "software", RendererRequest::Software, "the device setting", false},
      {"", "GPU", RendererRequest::Gpu, "the device setting", false},
      {"software", "gpu", RendererRequest::Software, "the --renderer option", false},
      {"auto", "software", RendererRequest::Auto, "the --renderer option", false},
      // A setting that is not one of the three is ignored and named in the log.
      {"", "fast", RendererRequest::Auto, "the default", true},
      {"", "", RendererRequest::Auto, "the default", true},
      {"gpu", "fast", RendererRequest::Gpu, "the --renderer option", false},
  };
  for (const auto& c : cases) {
    RendererAsked a = ResolveRendererRequest(c.option, c.stored);
    const std::string label = std::string("option '") + c.option + "', setting '" + c.stored.value_or("(none)") + "'";
    EXPECT_EQ(a.request, c.want) << label;
    EXPECT_EQ(a.source, c.source) << label;
    EXPECT_EQ(!a.note.empty(), c.noted) << label << ": " << a.note;
    if (c.noted) {
      EXPECT_NE(a.note.find(kRendererSettingKey), std::string::npos) << a.note;
    }
  }
}

// An explicit request has no fallback: "gpu" stays Gpu even with no driver. The reasons are
// compared whole, so the driver's name may not appear in them. One request comes by option and the
// other by setting, which covers both sources.
TEST(RendererChoice, WhatIsAskedForIsTakenWhateverTheDriver) {
  const OpenGlDriver software{"llvmpipe (LLVM 15.0.6, 256 bits)", ""};
  const OpenGlDriver hardware{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", ""};
  const OpenGlDriver none{std::nullopt, "no display"};
  for (const auto* driver : {&software, &hardware, &none}) {
    RendererDecision gpu = ChooseRenderer(ResolveRendererRequest("gpu", std::nullopt), *driver);
    EXPECT_EQ(gpu.kind, RendererKind::Gpu);
    EXPECT_EQ(gpu.reason, "the --renderer option asks for it");
    RendererDecision sw = ChooseRenderer(ResolveRendererRequest("", "software"), *driver);
    EXPECT_EQ(sw.kind, RendererKind::Software);
    EXPECT_EQ(sw.reason, "the device setting asks for it");
  }
}

// The root passed to HasGraphicsDevice takes the place of /dev, so empty ordinary files can act as
// device nodes. The by-path row shows that a dri directory without a card or render node directly
// inside is not enough.
TEST(RendererChoice, AGraphicsDeviceIsADriNodeOrAnNvidiaDevice) {
  namespace fs = std::filesystem;
  const char* base = std::getenv("RACING_TEST_TMP");
  const fs::path root = fs::path(base ? base : "/tmp") / "renderer-choice-dev";
  struct Case {
    std::vector<const char*> nodes;
    bool want;
  } cases[] = {
      {{}, false},
      {{"dri/by-path/pci-0000:00:02.0-card"}, false},
      {{"dri/renderD128"}, true},
      {{"dri/card0"}, true},
      {{"nvidia0"}, true},
  };
  for (const auto& c : cases) {
    // Each row starts from an empty tree; a renderD128 left by an earlier row would make the
    // nvidia0 row pass by itself.
    fs::remove_all(root);
    fs::create_directories(root);
    std::string label;
    for (const char* n : c.nodes) {
      // Nodes may lie several directories deep, and opening a file for writing does not create its
      // parents.
      fs::create_directories((root / n).parent_path());
      std::ofstream(root / n) << "";
      label += n;
    }
    EXPECT_EQ(HasGraphicsDevice(root), c.want) << (label.empty() ? "(empty /dev)" : label);
  }
  fs::remove_all(root);
}

TEST(RendererChoice, TheRunnerTakesOnlyTheThreeModes) {
  std::string error;
  LaunchOptions ok;
  EXPECT_TRUE(ok.Parse({"--renderer", "software"}, error)) << error;
  EXPECT_EQ(ok.renderer, "software");
  // A second object, so that nothing set by the accepted Parse carries over; the refusal must
  // return false and name the rejected value.
  LaunchOptions bad;
  EXPECT_FALSE(bad.Parse({"--renderer", "opengl"}, error));
  EXPECT_EQ(error, "--renderer needs auto, gpu or software, not 'opengl'");
}

}  // namespace
