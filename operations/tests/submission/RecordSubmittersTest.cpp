/*
 * Checks that each command turns its arguments into the right operation code, parameter record,
 * progress text, undo name and step count. The fixture installs one recording executor for many
 * operation codes, and it appends what it was given to a shared list without changing the
 * document. Tests run a command, read the list straight after the call returns, and clear it
 * before the next command. Commands whose status does not reveal a refusal are judged by the list
 * staying empty. The crop and anchor tests also work out the geometry that the record must carry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/base/Array.h"
#include "operations/commands/CmdCalls.h"
#include "operations/commands/ImageCommands.h"
#include "operations/params/FrameParams.h"
#include "operations/params/LayerParams.h"
#include "operations/params/PrinterDcParams.h"
#include "operations/params/SelectionParams.h"
#include "operations/tests/helpers/OperationHost.h"

namespace {

// What an executor saw of its submission.
struct Seen {
  UINT code = 0;
  // Holds its own reference, so the record can still be inspected after the task that carried it
  // is gone.
  RefPtr<RefObject> record;
  std::string text;
  std::string undoName;
  uint32_t steps = 0;
  std::vector<uint32_t> frames;
  // Starts at -1, which is no layer index, so a value left unset cannot pass for layer 0.
  int32_t currentLayer = -1;
  bool recordsUndo = true;
  bool broughtWorkingCopy = false;
};

// Collects submissions instead of carrying them out. Since the executors paint nothing, a test can
// run many commands in a row on one document and still know its size and content.
class RecordSubmittersTest : public OperationHost {
 protected:
  void SetUp() override {
    OperationHost::SetUp();
    for (UINT code : {2316u, 2324u, 2325u, 2326u, 2332u, 2333u, 2334u, 2335u, 2336u, 2337u, 2338u, 2347u, 2348u, 2349u,
                      2351u, 2352u, 2356u, 2357u, 2361u, 2362u, 2363u, 2364u, 2365u, 2366u, 2367u, 2374u, 2375u, 2345u, 2346u, 2368u, 2369u, 2370u}) {
      queue->Executors().Set(code, [this, code](DocOpThread&, DocOpTask& task, RefObject* params) {
        // The braces fill the fields of Seen by position, so a field added or moved there must be
        // added or moved here as well.
        seen.push_back({code, RefPtr<RefObject>(params), task.name.c_str(), task.undoName.c_str(),
                        task.progress->GetStepCount(), task.submitted.Frames().Items(),
                        task.submitted.CurrentLayer(), task.recordsUndo, task.reference.Get() != nullptr});
        return kStatusOk;
      });
    }
  }

  // The one submission the command made, with its record of the expected kind.
  template <typename Record>
  Record* Only() {
    // Uses EXPECT with an explicit return because the ASSERT macros need a function that returns
    // void. Callers get null on a wrong count or a wrong record type and skip their field checks,
    // while the failure is already noted.
    EXPECT_EQ(seen.size(), 1u);
    if (seen.size() != 1) return nullptr;
    Record* record = dynamic_cast<Record*>(seen[0].record.Get());
    EXPECT_NE(record, nullptr);
    return record;
  }

  // A document neither bitmap nor animation, for the kind checks.
  TestDocument* OpenOther(uint32_t id) {
    RefPtr<DocData> content(new DocData(manager));
    EXPECT_EQ(content->Create(SmallImage(1, 1, 16, 8)), kStatusOk);
    frame.documents.push_back(RefPtr<TestDocument>(new TestDocument(id, content, 4)));
    TestDocument* document = frame.documents.back().Get();
    // Both the document kind and its window are set to something other than a picture, so a check
    // on either one sees the same answer.
    document->AddWindow()->picture = false;
    progress->AddOwner(&document->Owner());
    return document;
  }

  // Adds a rectangle to the selection mask, with right and bottom exclusive. The block only points
  // at the pixels, so the vector must live until the mask call returns. The area must not be empty
  // or inverted, because its size is computed before anything checks it.
  void Select(DocData& content, RECT area) {
    std::vector<uint32_t> ink(static_cast<size_t>((area.right - area.left) * (area.bottom - area.top)), 0xFF000000u);
    FilterBlock block;
    block.area = area;
    block.pixels = ink.data();
    ASSERT_EQ(content.Selection().AddRectToMask(block), kStatusOk);
  }

  std::vector<Seen> seen;
};

TEST_F(RecordSubmittersTest, EachCommandSubmitsItsOperationWithItsRecordAndTexts) {
  struct Case {
    const char* name;
    std::function<Status(DocCommandProcessor&, int32_t)> run;
    UINT code;
    const char* text;
    const char* undoName;
    bool picturesOnly;
    bool (*recordKind)(RefObject*);
    bool passesResult;
  };
  // Builds a type test for a record class. The argument is a typed null pointer used only to
  // deduce T, and the plus sign turns the lambda, which captures nothing, into the plain function
  // pointer that Case stores. A null record gives false, since dynamic_cast of null is null.
  auto is = []<typename T>(T*) { return +[](RefObject* r) { return dynamic_cast<T*>(r) != nullptr; }; };
  const Case cases[] = {
      {"size", [](auto& p, int32_t d) { return ExecuteSizeCommand(p, 202, d, 20, 12, 72, 72, 0); }, 2324,
       "Changing image size", "Change Image Size", true, is(static_cast<ImageSizeParams*>(nullptr)), true},
      {"resize", [](auto& p, int32_t d) { return ExecuteSizeCommand(p, 206, d, 20, 12, 72, 72, 1); }, 2325,
       "Resizing image", "Resize Image", true, is(static_cast<ResizeImageParams*>(nullptr)), true},
      {"depth", [](auto& p, int32_t d) { return ChangeColorDepth(p, d, 64); }, 2326, "Converting to 64-bit color",
       "Change Color Depth", false, is(static_cast<ColorDepthParams*>(nullptr)), true},
      {"add layer", [](auto& p, int32_t d) { return ExecuteIndexCommand(p, 226, d, 1); }, 2338, "Adding layer",
       "Add Layer", true, is(static_cast<AddLayerParams*>(nullptr)), false},
      {"layer name", [](auto& p, int32_t d) { return ChangeLayerName(p, d, 1, "Ink"); }, 2332,
       "Changing layer name", "Change Layer Name", false, is(static_cast<LayerNameParams*>(nullptr)), false},
      {"insert", [](auto& p, int32_t d) { return InsertFrames(p, d, 1, 2, 40'000'000); }, 2333, "Inserting frames",
       "Insert Frames", true, is(static_cast<FramesParams*>(nullptr)), true},
      {"duplicate", [](auto& p, int32_t d) { return InsertDuplicateFrames(p, d, 1, 2, 40'000'000, 0); }, 2334,
       "Duplicating frames", "Insert Duplicate Frames", true, is(static_cast<FramesParams*>(nullptr)), true},
      {"move frames", [](auto& p, int32_t d) { return ExecuteIndexCommand(p, 270, d, 2); }, 2337, "Moving frames",
       "Move Frames", true, is(static_cast<FramesParams*>(nullptr)), true},
      {"reverse", [](auto& p, int32_t d) { return ExecuteCommand(p, 273, d); }, 2351, "Reversing frame order",
       "Reverse Frame Order", true, is(static_cast<ReverseFramesParams*>(nullptr)), true},
      {"clear transforms", [](auto& p, int32_t d) { return ExecuteCommand(p, 295, d); }, 2367,
       "Clearing transformations", "Clear SelectionTransformations", true,
       is(static_cast<ClearTransformParams*>(nullptr)), false},
  };
  // Three ids are used below: 1 is a picture document that accepts each command, 2 is of another
  // kind, and 9 was never opened.
  Open(1);
  OpenOther(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    ASSERT_EQ(c.run(processor, 1), kStatusOk);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, c.code);
    EXPECT_EQ(seen[0].text, c.text);
    EXPECT_EQ(seen[0].undoName, c.undoName);
    EXPECT_EQ(seen[0].steps, 1u);
    EXPECT_TRUE(c.recordKind(seen[0].record.Get()));
    // Emptied again so that the checks below see only what the refused calls add, not the
    // submission that just succeeded.
    seen.clear();
    // No document at all, and a document of another kind where pictures are
    // asked for; the rows that pass no result answer 0 whatever happened.
    const Status refused = c.passesResult ? kStatusInvalidArgument : kStatusOk;
    EXPECT_EQ(c.run(processor, 9), refused);
    EXPECT_TRUE(seen.empty());
    const Status other = c.run(processor, 2);
    // For commands that are not limited to pictures, the outcome on document 2 is left open.
    // Whatever they submit is cleared at the start of the next case.
    if (c.picturesOnly) {
      EXPECT_EQ(other, refused);
      EXPECT_TRUE(seen.empty());
    }
  }
}

TEST_F(RecordSubmittersTest, RecordsCarryTheCommandsArguments) {
  TestDocument* document = Open(1);
  // Selects a frame that none of the arguments below name, so finding 2 among the submitted frames
  // shows that it came from the window and not from the insert position 3.
  document->windows[0]->viewSelection.AddFrame(2);

  ASSERT_EQ(InsertDuplicateFrames(processor, 1, 3, 4, 50'000'000, 1), kStatusOk);
  if (FramesParams* record = Only<FramesParams>()) {
    EXPECT_EQ(record->position, 3u);
    EXPECT_EQ(record->insertCount, 4u);
    EXPECT_EQ(record->delay, 50'000'000);
    EXPECT_EQ(record->duplicateSource, 1);
    EXPECT_EQ(seen[0].frames, std::vector<uint32_t>{2});
  }
  seen.clear();
  ASSERT_EQ(InsertFrames(processor, 1, 3, 4, 50'000'000), kStatusOk);
  if (FramesParams* record = Only<FramesParams>()) {
    // A plain insert shares its record type with the duplicating one, and -1 is what tells them
    // apart; the duplicating call above stored the source it was given, 1.
    EXPECT_EQ(record->duplicateSource, -1);
  }

  seen.clear();
  ASSERT_EQ(ExecuteIndexCommand(processor, 226, 1, 2), kStatusOk);
  if (AddLayerParams* record = Only<AddLayerParams>()) {
    EXPECT_EQ(record->position, 2u);
    EXPECT_EQ(record->count, 1u);
  }

  seen.clear();
  ASSERT_EQ(ChangeLayerName(processor, 1, 1, std::string(60, 'n').c_str()), kStatusOk);
  if (LayerNameParams* record = Only<LayerNameParams>()) {
    // Names are cut to 39 characters: 60 go in and the first 39 remain.
    EXPECT_EQ(std::string(record->name.c_str()), std::string(39, 'n'));
    // The layer index travels as the current layer of the submission. No frames go with it,
    // although the window still has frame 2 selected.
    EXPECT_EQ(seen[0].currentLayer, 1);
    EXPECT_TRUE(seen[0].frames.empty());
  }

  seen.clear();
  ASSERT_EQ(ExecuteSizeCommand(processor, 206, 1, 30, 20, 96, 150, 7), kStatusOk);
  if (ResizeImageParams* record = Only<ResizeImageParams>()) {
    EXPECT_EQ(record->width, 30u);
    EXPECT_EQ(record->height, 20u);
    EXPECT_EQ(record->resolutionX, 96);
    EXPECT_EQ(record->resolutionY, 150);
    // The argument was 7 but the record holds 1, so it is kept as a yes or no and not as the
    // number passed.
    EXPECT_EQ(record->resampling, 1u);
  }
}

TEST_F(RecordSubmittersTest, ColorDepthMergesLayersOnlyBelow32BitsWithTwoOrMore) {
  // Merging needs both conditions and costs a second step. Two layers at 8 bits merge in two
  // steps, while one layer at 8 bits or two layers at 32 bits take a single step without merging.
  const struct {
    uint32_t layers;
    int32_t depth;
    uint32_t steps;
    uint32_t merge;
    const char* text;
  } cases[] = {
      {1, 8, 1, 0, "Converting to 8-bit color"},
      {2, 8, 2, 1, "Converting to 8-bit color"},
      {2, 32, 1, 0, "Converting to 32-bit color"},
      {3, 24, 2, 1, "Converting to 24-bit color"},
  };
  uint32_t id = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    seen.clear();
    // The layer count is fixed when a document is opened, so each case opens its own under a new
    // id.
    Open(id, c.layers);
    ASSERT_EQ(ChangeColorDepth(processor, static_cast<int32_t>(id), c.depth), kStatusOk);
    if (ColorDepthParams* record = Only<ColorDepthParams>()) {
      EXPECT_EQ(record->bitsPerPixel, static_cast<uint32_t>(c.depth));
      EXPECT_EQ(record->mergeLayers, c.merge);
      EXPECT_EQ(seen[0].steps, c.steps);
      EXPECT_EQ(seen[0].text, c.text);
    }
    ++id;
  }
}

// The old image is 16 x 8.
TEST_F(RecordSubmittersTest, TheAnchorPlacesTheOldImage) {
  // The low digit of the anchor places the old image left, centred or right (0, 1, 2), and the
  // 0x100 digit places it at the bottom, centred or at the top. For 20 x 12 the spare room is 4 by
  // 4, so 0x000 gives y = 4 and 0x200 gives y = 0. For 21 x 13 centred, the spare 5 by 5 is halved
  // and rounded down to 2, 2. A smaller image gives negative offsets: 10 x 6 centred gives -3, -1.
  const struct {
    uint32_t width, height, anchor;
    int32_t x, y;
  } cases[] = {
      {20, 12, 0x000, 0, 4},  {20, 12, 0x001, 2, 4},  {20, 12, 0x002, 4, 4}, {20, 12, 0x100, 0, 2},
      {20, 12, 0x200, 0, 0},  {20, 12, 0x202, 4, 0},  {21, 13, 0x101, 2, 2}, {10, 6, 0x101, -3, -1},
      {10, 6, 0x002, -6, -2}, {16, 8, 0x101, 0, 0},
  };
  Open(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.anchor);
    seen.clear();
    ASSERT_EQ(ExecuteSizeCommand(processor, 202, 1, c.width, c.height, 72, 96, c.anchor), kStatusOk);
    if (ImageSizeParams* record = Only<ImageSizeParams>()) {
      EXPECT_EQ(record->width, c.width);
      EXPECT_EQ(record->height, c.height);
      EXPECT_EQ(record->x, c.x);
      EXPECT_EQ(record->y, c.y);
      EXPECT_EQ(record->resolutionY, 96);
    }
  }
}

TEST_F(RecordSubmittersTest, CropToSelectionKeepsTheSelectedPixels) {
  // The crops pass no result: a refusal shows as nothing submitted and nothing stored.
  TestDocument* document = Open(1);
  // Nothing is selected yet, so there is no rectangle to crop to.
  ExecuteCommand(processor, 210, 1);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(processor.GetRecordCount(), 0);

  // Asymmetric on purpose: a mix-up of rows from the top and the bottom shows.
  Select(*document->Content(), {3, 1, 9, 4});
  ASSERT_EQ(ExecuteCommand(processor, 210, 1), kStatusOk);
  if (ImageSizeParams* record = Only<ImageSizeParams>()) {
    EXPECT_EQ(record->width, 6u);
    EXPECT_EQ(record->height, 3u);
    // The offsets say where the old image lands in the new one, so cropping away 3 columns on the
    // left and 1 row on top gives -3 and -1. The height is 4 - 1 = 3. Counting rows from the
    // bottom would give 8 - 4 = 4 rows cut from the top, and so -4.
    EXPECT_EQ(record->x, -3);
    EXPECT_EQ(record->y, -1);
    EXPECT_EQ(seen[0].text, "Cropping");
    EXPECT_EQ(seen[0].undoName, "Crop to Selection");
  }

  // Without a window of the document there is nothing to crop in.
  seen.clear();
  // The active window is cleared as well as the document's own windows closed, so neither remains
  // as a source for the crop.
  frame.active.Set(nullptr);
  document->CloseWindows();
  // The successful crop above may have stored a record, so the count is compared with this value
  // and not with zero.
  const int stored = processor.GetRecordCount();
  ExecuteCommand(processor, 210, 1);
  ExecuteCommand(processor, 211, 1);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(processor.GetRecordCount(), stored);
}

// The image is 16 x 8; the views count rows from the bottom, the record from
// the top. Each case names the top-down pixel rectangle the window shows.
TEST_F(RecordSubmittersTest, CropToWindowKeepsThePixelsTheWindowShowed) {
  const struct {
    const char* name;
    // Holds left, top, right, bottom and the two zoom factors, with top and bottom measured
    // upwards from the lower edge. A top-down row is 8 minus the value: {2, 8, 10, 5} shows rows 0
    // to 3.
    ViewArea area;
    // Edges are clipped to the image: a left of -4 becomes 0, and a top of 12 gives 8 - 12 = -4,
    // also 0. At zoom 3 they round to the nearest pixel, so left 2.4 gives 2 and 2.7 gives 3. The
    // sliver from 4.6 to 4.9 would round to 5 on both sides, and is widened to the one pixel 5 to
    // 6.
    RECT kept;  // top-down, exclusive right and bottom
  } cases[] = {
      {"whole image", {0, 8, 16, 0, 1, 1}, {0, 0, 16, 8}},
      {"zoom 1, upper left part", {2, 8, 10, 5, 1, 1}, {2, 0, 10, 3}},
      {"zoom 1, lower right part", {9, 3, 16, 0, 1, 1}, {9, 5, 16, 8}},
      {"zoom 1, beyond the image", {-4, 12, 5, 6, 1, 1}, {0, 0, 5, 2}},
      // At zoom 3 an edge pixel counts when more than half of it shows.
      {"zoom 3, edges mostly inside", {2.4, 6.6, 9.7, 1.3, 3, 3}, {2, 1, 10, 7}},
      {"zoom 3, edges mostly outside", {2.7, 6.3, 9.4, 1.6, 3, 3}, {3, 2, 9, 6}},
      {"zoom 3, a sliver", {4.6, 7.4, 4.9, 7.2, 3, 3}, {5, 1, 6, 2}},
  };
  TestDocument* document = Open(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    document->windows[0]->viewArea = c.area;
    ASSERT_EQ(ExecuteCommand(processor, 211, 1), kStatusOk);
    if (ImageSizeParams* record = Only<ImageSizeParams>()) {
      // Turns the record back into the rectangle that was kept. The offsets are those of the old
      // image in the new one, so the kept area starts at their negatives: x = -2 with width 8
      // means columns 2 to 10.
      const RECT kept = {-record->x, -record->y, -record->x + static_cast<int32_t>(record->width),
                         -record->y + static_cast<int32_t>(record->height)};
      EXPECT_EQ(kept.left, c.kept.left);
      EXPECT_EQ(kept.top, c.kept.top);
      EXPECT_EQ(kept.right, c.kept.right);
      EXPECT_EQ(kept.bottom, c.kept.bottom);
      EXPECT_EQ(seen[0].undoName, "Crop to Window");
    }
  }
}

// The commands whose arguments come only with the call: frame lists,
// selections and the records their callers built.
TEST_F(RecordSubmittersTest, CallCommandsSubmitWithTheirArgumentsAndTexts) {
  TestDocument* document = Open(1);
  // The list names frames 0 and 2 and the selection below names frame 1, so the expected frames
  // show which argument reached the submission.
  U32Array list(4, 4);
  list.Add(0);
  list.Add(2);
  FrameLayerSelection chosen;
  chosen.AddFrame(1);
  chosen.AddLayer(1);
  SelTransformState state;
  state.target = {5, 6};
  const ColorValue fill = ColorValue::From32(0xff102030);
  RefPtr<ColorParams> color(new ColorParams);
  RefPtr<PrinterDcParams> printer(new PrinterDcParams);
  RefPtr<FileList> files(new FileList);
  files->AddFile("a.png");
  // The frame clipboard commands take over the reference handed with the record.
  RefPtr<CommandParams> clip(new CommandParams);
  auto HandedOver = [](RefPtr<CommandParams>& record) {
    // Adds the reference that the callee will take over and returns the bare pointer. Without it
    // the command would use up the reference owned by the test's own RefPtr.
    record->AddRef();
    return record.Get();
  };
  // Two separate copies of the content, standing for the state before the change and the state
  // being worked on. The copy frames case also passes the first as its source and checks that the
  // record holds that same object.
  RefPtr<DocData> before(new DocData(manager));
  RefPtr<DocData> working(new DocData(manager));
  ASSERT_EQ(document->Content()->CopyTo(*before, false), kStatusOk);
  ASSERT_EQ(document->Content()->CopyTo(*working, false), kStatusOk);
  using Frames = std::vector<uint32_t>;
  struct Case {
    const char* name;
    // These closures capture the locals above by reference and run only in the loop below, so
    // those locals must stay alive and unmoved until the loop ends.
    std::function<Status()> run;
    UINT code;
    const char* text;
    const char* undoName;
    Frames frames;
    std::function<bool(RefObject*)> record;
  };
  const Case cases[] = {
      {"copy frames", [&] { return CopyFrames(processor, 1, 2, 1, before.Get()); }, 2336, "Copying frames",
       "Copy Frames", Frames{},
       [&](RefObject* r) {
         auto* p = dynamic_cast<FramesParams*>(r);
         return p->source.Get() == before.Get() && p->position == 2 && p->layerPosition == 1;
       }},
      {"delete list", [&] { return DeleteFrameList(processor, 1, &list); }, 2335, "Deleting frames", "Delete Frames",
       Frames{0, 2}, [](RefObject* r) { return r == nullptr; }},
      {"move list", [&] { return MoveFrameList(processor, 1, &list, 1); }, 2337, "Moving frames", "Move Frames",
       Frames{0, 2}, [](RefObject* r) { return dynamic_cast<FramesParams*>(r)->position == 1; }},
      {"add delays", [&] { return ChangeFrameDelays(processor, 275, 1, &list, 0x123456789ab); }, 2347,
       "Changing frame delays", "Change Frame Delays", Frames{0, 2},
       [](RefObject* r) {
         auto* p = dynamic_cast<FrameDelayParams*>(r);
         // The delay does not fit in 32 bits, so a cut along the way would show. The scaling
         // command shares this record type, but stores mode 277 and a factor.
         return p->mode == 275 && p->value == 0x123456789ab;
       }},
      {"scale delays", [&] { return ScaleFrameDelays(processor, 1, &list, 1.5); }, 2347, "Changing frame delays",
       "Change Frame Delays", Frames{0, 2},
       [](RefObject* r) {
         auto* p = dynamic_cast<FrameDelayParams*>(r);
         return p->mode == 277 && p->factor == 1.5;
       }},
      {"frame name", [&] { return ChangeFrameName(processor, 1, &chosen, std::string(50, 'f').c_str()); }, 2348,
       "Changing frame names", "Change Frame Names", Frames{1},
       [](RefObject* r) { return dynamic_cast<FrameNamesParams*>(r)->name.GetLength() == 39; }},
      {"slide", [&] { return SlideLayers(processor, 1, -2, &chosen); }, 2349, "Sliding layers", "Slide Layers",
       Frames{1}, [](RefObject* r) { return dynamic_cast<SlideLayersParams*>(r)->offset == -2; }},
      {"copy layers", [&] { return CopyMoveLayers(processor, 1, 0, &chosen, 1); }, 2352, "Copying layers",
       "Copy layers", Frames{1}, [](RefObject* r) { return dynamic_cast<LayerCopyMoveParams*>(r)->copy == 1; }},
      {"move layers", [&] { return CopyMoveLayers(processor, 1, 0, &chosen, 0); }, 2352, "Moving layers",
       "Move Layers", Frames{1}, [](RefObject* r) { return dynamic_cast<LayerCopyMoveParams*>(r)->copy == 0; }},
      {"feather", [&] { return FeatherSelection(processor, 1, 7); }, 2357, "Feathering selection", "Feather Selection",
       Frames{}, [](RefObject* r) { return dynamic_cast<FeatherParams*>(r)->amount == 7; }},
      {"rotate", [&] { return TransformSelection(processor, 301, 1, 1, &state, &fill); }, 2362, "Rotating selection",
       "Rotate Selection", Frames{},
       [](RefObject* r) {
         auto* p = dynamic_cast<SelTransformParams*>(r);
         // The rectangle's target (5, 6) and the fill colour are passed by pointer, and the record
         // must hold the same values.
         return p->floatFlag == 1 && p->state.target.y == 6 && p->fill.Channels32() == 0xff102030;
       }},
      {"move selection", [&] { return MoveSelection(processor, 1, 0, &state, &fill, before.Get(), working.Get()); },
       2361, "Moving selection", "Move Selection", Frames{},
       [](RefObject* r) { return dynamic_cast<SelTransformParams*>(r) != nullptr; }},
      {"cut", [&] { return CutSelection(processor, 1, &chosen, color.Get(), 1); }, 2364, "Cutting selection",
       "Cut Selection", Frames{1}, [&](RefObject* r) { return r == color.Get() && color->toClipboard == 1; }},
      {"paste", [&] { return ClipboardSelection(processor, 306, 1, &chosen, color.Get()); }, 2366,
       "Pasting selection", "Paste Selection", Frames{1}, [&](RefObject* r) { return r == color.Get(); }},
      {"store", [&] { return SaveSelection(processor, 1, "slot", 0); }, 2374, "Storing selection", "Store Selection",
       Frames{}, [](RefObject* r) { return std::string(dynamic_cast<SaveSelectionParams*>(r)->name) == "slot"; }},
      {"load file", [&] { return LoadSelection(processor, 1, "a.sel", 1, 3); }, 2375, "Loading selection",
       "Load Selection", Frames{},
       [](RefObject* r) {
         auto* p = dynamic_cast<LoadSelectionParams*>(r);
         return p->fromFile == 1 && p->option == 3;
       }},
      {"print", [&] { return PrintDocument(processor, 1, printer.Get()); }, 2316, "Printing", "", Frames{},
       [&](RefObject* r) { return r == printer.Get(); }},
      {"import frames", [&] { return InsertFileList(processor, 167, 1, files.Get(), 2, 1); }, 2345,
       "Importing frames", "Import Frames", Frames{},
       [&](RefObject* r) {
         auto* p = dynamic_cast<ImportFramesParams*>(r);
         return p->files.Get() == files.Get() && p->insertPosition == 2 && p->layer == 1;
       }},
      {"insert special", [&] { return InsertFileList(processor, 169, 1, files.Get(), 0, 0); }, 2346, "Inserting",
       "Insert Special", Frames{}, [&](RefObject* r) { return dynamic_cast<ImportFramesParams*>(r) != nullptr; }},
      {"cut frames", [&] { return FramesClipboard(processor, 175, 1, 0, HandedOver(clip), 77); }, 2368,
       "Cutting frames", "Cut Frames", Frames{}, [&](RefObject* r) { return r == clip.Get() && clip->value == 77; }},
      {"copy frames to clip", [&] { return FramesClipboard(processor, 176, 1, 0, HandedOver(clip), 0); }, 2369,
       "Copying frames", "Copy Frames", Frames{}, [&](RefObject* r) { return r == clip.Get(); }},
      {"paste frames", [&] { return FramesClipboard(processor, 177, 1, 0, HandedOver(clip), 0); }, 2370,
       "Pasting frames", "Paste Frames", Frames{}, [&](RefObject* r) { return r == clip.Get(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    ASSERT_EQ(c.run(), kStatusOk);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, c.code);
    EXPECT_EQ(seen[0].text, c.text);
    EXPECT_EQ(seen[0].undoName, c.undoName);
    // Printing has an empty undo name and is expected to record no undo step; each other case has
    // a name and must record one.
    EXPECT_EQ(seen[0].recordsUndo, std::string(c.undoName) != "");
    EXPECT_EQ(seen[0].frames, c.frames);
    EXPECT_TRUE(c.record(seen[0].record.Get()));
  }
  // Drops the reference that the last recorded submission still holds. Otherwise the count below
  // would be too high even if each command had given back what it took.
  seen.clear();
  // Each reference handed over was taken over: the test's own is the last one.
  EXPECT_EQ(clip->GetRefCount(), 1);
}

// The arguments name frame 0 and are otherwise ordinary, so the document kind is what these
// refusals are meant to show.
TEST_F(RecordSubmittersTest, AnimationOnlyCallCommandsRefuseABitmap) {
  RefPtr<DocData> content(new DocData(manager));
  ASSERT_EQ(content->Create(SmallImage(1, 2, 16, 8)), kStatusOk);
  // Added by hand with the bitmap kind given outright. Its progress owner is registered next, as
  // for the other document built by hand in the fixture.
  frame.documents.push_back(RefPtr<TestDocument>(new TestDocument(3, content, kDocKindBitmap)));
  progress->AddOwner(&frame.documents.back()->Owner());
  U32Array list(4, 4);
  list.Add(0);
  FrameLayerSelection chosen;
  chosen.AddFrame(0);
  EXPECT_EQ(DeleteFrameList(processor, 3, &list), kStatusInvalidArgument);
  EXPECT_EQ(ChangeFrameDelays(processor, 274, 3, &list, 5), kStatusInvalidArgument);
  // Slide Layers passes no result: the refusal shows as nothing submitted.
  SlideLayers(processor, 3, 1, &chosen);
  EXPECT_TRUE(seen.empty());
}

}  // namespace
