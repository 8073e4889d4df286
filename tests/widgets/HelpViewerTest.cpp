/*
 * Drives the help viewer the way the editor does, through ShowHelpTopic with an owner widget, and
 * checks it through its named controls: the topic page, the topic list and the search box. Each
 * test writes a three-topic help file into a scratch folder. The viewer is found as the owner's
 * child, which lets tests check that one viewer is reused and that closing it removes it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include "support/TestFiles.h"
#include "widgets/HelpViewer.h"

namespace zolt {
namespace {

using test::ScratchDir;

// The last topic's word is written in UTF-8 bytes, while the accent case passes it upper-cased in
// Windows-1252, so opening it needs both a conversion and a case-blind match.
const char kHelp[] =
    "@topic /alias alias\n/alias: own commands\nMakes a command.\nSee also: /echo\n"
    "@topic /echo\n/echo: show text\nPrints text for you.\n"
    "@topic caf\xC3\xA9\nCafe break\nCoffee.\n";

// The owner stands in for the main window; the viewer is a window of it.
class HelpViewerTest : public testing::Test {
 protected:
  // Expects exactly one viewer under the owner after each call; value(0) gives null when there is
  // none, so callers can assert on it.
  HelpViewer* Open(const std::string& word, const std::string& file = {}) {
    ShowHelpTopic(&FOwner, file.empty() ? FFile : file, word);
    const QList<HelpViewer*> viewers = FOwner.findChildren<HelpViewer*>();
    EXPECT_EQ(viewers.size(), 1);
    return viewers.value(0);
  }
  static QString Page(HelpViewer* viewer) {
    return viewer->findChild<QTextBrowser*>(QStringLiteral("txtTopic"))->toPlainText();
  }
  static QListWidget* List(HelpViewer* viewer) {
    return viewer->findChild<QListWidget*>(QStringLiteral("lstTopics"));
  }
  static QStringList Items(HelpViewer* viewer) {
    QStringList items;
    for (int row = 0; row < List(viewer)->count(); ++row)
      items << List(viewer)->item(row)->text();
    return items;
  }
  static QString Current(HelpViewer* viewer) {
    const QListWidgetItem* item = List(viewer)->currentItem();
    return item ? item->text() : QString();
  }

  ScratchDir FDir;
  // Depends on FDir being declared first; FOwner, declared last, is destroyed first, taking its
  // viewers with it before the scratch folder goes.
  std::string FFile = FDir.Write("SYNHELP.HLP", kHelp);
  QWidget FOwner;
};

struct OpenCase {
  const char* name;
  std::string word;  // as the editor hands it over: Windows-1252 bytes
  QString heading;
  QString current;  // the topic marked in the list
};

class HelpViewerOpening : public HelpViewerTest, public testing::WithParamInterface<OpenCase> {};

// Whatever word is asked for, even none or an unknown one, the list shows every topic's title in
// file order; only a found topic is marked.
TEST_P(HelpViewerOpening, ShowsTheTopicOfTheWordWithEveryTopicListed) {
  HelpViewer* viewer = Open(GetParam().word);
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(Page(viewer).section(u'\n', 0, 0), GetParam().heading);
  EXPECT_EQ(Current(viewer), GetParam().current);
  EXPECT_THAT(Items(viewer),
              testing::ElementsAre("/alias: own commands", "/echo: show text", "Cafe break"));
}

// Each case's name becomes its test's parameter name.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelpViewerOpening,
    testing::Values(OpenCase{"Word", "/alias", "/alias: own commands", "/alias: own commands"},
                    OpenCase{"WordInOtherCase", "/ECHO", "/echo: show text", "/echo: show text"},
                    OpenCase{"WindowsBytesOfAnAccent", "CAF\xC9", "Cafe break", "Cafe break"},
                    OpenCase{"WordWithoutTopic", "/alia", "No help topic for /alia", ""},
                    OpenCase{"EmptyWordShowsTheTopicList", "", "Help topics", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpViewerTest, MissingFileIsReportedInTheViewer) {
  const std::string missing = FDir.Path("none/SYNHELP.HLP");
  HelpViewer* viewer = Open("/alias", missing);
  // A missing file yields the no-topic line followed by the open error with the full path.
  EXPECT_EQ(Page(viewer),
            QString::fromStdString("No help topic for /alias\nCannot open file " + missing));
  EXPECT_EQ(List(viewer)->count(), 0);
}

TEST_F(HelpViewerTest, OneViewerIsReusedUntilEscClosesIt) {
  HelpViewer* first = Open("/alias");
  HelpViewer* second = Open("/echo");
  EXPECT_EQ(first, second);
  EXPECT_EQ(Current(second), "/echo: show text");

  ASSERT_TRUE(QTest::qWaitForWindowActive(second));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(second->isVisible());
  // Esc hides the viewer at once, but it leaves the owner only after posted deferred deletions are
  // delivered.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(FOwner.findChildren<HelpViewer*>().isEmpty());
  EXPECT_NE(Open("/alias"), nullptr);  // a new one
}

TEST_F(HelpViewerTest, SearchBoxFiltersTheListAndEnterOpensTheFirstMatch) {
  HelpViewer* viewer = Open("");
  ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
  auto* filter = viewer->findChild<QLineEdit*>(QStringLiteral("edtFilter"));
  ASSERT_EQ(QApplication::focusWidget(), filter);

  // Upper-case TEXT still matches "show text", so the filter ignores case.
  QTest::keyClicks(filter, "TEXT");
  EXPECT_THAT(Items(viewer), testing::ElementsAre("/echo: show text"));
  QTest::keyClick(filter, Qt::Key_Return);
  EXPECT_EQ(Page(viewer).section(u'\n', 0, 0), "/echo: show text");

  filter->clear();  // the shown topic stays marked in the full list
  EXPECT_EQ(Items(viewer).size(), 3);
  EXPECT_EQ(Current(viewer), "/echo: show text");
}

TEST_F(HelpViewerTest, KeysAndLinksMoveBetweenTopics) {
  HelpViewer* viewer = Open("/alias");
  ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
  auto* filter = viewer->findChild<QLineEdit*>(QStringLiteral("edtFilter"));
  auto* text = viewer->findChild<QTextBrowser*>(QStringLiteral("txtTopic"));

  QTest::keyClick(filter, Qt::Key_Down);  // the search box moves the list
  EXPECT_EQ(Page(viewer).section(u'\n', 0, 0), "/echo: show text");
  QTest::keyClick(filter, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), List(viewer));
  QTest::keyClick(List(viewer), Qt::Key_Down);
  EXPECT_EQ(Page(viewer).section(u'\n', 0, 0), "Cafe break");
  // Return in the list hands focus to the topic text.
  QTest::keyClick(List(viewer), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), text);

  // Emits the link signal directly instead of clicking; topic:1 selects the second topic in file
  // order, counting from 0.
  emit text->anchorClicked(QUrl(QStringLiteral("topic:1")));
  EXPECT_EQ(Current(viewer), "/echo: show text");
}

}  // namespace
}  // namespace zolt
