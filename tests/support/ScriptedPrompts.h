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
  std::deque<std::optional<QString>> Inputs;
  std::optional<QString> FileToOpen;
  std::vector<QString> Questions;
  std::vector<QString> Errors;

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
  std::optional<QString> OpenFile(QWidget*, const QString& title, const QString&, const QString&,
                                  const QString&) override {
    Questions.push_back(title);
    return FileToOpen;
  }
  void ShowError(QWidget*, const QString& text) override { Errors.push_back(text); }
  TDiskConflictAnswer AskDiskConflict(QWidget*, const QString& question) override {
    Questions.push_back(question);
    if (ConflictAnswers.empty()) return TDiskConflictAnswer::Cancel;
    const TDiskConflictAnswer answer = ConflictAnswers.front();
    ConflictAnswers.pop_front();
    return answer;
  }
};

}  // namespace zolt::test
