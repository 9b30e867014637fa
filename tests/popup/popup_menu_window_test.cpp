// The popup menu window driven by real mouse and key events on the offscreen
// platform.
#include "app/popup_menu_window.h"

#include "platform/screen_list.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

enum Command { kDisconnect = 1, kDisconnectAll = 2, kSingle = 10, kQuad = 11, kFull = 25, kExit = 99 };

// The camera view's context menu: items 0 and 1, a separator, the "View"
// submenu at index 3, full screen, a separator and exit at index 6.
class PopupMenuWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenListOverride({QRect(0, 0, 800, 600)});
    view.Create(147);
    view.AddItem(0, "Single", kSingle, 10);
    view.AddItem(0, "Regular 2x2", kQuad, 11);
    menu.Create(147);
    menu.AddItem(0, "&Disconnect", kDisconnect, 1);
    menu.AddItem(0, "Disconnect &all", kDisconnectAll, 2);
    menu.AddSeparator();
    ASSERT_TRUE(menu.AddSubmenu(0, "&View", &view, 9));
    menu.AddItem(0, "&Full screen", kFull, 7);
    menu.AddSeparator();
    menu.AddItem(0, "E&xit", kExit, 3);
  }
  void TearDown() override {
    ClearScreenListOverride();
    // Let no button state leak into the next test.
    if (QGuiApplication::mouseButtons() != Qt::NoButton && owner.isVisible())
      for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton})
        if (QGuiApplication::mouseButtons() & b) QTest::mouseRelease(&owner, b, {}, QPoint(5, 5));
  }

  static QPoint ItemPoint(const CPopupMenuWindow& m, int index) {
    const PopupMenuItem& item = m.Items()[index];
    return QPoint(m.MenuWidth() / 2, item.top + item.height / 2);
  }

  // Moves the pointer onto point; from a corner first, because a move to
  // where the pointer already is (left there by an earlier test) sends no event.
  static void Hover(QWidget* w, const QPoint& point) {
    QTest::mouseMove(w, QPoint(0, 0));
    QTest::mouseMove(w, point);
  }

  // Runs f as soon as the event loop (a modal menu's) gets to it.
  static void Soon(std::function<void()> f) { QTimer::singleShot(0, std::move(f)); }

  // Polls until cond holds, then runs f; for actions inside a nested loop
  // that opens on a timer.
  static void When(std::function<bool()> cond, std::function<void()> f) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, cond, f] {
      if (!cond()) return;
      timer->stop();
      timer->deleteLater();
      f();
    });
    timer->start(5);
  }

  void ShowOwner() {
    owner.resize(200, 200);
    owner.move(0, 0);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  }

  QWidget owner;
  CPopupMenuWindow view;
  CPopupMenuWindow menu;
};

TEST_F(PopupMenuWindowTest, ModalUseReturnsTheClickedCommand) {
  Soon([this] {
    QWidget* w = menu.Window();
    ASSERT_NE(w, nullptr);
    QTest::mouseMove(w, ItemPoint(menu, 4));
    QTest::mouseClick(w, Qt::LeftButton, {}, ItemPoint(menu, 4));
  });
  EXPECT_EQ(menu.Show(100, 100, nullptr, true), kFull);
  EXPECT_EQ(menu.Window(), nullptr);
  EXPECT_EQ(menu.GetState(), CPopupMenuWindow::kClosed);
}

TEST_F(PopupMenuWindowTest, SeparatorClickChoosesNothingAndKeepsTheMenuOpen) {
  Soon([this] {
    QWidget* w = menu.Window();
    const PopupMenuItem& sep = menu.Items()[2];
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(40, sep.top + 2));
    EXPECT_NE(menu.Window(), nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, ItemPoint(menu, 0));
  });
  EXPECT_EQ(menu.Show(100, 100, nullptr, true), kDisconnect);
}

TEST_F(PopupMenuWindowTest, OpensAtThePointAndMovesToFitTheMonitor) {
  Soon([this] {
    EXPECT_EQ(menu.Window()->pos(), QPoint(100, 120));
    QTest::keyClick(menu.Window(), Qt::Key_Escape);
  });
  menu.Show(100, 120, nullptr, true);

  Soon([this] {
    EXPECT_EQ(menu.Window()->pos(), QPoint(800 - menu.MenuWidth(), 600 - menu.MenuHeight()));
    EXPECT_EQ(menu.Window()->size(), QSize(menu.MenuWidth(), menu.MenuHeight()));
    QTest::keyClick(menu.Window(), Qt::Key_Escape);
  });
  menu.Show(790, 590, nullptr, true);
}

struct KeyCase {
  char key;
  int expected;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << "key '" << c.key << "'"; }

