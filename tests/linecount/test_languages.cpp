// Tests of linecount/Nolvex.Languages: the compiled table against the generator's canonical
// reading of languages.toml, and the detection order (whole name, longest extension,
// "#!" line, mode line).
#include "linecount/Nolvex.Languages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace {

using namespace Nolvex;

// The canonical form of tools/gen_language_table.py: printable ASCII but "\" as is,
// every other byte as \xHH.
std::string Canon(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    // Where char is signed, a byte such as 0xE2 would be negative and %02x would print it as
    // ffffffe2; going through unsigned char keeps the value in 0..255 and the escape at two
    // digits.
    const auto b = static_cast<unsigned char>(ch);
    // The range starts at 0x21, so a space is escaped too: "Vim Script" becomes Vim\x20Script. A
    // plain space in the output therefore separates tokens and is not part of a value. The
    // backslash (0x5C) is escaped because it introduces the escapes themselves.
    if (b >= 0x21 && b <= 0x7E && b != 0x5C) {
      out += ch;
    } else {
      // An escape takes four characters and the terminating zero, so eight bytes are enough for
      // any b.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      out += hex;
    }
  }
  return out;
}

// Writes one line: the field's name, then each value after a space, in table order. An empty list
// still gives a line with the name alone, so a field that lost its values shows up as a difference
// and does not vanish.
void List(std::string& out, std::string_view field, std::span<const std::string_view> values) {
  out.append(field);
  for (auto v : values) out.append(" ").append(Canon(v));
  out.append("\n");
}

void Pairs(std::string& out, std::string_view field, std::span<const TCommentPair> pairs) {
  out.append(field);
  for (const auto& p : pairs)
    out.append(" ").append(Canon(p.Open)).append(" ").append(Canon(p.Close)).append(p.Nested ? " 1" : " 0");
  out.append("\n");
}

// Ends the line as well as writing the value. A caller that goes on with the same line has to
// remove that newline with pop_back first.
void Flag(std::string& out, std::string_view field, bool value) { out.append(field).append(value ? " 1\n" : " 0\n"); }

