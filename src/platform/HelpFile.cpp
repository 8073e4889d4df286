/*
 * Turns help-file bytes into topics, then finds, searches and renders them. Parse strips a leading
 * byte order mark and replaces invalid UTF-8. It then splits the text into lines and hands each
 * marker's words and the lines after it to AddTopic. AddTopic builds a HelpTopic and files its
 * case-folded words in FIndex. FindTopic, FindTopicOfCaretWord and SeeAlsoHtml look words up in
 * FIndex, while Search scans FTopics directly. TopicHtml and TopicMarkdown both cut a topic's text
 * into blocks with ForEachTextBlock and differ only in how each block is written.
 */
#include "HelpFile.h"

#include <algorithm>

#include "AnsiBytes.h"
#include "FileIO.h"
#include "HtmlText.h"
#include "Messages.h"

namespace zolt {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
// Compared with StartsWithIgnoringCase, so "@TOPIC" also opens a topic.
constexpr std::string_view kMarker = "@topic";
// Matched without letter case; SeeAlsoHtml takes exactly this many leading bytes as the prefix.
constexpr std::string_view kSeeAlso = "See also:";

bool IsSpace(char c) {
  // Blank, tab, LF, VT, FF and CR; a byte of 0x80 or above is never a blank, so UTF-8 letters stay
  // inside words.
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Every byte that starts no valid sequence becomes U+FFFD, so the text is valid UTF-8.
std::string ValidUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    // A Length of 0 marks a rejected byte, which becomes three bytes of U+FFFD, so the text can
    // outgrow the reserve.
    const std::size_t length = DecodeUtf8At(bytes, at).Length;
    if (length == 0) {
      text += kReplacement;
      ++at;
    } else {
      text += bytes.substr(at, length);
      at += length;
    }
  }
  return text;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  // Folding both sides lets "SEE ALSO:" match kSeeAlso.
  return text.size() >= prefix.size() &&
         HelpCaseFolded(text.substr(0, prefix.size())) == HelpCaseFolded(prefix);
}

// Lines end at CR LF, LF or a lone CR, so a file saved by any editor reads the same.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    // CR LF counts as one line end: "a\r\nb" gives "a" and "b", while "a\r\rb" gives "a", "" and
    // "b".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A last line without a line end is kept; text that ends in a line end adds no empty last line.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

bool IsMarker(std::string_view line) {
  // The marker must be followed by a blank or the line end, so "@topics" is ordinary text.
  return StartsWithIgnoringCase(line, kMarker) &&
         (line.size() == kMarker.size() || IsSpace(line[kMarker.size()]));
}

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSpace(text[i]))
      ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsSpace(text[i]))
      ++i;
    // Trailing blanks leave i equal to start, so no empty word is added.
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && IsSpace(line.front()))
    line.remove_prefix(1);
  while (!line.empty() && IsSpace(line.back()))
    line.remove_suffix(1);
  return line;
}

bool IsBlank(std::string_view line) {
  return Trimmed(line).empty();
}

bool IsVerbatim(std::string_view line) {
  // Blank lines are filtered out before this test, so any line passed here has text after its
  // leading blank.
  return !line.empty() && IsSpace(line.front());
}

void TrimBlankLines(std::vector<std::string_view>& lines) {
  while (!lines.empty() && IsBlank(lines.front()))
    lines.erase(lines.begin());
  while (!lines.empty() && IsBlank(lines.back()))
    lines.pop_back();
}

template <typename Part>
std::string Joined(const std::vector<Part>& parts, char separator) {
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += separator;
    joined += parts[i];
  }
  return joined;
}

enum class TTextBlock { Paragraph, Verbatim, SeeAlso };

// The blocks a topic's text is shown in: consecutive text lines make a paragraph the view may
// wrap, consecutive indented lines keep their layout, and a "See also:" line stands alone.
template <typename TTake>
void ForEachTextBlock(std::string_view text, TTake&& take) {
  std::vector<std::string_view> lines;
  TTextBlock kind = TTextBlock::Paragraph;
  const auto flush = [&] {
    if (!lines.empty()) take(kind, lines);
    lines.clear();
  };
  for (const std::string_view line : SplitLines(text)) {
    if (IsBlank(line)) {
      flush();
      continue;
    }
    const TTextBlock lineKind = IsVerbatim(line)                         ? TTextBlock::Verbatim
                                : StartsWithIgnoringCase(line, kSeeAlso) ? TTextBlock::SeeAlso
                                                                         : TTextBlock::Paragraph;
    // Flushing after every See also line gives each See also block exactly one line, which
    // TopicHtml relies on when it reads only lines.front().
    if (lineKind != kind || kind == TTextBlock::SeeAlso) flush();
    kind = lineKind;
    lines.push_back(line);
  }
  flush();
}

