// A new user saves a picture and an animation in every format through
// File > Save As, opens each file again in Corv and reads each with the
// common tools: what comes back is what was saved.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/tests/helpers/ExportFramesDialog.h"
#include "app/tests/helpers/SaveAsDialog.h"
#include "app/tests/helpers/ScenarioInputs.h"
#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::CloseActiveWindow;
using corvtest::DifferingPixels;
using corvtest::HaveTool;
using corvtest::kFrameColours;
using corvtest::kFrameDelays;
using corvtest::kFrameSide;
using corvtest::ListedWindow;
using corvtest::PicturePixels;
using corvtest::Reopen;
using corvtest::Rgb;
using corvtest::RunTool;
using corvtest::SaveThroughTheDialog;
using corvtest::SaveType;
using corvtest::UserSession;

constexpr int kWidth = corvtest::kFieldsWidth;
constexpr int kHeight = corvtest::kFieldsHeight;
constexpr double kJpegLeastPsnr = 35.0;


std::string AsBytes(const std::vector<Rgb>& pixels) {
  std::string bytes;
  for (const Rgb& pixel : pixels) bytes.append(reinterpret_cast<const char*>(pixel.data()), pixel.size());
  return bytes;
}

std::vector<Rgb> AsPixels(const std::string& bytes) {
  std::vector<Rgb> pixels;
  for (size_t at = 0; at + 3 <= bytes.size(); at += 3) {
    pixels.push_back({uint8_t(bytes[at]), uint8_t(bytes[at + 1]), uint8_t(bytes[at + 2])});
  }
  return pixels;
}

double Psnr(const std::string& a, const std::string& b) {
  if (a.size() != b.size() || a.empty()) return 0;
  double squares = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double d = double(uint8_t(a[i])) - double(uint8_t(b[i]));
    squares += d * d;
  }
  const double mean = squares / double(a.size());
  return mean == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mean);
}

// The first bytes of a file, to tell its format.
std::string Signature(const std::string& path, size_t count) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(count, '\0');
  in.read(bytes.data(), std::streamsize(count));
  bytes.resize(size_t(in.gcount()));
  return bytes;
}

