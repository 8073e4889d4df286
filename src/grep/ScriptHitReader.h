// One script of the search across scripts, read and matched on its own: the file's bytes, the
// script's lines in its layout (INI keys n0, n1, ... of its section, or the plain file's
// lines) and the lines that match the term. A file that cannot hold the term's required
// literal is skipped after one fast pass, and only the script's own section is parsed.
#pragma once

#include <atomic>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "LiteralFinder.h"
#include "scripts/zoltscript_Classes.h"

namespace zolt {

// One matching line; Line points into the outcome's copy of the hit lines.
struct TScriptHit {
  int LineNo = 0;  // 1-based: key n0 is line 1
  std::string_view Line;
  int MatchStart = 0;  // 0-based offset of the match in Line
  int MatchLength = 0;
};

// What reading one script found.
struct TScriptOutcome {
  std::vector<TScriptHit> Hits;  // in line order
  std::string HitLines;          // the text of each hit's line, one after the other
  // Lines read, for the progress dots; a file skipped as a whole reads none.
  int LinesRead = 0;
  // An error raised by matching line LinesRead + 1; the hits before it stand.
  std::exception_ptr Error;
  // Why the file could not be read (FileErrorText), 0 when it could.
  int ReadError = 0;
};

class TScriptHitReader {
 public:
  // compiled: the term's compiled pattern, kept by the caller while the reader lives;
  // startPosition: FindPattern's position, +1 or -1 for the case mode.
  TScriptHitReader(std::string_view compiled, int startPosition);

  // Reads the script's file and finds its matching lines. Stops early, leaving
  // outcome incomplete, once stop is set.
  void Read(const TScriptNodeInfo& script, const std::atomic<bool>& stop,
            TScriptOutcome& outcome) const;
  // The same over lines held in memory (an open script's unsaved text), each a line as it is.
  void ReadLines(const std::vector<std::string>& lines, const std::atomic<bool>& stop,
                 TScriptOutcome& outcome) const;

 private:
  struct TCandidate;
  // The lines in the editor's own key order at the start of a section's text: how many, and
  // where the first line that breaks the order starts (npos when none does).
  struct TKeyRun {
    std::size_t Lines;
    std::size_t OtherLineAt;
  };
  void ReadIni(std::string_view text, std::string_view section, const std::atomic<bool>& stop,
               TScriptOutcome& outcome) const;
  TKeyRun WalkKeyOrder(std::string_view text, std::size_t& literalAt,
                       std::vector<TCandidate>& candidates, const std::atomic<bool>& stop) const;
  void ReadPlain(std::string_view text, const std::atomic<bool>& stop,
                 TScriptOutcome& outcome) const;
  void MatchCandidates(std::vector<TCandidate>& candidates, std::size_t lineCount,
                       const std::atomic<bool>& stop, TScriptOutcome& outcome) const;

  std::string_view FCompiled;
  int FStartPosition;
  TLiteralFinder FFinder;  // the literal every match contains; empty when there is none
  bool FOnlyLiterals;      // the term is that literal and nothing else
};

}  // namespace zolt
