// The confirmation dialog: its question, its answers and where it goes beside the match.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "dialogs/dlgConfirmReplace.h"

namespace zolt {
namespace {

struct PlaceCase {
  const char* Name;
  QRect Area;
  int X;
  int MatchTop;
  int MatchBottom;
  QPoint Expected;
};

void PrintTo(const PlaceCase& row, std::ostream* out) {
  *out << row.Name;
}

class ConfirmPlacement : public testing::TestWithParam<PlaceCase> {};

// The dialog is 328 x 98 (no window frame offscreen). The area of most rows is 600 x 400 at
// (100, 50): its lower third starts below y = 50 + 267 (two thirds of 400, rounded).
TEST_P(ConfirmPlacement, GoesBesideTheMatch) {
  const PlaceCase& row = GetParam();
  TConfirmReplaceDialog dialog;
  dialog.PositionForMatch(row.Area, row.X, row.MatchTop, row.MatchBottom, "x");
  EXPECT_EQ(dialog.pos(), row.Expected);
}

const QRect kArea(100, 50, 600, 400);

INSTANTIATE_TEST_SUITE_P(
    Rows, ConfirmPlacement,
    testing::Values(
        PlaceCase{"BelowAMatchHighUp", kArea, 200, 100, 116, {200, 120}},
        PlaceCase{"AboveAMatchInTheLowerThird", kArea, 200, 384, 400, {200, 282}},
        PlaceCase{"BelowAtTwoThirdsRoundedUp", kArea, 200, 301, 317, {200, 321}},
        PlaceCase{"AboveJustPastTwoThirds", kArea, 200, 302, 318, {200, 200}},
        PlaceCase{"PulledInFromTheRightEdge", kArea, 500, 100, 116, {372, 120}},
        PlaceCase{"TouchingTheRightEdgeStays", kArea, 372, 100, 116, {372, 120}},
        PlaceCase{"LeftOfTheAreaStays", kArea, 20, 100, 116, {20, 120}},
        PlaceCase{"CentredOnANarrowArea", QRect(100, 50, 300, 400), 250, 100, 116, {86, 120}},
        PlaceCase{"CentredOnAnAreaAsWide", QRect(100, 50, 328, 400), 250, 100, 116, {100, 120}},
        PlaceCase{"OddDifferenceTruncated", QRect(100, 50, 301, 400), 250, 100, 116, {87, 120}}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.Name); });

TEST(ConfirmReplaceDialog, AsksAboutTheSearchTextAsTyped) {
  TConfirmReplaceDialog dialog;
  dialog.PositionForMatch(kArea, 0, 0, 10, QString::fromUtf8("caf\u00E9 <b>"));
  EXPECT_EQ(dialog.findChild<QLabel*>("lblConfirmation")->text(),
            QString::fromUtf8("Replace this occurence of \"caf\u00E9 <b>\"?"));
  EXPECT_EQ(dialog.windowTitle(), "Confirm replace");
}

TEST(ConfirmReplaceDialog, EachWayOfClosingGivesItsResult) {
  TConfirmReplaceDialog dialog;
  const auto resultOf = [&dialog](const std::function<void()>& close) {
    dialog.show();
    close();
    EXPECT_FALSE(dialog.isVisible());
    return dialog.result();
  };
  const auto click = [&dialog](const char* name) {
    return [&dialog, name] { dialog.findChild<QPushButton*>(name)->click(); };
  };
  EXPECT_EQ(resultOf(click("btnReplace")), TConfirmReplaceDialog::mrYes);
  EXPECT_EQ(resultOf(click("btnSkip")), TConfirmReplaceDialog::mrNo);
  EXPECT_EQ(resultOf(click("btnCancel")), TConfirmReplaceDialog::mrCancel);
  EXPECT_EQ(resultOf(click("btnReplaceAll")), TConfirmReplaceDialog::mrYesToAll);
  EXPECT_EQ(resultOf([&dialog] { QTest::keyClick(&dialog, Qt::Key_Return); }),
            TConfirmReplaceDialog::mrYes);
  const auto key = [&dialog](Qt::Key pressed) {
    return [&dialog, pressed] { QTest::keyClick(&dialog, pressed); };
  };
  EXPECT_EQ(resultOf(key(Qt::Key_Y)), TConfirmReplaceDialog::mrYes);
  EXPECT_EQ(resultOf(key(Qt::Key_N)), TConfirmReplaceDialog::mrNo);
  EXPECT_EQ(resultOf(key(Qt::Key_A)), TConfirmReplaceDialog::mrYesToAll);
  EXPECT_EQ(resultOf([&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); }),
            TConfirmReplaceDialog::mrCancel);
  EXPECT_EQ(resultOf([&dialog] { dialog.close(); }), TConfirmReplaceDialog::mrCancel);
}

TEST(ConfirmReplaceDialog, DestroyingTheSharedDialogEmptiesTheVariable) {
  ConfirmReplaceDialog = new TConfirmReplaceDialog;
  delete ConfirmReplaceDialog;
  EXPECT_EQ(ConfirmReplaceDialog, nullptr);
}

}  // namespace
}  // namespace zolt
