// sequences.h: every control sequence the program sends to a terminal, each named once here.
// ECMA-48 and the DEC private modes that xterm, tmux and the Linux console all understand:
//   BEL                      bell
//   LF                       line feed: one row down, scrolling at the bottom of the region
//   CUP      ESC [ r ; c H   cursor position, 1-based (no parameters: row 1, column 1)
//   ED 2     ESC [ 2 J       erase the whole display
//   SGR 0    ESC [ m         default colours and no emphasis
//   SGR 7    ESC [ 7 m       reverse video
//   EL 0     ESC [ K         erase from the cursor to the end of the line
//   DECSTBM  ESC [ t ; b r   scrolling region rows t..b (no parameters: the whole screen);
//                            it also puts the cursor at row 1, column 1
//   DECSC    ESC 7           save the cursor position
//   DECRC    ESC 8           restore the saved cursor position
//   DECSCUSR ESC [ n SP q    cursor shape: 0 default, 2 steady block, 4 steady underline
//   DECTCEM  ESC [ ? 25 h/l  show / hide the cursor
#pragma once

#include <string>
#include <string_view>

namespace equalg::platform {

inline constexpr std::string_view kBell = "\a";
inline constexpr std::string_view kLineFeed = "\n";
inline constexpr std::string_view kCursorHome = "\x1b[H";         // CUP with no parameters
inline constexpr std::string_view kEraseDisplay = "\x1b[2J";      // ED 2
inline constexpr std::string_view kDefaultAttributes = "\x1b[m";  // SGR 0
inline constexpr std::string_view kReverseVideo = "\x1b[7m";     // SGR 7
inline constexpr std::string_view kEraseToLineEnd = "\x1b[K";    // EL 0
inline constexpr std::string_view kWholeScreenScrolls = "\x1b[r";  // DECSTBM, no parameters
inline constexpr std::string_view kSaveCursor = "\x1b" "7";        // DECSC
inline constexpr std::string_view kRestoreCursor = "\x1b" "8";     // DECRC
inline constexpr std::string_view kDefaultCursorShape = "\x1b[0 q";     // DECSCUSR 0
inline constexpr std::string_view kBlockCursor = "\x1b[2 q";            // DECSCUSR 2
inline constexpr std::string_view kUnderlineCursor = "\x1b[4 q";        // DECSCUSR 4
inline constexpr std::string_view kShowCursor = "\x1b[?25h";            // DECTCEM on
inline constexpr std::string_view kHideCursor = "\x1b[?25l";            // DECTCEM off

// CUP: cursor to row;col, 1-based.
void cursor_position(std::string& out, int row, int col);
// DECSTBM: rows top..bottom scroll, 1-based, top < bottom.
void scrolling_region(std::string& out, int top, int bottom);

}  // namespace equalg::platform
