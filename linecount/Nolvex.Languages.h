// linecount/Nolvex.Languages.h: the language table of -l and how a file's language is
// found. The table is data: linecount/languages.toml, turned into constexpr records by
// tools/gen_language_table.py at build time (field by field as documented in
// linecount/languages.md). Detection, first match wins:
//   1. the whole file name, ASCII case-insensitive      "Makefile", "CMakeLists.txt"
//      then a path rule of the last components           ".vscode/settings.json"
//   2. the longest extension, case-insensitive           "a.d.ts" tries "d.ts", then "ts"
//      where content rules hold for the name or its extension, the first row of them that
//      holds over the file's head (Nolvex.ContentRules.h), else the owner ("x.h": C++ by
//      its content, else C)
//   3. the first line: "#!" with an interpreter           "#!/bin/sh", "#!/usr/bin/python3.11"
//      or "env" and one ("#!/usr/bin/env -S node"), or an editor mode line
//      ("-*- mode: ruby -*-", "-*- python -*-", "vim: set ft=yaml:")
//   else "Other", whose non-blank lines are all code.
// A file with a NUL byte in its first BinaryProbeSize bytes is "Binary" whatever its name
// (a UTF-16 text with its byte-order mark is text): its lines are neither code, comments
// nor blanks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace Nolvex {

// How a string form ends when it is raw: rkCpp  R"delim( ... )delim"  (delimiter up to
// 16 characters), rkHash  r"..." r#"..."# r##"..."## (the same number of '#' closes it),
// rkLua  [[ ... ]] [==[ ... ]==] (a long bracket: the same number of '=' closes it),
// rkSwift  #"..."# ##"""..."""## (the same number of '#' closes it), rkQuotes  """...""",
// """"...""""  (three quotes or more, the same number closes it).
enum class TRawKind : std::uint8_t { rkNone, rkCpp, rkHash, rkLua, rkSwift, rkQuotes };

// What may stand before a here-document's closing word on its line: nothing, tabs (<<- of
// shells), or spaces and tabs (<<~ of Ruby and Perl).
enum class THeredocIndent : std::uint8_t { hiNone, hiTabs, hiBlanks };

// A here-document opener ("<<", "<<-"): the word after it (bare, or in quotes) names the
// line that ends the body, which starts on the next line. Space: white space may stand
// between the opener and the word (shells); without it a bare word must not follow a word
// character directly (a<<b is a shift).
struct THeredocForm {
  std::string_view Open;
  bool Space = false;
  THeredocIndent Indent = THeredocIndent::hiNone;
};

// Pairs of one language that share an open marker are one comment: any of their closes
// ends it.
struct TCommentPair {
  std::string_view Open;
  std::string_view Close;
  bool Nested = false;  // its open marker inside it opens a nested one
};

// One kind of string literal. Escape '\0' means none; an escape hides the next character,
// a line end included (so "a\<newline>b" is one string on two lines); an escape equal to
// Close's first character hides only itself ("" in a verbatim string). A string that is not
// MultiLine ends at an unescaped line end. A Docstring form standing as a statement (only
// white space and up to two prefix letters before it on its line, no bracket open, nothing
// but white space or a comment after it) counts as a comment.
struct TStringForm {
  std::string_view Open;
  std::string_view Close;
  char Escape = '\0';
  bool MultiLine = false;
  TRawKind Raw = TRawKind::rkNone;
  bool Docstring = false;
  bool Char = false;               // a character literal: opens only where it closes as one
  std::string_view Interpolation;  // "${": code up to the matching "}" inside the string
};

// A part of a file in another language (a <script> element, PHP's code between <?php and
// ?>): from Open to Close, read by the rules of Language, where the file's own rules go on
// around it. Tag: Open names an element (ASCII case-insensitive, then white space, ">" or
// "/"), whose attributes run to its ">" and may name the language: lang="ts" by a name,
// alias or extension, type="module" by Types and then by the word after the type's last "/";
// one they name no language of gives the file's own rules; Language empty: the element is
// a part only with such an attribute. Frontmatter: Open is the text's whole first line and
// Close a whole line after it. Lines: Open and Close stand at a line's first byte, and the
// part runs over the lines between them (\begin{code} ... \end{code}). Prefix: each line that
// starts with Open is the part's, behind it (the ">" of bird-track code); it has no Close.
// Indent (a prefix without Open): a line indented by that many spaces or a tab, which opens
// the part only after a blank line (a Markdown indented code block). HiddenBy*: Close is not found inside the inner language's
// strings or block comments; elsewhere it is found whatever the inner language holds.
struct TAttributeType {
  std::string_view Value;
  std::string_view Language;
};
struct TEmbeddedPart {
  std::string_view Open;
  std::string_view Close;
  std::string_view Language;
  bool Tag = false;
  bool Frontmatter = false;
  bool Lines = false;
  bool Prefix = false;
  bool HiddenByStrings = false;
  bool HiddenByBlockComments = false;
  std::span<const TAttributeType> Types;
  int Indent = 0;
};

