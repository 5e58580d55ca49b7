// Filter > Effects > Gaussian Blur as a user opens it from the keyboard.
#pragma once

#include <optional>

#include "app/tests/helpers/UserSession.h"

namespace corvtest {

struct GaussianBlurDialog {
  ListedWindow dialog;
  ListedWindow slider;   // the radius
  ListedWindow preview;  // the filtered picture
};

// The dialog once it shows with its radius slider and its preview.
inline std::optional<GaussianBlurDialog> OpenGaussianBlur(UserSession& user) {
  user.Menu('O', {kLeftKey, 'E', kDownKey, kDownKey, kReturn});
  const auto dialog = user.WaitForDialog("Effects");
  const auto slider = dialog ? user.Inside(*dialog, "msctls_trackbar32") : std::nullopt;
  const auto preview = slider ? user.PreviewRightOf(*slider) : std::nullopt;
  if (!preview) return std::nullopt;
  return GaussianBlurDialog{*dialog, *slider, *preview};
}

}  // namespace corvtest
