// One script of the search across scripts, read and matched on its own: the file's bytes, the
// script's lines in its layout (INI keys n0, n1, ... of its section, or the plain file's
// lines) and the lines that match the term. A file that cannot hold the term's required
// literal is skipped after one fast pass, and only the script's own section is parsed.
#pragma once

#include <atomic>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SearchTerm.h"
#include "platform/TextEncoding.h"
#include "scripts/zoltscript_Classes.h"

namespace zolt {

// One matching line; Line points into the outcome's copy of the hit lines.
struct TScriptHit {
  int LineNo = 0;  // 1-based: key n0 is line 1
  std::string_view Line;
  int MatchStart = 0;  // 0-based offset of the match in Line, in bytes
  int MatchLength = 0;
  // How Line's bytes read, where the reader was asked to tell (the uses search always tells):
  // its script's encoding, or ANSI for a line of ASCII only (which reads alike in both) when
  // nothing needed the script's.
  TTextEncoding Encoding = TTextEncoding::Ansi;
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

// The encoding of one script's lines: given with lines held in memory, or detected from the
// whole file, once, when a line first needs it.
class TLinesEncoding {
 public:
  explicit TLinesEncoding(TTextEncoding known) : FKnown(known) {}
  explicit TLinesEncoding(std::string_view file) : FFile(file) {}

  TTextEncoding OfScript() {
    if (!FKnown) FKnown = DetectEncoding(FFile).Encoding;
    return *FKnown;
  }
  // A line of ASCII only reads alike in both, and needs no detection.
  TTextEncoding OfLine(std::string_view line) {
    if (FKnown) return *FKnown;
    return IsAscii(line) ? TTextEncoding::Ansi : OfScript();
  }

 private:
  std::string_view FFile;
  std::optional<TTextEncoding> FKnown;
};

class TScriptHitReader {
 public:
  // forms: the term's, kept by the caller while the reader lives; tellEncodings: whether each
  // hit tells its line's encoding.
  TScriptHitReader(const TTermForms& forms, bool tellEncodings);

  // Reads the script's file and finds its matching lines, in the file's encoding (the whole
  // file decides it, and only once a line needs it: when the term's forms differ for it, or a
  // line beyond ASCII is matched a character at a time or must tell its encoding). A UTF-8 byte
  // order mark is no part of the first line. Stops early, leaving outcome incomplete, once stop
  // is set.
  void Read(const TScriptNodeInfo& script, const std::atomic<bool>& stop,
            TScriptOutcome& outcome) const;
  // The same over lines held in memory (an open script's unsaved text), each a line as it is,
  // in that encoding.
  void ReadLines(const std::vector<std::string>& lines, TTextEncoding encoding,
                 const std::atomic<bool>& stop, TScriptOutcome& outcome) const;

 private:
  struct TCandidate;
  // The lines in the editor's own key order at the start of a section's text: how many, and
  // where the first line that breaks the order starts (npos when none does).
  struct TKeyRun {
    std::size_t Lines;
    std::size_t OtherLineAt;
  };
  void ReadIni(std::string_view text, std::string_view section, const TTermForm& form,
               TLinesEncoding& encoding, const std::atomic<bool>& stop,
               TScriptOutcome& outcome) const;
  static TKeyRun WalkKeyOrder(std::string_view text, const TLiteralFinder& finder,
                              std::size_t& literalAt, std::vector<TCandidate>& candidates,
                              const std::atomic<bool>& stop);
  void ReadPlain(std::string_view text, const TTermForm& form, TLinesEncoding& encoding,
                 const std::atomic<bool>& stop, TScriptOutcome& outcome) const;
  void MatchCandidates(std::vector<TCandidate>& candidates, std::size_t lineCount,
                       const TTermForm& form, TLinesEncoding& encoding,
                       const std::atomic<bool>& stop, TScriptOutcome& outcome) const;

  const TTermForms& FForms;
  bool FTellEncodings;
};

}  // namespace zolt