// One language: the fields of languages.toml. Extensions, aliases and interpreters are
// lower case; file names are as the table writes them (matched ignoring case).
struct TLanguageDef {
  std::string_view Name;
  std::span<const std::string_view> Extensions;
  std::span<const std::string_view> FileNames;
  std::span<const std::string_view> Interpreters;
  std::span<const std::string_view> Aliases;
  std::span<const std::string_view> LineComments;
  std::span<const std::string_view> LineStartComments;  // only as a line's first text (a word as a word)
  std::span<const std::string_view> Column1Comments;    // only at a line's first byte
  std::span<const TCommentPair> BlockComments;
  std::span<const TCommentPair> Column1BlockComments;  // both markers at a line's first byte
  std::span<const TStringForm> Strings;
  bool NestedComments = false;                   // the table's block_comments nest (each pair says so too)
  bool LineCommentContinues = false;             // "\" at the end of a line comment continues it
  bool CommentAtWordStart = false;               // line comments only after white space or ";" or at a line start
  bool CaseInsensitive = false;                  // comment markers ignore ASCII case
  char CodeEscape = '\0';                        // outside strings and comments it hides the next character
  bool RecipeLines = false;                      // a line opening with a tab belongs to the shell (make)
  std::span<const std::string_view> EndMarkers;  // at column 1: the rest of the text is comment
  std::span<const std::string_view> LongBracketComments;  // before a long bracket: a block comment
  std::span<const std::string_view> IndicatorComments;    // at IndicatorColumn: a comment line
  // A line whose first text is one of these, then white space, is a comment with the lines
  // after it indented deeper ("..  note" in reStructuredText); not where the text after it
  // starts with a markup prefix ("_", "|") or is a word and DirectiveSuffix ("image::").
  std::span<const std::string_view> IndentedComments;
  std::span<const std::string_view> IndentedCommentMarkup;
  std::span<const THeredocForm> Heredocs;
  int IndicatorColumn = 0;  // fixed-form sources: the column (from 1) of the indicator, 0 none
  std::string_view DirectiveSuffix;
  // Parts in other languages (Nolvex.LanguageClassifier.h); Markup: the language whose rules
  // (and parts) the text outside the parts follows (PHP's markup is HTML's); Fences: a line
  // of at least as many of one character (```, ~~~) opens a block read by the language its
  // info word names.
  std::span<const TEmbeddedPart> Embedded;
  std::string_view Markup;
  std::span<const std::string_view> Fences;
  bool Prose = false;  // outside its parts the text is comment (literate sources)
  // Path rules: a path whose last components match one ("dir/*.json": "*" any run, case
  // ignored) is of this language, before its extension decides.
  std::span<const std::string_view> Paths;
  // When not empty, only these characters are code outside comments and strings; other
  // text there is comment (the eight commands of a language whose every other character
  // is a comment).
  std::string_view CodeChars;
  // The text starts inside the first block comment pair: the prose before a literate
  // source's first code part.
  bool StartsInComment = false;
};

// An index into LanguageTable(), or OtherLanguage, or BinaryLanguage.
using TLanguageId = std::uint16_t;
inline constexpr TLanguageId OtherLanguage = 0xFFFF;
inline constexpr TLanguageId BinaryLanguage = 0xFFFE;

// The bytes at a file's start in which a NUL makes it Binary (git's rule).
inline constexpr std::size_t BinaryProbeSize = 8192;

// Every language of the table, sorted by name.
std::span<const TLanguageDef> LanguageTable();
// The definition of id; the empty "Other" and "Binary" definitions for those two.
const TLanguageDef& LanguageDef(TLanguageId id);
// "Other" for OtherLanguage, "Binary" for BinaryLanguage.
std::string_view LanguageName(TLanguageId id);
// The language of that exact name.
std::optional<TLanguageId> FindLanguage(std::string_view name);
// The table's language of that name or alias, ignoring ASCII case ("c++", "CPP", "Shell",
// "sh"), or "Other"; how a user names a language on the command line.
std::optional<TLanguageId> LookUpLanguage(std::string_view nameOrAlias);

// The language a word names, ignoring ASCII case: a name, then an alias, then an extension
// ("python", "c++", "rs"); how a mode line or a fence's info word names one.
std::optional<TLanguageId> LanguageByWord(std::string_view word);

struct TContentRuleSet;

// What a file's name says: its language, or content rules to decide it from the file's
// head, falling back to Language (the key's owner) or, when that is empty, to the first
// line. A language given outright (--lang-map) converts to one without rules.
struct TNameLanguage {
  TNameLanguage() = default;
  TNameLanguage(std::optional<TLanguageId> language) : Language(language) {}  // NOLINT: a decided language
  TNameLanguage(TLanguageId language) : Language(language) {}                 // NOLINT
  TNameLanguage(std::nullopt_t) {}                                            // NOLINT
  TNameLanguage(std::optional<TLanguageId> language, const TContentRuleSet* rules) : Language(language), Rules(rules) {}

  // Whether the name alone decides the language (or, when empty, the first line does).
  bool Decided() const { return Rules == nullptr; }

  std::optional<TLanguageId> Language;
  const TContentRuleSet* Rules = nullptr;
};

// Steps 1 and 2 of the detection, from a path or a bare file name.
TNameLanguage LanguageByFileName(std::string_view path);
// Whether a path rule may apply to a file of this name, so that its directories matter.
bool NameMayTakePathRule(std::string_view name);
// Step 3, from the text's first line (without its line end).
std::optional<TLanguageId> LanguageByFirstLine(std::string_view firstLine);

}  // namespace Nolvex
