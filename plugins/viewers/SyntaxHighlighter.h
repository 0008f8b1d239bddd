// Syntax colouring of the source viewer, by scheme name: "DFM" (component
// text), "SQL", "Pascal", "C++" (also "C", "C#", "Java", "JavaScript"),
// "Python", "XML" (also "HTML"), "INI" and "JSON". Names compare without
// regard to case; an unknown scheme leaves the text plain.
//
// Each scheme is a small table: keywords, comment and string delimiters;
// the highlighter walks each line once and carries an open block comment or
// string to the next line as the block state.
#pragma once

#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <unordered_set>

struct TZRKSyntaxScheme {
  QString Name;
  bool CaseSensitive = false;
  std::unordered_set<QString> Keywords;
  std::unordered_set<QString> Types;
  QStringList LineComments;
  QList<QPair<QString, QString>> BlockComments;
  QString StringQuotes;           // characters that open and close strings
  bool BackslashEscapes = false;  // "\"" inside a string (else doubled quotes)
  bool Markup = false;            // tags and attributes instead of keywords
  bool HashCharCodes = false;     // #13 as a character code (component text)
  bool Sections = false;          // [section] and key= lines
};

class TZRKSyntaxHighlighter : public QSyntaxHighlighter {
  Q_OBJECT

 public:
  explicit TZRKSyntaxHighlighter(QTextDocument* document);

  // Chooses the scheme; false (and plain text) when the name is unknown.
  bool SetScheme(const QString& name);
  QString SchemeName() const { return FScheme ? FScheme->Name : QString(); }
  static QStringList SchemeNames();

  // The formats, for tests.
  const QTextCharFormat& KeywordFormat() const { return FKeyword; }
  const QTextCharFormat& CommentFormat() const { return FComment; }
  const QTextCharFormat& StringFormat() const { return FString; }

 protected:
  void highlightBlock(const QString& text) override;

 private:
  void HighlightMarkup(const QString& text);

  const TZRKSyntaxScheme* FScheme = nullptr;
  QTextCharFormat FKeyword, FType, FComment, FString, FNumber, FTag, FAttribute;
};
