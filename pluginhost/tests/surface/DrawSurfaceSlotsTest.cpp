/*
 * Checks who owns the plug-in references kept in a draw surface's slots, by comparing COM
 * reference counts before and after each step. A record is filled, assigned to the surface's
 * slots, assigned to itself and then destroyed, and the count must move by exactly one for each
 * holder that comes or goes. Counts are compared with a base taken after the test's own reference
 * exists, so the absolute number does not matter.
 */
#include <gtest/gtest.h>

#include <memory>

#include "pluginhost/surface/DrawSurfaceSlots.h"
#include "pluginhost/tests/helpers/SurfaceFixture.h"

namespace {

class DrawSurfaceSlotsTest : public SurfaceTest {
 protected:
  // The plug-in's reference count, seen by taking and dropping one.
  static ULONG Count(IUnknown* plugin) {
    // Release returns the count that remains, so the pair reads it without changing it.
    plugin->AddRef();
    return plugin->Release();
  }
};

TEST_F(DrawSurfaceSlotsTest, AssignHoldsItsOwnReferencesAndInitDropsThem) {
  PluginRef<IColorFilter> outline = Filter(0xff0000ff, 1000, 0);
  PluginRef<IColorFilter> fill = Filter(0xff00ff00, 1000, 0);
  const ULONG outlineBase = Count(outline.get());
  auto source = std::make_unique<DrawSurfaceSlots>();
  source->values[0] = 1;
  source->values[2] = 3;
  source->outlineColor = ColorValue::From32(0x11223344);
  source->fillColor = ColorValue::From32(0x55667788);
  source->outlineFilter = outline;
  source->fillFilter = fill;

  surface_.InitPluginSlots();
  DrawSurfaceSlots& slots = surface_.Slots();
  slots.Assign(*source);
  // One extra reference belongs to the source record and one to the surface's slots.
  EXPECT_EQ(Count(outline.get()), outlineBase + 2);
  EXPECT_EQ(slots.values[2], 3u);
  EXPECT_EQ(slots.outlineColor.Channels32(), 0x11223344u);
  EXPECT_EQ(slots.fillColor.Channels32(), 0x55667788u);
  EXPECT_EQ(slots.fillFilter.get(), fill.get());
  EXPECT_FALSE(slots.tool);
  // Assigning the record its own contents loses nothing.
  slots.Assign(slots);
  EXPECT_EQ(Count(outline.get()), outlineBase + 2);
  source.reset();
  EXPECT_EQ(Count(outline.get()), outlineBase + 1);

  // Initialising again empties the same record in place, so the slots reference taken earlier
  // stays usable for the checks below.
  surface_.InitPluginSlots();
  EXPECT_EQ(Count(outline.get()), outlineBase);
  EXPECT_FALSE(slots.outlineFilter);
  EXPECT_FALSE(slots.fillFilter);
  EXPECT_EQ(slots.values[0], 0u);
  EXPECT_EQ(slots.outlineColor.type, ColorType::Rgba8);
  EXPECT_EQ(slots.outlineColor.Channels32(), 0u);
}

TEST_F(DrawSurfaceSlotsTest, ASurfaceReleasesItsSlotsOnRequestAndWithItself) {
  PluginRef<IColorFilter> filter = Filter(0xff0000ff, 1000, 0);
  const ULONG base = Count(filter.get());
  surface_.Slots().outlineFilter = filter;
  surface_.ReleasePluginSlots();
  EXPECT_EQ(Count(filter.get()), base);
  {
    DrawSurface other;
    other.Slots().fillFilter = filter;
    other.Slots().outlineFilter = filter;
    // Two slots holding the same filter count as two references, and the surface's destructor must
    // drop both.
    EXPECT_EQ(Count(filter.get()), base + 2);
  }
  EXPECT_EQ(Count(filter.get()), base);
}

}  // namespace
