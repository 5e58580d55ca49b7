/*
 * Builds a frame's caption from its number, name and delay, using one of two string resources as
 * the format, depending on whether the frame has a name.
 */
#include "app/printing/FrameCaption.h"

#include "app/preferences/FrameSettings.h"

namespace {

constexpr UINT kNamedCaption = 5475;
constexpr UINT kUnnamedCaption = 5476;

}  // namespace

void FrameCaption(const DocData& content, int64_t frame, String& out) {
  String delay;
  TimeSpan::Format(delay, static_cast<double>(content.Frame(frame).delay.nanoseconds),
                   static_cast<int>(Preferences().Time_Delay_Display_Format));
  const String name = content.GetFrameName(frame);
  String format;
  const int number = static_cast<int>(frame + 1);
  // The arguments must agree in order and type with the placeholders of the chosen resource, so a
  // change to either text has to be matched here.
  if (name.IsEmpty()) {
    format.LoadString(kUnnamedCaption);
    out.Format(format, number, delay);
  } else {
    format.LoadString(kNamedCaption);
    out.Format(format, number, name, delay);
  }
}