// Text with a backslash before each character that Markdown would read as markup.
std::string MarkdownEscaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    // For example, "a_b" becomes "a\_b".
    if (std::string_view("\\`*_[]<>#|").find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace

std::string HelpCaseFolded(std::string_view text) {
  std::string folded(text);
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const auto c = static_cast<unsigned char>(folded[i]);
    if (c >= 'A' && c <= 'Z') {
      // Adding 32 maps 'A' (0x41) to 'a' (0x61).
      folded[i] = static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < folded.size()) {  // U+00C0..U+00DE but U+00D7
      const auto next = static_cast<unsigned char>(folded[i + 1]);
      // A second byte of 0x80 to 0x9E after C3 is U+00C0 to U+00DE. Adding 32 gives the lower-case
      // letter, so C3 89 (É) becomes C3 A9 (é). 0x97 is the multiplication sign, which has no
      // lower case.
      if (next >= 0x80 && next <= 0x9E && next != 0x97)
        folded[i + 1] = static_cast<char>(next + 32);
      // Skips the second byte so that it is never read as a lead byte.
      ++i;
    }
  }
  return folded;
}

HelpFile HelpFile::Parse(std::string_view bytes) {
  // Stripped before validation so the mark never becomes part of the first line.
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  const std::string text = ValidUtf8(bytes);
  HelpFile help;
  std::optional<std::vector<std::string>> words;  // none while still in the leading comment
  std::vector<std::string_view> body;
  for (const std::string_view line : SplitLines(text)) {
    if (IsMarker(line)) {
      // Finishes the previous topic before the new marker's words replace it.
      if (words) help.AddTopic(*words, body);
      words = SplitWords(line.substr(kMarker.size()));
      body.clear();
    } else if (words) {
      // Only the first '@' is dropped, so "@@topic" can appear in text without opening a topic.
      body.push_back(line.starts_with("@@") ? line.substr(1) : line);
    }
  }
  // The last topic has no following marker to finish it.
  if (words) help.AddTopic(*words, body);
  return help;
}

HelpFile HelpFile::Load(const std::string& path) {
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) RaiseError("Cannot open file %s", {path});
  return Parse(*bytes);
}

void HelpFile::AddTopic(const std::vector<std::string>& words,
                        std::vector<std::string_view> lines) {
  HelpTopic topic;
  std::vector<std::string> keys;
  for (const std::string& word : words) {
    std::string key = HelpCaseFolded(word);
    // Duplicates are judged after folding, so "/Echo /echo" keeps only "/Echo" in Words.
    if (std::find(keys.cbegin(), keys.cend(), key) != keys.cend()) continue;
    keys.push_back(std::move(key));
    topic.Words.push_back(word);
  }
  TrimBlankLines(lines);
  if (!lines.empty()) {
    // The title line is trimmed and removed, so it is no part of Text.
    topic.Title = Trimmed(lines.front());
    lines.erase(lines.begin());
    // Drops the blank lines between the title and the text.
    TrimBlankLines(lines);
  } else if (!topic.Words.empty()) {
    // A marker with words but no lines gets its first word as title and an empty Text.
    topic.Title = topic.Words.front();
  } else {
    return;  // nothing to show and nothing to find it by
  }
  topic.Text = Joined(lines, '\n');
  // FTopics.size() before the push is the index this topic is about to get.
  for (std::string& key : keys)
    FIndex.try_emplace(std::move(key), FTopics.size());  // the first topic keeps it
  FTopics.push_back(std::move(topic));
}

std::optional<std::size_t> HelpFile::FindTopic(std::string_view word) const {
  const auto found = FIndex.find(HelpCaseFolded(word));
  if (found == FIndex.cend()) return std::nullopt;
  return found->second;
}

std::optional<std::size_t> HelpFile::FindTopicOfCaretWord(std::string_view word) const {
  if (const auto topic = FindTopic(word)) return topic;
  // "$nick(#,1)" was tried whole and is now tried as "$nick".
  word = word.substr(0, word.find_first_of("(),["));
  if (const auto topic = FindTopic(word)) return topic;
  // "$1-" is tried here as "$1".
  if (word.ends_with('-')) {
    word.remove_suffix(1);
    if (const auto topic = FindTopic(word)) return topic;
  }
  // For "$10" the last non-digit is at 0, so digits is 1 and "$" is tried next.
  const std::size_t digits = word.find_last_not_of("0123456789") + 1;
  // Without trailing digits there is nothing left to strip.
  if (digits == word.size()) return std::nullopt;
  return FindTopic(word.substr(0, digits));
}

