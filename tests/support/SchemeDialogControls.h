// Works the highlighting-scheme dialog through its controls, found by name, as a user would.
#pragma once

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>
#include <QWidget>

#include "widgets/ColorGrid.h"

namespace zolt::test {

// Rows of the dialog's element list.
constexpr int kComments = 0;
constexpr int kIdentifiers = 1;
constexpr int kReservedWords = 2;
constexpr int kStrings = 5;
constexpr int kIrcCommands = 9;

template <typename T>
T* Control(const QWidget& dialog, const char* name) {
  T* control = dialog.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(control, nullptr) << name;
  return control;
}

inline void SelectElement(const QWidget& dialog, int row) {
  auto* list = Control<QListWidget>(dialog, "lstElements");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(row)).center());
}

inline void ClickCell(const QWidget& dialog, int cell, Qt::MouseButton button) {
  auto* grid = Control<TColorGrid>(dialog, "cgSynColors");
  QTest::mouseClick(grid, button, {}, grid->CellRect(cell).center());
}

}  // namespace zolt::test