TEST(SaveReopenScenarioTest, APictureSavedInEveryFormatReadsBackInCorvAndImageMagick) {
  UserSession user("save-picture");
  const auto window = corvtest::StartWithFieldsPicture(user, user.File("fields.png"), "fields.png");
  ASSERT_TRUE(window);
  const auto shown = user.PictureIn(*window, kWidth, kHeight);
  ASSERT_TRUE(shown);
  const std::vector<Rgb> opened = PicturePixels(user.Shot("opened"), *shown);
  ASSERT_EQ(opened.front(), corvtest::kLeftField);
  ASSERT_EQ(opened.back(), corvtest::kRightField);

  // 7. Save As in each format of a picture, JPEG last: a save reads the
  // file it wrote back into the document, so after JPEG the document shows
  // the compression's loss.
  const SaveType types[] = {
      {"png", "P", "\x89PNG"}, {"bmp", "W", "BM"}, {"crv", "C", ""}, {"jpg", "J", "\xFF\xD8\xFF"}};
  std::map<std::string, std::vector<Rgb>> saved;
  for (const SaveType& type : types) {
    SCOPED_TRACE(type.extension);
    std::vector<std::string> boxes;
    const std::string file = user.File((std::string("picture.") + type.extension).c_str());
    ASSERT_TRUE(SaveThroughTheDialog(user, file, type, boxes));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(Signature(file, type.signature.size()), type.signature) << "saved in another format";
    saved[type.extension] = PicturePixels(user.Shot(std::string("saved-") + type.extension), *shown);
    if (std::string(type.extension) == "jpg") {
      EXPECT_GE(Psnr(AsBytes(saved[type.extension]), AsBytes(opened)), kJpegLeastPsnr);
    } else {
      EXPECT_EQ(DifferingPixels(saved[type.extension], opened), 0u);
    }
  }
  CloseActiveWindow(user);

  // 8. Each file opened again shows the document as it was saved.
  for (const SaveType& type : types) {
    SCOPED_TRACE(type.extension);
    const std::string name = std::string("picture.") + type.extension;
    const auto again = Reopen(user, user.File(name.c_str()), name);
    ASSERT_TRUE(again) << "the saved file did not open";
    const auto place = user.PictureIn(*again, kWidth, kHeight);
    ASSERT_TRUE(place);
    const std::vector<Rgb> reopened = PicturePixels(user.Shot(std::string("reopened-") + type.extension), *place);
    EXPECT_EQ(DifferingPixels(reopened, saved[type.extension]), 0u);
    CloseActiveWindow(user);
  }

  // 9. ImageMagick reads the same pixels; the native file is Corv's own.
  EXPECT_EQ(DifferingPixels(AsPixels(corvtest::MagickBytes(user.File("picture.png"))), opened), 0u);
  EXPECT_EQ(DifferingPixels(AsPixels(corvtest::MagickBytes(user.File("picture.bmp"))), opened), 0u);
  const std::string jpeg = corvtest::MagickBytes(user.File("picture.jpg"));
  EXPECT_GE(Psnr(jpeg, AsBytes(opened)), kJpegLeastPsnr);
  // Corv and libjpeg's other reader decode the same file alike, but for rounding.
  EXPECT_GE(Psnr(jpeg, AsBytes(saved["jpg"])), kJpegLeastPsnr);
  EXPECT_TRUE(corvtest::MagickIdentify(user.File("picture.crv"), "%m").empty()) << "not Corv's own format";

  user.Menu('F', {'X'});
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

// The colour of each frame in a run of RGB frames of the side given.
std::vector<Rgb> FrameColours(const std::string& bytes, int side) {
  std::vector<Rgb> colours;
  const size_t frame = size_t(side) * size_t(side) * 3;
  for (size_t at = 0; at + frame <= bytes.size(); at += frame) {
    colours.push_back({uint8_t(bytes[at]), uint8_t(bytes[at + 1]), uint8_t(bytes[at + 2])});
  }
  return colours;
}

std::vector<Rgb> SourceColours() { return std::vector<Rgb>(std::begin(kFrameColours), std::end(kFrameColours)); }

// Every `delay` of gifsicle's report, in hundredths.
std::vector<int> GifsicleDelays(const std::string& report) {
  std::vector<int> delays;
  for (size_t at = 0; (at = report.find("delay ", at)) != std::string::npos; at += 6) {
    delays.push_back(int(std::lround(std::stod(report.substr(at + 6)) * 100)));
  }
  return delays;
}

// File > Export Frames of every frame, which asks nothing while no file of
// those names exists.
bool ExportAllFrames(UserSession& user, const std::string& baseName, const char* typeLetter) {
  return corvtest::ExportAllFramesThroughTheDialog(user, baseName, typeLetter) && user.Idle() &&
         !corvtest::ShownBox(user.Corv());
}

// What Corv shows of a frame: the current delay in the Change Frame Delay
// dialog and the name in the Change Frame Name dialog, each left with Escape.
struct ShownFrame {
  std::string delay;
  std::string name;
  bool operator==(const ShownFrame&) const = default;
};

void PrintTo(const ShownFrame& frame, std::ostream* out) { *out << frame.delay << " ms \"" << frame.name << "\""; }

ShownFrame CurrentFrameAsShown(UserSession& user) {
  ShownFrame shown;
  user.Menu('A', {'C'});
  if (const auto dialog = user.WaitForDialog("Change Frame Delay")) {
    const auto label = user.Inside(*dialog, "Static", "Current Frame Delay:");
    for (const ListedWindow& part : user.Windows()) {
      if (label && part.visible && part.className == "Edit" && std::abs(part.top - label->top) < 8) shown.delay = part.text;
    }
    user.Key(corvtest::kEscapeKey);
  }
  user.Menu('A', {'H'});
  if (const auto dialog = user.WaitForDialog("Change Frame Name")) {
    if (const auto name = user.Inside(*dialog, "Edit")) shown.name = name->text;
    user.Key(corvtest::kEscapeKey);
  }
  return shown;
}

// Animation > Transport (the fourth item; its R is also Reverse Frame
// Order's) > First Frame or Next Frame.
void GoToFrame(UserSession& user, unsigned item) {
  user.Menu('A', {corvtest::kDownKey, corvtest::kDownKey, corvtest::kDownKey, corvtest::kRightKey, item});
}

// Every frame as Corv shows it, from the first; the first is current after.
std::vector<ShownFrame> FramesAsShown(UserSession& user) {
  std::vector<ShownFrame> frames;
  GoToFrame(user, 'F');
  for (size_t n = 0; n < std::size(kFrameDelays); ++n) {
    if (n > 0) GoToFrame(user, 'N');
    frames.push_back(CurrentFrameAsShown(user));
  }
  GoToFrame(user, 'F');
  return frames;
}

TEST(SaveReopenScenarioTest, AnAnimationSavedInEveryFormatReadsBackInCorvAndTheCommonTools) {
  UserSession user("save-animation");
  const auto opened = corvtest::StartWithAnimationAt32Bits(user, user.File("frames.gif"), "frames.gif");
  ASSERT_TRUE(opened);
  const auto shown = user.PictureIn(*opened, kFrameSide, kFrameSide);
  ASSERT_TRUE(shown);
  const std::vector<Rgb> firstFrame = PicturePixels(user.Shot("opened"), *shown);
  ASSERT_EQ(DifferingPixels(firstFrame, std::vector<Rgb>(firstFrame.size(), kFrameColours[0])), 0u);

  // The first frame is named through Animation > Change Frame Name; the
  // delays show in milliseconds.
  user.Menu('A', {'H'});
  ASSERT_TRUE(user.WaitForDialog("Change Frame Name"));
  user.Type("Opening");
  user.Key(corvtest::kReturn);
  const std::vector<ShownFrame> frames = FramesAsShown(user);
  user.Shot("frames-named");
  const std::vector<ShownFrame> expected = {{"100", "Opening"}, {"200", ""}, {"300", ""}, {"400", ""}};
  EXPECT_EQ(frames, expected);

  // 7. Save As in each format of an animation, Corv's own first: a save
  // reads the file it wrote back into the document, and neither GIF nor AVI
  // keeps the frames' names, nor AVI their delays.
  const SaveType types[] = {{"crv", "C", ""}, {"gif", "CC", "GIF89a"}, {"avi", "A", "RIFF", "Video Compression"}};
  for (const SaveType& type : types) {
    SCOPED_TRACE(type.extension);
    std::vector<std::string> boxes;
    const std::string file = user.File((std::string("movie.") + type.extension).c_str());
    ASSERT_TRUE(SaveThroughTheDialog(user, file, type, boxes));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(Signature(file, type.signature.size()), type.signature) << "saved in another format";
    user.Shot(std::string("saved-") + type.extension);
  }

  // 7. Every frame exported as numbered PNG, JPEG and BMP files, which
  // ImageMagick reads as the frames' colours.
  struct Export {
    const char* letter;
    const char* extension;
  };
  for (const Export& type : {Export{"P", "png"}, Export{"J", "jpg"}, Export{"W", "bmp"}}) {
    SCOPED_TRACE(type.extension);
    ASSERT_TRUE(ExportAllFrames(user, std::string("frame-") + type.extension + "-", type.letter));
    for (int n = 1; n <= 4; ++n) {
      const std::string file = user.File((std::string("frame-") + type.extension + "-" + std::to_string(n) + "." +
                                          type.extension)
                                             .c_str());
      const std::string pixels = corvtest::MagickBytes(file);
      ASSERT_EQ(pixels.size(), size_t(kFrameSide) * kFrameSide * 3) << file;
      const Rgb colour = kFrameColours[n - 1];
      const std::vector<Rgb> flat(size_t(kFrameSide) * kFrameSide, colour);
      if (std::string(type.extension) == "jpg") {
        EXPECT_GE(Psnr(pixels, AsBytes(flat)), kJpegLeastPsnr) << file;
      } else {
        EXPECT_EQ(DifferingPixels(AsPixels(pixels), flat), 0u) << file;
      }
    }
  }
  CloseActiveWindow(user);

  // 8. Each file opened again shows the first frame as it was saved.
  for (const SaveType& type : types) {
    SCOPED_TRACE(type.extension);
    const std::string name = std::string("movie.") + type.extension;
    const auto window = Reopen(user, user.File(name.c_str()), name);
    ASSERT_TRUE(window) << "the saved file did not open";
    EXPECT_EQ(window->className, "Doc.Animation");
    const auto place = user.PictureIn(*window, kFrameSide, kFrameSide);
    ASSERT_TRUE(place);
    EXPECT_EQ(DifferingPixels(PicturePixels(user.Shot(std::string("reopened-") + type.extension), *place), firstFrame),
              0u);
    // Corv's own file keeps every frame's delay and name.
    if (std::string(type.extension) == "crv") {
      EXPECT_EQ(FramesAsShown(user), frames);
    }
    CloseActiveWindow(user);
  }

  // 9. The GIF: ImageMagick and gifsicle find the four frames and their delays.
  const std::string gif = user.File("movie.gif");
  EXPECT_EQ(FrameColours(corvtest::MagickBytes(gif), kFrameSide), SourceColours());
  std::vector<std::string> delays;
  for (int delay : kFrameDelays) delays.push_back(std::to_string(delay));
  EXPECT_EQ(corvtest::MagickIdentify(gif, "%T"), delays);
  if (HaveTool("gifsicle")) {
    const corvtest::ToolResult info = RunTool({"gifsicle", "--info", gif});
    ASSERT_EQ(info.exitCode, 0);
    EXPECT_NE(info.output.find("4 images"), std::string::npos) << info.output;
    EXPECT_EQ(GifsicleDelays(info.output), std::vector<int>(std::begin(kFrameDelays), std::end(kFrameDelays)))
        << info.output;
  }

  // The AVI: ffprobe counts four frames at one rate and ffmpeg decodes each
  // exactly. The rate follows the document's default delay, which a GIF
  // leaves unset; such a document is saved at 15 frames a second.
  const std::string avi = user.File("movie.avi");
  if (HaveTool("ffprobe")) {
    const corvtest::ToolResult probe =
        RunTool({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                 "stream=nb_read_frames,width,height,r_frame_rate", "-of", "default=noprint_wrappers=1", avi});
    ASSERT_EQ(probe.exitCode, 0);
    EXPECT_NE(probe.output.find("nb_read_frames=4"), std::string::npos) << probe.output;
    EXPECT_NE(probe.output.find("width=48"), std::string::npos) << probe.output;
    EXPECT_NE(probe.output.find("r_frame_rate=15/1\n"), std::string::npos) << probe.output;
    const corvtest::ToolResult raw =
        RunTool({"ffmpeg", "-v", "error", "-i", avi, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    ASSERT_EQ(raw.exitCode, 0);
    ASSERT_EQ(raw.output.size(), size_t(kFrameSide) * kFrameSide * 3 * 4);
    EXPECT_EQ(FrameColours(raw.output, kFrameSide), SourceColours());
  }
  EXPECT_EQ(FrameColours(corvtest::MagickBytes(avi), kFrameSide), SourceColours());
  EXPECT_TRUE(corvtest::MagickIdentify(user.File("movie.crv"), "%m").empty()) << "not Corv's own format";

  user.Menu('F', {'X'});
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

}  // namespace
