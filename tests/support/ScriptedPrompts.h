// Answers the main window's questions from a script, and records what was asked.
#pragma once

#include <deque>
#include <vector>

#include "app/UserPrompts.h"

namespace zolt::test {

class ScriptedPrompts : public IUserPrompts {
 public:
  std::deque<TPromptAnswer> Answers;  // next answers to AskYesNoCancel; Cancel when empty
  std::deque<TDiskConflictAnswer> ConflictAnswers;  // to AskDiskConflict; Cancel when empty
  std::deque<TSaveAllAnswer> SaveAllAnswers;        // to AskSaveAll; Cancel when empty
  std::deque<std::optional<QString>> Inputs;
  std::optional<QString> FileToOpen;
  std::vector<QString> OpenFolders;  // where each file dialog started
  std::vector<QString> Questions;
  std::vector<QString> Errors;
  std::deque<std::optional<int>> Choices;  // next answers to ChooseItem; Cancel when empty
  std::vector<QStringList> ChoiceLists;

  TPromptAnswer AskYesNoCancel(QWidget*, const QString& question) override {
    Questions.push_back(question);
    if (Answers.empty()) return TPromptAnswer::Cancel;
    const TPromptAnswer answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  std::optional<QString> InputQuery(QWidget*, const QString& caption, const QString&) override {
    Questions.push_back(caption);
    if (Inputs.empty()) return std::nullopt;
    auto input = Inputs.front();
    Inputs.pop_front();
    return input;
  }
  std::optional<QString> OpenFile(QWidget*, const QString& title, const QString& folder,
                                  const QString&, const QString&) override {
    Questions.push_back(title);
    OpenFolders.push_back(folder);
    return FileToOpen;
  }
  void ShowError(QWidget*, const QString& text) override { Errors.push_back(text); }
  // What each input with history offered: the text it opened on, and the history.
  std::vector<QString> OfferedTexts;
  std::vector<QStringList> OfferedHistories;
  std::optional<QString> InputWithHistory(QWidget* parent, const QString& caption,
                                          const QString& prompt, const QString& text,
                                          const QStringList& history) override {
    OfferedTexts.push_back(text);
    OfferedHistories.push_back(history);
    return InputQuery(parent, caption, prompt);
  }
  std::optional<int> ChooseItem(QWidget*, const QString& caption,
                                const QStringList& items) override {
    Questions.push_back(caption);
    ChoiceLists.push_back(items);
    if (Choices.empty()) return std::nullopt;
    const std::optional<int> choice = Choices.front();
    Choices.pop_front();
    return choice;
  }
  TSaveAllAnswer AskSaveAll(QWidget*, const QString& question) override {
    Questions.push_back(question);
    if (SaveAllAnswers.empty()) return TSaveAllAnswer::Cancel;
    const TSaveAllAnswer answer = SaveAllAnswers.front();
    SaveAllAnswers.pop_front();
    return answer;
  }
  TDiskConflictAnswer AskDiskConflict(QWidget*, const QString& question) override {
    Questions.push_back(question);
    if (ConflictAnswers.empty()) return TDiskConflictAnswer::Cancel;
    const TDiskConflictAnswer answer = ConflictAnswers.front();
    ConflictAnswers.pop_front();
    return answer;
  }
};

}  // namespace zolt::test
