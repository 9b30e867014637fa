// The program's message box: title, text and the answer of the button pressed.
#include "platform/qt_message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/message_box.h"

namespace {

struct Seen {
  QString title, text;
  QStringList buttons;
};

// Presses `press` on the message box once it is open and records what it showed.
void AnswerWhenOpen(QMessageBox::StandardButton press, Seen* seen, int tries = 100) {
  // ShowMessageBox runs its own modal loop and does not return until answered, so the answer has
  // to be queued before the call. The timer fires inside that loop, retrying every 10 ms for up to
  // 101 attempts while no modal box is active yet.
  QTimer::singleShot(10, [=] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      if (tries > 0) AnswerWhenOpen(press, seen, tries - 1);  // not open yet
      return;
    }
    seen->title = box->windowTitle();
    seen->text = box->text();
    // Ampersand mnemonics are removed so the labels compare as plain text, such as "OK".
    for (QAbstractButton* b : box->buttons()) seen->buttons << b->text().remove('&');
    box->button(press)->click();
  });
}

class QtMessageBoxTest : public ::testing::Test {
 protected:
  QtMessageBoxTest() { InstallQtMessageBox(); }
  // Drops the hook that InstallQtMessageBox set, so later tests no longer reach real boxes.
  ~QtMessageBoxTest() override { SetMessageBoxHook({}); }
};

TEST_F(QtMessageBoxTest, QuestionAnswersYesOrNo) {
  for (auto [press, expected] : {std::pair{QMessageBox::Yes, int(IDYES)}, {QMessageBox::No, int(IDNO)}}) {
    Seen seen;
    AnswerWhenOpen(press, &seen);
    // The call passes no title; the box supplies the program's own title.
    EXPECT_EQ(ShowMessageBox("Are you sure you want to exit?", MsgButtons::YesNo), expected);
    EXPECT_EQ(seen.title, "Zaderire Search View");
    EXPECT_EQ(seen.text, "Are you sure you want to exit?");
    EXPECT_EQ(seen.buttons.size(), 2);
  }
}

TEST_F(QtMessageBoxTest, NoticeHasOnlyOkAndShowsUnicodeText) {
  Seen seen;
  AnswerWhenOpen(QMessageBox::Ok, &seen);
  // The UTF-8 text has to reach the box unchanged.
  EXPECT_EQ(ShowMessageBox("서치 프로그램을 종료하시겠습니까?"), int(IDOK));
  EXPECT_EQ(seen.text, QString::fromUtf8("서치 프로그램을 종료하시겠습니까?"));
  EXPECT_EQ(seen.buttons, QStringList{"OK"});
}

}  // namespace