// Renders the whole table as text for one string comparison, so the order of languages, of fields
// and of values within a field all count. A new field in the table is compared only once it is
// written here, at the same place and in the same form as in the canonical file.
std::string CompiledTable() {
  // Indexed by the integer value of Raw, as IndentNames is by that of Indent. The names must stay
  // in the order of the enumerators, and a new enumerator needs a name here, or the lookup reads
  // past the array.
  static constexpr const char* RawNames[] = {"-", "cpp", "hash", "lua", "swift", "quotes"};
  static constexpr const char* IndentNames[] = {"-", "tabs", "blanks"};
  std::string out;
  for (const TLanguageDef& def : LanguageTable()) {
    out.append("language ").append(Canon(def.Name)).append("\n");
    List(out, "extensions", def.Extensions);
    List(out, "filenames", def.FileNames);
    List(out, "interpreters", def.Interpreters);
    List(out, "aliases", def.Aliases);
    List(out, "line_comments", def.LineComments);
    List(out, "line_start_comments", def.LineStartComments);
    List(out, "column1_comments", def.Column1Comments);
    Pairs(out, "block_comments", def.BlockComments);
    Pairs(out, "column1_block_comments", def.Column1BlockComments);
    Flag(out, "nested_comments", def.NestedComments);
    Flag(out, "line_comment_continues", def.LineCommentContinues);
    Flag(out, "comment_at_word_start", def.CommentAtWordStart);
    Flag(out, "case_insensitive", def.CaseInsensitive);
    // A zero character means no escape and is written as "-", which keeps the token count of the
    // line fixed. The view is given length 1 because the field is a single char with no terminator
    // after it.
    out.append("code_escape ")
        .append(def.CodeEscape == '\0' ? std::string("-") : Canon(std::string_view(&def.CodeEscape, 1)))
        .append("\n");
    Flag(out, "recipe_lines", def.RecipeLines);
    List(out, "end_markers", def.EndMarkers);
    List(out, "long_bracket_comments", def.LongBracketComments);
    List(out, "indicator_comments", def.IndicatorComments);
    List(out, "indented_comments", def.IndentedComments);
    List(out, "indented_comment_markup", def.IndentedCommentMarkup);
    out.append("indicator_column ").append(std::to_string(def.IndicatorColumn)).append("\n");
    out.append("directive_suffix ")
        .append(def.DirectiveSuffix.empty() ? std::string("-") : Canon(def.DirectiveSuffix))
        .append("\n");
    List(out, "paths", def.Paths);
    out.append("code_chars ").append(def.CodeChars.empty() ? std::string("-") : Canon(def.CodeChars)).append("\n");
    Flag(out, "starts_in_comment", def.StartsInComment);
    // Heredocs, strings and embedded parts take one line per entry, so a language without any adds
    // no line here, unlike the list fields above.
    for (const THeredocForm& h : def.Heredocs) {
      out.append("heredoc ").append(Canon(h.Open));
      Flag(out, " space", h.Space);
      // Drops the newline Flag has just added, so that " indent" continues the heredoc's line; the
      // string and embedded lines below do the same after their flags.
      out.pop_back();
      out.append(" indent ").append(IndentNames[static_cast<int>(h.Indent)]).append("\n");
    }
    for (const TStringForm& s : def.Strings) {
      out.append("string ").append(Canon(s.Open)).append(" ").append(Canon(s.Close)).append(" escape ");
      out.append(s.Escape == '\0' ? std::string("-") : Canon(std::string_view(&s.Escape, 1)));
      Flag(out, " multiline", s.MultiLine);
      out.pop_back();
      out.append(" raw ").append(RawNames[static_cast<int>(s.Raw)]);
      Flag(out, " docstring", s.Docstring);
      out.pop_back();
      Flag(out, " char", s.Char);
      out.pop_back();
      out.append(" interpolation ").append(s.Interpolation.empty() ? std::string("-") : Canon(s.Interpolation));
      out.append("\n");
    }
    for (const TEmbeddedPart& p : def.Embedded) {
      out.append("embedded ").append(Canon(p.Open)).append(" ");
      out.append(p.Close.empty() ? std::string("-") : Canon(p.Close)).append(" language ");
      out.append(p.Language.empty() ? std::string("-") : Canon(p.Language));
      // The array's order is the order of the tokens in the line, so rearranging it changes the
      // text and breaks the comparison.
      const std::pair<const char*, bool> flags[] = {{" tag", p.Tag},
                                                    {" frontmatter", p.Frontmatter},
                                                    {" lines", p.Lines},
                                                    {" prefix", p.Prefix},
                                                    {" hidden_by_strings", p.HiddenByStrings},
                                                    {" hidden_by_block_comments", p.HiddenByBlockComments}};
      for (const auto& [field, value] : flags) {
        Flag(out, field, value);
        out.pop_back();
      }
      // Every attribute type repeats the word "type" before its value and language, so any number
      // of them can stand before "indent"; with none, nothing is written.
      for (const TAttributeType& t : p.Types)
        out.append(" type ").append(Canon(t.Value)).append(" ").append(Canon(t.Language));
      out.append(" indent ").append(std::to_string(p.Indent)).append("\n");
    }
    out.append("markup ").append(def.Markup.empty() ? std::string("-") : Canon(def.Markup)).append("\n");
    List(out, "fences", def.Fences);
    Flag(out, "prose", def.Prose);
  }
  return out;
}

TEST(TLanguageTableTest, CompiledTableMatchesTheSource) {
  // Binary mode keeps line ends as they are in the file, since the comparison below is byte for
  // byte and the compiled text uses a bare "\n".
  std::ifstream in(NOLVEX_LANGUAGE_CANONICAL, std::ios::binary);
  ASSERT_TRUE(in) << NOLVEX_LANGUAGE_CANONICAL;
  std::stringstream expected;
  expected << in.rdbuf();
  const std::string compiled = CompiledTable();
  // An empty table would equal an empty canonical file, and the comparison would pass without
  // having checked anything.
  ASSERT_FALSE(compiled.empty());
  EXPECT_EQ(compiled, expected.str());
}

