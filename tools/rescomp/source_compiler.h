// The resource sources: readable UTF-8 text that the resource compiler
// turns into the blocks of VEXA2GUI.BIN.
//
//   # a comment (outside a block)
//   screen NAME [sizes 25 43 50] [width W]
//   ...one line per screen row, drawn as UTF-8 text...
//   @end
//
//   block FULLNAME [join crlf|lf|none]
//   ...lines of text; \xHH is a byte, \\ a backslash...
//   @end
//
// Screen rows: "|" + two letters sets the colour and takes no cell (first
// letter a..p / A..P the foreground 0..15 / 16..31, second a..h the
// background); the mark ¤ (or a no-break space) is a transparent cell;
// rows shorter than the width are filled with blanks. Lines starting with
// "@" inside a screen are directives:
//   @repeat 25=0 43=9 50=12   the next row appears that often per height
//                             (once for heights not named)
//   @# text                   a comment
//   @@...                     a row that starts with "@"
// With "sizes", one block per height is made, named NAME + "_" + height.
//
// Menus and help, one form each (lines up to @end; "@#" a comment):
//   menuindex            lines "MENU COLUMN": the bar column of a menu
//   menu NAME TITLE      lines "TEXT | LABEL | KEY", or "-" a separator;
//                        KEY is one character, "ext N" (scan code N),
//                        "ctrl X" or "code N"
//   helpindex            one topic name a line
//   helptopic NAME       lines "COMMAND | KEY | HELP CODE | DESCRIPTION"
//   helptext CODE TITLE  the lines of the text (at most 76 characters)
#ifndef VX2_TOOLS_RESCOMP_SOURCE_COMPILER_H_
#define VX2_TOOLS_RESCOMP_SOURCE_COMPILER_H_

#include <string>
#include <string_view>
#include <vector>

#include "rescomp/bin_format.h"

namespace vx2::rescomp {

inline constexpr char32_t kTransparentMark = 0x00A4;  // ¤

// Compiles one source text; on failure *error is "file:line: reason".
bool CompileSource(std::string_view text, std::string_view file_name,
                   std::vector<Block>* blocks, std::string* error);

// Converts one screen row to cell bytes; *cells_wide counts the cells
// (colour codes take none).
bool RowToCells(std::string_view row, std::string* cells, int* cells_wide,
                std::string* error);

// A screen block's payload as the rows of a source (colour codes kept, ¤
// for a transparent cell), after a "@#" line with its width and height.
std::string ScreenToText(std::string_view payload);

// Whether "|" + a + b is a colour code.
bool IsColourCode(char a, char b);

}  // namespace vx2::rescomp

#endif  // VX2_TOOLS_RESCOMP_SOURCE_COMPILER_H_
