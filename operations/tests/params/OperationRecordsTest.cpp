/*
 * Checks the parameter records that operations are started with: how names of any length are
 * stored in their fixed buffers, which values a new record holds, when held references are given
 * back and whether a transform state survives assignment. Buffers are filled with a marker
 * character before each copy, so a missing end or an unwanted write shows.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "imaging/tests/helpers/DocTestHelpers.h"
#include "operations/params/FrameParams.h"
#include "operations/params/PluginParams.h"
#include "operations/params/RecordNames.h"
#include "operations/params/SelectionParams.h"

namespace {

// 259 characters take 260 bytes with the ending zero, so 259 is the longest accepted name and 260
// the first refused.
TEST(OperationRecordsTest, ExportBaseNameFitsUpTo259CharactersAndIsRefusedBeyond) {
  struct Case {
    size_t length;
    Status status;
  } cases[] = {{0, kStatusOk}, {1, kStatusOk}, {259, kStatusOk}, {260, kStatusInvalidArgument},
               {4000, kStatusInvalidArgument}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    RefPtr<ExportFramesParams> params(new ExportFramesParams);
    memset(params->baseName, 'q', sizeof(params->baseName));
    const std::string name(c.length, 'n');
    EXPECT_EQ(CopyBaseName(params->baseName, name.c_str()), c.status);
    if (c.status == kStatusOk) {
      // The buffer was full of 'q', so the comparison holds only if the copy also wrote the ending
      // zero.
      EXPECT_EQ(std::string(params->baseName), name);
    } else {
      // Refused means untouched, not cut.
      EXPECT_EQ(params->baseName[0], 'q');
    }
  }
}

// Unlike the base name, a selection name that is too long is shortened: 64 and 500 characters both
// leave 63 and the zero.
TEST(OperationRecordsTest, SelectionNamesAreCutAt63CharactersAndAlwaysEnd) {
  for (size_t length : {size_t{0}, size_t{63}, size_t{64}, size_t{500}}) {
    SCOPED_TRACE(length);
    char name[64];
    memset(name, 'q', sizeof(name));
    CopyName64(name, std::string(length, 'n').c_str());
    EXPECT_EQ(strlen(name), std::min<size_t>(length, 63));
  }
  char name[64] = "old";
  // A null name counts as empty and must clear the old text.
  CopyName64(name, nullptr);
  EXPECT_STREQ(name, "");
}

TEST(OperationRecordsTest, NewRecordsHoldTheStatedDefaults) {
  RefPtr<FramesParams> frames(new FramesParams);
  EXPECT_EQ(frames->duplicateSource, -1);
  RefPtr<SelTransformParams> transform(new SelTransformParams);
  EXPECT_EQ(transform->fill.type, ColorType::Rgba8);
  // The point (3, 4) maps to itself, which a zeroed matrix would not do, so a new record starts
  // with the identity.
  EXPECT_EQ(transform->state.transform.TransformPoint({3, 4}).x, 3);
  EXPECT_EQ(transform->state.transform.TransformPoint({3, 4}).y, 4);
  RefPtr<ColorParams> color(new ColorParams);
  EXPECT_EQ(color->color.type, ColorType::Rgba8);
  RefPtr<TransitionParams> transition(new TransitionParams);
  EXPECT_EQ(transition->scale, 1.0f);
}

// The records hold their references for the operation's thread and give them
// back when the last reference goes: the leak check watches.
TEST(OperationRecordsTest, ARecordReleasesWhatItHoldsWithItsLastReference) {
  // Declared first and so destroyed last, after the content and the records that use its buffers.
  BufferManager manager;
  RefPtr<DocData> content(new DocData(manager));
  ASSERT_EQ(content->Create(SmallImage(1, 1, 4, 4)), kStatusOk);
  {
    RefPtr<TransitionParams> transition(new TransitionParams);
    transition->content = content;
    ParamValue value{};
    ASSERT_EQ(transition->values.Assign(&value, 1), kStatusOk);
    RefPtr<TransitionParams> kept(transition);
    // Dropping one of two references must not release the content; that happens when kept goes at
    // the end of the block.
    transition.Set(nullptr);
    EXPECT_EQ(kept->content.Get(), content.Get());
  }
  RefPtr<FramesParams> frames(new FramesParams);
  frames->source = content;
  frames.Set(nullptr);
}

TEST(OperationRecordsTest, TheTransformStateIsCopiedFieldByField) {
  SelTransformState state;
  state.corners[2] = {1.5, -2.5};
  state.mode = 7;
  state.transform.SetScale(2, 3);
  state.target = {10, 20};
  RefPtr<SelTransformParams> params(new SelTransformParams);
  params->state = state;
  EXPECT_EQ(params->state.corners[2].y, -2.5);
  EXPECT_EQ(params->state.mode, 7u);
  // The y scale of 3 takes 1 to 3, which shows that the matrix was copied along with the plain
  // members.
  EXPECT_EQ(params->state.transform.TransformPoint({1, 1}).y, 3);
  EXPECT_EQ(params->state.target.x, 10);
}

}  // namespace
