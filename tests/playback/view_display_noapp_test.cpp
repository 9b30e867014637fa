// The display without a running Qt application: no device to draw on.
#include "playback/view_display.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "message_box_recorder.h"

namespace {

TEST(ViewDisplayNoAppTest, InitFailsFirstWithTheDeviceMessage) {
  ASSERT_EQ(qGuiApp, nullptr);
  MessageBoxRecorder boxes;
  CViewDisplay display;
  EXPECT_FALSE(display.InitDisplay(nullptr, 3, 800, 600, 2592, 1944));
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"DirectDrawCreateEx() failure!"});
  EXPECT_FALSE(display.IsInitialized());
  display.PresentEmpty(0, {0, 0, 10, 10}, false);  // does nothing, does not crash
  EXPECT_TRUE(display.CopyOf(CViewDisplay::kPrimary).isNull());
}

}  // namespace
