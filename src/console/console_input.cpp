// console_input.cpp: the read cycle: prompt, edit, accept, take the field, refuse or return.
#include "console/console_input.h"

#include <array>
#include <cstdlib>
#include <span>

#include "console/edit_view.h"
#include "console/label_row.h"
#include "console/line_editor.h"
#include "console/number_field.h"
#include "console/text_field.h"
#include "core/fault.h"

namespace equalg::console {

namespace {

using refusals::kOverflow;
using refusals::kRedoFromStart;
using refusals::kTypeMismatch;

bool placeable_key(const Key& key) {
  const auto* code = std::get_if<std::uint8_t>(&key);
  return code != nullptr && is_placeable(*code);
}

}  // namespace

ConsoleInput::ConsoleInput(ConsoleOutput& out, KeySource& keys, ScreenModel* echo,
                           ScreenPresenter* echo_presenter, std::function<void()> interrupt)
    : out_(out),
      keys_(keys),
      echo_(echo),
      echo_presenter_(echo_presenter),
      interrupt_(std::move(interrupt)) {}

double ConsoleInput::read_number(std::string_view prompt_text, bool with_question_mark) {
  for (;;) {
    prompt(prompt_text, with_question_mark);
    const NumberField field = parse_number_field(edit_line());
    switch (field.status) {
      case NumberFieldStatus::kAccepted:
        return field.value;
      case NumberFieldStatus::kOverflow:
        refuse(kOverflow);
        break;
      case NumberFieldStatus::kTypeMismatch:
        refuse(kTypeMismatch);
        break;
      case NumberFieldStatus::kRedoFromStart:
        refuse({});
        break;
    }
  }
}

std::string ConsoleInput::read_text(std::string_view prompt_text, bool with_question_mark) {
  for (;;) {
    prompt(prompt_text, with_question_mark);
    if (std::optional<std::string> text = parse_text_field(edit_line())) return *std::move(text);
    refuse({});
  }
}

void ConsoleInput::prompt(std::string_view text, bool with_question_mark) {
  out_.write_chars(text);
  if (with_question_mark) out_.write_chars("? ");
}

// Line end, the field's own message if it has one, then "Redo from start": the first line end
// leaves one empty row under the typed text, which the accepted line already ended.
void ConsoleInput::refuse(std::string_view message) {
  out_.line_end();
  if (!message.empty()) out_.write_text(message, true);
  out_.write_text(kRedoFromStart, true);
}

void ConsoleInput::present() {
  if (echo_ != nullptr && echo_presenter_ != nullptr) echo_presenter_->present(*echo_);
}

// The next key, and with it the characters typed ahead: they go in together and the line is
// drawn once for the batch; the key that ends the batch adds its effects to the batch's.
EditOutcome ConsoleInput::take_keys(EditLine& line, const Key& key, EditEffects& effects) {
  if (!placeable_key(key) || !keys_.key_waiting()) return apply(line, key, effects);
  std::array<std::uint8_t, kMaxBatch> batch{std::get<std::uint8_t>(key)};
  std::size_t count = 1;
  std::optional<Key> pending;
  while (count < kMaxBatch && keys_.key_waiting()) {
    pending = keys_.next_key();
    if (!pending || !placeable_key(*pending)) break;
    batch[count++] = std::get<std::uint8_t>(*pending);
    pending.reset();
  }
  apply_batch(line, std::span(batch.data(), count), effects);
  return pending ? apply(line, *pending, effects) : EditOutcome::kMore;
}

// The bells, the label row and the changed part of the line on the echo screen.
void ConsoleInput::show(EditView& view, const EditLine& line, const EditEffects& effects) {
  for (int i = 0; i < effects.bells; ++i) echo_->bell();
  if (effects.toggle_label_row) {
    label_row_shown_ = !label_row_shown_;
    if (label_row_shown_) {
      show_label_row(*echo_);
    } else {
      hide_label_row(*echo_);
    }
  }
  if (effects.first_changed != EditEffects::kNothingChanged) {
    redraw(view, *echo_, line, effects.first_changed);
  } else {
    place_cursor(view, *echo_, line.cursor);
  }
}

// The typed text stays as shown; the line end starts from the row that held the cursor.
void ConsoleInput::accept(const EditView& view, const EditLine& line) {
  if (echo_ != nullptr) echo_->move_cursor(row_of(view, line.cursor), 1);
  out_.accepted_text(line.text);
  if (echo_ != nullptr && echo_ != out_.screen()) {
    echo_->line_end();
    present();
  }
  out_.line_end();
}

std::string ConsoleInput::edit_line() {
  EditLine line;
  EditView view;
  if (echo_ != nullptr) view = begin_edit(*echo_);

  for (;;) {
    if (echo_ != nullptr) {
      echo_->set_cursor_shape(line.insert_mode ? CursorShape::kHalfBlock : CursorShape::kUnderline);
      present();
    }
    const std::optional<Key> key = keys_.next_key();
    if (!key) core::raise_fault(core::FaultCode::kInputPastEndOfFile);
    if (echo_ != nullptr) echo_->set_cursor_shape(CursorShape::kHidden);

    EditEffects effects;
    const EditOutcome outcome = take_keys(line, *key, effects);
    if (echo_ != nullptr) show(view, line, effects);

    if (outcome == EditOutcome::kInterrupted) {
      // Ctrl+C in an input line: the run stops as on Ctrl+Break, at once.
      present();
      if (interrupt_) interrupt_();
      std::abort();  // not reached: the break ends the run
    }
    if (outcome == EditOutcome::kAccepted) break;
  }
  accept(view, line);
  return line.text;
}

}  // namespace equalg::console
