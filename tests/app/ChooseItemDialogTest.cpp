// The list that go to definition offers when several scripts define a name, as the user
// answers it: by keys, by a double click, by its buttons.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <optional>

#include "app/UserPrompts.h"
#include "support/ModalScript.h"

namespace zolt {
namespace {

struct TChoiceCase {
  const char* name;
  std::function<void(QDialog&)> answer;
  std::optional<int> chosen;
};

QListWidget& ListOf(QDialog& dialog) {
  return *dialog.findChild<QListWidget*>();
}

TEST(ChooseItemDialog, TheUserPicksByKeysOrMouseOrCancels) {
  const TChoiceCase cases[] = {
      {"Enter takes the first, which is current",
       [](QDialog& dialog) { QTest::keyClick(&ListOf(dialog), Qt::Key_Return); }, 0},
      {"Down, Down and Enter",
       [](QDialog& dialog) {
         QTest::keyClick(&ListOf(dialog), Qt::Key_Down);
         QTest::keyClick(&ListOf(dialog), Qt::Key_Down);
         QTest::keyClick(&ListOf(dialog), Qt::Key_Return);
       },
       2},
      {"a double click",
       [](QDialog& dialog) {
         QListWidget& list = ListOf(dialog);
         const QPoint second = list.visualItemRect(list.item(1)).center();
         QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
         QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, second);
       },
       1},
      {"Escape", [](QDialog& dialog) { QTest::keyClick(&ListOf(dialog), Qt::Key_Escape); },
       std::nullopt},
      {"Cancel",
       [](QDialog& dialog) {
         dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
       },
       std::nullopt},
  };
  const std::unique_ptr<IUserPrompts> prompts = MakeDialogPrompts();
  for (const TChoiceCase& c : cases) {
    test::ModalScript script;
    script.Expect({c.answer});
    const std::optional<int> chosen = prompts->ChooseItem(
        nullptr, QStringLiteral("Definitions of note"),
        {QStringLiteral("aliases.ini [aliases] line 16: /note /echo -a \"Note: $1-\""),
         QStringLiteral("extras.txt [aliases] line 12: /note /echo -a $time Note: $1-"),
         QStringLiteral("scripts/away.ini [script] line 10, local to its file: alias -l note")});
    EXPECT_EQ(chosen, c.chosen) << c.name;
    EXPECT_EQ(script.Opened(), 1) << c.name;
  }
}

}  // namespace
}  // namespace zolt