class PopupMenuKeys : public PopupMenuWindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PopupMenuKeys, AccessKeyChoosesAtOnce) {
  const KeyCase c = GetParam();
  Soon([this, c] {
    QTest::keyClick(menu.Window(), c.key);
    // A key without an item does nothing; leave by clicking outside.
    if (menu.Window()) QTest::mouseClick(menu.Window(), Qt::LeftButton, {}, QPoint(-20, -20));
  });
  EXPECT_EQ(menu.Show(100, 100, nullptr, true), c.expected) << c.key;
}

INSTANTIATE_TEST_SUITE_P(Keys, PopupMenuKeys,
                         ::testing::Values(KeyCase{'x', kExit}, KeyCase{'X', kExit},
                                           KeyCase{'a', kDisconnectAll}, KeyCase{'f', kFull},
                                           KeyCase{'q', 0}));

struct SubmenuClickCase {
  const char* name;
  bool onItem;    // click on the submenu's item 0, or far outside every menu
  int expected;
};

void PrintTo(const SubmenuClickCase& c, std::ostream* os) { *os << c.name; }

class PopupMenuSubmenuClick : public PopupMenuWindowTest,
                              public ::testing::WithParamInterface<SubmenuClickCase> {};

TEST_P(PopupMenuSubmenuClick, ClickWhileTheSubmenuIsOpenEndsTheWholeChain) {
  const SubmenuClickCase c = GetParam();
  Soon([this, c] {
    QWidget* w = menu.Window();
    QTest::mouseMove(w, ItemPoint(menu, 3));
    // The press on the submenu entry opens the submenu at once, in its own
    // loop; act inside that loop.
    Soon([this, c] {
      ASSERT_NE(view.Window(), nullptr);
      EXPECT_EQ(view.GetState(), CPopupMenuWindow::kOpenWithoutCapture);
      const QPoint at = c.onItem ? ItemPoint(view, 0) : QPoint(-300, -300);
      QTest::mouseClick(view.Window(), Qt::LeftButton, {}, at);
    });
    QTest::mousePress(w, Qt::LeftButton, {}, ItemPoint(menu, 3));
  });
  EXPECT_EQ(menu.Show(100, 100, nullptr, true), c.expected);
  EXPECT_EQ(menu.Window(), nullptr);
  EXPECT_EQ(view.Window(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Clicks, PopupMenuSubmenuClick,
                         ::testing::Values(SubmenuClickCase{"outside every menu", false, 0},
                                           SubmenuClickCase{"on a submenu item", true, kSingle}));

TEST_F(PopupMenuWindowTest, SubmenuOpensAfterTheDelayBesideItsEntryAndItsChoiceEndsTheChain) {
  ShowOwner();
  int received = 0;
  menu.SetCommandHandler([&received](int command) { received = command; });
  menu.SetSubmenuDelay(30);
  EXPECT_EQ(menu.Show(150, 100, &owner, false), 0);
  QWidget* w = menu.Window();
  ASSERT_NE(w, nullptr);
  Hover(w, ItemPoint(menu, 3));
  EXPECT_EQ(menu.Highlighted(), 3);
  EXPECT_EQ(view.Window(), nullptr);  // not before its timer has run

  QPoint submenuAt;
  When([this] { return view.Window() != nullptr; },
       [&] {
         submenuAt = view.Window()->pos();
         // The pointer moves into the submenu, which takes the capture.
         QTest::mouseMove(view.Window(), ItemPoint(view, 1));
         EXPECT_EQ(view.GetState(), CPopupMenuWindow::kOpenWithCapture);
         EXPECT_EQ(menu.GetState(), CPopupMenuWindow::kOpenWithoutCapture);
         QTest::mouseClick(view.Window(), Qt::LeftButton, {}, ItemPoint(view, 1));
       });
  // Non-modal: the command arrives later through the handler.
  QTRY_COMPARE_WITH_TIMEOUT(received, int(kQuad), 5000);
  const PopupMenuItem& entry = menu.Items()[3];
  EXPECT_EQ(submenuAt, QPoint(150 + menu.MenuWidth() - 5, 100 + entry.top - 3));
  EXPECT_EQ(menu.Window(), nullptr);
  EXPECT_EQ(view.Window(), nullptr);
}

TEST_F(PopupMenuWindowTest, MovingToAnotherItemClosesTheOpenSubmenu) {
  Soon([this] {
    QWidget* w = menu.Window();
    QTest::mouseMove(w, ItemPoint(menu, 3));
    Soon([this, w] {
      ASSERT_NE(view.Window(), nullptr);
      // Back over the parent menu, on another item: the submenu closes.
      QTest::mouseMove(view.Window(), view.Window()->mapFromGlobal(w->mapToGlobal(ItemPoint(menu, 0))));
      EXPECT_EQ(view.Window(), nullptr);
      EXPECT_EQ(menu.Highlighted(), 0);
      Soon([this, w] { QTest::mouseClick(w, Qt::LeftButton, {}, ItemPoint(menu, 0)); });
    });
    QTest::mousePress(w, Qt::LeftButton, {}, ItemPoint(menu, 3));
  });
  EXPECT_EQ(menu.Show(100, 100, nullptr, true), kDisconnect);
}

struct HeldCase {
  const char* name;
  Qt::MouseButton held;     // held when the menu opens, or NoButton
  Qt::MouseButton release;  // the button released over an item
  bool firstReleaseChooses;
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class PopupMenuFirstRelease : public PopupMenuWindowTest,
                              public ::testing::WithParamInterface<HeldCase> {};

TEST_P(PopupMenuFirstRelease, ReleaseOfTheButtonHeldAtOpeningIsIgnoredOnce) {
  const HeldCase c = GetParam();
  ShowOwner();
  if (c.held != Qt::NoButton) {
    QTest::mousePress(&owner, c.held, {}, QPoint(50, 50));
    ASSERT_TRUE(QGuiApplication::mouseButtons() & c.held) << c.name;
  }
  int received = 0;
  menu.SetCommandHandler([&received](int command) { received = command; });
  menu.Show(100, 100, &owner, false);
  QWidget* w = menu.Window();
  ASSERT_NE(w, nullptr);
  QTest::mouseMove(w, ItemPoint(menu, 4));
  QTest::mouseRelease(w, c.release, {}, ItemPoint(menu, 4));
  QCoreApplication::processEvents();
  if (c.firstReleaseChooses) {
    EXPECT_EQ(received, int(kFull)) << c.name;
    EXPECT_EQ(menu.Window(), nullptr) << c.name;
    return;
  }
  EXPECT_EQ(received, 0) << c.name;
  ASSERT_NE(menu.Window(), nullptr) << c.name;
  // The next click with that button chooses.
  QTest::mouseClick(w, c.release, {}, ItemPoint(menu, 4));
  QCoreApplication::processEvents();
  EXPECT_EQ(received, int(kFull)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, PopupMenuFirstRelease,
    ::testing::Values(HeldCase{"right held, right released", Qt::RightButton, Qt::RightButton, false},
                      HeldCase{"left held, left released", Qt::LeftButton, Qt::LeftButton, false},
                      HeldCase{"right held, left released", Qt::RightButton, Qt::LeftButton, true},
                      HeldCase{"nothing held", Qt::NoButton, Qt::RightButton, true}));

TEST_F(PopupMenuWindowTest, PaintsTheHighlightAndKeysOutTheImageBackground) {
  QPalette palette = QGuiApplication::palette();
  ASSERT_NE(palette.color(QPalette::Highlight), QColor(255, 0, 255));
  menu.Show(100, 100, nullptr, false);
  QWidget* w = menu.Window();
  Hover(w, ItemPoint(menu, 4));
  ASSERT_EQ(menu.Highlighted(), 4);
  const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shot.size(), QSize(menu.MenuWidth(), menu.MenuHeight()));
  // The lit item's background right of the text.
  const PopupMenuItem& lit = menu.Items()[4];
  EXPECT_EQ(QColor(shot.pixel(menu.MenuWidth() - 6, lit.top + 1)), palette.color(QPalette::Highlight));
  // An item that is not lit keeps the background.
  const PopupMenuItem& plain = menu.Items()[0];
  EXPECT_EQ(QColor(shot.pixel(menu.MenuWidth() - 6, plain.top + 1)), palette.color(QPalette::Window));
  // The images' key colour never shows, and the images are drawn.
  int keyed = 0, imageInk = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      if (shot.pixel(x, y) == qRgb(255, 0, 255)) ++keyed;
      if (x >= 4 && x < 20 && QColor(shot.pixel(x, y)) != palette.color(QPalette::Window) &&
          QColor(shot.pixel(x, y)) != palette.color(QPalette::WindowText))
        ++imageInk;
    }
  EXPECT_EQ(keyed, 0);
  EXPECT_GT(imageInk, 50);
  QTest::keyClick(w, Qt::Key_Escape);
  EXPECT_EQ(menu.Window(), nullptr);
}

TEST(PopupMenuWindow, SubmenuRefusesTheSeparatorFlag) {
  CPopupMenuWindow menu, sub;
  menu.Create(-1);
  EXPECT_FALSE(menu.AddSubmenu(kPopupSeparator, "x", &sub, -1));
  EXPECT_TRUE(menu.Items().empty());
  EXPECT_TRUE(menu.AddSubmenu(kPopupBold, "x", &sub, -1));
  ASSERT_EQ(menu.Items().size(), 1u);
  EXPECT_EQ(menu.Items()[0].command, 0);
}

}  // namespace