std::vector<std::size_t> HelpFile::Search(std::string_view query) const {
  // Terms are folded once here and each haystack is folded in the loop, so matching ignores case
  // on both sides.
  std::vector<std::string> terms = SplitWords(query);
  for (std::string& term : terms)
    term = HelpCaseFolded(term);
  const auto holdsEveryTerm = [&terms](const std::string& haystack) {
    // all_of over no terms is true, so a query without terms puts every topic in headed.
    return std::all_of(terms.cbegin(), terms.cend(), [&haystack](const std::string& term) {
      return haystack.find(term) != std::string::npos;
    });
  };
  // Topics whose heading already answers the query come before those that only mention it.
  std::vector<std::size_t> headed;
  std::vector<std::size_t> mentioned;
  for (std::size_t i = 0; i < FTopics.size(); ++i) {
    const HelpTopic& topic = FTopics[i];
    // Terms hold no blanks, so the separators stop a term from matching across words, or across
    // the words and the title.
    const std::string heading = HelpCaseFolded(Joined(topic.Words, ' ') + '\n' + topic.Title);
    if (holdsEveryTerm(heading)) {
      headed.push_back(i);
    } else if (holdsEveryTerm(heading + '\n' + HelpCaseFolded(topic.Text))) {
      mentioned.push_back(i);
    }
  }
  // Headed topics come first, and each list keeps file order.
  headed.insert(headed.end(), mentioned.cbegin(), mentioned.cend());
  return headed;
}

std::string HelpFile::TopicHtml(std::size_t topic) const {
  // at throws std::out_of_range for an index past the topics.
  const HelpTopic& shown = FTopics.at(topic);
  std::string html = "<h2>" + HtmlEscaped(shown.Title) + "</h2>";
  const auto add = [this, &html](TTextBlock block, const std::vector<std::string_view>& lines) {
    std::vector<std::string> escaped;
    for (const std::string_view line : lines)
      escaped.push_back(HtmlEscaped(line));
    switch (block) {
      case TTextBlock::Paragraph:
        // Lines are joined by a blank so the view can rewrap the paragraph.
        html += "<p>" + Joined(escaped, ' ') + "</p>";
        break;
      case TTextBlock::Verbatim:
        html += "<pre>" + Joined(escaped, '\n') + "</pre>";
        break;
      case TTextBlock::SeeAlso:
        // Takes the block's single line from the unescaped lines, because SeeAlsoHtml escapes each
        // part itself and links the words.
        html += "<p>" + SeeAlsoHtml(lines.front()) + "</p>";
        break;
    }
  };
  ForEachTextBlock(shown.Text, add);
  return html;
}

std::string HelpFile::TopicMarkdown(std::size_t topic) const {
  const HelpTopic& shown = FTopics.at(topic);
  std::string markdown = "**" + MarkdownEscaped(shown.Title) + "**\n";
  const auto add = [&markdown](TTextBlock block, const std::vector<std::string_view>& lines) {
    markdown += '\n';
    if (block == TTextBlock::Verbatim) {
      // Fenced lines keep their layout and their indent, and they are not escaped.
      markdown += "```\n" + Joined(lines, '\n') + "\n```\n";
      return;
    }
    std::vector<std::string> escaped;
    for (const std::string_view line : lines)
      escaped.push_back(MarkdownEscaped(Trimmed(line)));
    markdown += Joined(escaped, ' ') + "\n";
  };
  ForEachTextBlock(shown.Text, add);
  return markdown;
}

// Every word of a "See also:" line that names a topic becomes a link to it.
std::string HelpFile::SeeAlsoHtml(std::string_view line) const {
  // The prefix keeps the line's own letter case, so "SEE ALSO:" stays in capitals.
  std::string html = HtmlEscaped(line.substr(0, kSeeAlso.size()));
  for (const std::string& word : SplitWords(line.substr(kSeeAlso.size()))) {
    const std::optional<std::size_t> target = FindTopic(word);
    html += ' ';
    // A word that names no topic is written as plain escaped text.
    html += target
                ? "<a href=\"topic:" + std::to_string(*target) + "\">" + HtmlEscaped(word) + "</a>"
                : HtmlEscaped(word);
  }
  return html;
}

}  // namespace zolt
