/*
 * Runs the system colour picker on the stored colour and replaces it only when the user confirms.
 */
#include "pluginhost/ui/colors/ChooseColorDlg.h"

#include "app/preferences/CustomColors.h"
#include "platform/common_dialogs.h"
#include "pluginhost/ui/colors/MainFrameParts.h"

namespace {

constexpr uint16_t kOpaque = 0xFFFF;

}  // namespace

INT_PTR ChooseColorDlg::DoModal(UINT, HWND owner) {
  if (!owner) {
    owner = MainFrameWindow();
  }
  CHOOSECOLORA choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = owner;
  choose.rgbResult = m_color.ToColorRef();
  choose.lpCustColors = CustomColors().data();
  choose.Flags = CC_RGBINIT | CC_FULLOPEN;
  if (!ChooseColorA(&choose)) {
    return IDCANCEL;
  }
  // The picker hands back three 8-bit channels and no alpha, so a translucent colour returns
  // opaque.
  m_color = ColorValue::FromColorRef16(choose.rgbResult, kOpaque);
  return IDOK;
}
