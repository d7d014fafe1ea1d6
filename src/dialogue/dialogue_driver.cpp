// dialogue_driver.cpp: banner, instructions, degree and coefficients, root finding,
// verification, timing, clean-up and the closing question.
#include "dialogue/dialogue_driver.h"

#include <string>

#include "arith/arithmetic.h"
#include "console/dialogue_texts.h"
#include "console/text_field.h"
#include "results/solve_and_report.h"

namespace equalg::dialogue {

namespace {

namespace texts = console::dialogue_texts;

using arith::assign_entry;
using arith::store_value;
using arith::Working;
using core::NumberedLine;
using core::SolveState;

constexpr double kMaxDegree = 80;

void empty_line(console::ConsoleOutput& out) { out.write_text({}, true); }

void banner(DialogueDriver& d) {
  console::ConsoleOutput& out = d.out;
  const core::StepCheck step_check = d.ctx.step_check;
  step_check();
  if (console::ScreenModel* screen = out.screen()) {
    screen->clear();
    out.present();
  }
  step_check();
  empty_line(out);
  out.write_text(texts::kTitle, true);
  step_check();
  empty_line(out);
  out.write_text(texts::kFormula, true);
  step_check();
  empty_line(out);
}

void instructions(console::ConsoleOutput& out) {
  out.write_text(texts::kAttention, true);
  out.write_text(texts::kAttention2, true);
  empty_line(out);
}

// The degree prompt, asked until the degree is one the root finder can solve: a whole number
// from 2 to 80. The refusals for exactly 1 and for above 80 come first, in that order.
void read_degree(DialogueDriver& d) {
  SolveState& st = d.state;
  const core::StepCheck step_check = d.ctx.step_check;
  for (;;) {
    step_check();
    const double degree = d.in.read_number(texts::kDegreePrompt, false);
    st.degree = store_value(degree);
    st.degree_entered = store_value(degree);
    step_check();
    if (st.degree == 1) {
      d.out.write_text(texts::kDegreeAboveOne, true);
      continue;
    }
    step_check();
    if (st.degree > kMaxDegree) {
      d.out.write_text(texts::kDegreeTooHigh, true);
      empty_line(d.out);
      continue;
    }
    if (arith::whole_below(st.degree) != st.degree) {
      d.out.write_text(texts::kDegreeNotWhole, true);
      continue;
    }
    if (st.degree < 1) {
      d.out.write_text(texts::kDegreeAboveOne, true);
      continue;
    }
    return;
  }
}

double read_coefficient(DialogueDriver& d, double i) {
  d.out.write_text("a(");
  d.out.write_number(i);
  d.out.write_text(")");
  return d.in.read_number({}, true);
}

void read_coefficients(DialogueDriver& d) {
  SolveState& st = d.state;
  const core::StepCheck step_check = d.ctx.step_check;
  step_check();
  d.out.write_text(texts::kCoefficientsHeading, true);
  const double last = store_value(Working{st.degree} + 1);
  for (double i = 1; i <= last; i = store_value(Working{i} + 1)) {
    step_check();
    double value = read_coefficient(d, i);
    // A zero leading coefficient leaves no quadratic factor to find: ask for a(1) again.
    while (i == 1 && value == 0) {
      step_check();
      d.out.write_text(texts::kLeadingNotZero, true);
      value = read_coefficient(d, i);
    }
    assign_entry(st.coef, i, value);
  }
}

void clear_tables(DialogueDriver& d) {
  SolveState& st = d.state;
  const core::StepCheck step_check = d.ctx.step_check;
  for (arith::Table* table : {&st.coef, &st.coef_saved, &st.quot_b, &st.quot_c, &st.root_re,
                              &st.root_im, &st.horner_re, &st.horner_im}) {
    step_check();
    arith::clear_table(*table);
  }
}

// Whether the answer to the closing question asks for another equation.
bool another_equation(DialogueDriver& d) {
  const core::StepCheck step_check = d.ctx.step_check;
  step_check();
  d.out.write_text(std::string(texts::kDoubleRuleLength, '='), true);
  empty_line(d.out);
  step_check();
  d.out.write_text(texts::kAnotherEquation, true);
  d.out.write_text(texts::kOrLeave, true);
  step_check();
  d.state.answer = d.in.read_text(texts::kAnswerPrompt, true);
  step_check();
  return console::compare_text(d.state.answer, texts::kYesLower) == 0 ||
         console::compare_text(d.state.answer, texts::kYesUpper) == 0;
}

// One equation after another, until the closing question is answered with anything but si/SI.
[[noreturn]] void dialogue_loop(DialogueDriver& d) {
  core::SolveContext& ctx = d.ctx;
  const core::StepCheck step_check = ctx.step_check;
  ctx.enter_line(NumberedLine::kNone);
  banner(d);
  for (;;) {
    ctx.enter_line(NumberedLine::kNone);
    step_check();
    instructions(d.out);

    ctx.enter_line(NumberedLine::kEntry);
    read_degree(d);
    read_coefficients(d);

    results::solve_and_report(d.state, ctx, {.clock = d.clock, .searching = d.searching});

    clear_tables(d);
    if (!another_equation(d)) runctl::end_run(d.run);
  }
}

}  // namespace

void run_dialogue(DialogueDriver& d) {
  try {
    dialogue_loop(d);
  } catch (const core::Fault& fault) {
    runctl::report_fault(d.run, fault, d.ctx.line);
  }
}

}  // namespace equalg::dialogue
