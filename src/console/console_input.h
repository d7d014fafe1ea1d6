// console_input.h: one read: the prompt, one edited line, exactly one field taken from it.
// A line that does not hold one well-formed field is refused ("Redo from start", after
// "Overflow" or "Type mismatch" where the number itself failed) and the prompt comes again,
// so a read never fails towards its caller.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console/console_output.h"
#include "console/edit_view.h"
#include "console/key_source.h"
#include "console/line_editor.h"

namespace equalg::console {

// The refusals of a line, each written on a line of its own.
namespace refusals {
inline constexpr std::string_view kRedoFromStart = "Redo from start";
inline constexpr std::string_view kOverflow = "Overflow";          // the number's magnitude
inline constexpr std::string_view kTypeMismatch = "Type mismatch";  // a type letter after it
}  // namespace refusals

class ConsoleInput {
 public:
  // out: where the prompt, the messages and the accepted text go. keys: the keyboard buffer
  // or the redirected standard input. echo: the screen that shows the line while it is typed
  // (out's own screen, the terminal when only standard output is redirected, or null when
  // neither stream is the console); echo_presenter draws it. interrupt: Ctrl+C or Ctrl+Break
  // typed in a line stops the run as a break does; it does not return.
  ConsoleInput(ConsoleOutput& out, KeySource& keys, ScreenModel* echo,
               ScreenPresenter* echo_presenter, std::function<void()> interrupt = {});

  double read_number(std::string_view prompt, bool with_question_mark);
  std::string read_text(std::string_view prompt, bool with_question_mark);

 private:
  std::string edit_line();
  EditOutcome take_keys(EditLine& line, const Key& key, EditEffects& effects);
  void show(EditView& view, const EditLine& line, const EditEffects& effects);
  void accept(const EditView& view, const EditLine& line);
  void prompt(std::string_view text, bool with_question_mark);
  void refuse(std::string_view message);
  void present();

  ConsoleOutput& out_;
  KeySource& keys_;
  ScreenModel* echo_;
  ScreenPresenter* echo_presenter_;
  std::function<void()> interrupt_;
  bool label_row_shown_ = false;  // belongs to the console: kept from one read to the next
};

}  // namespace equalg::console
