#include "HelpFile.h"

#include <algorithm>

#include "FileIO.h"
#include "Messages.h"

namespace zolt {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
const QString kMarker = QStringLiteral("@topic");
const QString kSeeAlso = QStringLiteral("See also:");

// Lines end at CR LF, LF or a lone CR, so a file saved by any editor reads the same.
QStringList SplitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'\n' && text[i] != u'\r') continue;
    lines.push_back(text.mid(start, i - start));
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.mid(start));
  return lines;
}

bool IsMarker(const QString& line) {
  return line.startsWith(kMarker, Qt::CaseInsensitive) &&
         (line.size() == kMarker.size() || line[kMarker.size()].isSpace());
}

QStringList SplitWords(const QString& text) {
  return text.simplified().split(u' ', Qt::SkipEmptyParts);
}

bool IsBlank(const QString& line) {
  return line.trimmed().isEmpty();
}

bool IsVerbatim(const QString& line) {
  return !line.isEmpty() && line[0].isSpace();
}

void TrimBlankLines(QStringList& lines) {
  while (!lines.isEmpty() && IsBlank(lines.front()))
    lines.pop_front();
  while (!lines.isEmpty() && IsBlank(lines.back()))
    lines.pop_back();
}

}  // namespace

HelpFile HelpFile::Parse(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  const QStringList lines =
      SplitLines(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
  HelpFile help;
  std::optional<QStringList> words;  // none while still in the leading comment
  QStringList body;
  for (const QString& line : lines) {
    if (IsMarker(line)) {
      if (words) help.AddTopic(*words, body);
      words = SplitWords(line.mid(kMarker.size()));
      body.clear();
    } else if (words) {
      body.push_back(line.startsWith(u"@@") ? line.mid(1) : line);
    }
  }
  if (words) help.AddTopic(*words, body);
  return help;
}

HelpFile HelpFile::Load(const std::string& path) {
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) RaiseError("Cannot open file %s", {path});
  return Parse(*bytes);
}

void HelpFile::AddTopic(const QStringList& words, const QStringList& lines) {
  HelpTopic topic;
  for (const QString& word : words) {
    const QString key = word.toCaseFolded();
    if (std::none_of(topic.Words.cbegin(), topic.Words.cend(),
                     [&key](const QString& kept) { return kept.toCaseFolded() == key; }))
      topic.Words.push_back(word);
  }
  QStringList text = lines;
  TrimBlankLines(text);
  if (!text.isEmpty()) {
    topic.Title = text.takeFirst().trimmed();
    TrimBlankLines(text);
  } else if (!topic.Words.isEmpty()) {
    topic.Title = topic.Words.front();
  } else {
    return;  // nothing to show and nothing to find it by
  }
  topic.Text = text.join(u'\n');
  for (const QString& word : topic.Words) {
    const QString key = word.toCaseFolded();
    if (!FIndex.contains(key)) FIndex.insert(key, FTopics.size());  // the first topic keeps it
  }
  FTopics.push_back(std::move(topic));
}

std::optional<std::size_t> HelpFile::FindTopic(QStringView word) const {
  const auto found = FIndex.constFind(word.toString().toCaseFolded());
  if (found == FIndex.cend()) return std::nullopt;
  return *found;
}

std::vector<std::size_t> HelpFile::Search(QStringView query) const {
  const QStringList terms = SplitWords(query.toString());
  const auto holdsEveryTerm = [&terms](const QString& haystack) {
    return std::all_of(terms.cbegin(), terms.cend(), [&haystack](const QString& term) {
      return haystack.contains(term, Qt::CaseInsensitive);
    });
  };
  // Topics whose heading already answers the query come before those that only mention it.
  std::vector<std::size_t> headed;
  std::vector<std::size_t> mentioned;
  for (std::size_t i = 0; i < FTopics.size(); ++i) {
    const HelpTopic& topic = FTopics[i];
    const QString heading = topic.Words.join(u' ') + u'\n' + topic.Title;
    if (holdsEveryTerm(heading)) {
      headed.push_back(i);
    } else if (holdsEveryTerm(heading + u'\n' + topic.Text)) {
      mentioned.push_back(i);
    }
  }
  headed.insert(headed.end(), mentioned.cbegin(), mentioned.cend());
  return headed;
}

QString HelpFile::TopicHtml(std::size_t topic) const {
  const HelpTopic& shown = FTopics.at(topic);
  QString html = QStringLiteral("<h2>") + shown.Title.toHtmlEscaped() + QStringLiteral("</h2>");
  // Consecutive text lines make a paragraph the view may wrap; indented lines keep their layout.
  QStringList paragraph;
  QStringList verbatim;
  const auto flush = [&html, &paragraph, &verbatim] {
    if (!paragraph.isEmpty()) html += QStringLiteral("<p>%1</p>").arg(paragraph.join(u' '));
    if (!verbatim.isEmpty()) html += QStringLiteral("<pre>%1</pre>").arg(verbatim.join(u'\n'));
    paragraph.clear();
    verbatim.clear();
  };
  for (const QString& line : shown.Text.split(u'\n')) {
    if (IsBlank(line)) {
      flush();
    } else if (IsVerbatim(line)) {
      if (!paragraph.isEmpty()) flush();
      verbatim.push_back(line.toHtmlEscaped());
    } else if (line.startsWith(kSeeAlso, Qt::CaseInsensitive)) {
      flush();
      paragraph.push_back(SeeAlsoHtml(line));
      flush();
    } else {
      if (!verbatim.isEmpty()) flush();
      paragraph.push_back(line.toHtmlEscaped());
    }
  }
  flush();
  return html;
}

// Every word of a "See also:" line that names a topic becomes a link to it.
QString HelpFile::SeeAlsoHtml(const QString& line) const {
  QString html = line.left(kSeeAlso.size()).toHtmlEscaped();
  for (const QString& word : SplitWords(line.mid(kSeeAlso.size()))) {
    const std::optional<std::size_t> target = FindTopic(word);
    html += u' ';
    html +=
        target
            ? QStringLiteral("<a href=\"topic:%1\">%2</a>").arg(*target).arg(word.toHtmlEscaped())
            : word.toHtmlEscaped();
  }
  return html;
}

}  // namespace zolt