TEST(TLanguageTableTest, NamesAreFoundAndOtherIsNotInTheTable) {
  for (std::size_t i = 0; i < LanguageTable().size(); ++i) {
    const auto id = FindLanguage(LanguageTable()[i].Name);
    ASSERT_TRUE(id.has_value()) << LanguageTable()[i].Name;
    // A language's id is its index in the table. This also catches duplicate names: one lookup
    // gives one id, so two entries with the same name cannot both match their own index.
    EXPECT_EQ(*id, i);
  }
  EXPECT_FALSE(FindLanguage("Other").has_value());
  EXPECT_EQ(LanguageName(OtherLanguage), "Other");
  // OtherLanguage has no table entry, yet LanguageDef must still accept it and give a definition
  // without line comments.
  EXPECT_TRUE(LanguageDef(OtherLanguage).LineComments.empty());
}

// One file as detection sees it: its name and its first line. FirstLine is empty where the name
// alone is to decide.
struct TDetectCase {
  const char* Name;
  const char* FirstLine;
  const char* Expected;  // "Other" when nothing matches
};

// The rows named "run" expect nothing from the name, so they exercise the first line; the rows
// before them test the name.
constexpr TDetectCase DetectCases[] = {
    {"main.c", "", "C"},
    {"dir/sub.dir/MAIN.C", "", "C"},  // extensions ignore case; a dot in a directory is no extension
    {"x.h", "", "C"},                 // the documented default of a shared extension
    {"a.hpp", "", "C++"},
    {"lib.rs", "#!/bin/sh", "Rust"},  // the name wins over the first line
    {"Rakefile", "", "Ruby"},
    {"rakefile", "", "Ruby"},      // whole names ignore case
    {"src/.bashrc", "", "Shell"},  // a leading dot is part of the name
    {".py", "", "Other"},          // a dot file named like an extension has none
    {"archive.tar.py", "", "Python"},
    {"name.", "", "Other"},
    {"run", "#!/bin/bash", "Shell"},
    {"run", "#! /usr/bin/python3.11 -u", "Python"},  // a version is dropped
    {"run", "#!/usr/bin/env python3", "Python"},
    {"run", "#!/usr/bin/env -S LANG=C node --harmony", "JavaScript"},
    {"run", "#!/usr/bin/env -u HOME ruby", "Ruby"},
    {"run", "#!/usr/bin/env", "Other"},
    {"run", "#! \x01python", "Other"},  // a control byte is part of the word, not white space
    {"run", "#!/usr/bin/perlish", "Other"},
    {"run", "# -*- mode: ruby; coding: utf-8 -*-", "Ruby"},
    {"run", "/* -*- C++ -*- */", "C++"},                           // a name, matched ignoring case
    {"run", "// -*- coding: utf-8 -*-", "Other"},                  // no mode in it
    {"run", "$ ! -*- mode: dcl -*-", "DIGITAL Command Language"},  // an alias before another's extension (Clean)
    {"run", "// -*- mode: graphviz dot -*-", "Graphviz (DOT)"},    // an alias of two words
    {"run", "# -*- mode: Vim Script -*-", "Vim Script"},           // a name of two words
    {"run", "# -*- mode: snippet -*-", "YASnippet"},               // an alias before another's extension
    {"run", "(* -*- mode: ur/web -*- *)", "UrWeb"},                // an alias with a slash
    {"run", "# vim: set ft=yaml:", "YAML"},
    {"run", "# vi: filetype=sh", "Shell"},  // an extension
    {"run", "# vim: set noet ts=4 syntax=py :", "Python"},
    {"run", "aim: ft=yaml", "Other"},  // "vim:" must stand as a word
    {"run", "plain text", "Other"},
};

TEST(TLanguageDetectionTest, DetectsInOrder) {
  for (const auto& c : DetectCases) {
    SCOPED_TRACE(std::string(c.Name) + " | " + c.FirstLine);
    // Only the Language part of the result is read, not its content rules, so x.h comes out here
    // as its default, C, whatever a file's content might say.
    auto id = LanguageByFileName(c.Name).Language;
    // The first line is asked only when the name gave nothing. For lib.rs the name already gives
    // Rust, so its "#!/bin/sh" is never looked at; for "run" the same kind of line decides.
    if (!id) id = LanguageByFirstLine(c.FirstLine);
    // When both steps find nothing, the empty result becomes OtherLanguage, whose name is the
    // "Other" the rows expect.
    EXPECT_EQ(LanguageName(id.value_or(OtherLanguage)), c.Expected);
  }
}

}  // namespace
