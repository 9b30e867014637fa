// main() of the widget tests: the offscreen platform and Qt's runtime
// directory in the build tree are chosen here, before the QApplication exists
// (test discovery runs the binary without the test's environment).
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("XDG_RUNTIME_DIR", RORERUV_TEST_RUNTIME_DIR);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
