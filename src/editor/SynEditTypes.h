// The editor's small shared types: positions, selection modes, replace answers.
#pragma once

#include <string>

#include "platform/BufferCoord.h"

namespace zolt {

enum class TSynSelectionMode { smNormal, smColumn, smLine };

// The answer to the question asked before each replacement of a prompted replace pass.
enum class TSynReplaceAction { raCancel = 0, raSkip = 1, raReplace = 2, raReplaceAll = 3 };

// A stretch of one line that the view marks over its own colours: a frame, or the colours
// swapped. Both take the text's colours, so a mark shows under any colour scheme.
enum class TSynMarkStyle { Frame, Inverse };

struct TSynMarkedSpan {
  TBufferCoord Begin;  // 1-based, as the caret
  int Length = 1;      // bytes
  TSynMarkStyle Style = TSynMarkStyle::Frame;

  friend bool operator==(const TSynMarkedSpan&, const TSynMarkedSpan&) = default;
};

// A problem the control's client found in the text: a wavy line under its stretch, a mark in
// the gutter beside its line and its message in a tool tip. Like a bookmark it follows its line
// as lines are inserted and deleted above it, and goes with its line; it is the client's to
// check the text again and set new marks.
enum class TSynProblemSeverity { Error, Warning };

struct TSynProblemMark {
  TBufferCoord Begin;  // 1-based, as the caret
  int Length = 0;      // bytes; 0 marks a place between two characters
  TSynProblemSeverity Severity = TSynProblemSeverity::Error;
  std::string Message;  // in the text's encoding

  friend bool operator==(const TSynProblemMark&, const TSynProblemMark&) = default;
};

}  // namespace zolt
