// The files the scenarios start from, made by ImageMagick at test time.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "app/tests/helpers/OutsideTools.h"
#include "app/tests/helpers/UserSession.h"

namespace corvtest {

// An opaque picture of two flat fields meeting at a hard edge.
constexpr int kFieldsWidth = 96;
constexpr int kFieldsHeight = 64;
constexpr int kFieldsEdge = 48;
constexpr Rgb kLeftField{200, 30, 100};
constexpr Rgb kRightField{30, 100, 200};

inline std::string MagickColour(const Rgb& colour) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour[0], colour[1], colour[2]);
  return text;
}

inline bool MakeFieldsPicture(const std::string& path, const Rgb& left = kLeftField, const Rgb& right = kRightField) {
  return RunTool({"convert", "-size", "96x64", "xc:" + MagickColour(left), "-fill", MagickColour(right), "-draw",
                  "rectangle 48,0 95,63", "PNG24:" + path})
             .exitCode == 0;
}

// A fresh start with the two fields opened through File > Open; their
// window, once it shows.
inline std::optional<ListedWindow> StartWithFieldsPicture(UserSession& user, const std::string& path,
                                                          const std::string& title, const Rgb& left = kLeftField,
                                                          const Rgb& right = kRightField) {
  if (!MakeFieldsPicture(path, left, right) || !user.Start() || !user.MoveToolHolderAside() ||
      !user.OpenThroughTheDialog(path)) {
    return std::nullopt;
  }
  return user.WaitForTitled("Doc.Bitmap", title);
}

// Four flat frames with delays of 10, 20, 30 and 40 hundredths.
constexpr int kFrameSide = 48;
constexpr Rgb kFrameColours[] = {{220, 40, 40}, {40, 180, 60}, {40, 60, 220}, {230, 200, 40}};
constexpr int kFrameDelays[] = {10, 20, 30, 40};

inline bool MakeFourFrameAnimation(const std::string& path) {
  return RunTool({"convert", "-size", "48x48", "-delay", "10", "xc:#dc2828", "-delay", "20", "xc:#28b43c", "-delay",
                  "30", "xc:#283cdc", "-delay", "40", "xc:#e6c828", path})
             .exitCode == 0;
}

// A fresh start with the four frames opened through File > Open and made
// 32-bit (Image > Color Depth > 16M Colors); their window, once it shows.
inline std::optional<ListedWindow> StartWithAnimationAt32Bits(UserSession& user, const std::string& path,
                                                              const std::string& title) {
  if (!MakeFourFrameAnimation(path) || !user.Start() || !user.MoveToolHolderAside() ||
      !user.OpenThroughTheDialog(path)) {
    return std::nullopt;
  }
  const auto window = user.WaitForTitled("Doc.Animation", title);
  if (!window) return std::nullopt;
  user.Menu('I', {'D', '3'});
  user.CloseMenus();
  return window;
}

}  // namespace corvtest
