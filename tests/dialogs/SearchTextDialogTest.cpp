// The search and replace dialogs: their properties, the history rule on OK and the ten-item
// cut.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "dialogs/dlgReplaceText.h"

namespace zolt {
namespace {

template <typename Widget>
Widget& Child(const QWidget& dialog, const char* name) {
  auto* child = dialog.findChild<Widget*>(QLatin1String(name));
  if (child == nullptr) throw std::logic_error(std::string("no control ") + name);
  return *child;
}

// Confirms text in a fresh dialog loaded with history, as the main window does, and answers
// the history it leaves.
QString ConfirmSearch(const QString& history, const QString& text) {
  TTextSearchDialog dialog;
  dialog.SetSearchForHistory(history);
  Child<QComboBox>(dialog, "cbSearchText").setEditText(text);
  Child<QPushButton>(dialog, "btnOK").click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  return dialog.SearchForHistory();
}

TEST(SearchTextDialog, OkPutsTheTextOnTopReplacingAnEntryInOtherCase) {
  EXPECT_EQ(ConfirmSearch("alpha\r\nBeta\r\ngamma", "bETA"), "bETA\r\nalpha\r\ngamma");
  EXPECT_EQ(ConfirmSearch("alpha\r\nBeta", "delta"), "delta\r\nalpha\r\nBeta");
  EXPECT_EQ(ConfirmSearch("alpha", ""), "alpha");
  EXPECT_EQ(ConfirmSearch("", "first"), "first");
}

TEST(SearchTextDialog, HistoryKeepsTheTenNewestTexts) {
  QString history;
  for (int i = 1; i <= 11; ++i)
    history = ConfirmSearch(history, QStringLiteral("text %1").arg(i));
  const QStringList items = history.split(QStringLiteral("\r\n"));
  ASSERT_EQ(items.size(), 10);
  EXPECT_EQ(items.front(), "text 11");
  EXPECT_EQ(items.back(), "text 2");
}

TEST(SearchTextDialog, CancelLeavesTheHistoryAndLoadingItLeavesTheText) {
  TTextSearchDialog dialog;
  dialog.SetSearchFor(QStringLiteral("typed"));
  dialog.SetSearchForHistory(QStringLiteral("one\ntwo\r\n"));
  EXPECT_EQ(dialog.SearchFor(), "typed");
  EXPECT_EQ(Child<QComboBox>(dialog, "cbSearchText").count(), 2);
  Child<QPushButton>(dialog, "btnCancel").click();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.SearchForHistory(), "one\r\ntwo");
}

TEST(SearchTextDialog, PropertiesReadAndWriteTheirControls) {
  TTextSearchDialog dialog;
  EXPECT_FALSE(dialog.Backward());
  dialog.SetBackward(true);
  dialog.SetCaseSensitivity(true);
  dialog.SetSelectedTextOnly(true);
  EXPECT_TRUE(dialog.Backward());
  EXPECT_TRUE(Child<QCheckBox>(dialog, "cbSearchCaseSensitive").isChecked());
  EXPECT_TRUE(Child<QCheckBox>(dialog, "cbSearchSelectedOnly").isChecked());
  Child<QCheckBox>(dialog, "cbSearchWholeWords").setChecked(true);
  Child<QCheckBox>(dialog, "cbSearchFromCursor").setChecked(true);
  EXPECT_TRUE(dialog.WholeWordsOnly());
  EXPECT_TRUE(dialog.FromCaret());
  dialog.SetBackward(false);
  EXPECT_FALSE(dialog.Backward());
}

TEST(SearchTextDialog, OpensReadyToOverwriteTheSearchTextAndTakesItsAccelerators) {
  TTextReplaceDialog dialog;
  dialog.SetSearchFor(QStringLiteral("old"));
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QTest::keyClicks(QApplication::focusWidget(), "find");
  EXPECT_EQ(dialog.SearchFor(), "find");
  // A button's accelerator clicks it with a short animation.
  QTest::keyClick(&dialog, Qt::Key_W, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog.WholeWordsOnly(); }));
  QTest::keyClick(&dialog, Qt::Key_B, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog.Backward(); }));
  QTest::keyClick(&dialog, Qt::Key_R, Qt::AltModifier);
  EXPECT_TRUE(Child<QComboBox>(dialog, "cbReplaceText").hasFocus());
  QTest::keyClicks(QApplication::focusWidget(), "new");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.ReplaceWith(), "new");
}

TEST(ReplaceTextDialog, OkAppliesTheHistoryRuleToBothTexts) {
  TTextReplaceDialog dialog;
  dialog.SetSearchForHistory(QStringLiteral("Find"));
  dialog.SetReplaceWithHistory(QStringLiteral("x\r\nWith"));
  dialog.SetSearchFor(QStringLiteral("find"));
  dialog.SetReplaceWith(QStringLiteral("with"));
  Child<QPushButton>(dialog, "btnOK").click();
  EXPECT_EQ(dialog.SearchForHistory(), "find");
  EXPECT_EQ(dialog.ReplaceWithHistory(), "with\r\nx");
  EXPECT_EQ(dialog.ReplaceWith(), "with");
}

TEST(ReplaceTextDialog, AddsItsRowAboveTheSearchDialogsLowerRows) {
  const TTextSearchDialog search;
  const TTextReplaceDialog replace;
  EXPECT_EQ(search.windowTitle(), "Search Text");
  EXPECT_EQ(replace.windowTitle(), "Replace text");
  EXPECT_EQ(search.size(), QSize(332, 180));
  EXPECT_EQ(replace.size(), QSize(332, 210));
  for (const char* name : {"gbSearchOptions", "rgSearchDirection", "btnOK", "btnCancel"}) {
    EXPECT_EQ(Child<QWidget>(replace, name).pos(),
              Child<QWidget>(search, name).pos() + QPoint(0, 30))
        << name;
  }
  EXPECT_EQ(Child<QWidget>(replace, "cbReplaceText").geometry(),
            Child<QWidget>(search, "cbSearchText").geometry().translated(0, 30));
  EXPECT_EQ(Child<QLabel>(replace, "Label2").buddy(), &Child<QWidget>(replace, "cbReplaceText"));
}

}  // namespace
}  // namespace zolt
