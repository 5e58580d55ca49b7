// The page of the one stand-in printer and the document a printer DC is
// printing: its pages written so far, so that a job given up leaves none.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct PrinterPage {
  static constexpr int kDpi = 300;
  static constexpr int kPhysicalWidth = 2550;   // 8.5 inches
  static constexpr int kPhysicalHeight = 3300;  // 11 inches
  static constexpr int kOffset = 75;            // a quarter inch
  static constexpr int kWidth = kPhysicalWidth - 2 * kOffset;
  static constexpr int kHeight = kPhysicalHeight - 2 * kOffset;
  // GetDeviceCaps of a printer DC; a landscape page swaps the two sides.
  static int Caps(int index, bool landscape);
};

class PrintJob {
 public:
  PrintJob() = default;
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;
  // A job still open when its DC goes is given up.
  ~PrintJob() { Abandon(); }

  bool landscape = false;
  bool inDocument = false;
  bool inPage = false;
  int pages = 0;
  std::string name;  // the document name, made safe for a file name
  std::vector<std::string> written;

  // Removes what the open job wrote and closes it.
  void Abandon();
};

}  // namespace platform
