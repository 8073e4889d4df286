// The help file SYNHELP.HLP: UTF-8 text split into topics, each opened by a marker line that
// names the words it answers for. Parsing accepts any bytes; the viewer only shows what this
// class finds.
//
//   @topic /alias alias      a marker: "@topic" (any letter case) at the start of a line, then
//                            the words of the topic, separated by blanks
//   /alias: own commands     the first text line is the topic's title
//   Text lines run on ...    consecutive lines form a paragraph; a blank line ends it
//     /alias name command    a line indented by a blank is shown as written
//   See also: /echo /set     words on such a line that name a topic become links to it
//   @@...                    a text line starting "@@" stands for one starting "@"
//
// Lines before the first marker are comments. Blank lines around the title and the text are
// dropped; a topic with neither words nor text is dropped. A word that an earlier topic
// already names stays with that earlier topic. Bytes that are no valid UTF-8 read as U+FFFD.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zolt {

// UTF-8 text with A-Z and the Latin-1 capitals in lower case: how the help file compares words.
std::string HelpCaseFolded(std::string_view text);

// All text in UTF-8.
struct HelpTopic {
  std::vector<std::string> Words;  // as written, each once
  std::string Title;  // the first text line, or the first word for a topic without text
  std::string Text;   // the lines after the title, joined by '\n'
};

class HelpFile {
 public:
  // A file without topics.
  HelpFile() = default;

  static HelpFile Parse(std::string_view bytes);
  // Raises "Cannot open file %s" when the file is missing or unreadable.
  static HelpFile Load(const std::string& path);

  const std::vector<HelpTopic>& Topics() const { return FTopics; }

  // The topic that names word (UTF-8), compared without letter case.
  std::optional<std::size_t> FindTopic(std::string_view word) const;
  // The topic for the word F1 takes at the caret, which runs on past a call's name because
  // "(" and "," are word characters ("$calc(%count", "$nick(#,1)", "/msg,"): the whole word's,
  // else the word cut before its first "(", ")", "," or "[", else that without a trailing "-"
  // ("$1-") and then without trailing digits.
  std::optional<std::size_t> FindTopicOfCaretWord(std::string_view word) const;

  // Topics whose words, title or text hold every blank-separated term of query (without letter
  // case): first those whose words and title alone hold them, then the others, each in file
  // order. Every topic for a query without terms.
  std::vector<std::size_t> Search(std::string_view query) const;

  // The topic as an HTML page for a rich-text view; links are "topic:N".
  std::string TopicHtml(std::size_t topic) const;
  // The topic as Markdown, for editors that show help that way: the title in bold, paragraphs,
  // and the indented lines as code blocks.
  std::string TopicMarkdown(std::size_t topic) const;

 private:
  void AddTopic(const std::vector<std::string>& words, std::vector<std::string_view> lines);
  std::string SeeAlsoHtml(std::string_view line) const;

  std::vector<HelpTopic> FTopics;
  std::unordered_map<std::string, std::size_t> FIndex;  // case-folded word -> topic
};

}  // namespace zolt
