/*
 * Opens the Help menu's web pages and the feedback mail from addresses in the settings.
 * RunWebCommand finds the page for an id, shows a loading message, checks the address and hands it
 * to the opener, then returns the status line to idle.
 */
#include "app/commands/WebCommands.h"

#include <cstring>

#include "framework/core/shell/ShellOpen.h"

namespace {

constexpr UINT kLoadingBrowserText = 5373;
constexpr UINT kLoadingMailText = 5372;
constexpr uint32_t kFeedbackId = 15905;

bool Plain(const String& text) {
  if (text.IsEmpty()) return false;
  for (const char* c = text.c_str(); *c != '\0'; ++c) {
    // The cast to unsigned keeps bytes from 0x80 up out of the control range where char is signed.
    if (static_cast<unsigned char>(*c) <= ' ' || *c == 0x7F) return false;
  }
  return true;
}

bool StartsWith(const String& text, const char* prefix) {
  return std::strncmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

const String* PageOf(uint32_t id, const FrameSettings& settings) {
  switch (id) {
    case 15094: return &settings.WEB_Upgrades;
    case 17463: return &settings.WEB_ProductNews;
    case 15096: return &settings.WEB_FAQ;
    case 15097: return &settings.WEB_Support;
    case 17464: return &settings.WEB_CorvaneHomePage;
    case 15093: return &settings.WEB_HMHomePage;
    case 17342: return &settings.WEB_Tutorials;
    default: return nullptr;
  }
}

String Loaded(UINT id) {
  String text;
  text.LoadString(id);
  return text;
}

}  // namespace

bool RunWebCommand(uint32_t id, const FrameSettings& settings, StatusLine& status) {
  const String* page = PageOf(id, settings);
  if (page == nullptr && id != kFeedbackId) return false;
  status.ShowMessage(Loaded(page != nullptr ? kLoadingBrowserText : kLoadingMailText), 0);
  if (page != nullptr) {
    if (Plain(*page)) {
      const bool web = StartsWith(*page, "http://") || StartsWith(*page, "https://");
      OpenWebPage(*page, 0, web ? kTargetAsGiven : kWebAddress);
    }
  } else if (Plain(settings.EMAIL_Feedback) && settings.EMAIL_Feedback[0] != '-' &&
             settings.EMAIL_Feedback.FindChar(':') < 0) {
    OpenMailTo(settings.EMAIL_Feedback);
  }
  // Also reached when the address was refused, so the loading message does not stay.
  status.ShowIdle();
  return true;
}
