#!/usr/bin/env python3
"""make_transcripts.py: writes every NAME.in / NAME.out pair of this folder.

Each expected output is built here by hand from the dialogue's texts and rules (dialogue_text.py),
never from the program's output. Run it from anywhere; it rewrites the pairs in its own folder:

    python3 tests/transcripts/make_transcripts.py

Root digits are written by hand only where they follow with certainty:
- x^2 - 3x + 2 (coefficients 1, -3, 2): the search returns r = 3, s = -2 through exact values,
  disc = 1, so the roots are 2 and 1 and both residuals are exactly 0;
- x^2 + 1 (1, 0, 1): r = 0, s = -1, disc = -4, the pair 0 +- i 1; the residual of root 1 is
  0 + i 0, that of root 2 is 0 + i (-0), which is not below 0 and keeps the " + i" form.
Where the digits depend on the last bits of the extended arithmetic (the cubic, degree 80), the
root block is the line "@ROOTS a(1) ... a(n+1)@", which check_roots.py checks against the
polynomial instead of by bytes.
"""

import os
import sys
from fractions import Fraction

sys.dont_write_bytecode = True  # keep the source folder clean
from dialogue_text import (  # noqa: E402
    BANNER, INSTRUCTIONS, DEGREE_PROMPT, DEGREE_IS_ONE, DEGREE_TOO_HIGH, DEGREE_NOT_WHOLE,
    LEAD_IS_ZERO, COEFFICIENTS_HEADING, VERIFY_HEADING, CLOSING, CLOSING_PROMPT, RETRY_PROMPT,
    REDO, OVERFLOW_REDO, MISMATCH_REDO, CRLF, line, fault, results_heading, timing,
    coefficient_prompt, root_real, root_pair, value_real, value_complex)

HERE = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------- the two certain quadratics

QUADRATIC_3_2 = (b"1", b"-3", b"2")
ROOTS_3_2 = (root_real(1, 2) + root_real(2, 1) + VERIFY_HEADING
             + value_real(1, 0) + value_real(2, 0))

QUADRATIC_I = (b"1", b"0", b"1")
ROOTS_I = (root_pair(1, 0, 1) + VERIFY_HEADING
           + value_complex(1, 0, 0) + value_complex(2, 0, "-0"))


# (x - 1)^2 (1, -2, 1): r = 2 and s = -1 through exact values, so r^2 = 4 exactly and disc = 0:
# a pair with imaginary part 0. Both imaginary parts (0 and -0) are 0 after snapping, so the
# residuals are written as P alone.
QUADRATIC_DOUBLE = (b"1", b"-2", b"1")
ROOTS_DOUBLE = (root_pair(1, 1, 0) + VERIFY_HEADING
                + value_real(1, 0) + value_real(2, 0))

# 2x^2 + 3x + 1: r = -1.5 and s = -0.5 through exact values (D = 2^2 = 4); disc = 0.25 up to
# the last bits of r^2, far below half a unit of the stored roots -0.5 and -1.
QUADRATIC_NEGATIVE = (b"2", b"3", b"1")
ROOTS_NEGATIVE = (root_real(1, Fraction(-1, 2)) + root_real(2, -1) + VERIFY_HEADING
                  + value_real(1, 0) + value_real(2, 0))


def roots_placeholder(coefficients):
    """The root lines and the verification block, checked by check_roots.py."""
    return line(b"@ROOTS " + b" ".join(coefficients) + b"@")


class Run:
    """One whole run: the bytes fed to standard input and the bytes expected on standard output.

    Every read adds its keys and the line end of the input file (eol); the output gets what the
    program writes before the typed text, the typed text as the edit line finally holds it
    (echo, when editing keys change it), the line end, and what follows the read (after).
    """

    def __init__(self, eol=b"\n"):
        self.eol = eol
        self.inp = b""
        self.out = BANNER

    def read(self, before, keys, echo=None, after=b""):
        self.inp += keys + self.eol
        self.out += before + (keys if echo is None else echo) + CRLF + after

    def instructions(self):
        self.out += INSTRUCTIONS

    def degree(self, keys, after=b"", echo=None):
        self.read(DEGREE_PROMPT, keys, echo, after)

    def accepted_degree(self, keys, echo=None):
        self.degree(keys, COEFFICIENTS_HEADING, echo)

    def coefficient(self, i, keys, after=b"", echo=None, retry=False):
        self.read(RETRY_PROMPT if retry else coefficient_prompt(i), keys, echo, after)

    def coefficients(self, keys_list):
        for i, keys in enumerate(keys_list, 1):
            self.coefficient(i, keys)

    def results(self, degree, block):
        self.out += results_heading(degree) + block + timing()

    def closing(self, keys, after=b"", retry=False):
        self.read(CLOSING_PROMPT if retry else CLOSING + CLOSING_PROMPT, keys, after=after)

    def equation(self, coefficients, block, degree_keys=None):
        """A plain equation: instructions, degree, coefficients, results, timing."""
        degree = len(coefficients) - 1
        self.instructions()
        self.accepted_degree(degree_keys or str(degree).encode())
        self.coefficients(coefficients)
        self.results(degree, block)

    def ends_inside_line(self, keys):
        """The input stops before a line end: no line end follows the keys."""
        self.inp += keys


CASES = {}


def case(name, run):
    assert name not in CASES
    CASES[name] = run


# ---------------------------------------------------------------- whole runs and line ends

def two_equations(eol):
    run = Run(eol)
    run.equation(QUADRATIC_3_2, ROOTS_3_2)
    run.closing(b"si")
    run.equation(QUADRATIC_I, ROOTS_I)
    run.closing(b"")
    return run


# "si" starts a second equation under the instructions; Enter alone ends the run.
case("two_equations_lf_input", two_equations(b"\n"))
case("two_equations_cr_input", two_equations(b"\r"))


def crlf_with_refusal():
    # The LF of every CR LF pair is the first byte of the next read and does nothing there,
    # also at the new attempt after a refused line.
    run = Run(b"\r\n")
    run.instructions()
    run.accepted_degree(b"2")
    run.coefficient(1, b"1")
    run.coefficient(2, b"abc", after=REDO)
    run.coefficient(2, b"-3", retry=True)
    run.coefficient(3, b"2")
    run.results(2, ROOTS_3_2)
    run.closing(b"si")
    run.equation(QUADRATIC_I, ROOTS_I)
    run.closing(b"")
    return run


case("two_equations_crlf_input_with_refusal", crlf_with_refusal())


def blank_line_in_crlf_file():
    # "1" CR LF, then LF: the first LF follows a CR and does nothing, the second stands alone
    # and accepts an empty line, which at the degree reads as 0.
    run = Run(b"\r\n")
    run.instructions()
    run.degree(b"1", DEGREE_IS_ONE)
    run.inp += b"\n"
    run.out += DEGREE_PROMPT + CRLF + DEGREE_IS_ONE
    run.accepted_degree(b"2")
    run.coefficients(QUADRATIC_3_2)
    run.results(2, ROOTS_3_2)
    run.closing(b"")
    return run


case("lone_lf_after_crlf_accepts_empty_line", blank_line_in_crlf_file())



def single_equation(coefficients, block):
    run = Run()
    run.equation(coefficients, block)
    run.closing(b"")
    return run


case("double_root_written_as_pair", single_equation(QUADRATIC_DOUBLE, ROOTS_DOUBLE))
case("negative_real_roots", single_equation(QUADRATIC_NEGATIVE, ROOTS_NEGATIVE))

# ---------------------------------------------------------------- the closing question


def closing_answers_case():
    # Only exactly "si" or "SI" continue; Si ends the run.
    run = Run()
    run.equation(QUADRATIC_3_2, ROOTS_3_2)
    run.closing(b"SI")
    run.equation(QUADRATIC_I, ROOTS_I)
    run.closing(b"Si")
    return run


case("closing_SI_continues_Si_ends", closing_answers_case())


def closing_answers_fields():
    # Blanks around the answer are trimmed, a quoted answer loses its quotes, and a comma makes
    # the line invalid: the prompt " ? " comes again alone.
    run = Run()
    run.equation(QUADRATIC_3_2, ROOTS_3_2)
    run.closing(b"  si  ")
    run.equation(QUADRATIC_I, ROOTS_I)
    run.closing(b'"si"')
    run.equation(QUADRATIC_3_2, ROOTS_3_2)
    run.closing(b"si, no", after=REDO)
    run.closing(b"", retry=True)
    return run


case("closing_blanks_quotes_and_comma", closing_answers_fields())

# ---------------------------------------------------------------- degree refusals


def degree_one_then_ninety():
    # 1 gives "> 1" and the prompt again at once; 90 gives "troppo elevato" and an empty line.
    run = Run()
    run.instructions()
    run.degree(b"1", DEGREE_IS_ONE)
    run.degree(b"90", DEGREE_TOO_HIGH)
    run.accepted_degree(b"3")
    cubic = (b"1", b"99", b"0", b"-100")  # (x^2 + 100x + 100)(x - 1)
    run.coefficients(cubic)
    run.results(3, roots_placeholder(cubic))
    run.closing(b"")
    return run


case("degree_1_then_90_then_3", degree_one_then_ninety())


def degree_below_two():
    # 0, negatives and the empty line are below 1; 2.5 is not a whole number.
    run = Run()
    run.instructions()
    run.degree(b"0", DEGREE_IS_ONE)
    run.degree(b"-3", DEGREE_IS_ONE)
    run.degree(b"2.5", DEGREE_NOT_WHOLE)
    run.degree(b"", DEGREE_IS_ONE)
    run.accepted_degree(b"2")
    run.coefficients(QUADRATIC_3_2)
    run.results(2, ROOTS_3_2)
    run.closing(b"")
    return run


case("degree_0_negative_fraction_empty", degree_below_two())


def degree_test_order():
    # The test for 1 comes first, then the one for 80, then whole number, then below 1:
    # 80.5 is "troppo elevato", -2.5 is "not whole", 1.0 is "> 1", 81 is too high.
    run = Run()
    run.instructions()
    run.degree(b"80.5", DEGREE_TOO_HIGH)
    run.degree(b"-2.5", DEGREE_NOT_WHOLE)
    run.degree(b"1.0", DEGREE_IS_ONE)
    run.degree(b"81", DEGREE_TOO_HIGH)
    run.accepted_degree(b"2")
    run.coefficients(QUADRATIC_3_2)
    run.results(2, ROOTS_3_2)
    run.closing(b"")
    return run


case("degree_refusal_order", degree_test_order())


def degree_fields():
    run = Run()
    run.instructions()
    run.degree(b"abc", REDO)
    run.degree(b"1,5", REDO)
    run.degree(b"1E999", OVERFLOW_REDO)
    run.degree(b"5.0%", MISMATCH_REDO)
    run.degree(b"&HFFFF", DEGREE_IS_ONE)  # -1: below 1
    run.degree(b"1.2.3", REDO)
    run.accepted_degree(b"2")
    run.coefficients(QUADRATIC_3_2)
    run.results(2, ROOTS_3_2)
    run.closing(b"")
    return run


case("degree_malformed_fields", degree_fields())


def coefficient_fields():
    # A refused coefficient asks again with "? " alone; a(2) is not written again.
    run = Run()
    run.instructions()
    run.accepted_degree(b"2")
    run.coefficient(1, b"1")
    run.coefficient(2, b"abc", after=REDO)
    run.coefficient(2, b"1,5", after=REDO, retry=True)
    run.coefficient(2, b"1E999", after=OVERFLOW_REDO, retry=True)
    run.coefficient(2, b"5.0%", after=MISMATCH_REDO, retry=True)
    run.coefficient(2, b"1.2.3", after=REDO, retry=True)
    run.coefficient(2, b"&HFFFD", retry=True)  # the lower 16 bits, signed: -3
    run.coefficient(3, b"2")
    run.results(2, ROOTS_3_2)
    run.closing(b"")
    return run


case("coefficient_malformed_fields", coefficient_fields())


def leading_zero():
    # a(1) = 0 is refused and a(1) asked again exactly as the first time.
    run = Run()
    run.instructions()
    run.accepted_degree(b"2")
    run.coefficient(1, b"0", after=LEAD_IS_ZERO)
    run.coefficient(1, b"-0", after=LEAD_IS_ZERO)
    run.coefficients(QUADRATIC_3_2)
    run.results(2, ROOTS_3_2)
    run.closing(b"")
    return run


case("leading_coefficient_zero", leading_zero())

# ---------------------------------------------------------------- degree 80


def degree_eighty():
    # x^80 - 1: 81 coefficients; the 80 roots of unity are checked by check_roots.py.
    coefficients = (b"1",) + (b"0",) * 79 + (b"-1",)
    run = Run()
    run.equation(coefficients, roots_placeholder(coefficients))
    run.closing(b"")
    return run


case("degree_80_roots_of_unity", degree_eighty())

# ---------------------------------------------------------------- endings


def overflow_in_search():
    # b(2) = 1E307 * (-100) + 1 at the first start is beyond binary64 when stored.
    run = Run()
    run.instructions()
    run.accepted_degree(b"2")
    run.coefficients((b"1E307", b"1", b"1"))
    run.out += results_heading(2) + fault(b"Overflow", 110)
    return run


case("overflow_in_factor_search", overflow_in_search())


def eof_at(where):
    run = Run()
    run.instructions()
    if where == "empty":
        run.out += DEGREE_PROMPT + fault(b"Input past end of file", 130)
        return run
    if where == "degree":
        run.ends_inside_line(b"12")
        run.out += DEGREE_PROMPT + fault(b"Input past end of file", 130)
        return run
    run.accepted_degree(b"2")
    if where == "coefficient":
        run.coefficient(1, b"1")
        run.ends_inside_line(b"-3")
        run.out += coefficient_prompt(2) + fault(b"Input past end of file", 130)
        return run
    run.coefficients(QUADRATIC_3_2)
    run.results(2, ROOTS_3_2)
    run.ends_inside_line(b"si")
    run.out += CLOSING + CLOSING_PROMPT + fault(b"Input past end of file", 120)
    return run


case("eof_empty_input", eof_at("empty"))
case("eof_inside_degree_line", eof_at("degree"))
case("eof_inside_coefficient_line", eof_at("coefficient"))
case("eof_inside_closing_answer", eof_at("closing"))


def ctrl_c_at_degree():
    # Ctrl+C after typed text: *Break* right after the prompt (the typed text reaches the
    # output only when a line is accepted), no line end, nothing read after it.
    run = Run()
    run.instructions()
    run.inp += b"12\x03\n2\n1\n-3\n2\n\n"
    run.out += DEGREE_PROMPT + b"*Break*"
    return run


case("ctrl_c_after_typed_degree", ctrl_c_at_degree())

# ---------------------------------------------------------------- editing keys in a line
# Each run solves x^2 - 3x + 2; one coefficient is typed with an editing key, so that a wrong
# action of the key shows as a wrong echo and a different polynomial.

HOME, END, LEFT, RIGHT = b"\x0b", b"\x0e", b"\x1d", b"\x1c"
WORD_LEFT, WORD_RIGHT, ERASE_END, INSERT = b"\x02", b"\x06", b"\x05", b"\x12"
LABEL_ROW, ERASE_ALL, ESCAPE = b"\x14", b"\x15", b"\x1b"
BACKSPACE, TAB, BELL = b"\x08", b"\x09", b"\x07"


def edited(a2=None, a3=None):
    """x^2 - 3x + 2 with a(2) and/or a(3) given as (keys, echo) or (keys, echo, refusal)."""
    run = Run()
    run.instructions()
    run.accepted_degree(b"2")
    run.coefficient(1, b"1")
    for i, edit, plain in ((2, a2, b"-3"), (3, a3, b"2")):
        if edit is None:
            run.coefficient(i, plain)
        elif len(edit) == 2:
            run.coefficient(i, edit[0], echo=edit[1])
        else:
            run.coefficient(i, edit[0], echo=edit[1], after=edit[2])
            run.coefficient(i, plain, retry=True)
    run.results(2, ROOTS_3_2)
    run.closing(b"")
    return run


# Ctrl+B from the end: back over the blank, then over "4", to position 3; a blank replaces 4.
case("edit_word_left_code_2", edited(a2=(b"-3 4 " + WORD_LEFT + b" ", b"-3   ")))
# Two Lefts put the cursor on "4"; Ctrl+E erases "45".
case("edit_erase_to_end_code_5", edited(a2=(b"-345" + LEFT + LEFT + ERASE_END, b"-3")))
# Home, then Ctrl+F over "2" and the blank to the "9", which a blank replaces.
case("edit_word_right_code_6", edited(a3=(b"2 9" + HOME + WORD_RIGHT + b" ", b"2  ")))
# Home, then "-" replaces the "5"; Enter with the cursor inside the text takes all of it.
case("edit_home_code_11", edited(a2=(b"53" + HOME + b"-", b"-3")))
# Home, End, then "3" goes after the "-" instead of replacing it.
case("edit_end_code_14", edited(a2=(b"-" + HOME + END + b"3", b"-3")))
# Insert mode: "-" goes in before the "3" instead of replacing it.
case("edit_insert_code_18", edited(a2=(b"3" + HOME + INSERT + b"-", b"-3")))
# Ctrl+T changes neither the text nor the insert mode.
case("edit_label_row_code_20", edited(a2=(b"3" + HOME + INSERT + LABEL_ROW + b"-", b"-3")))
# Ctrl+U erases the whole text.
case("edit_erase_line_code_21", edited(a2=(b"77" + ERASE_ALL + b"-3", b"-3")))
# Right inside the text moves over "-"; at the end of the text it adds a blank.
case("edit_right_code_28", edited(a2=(b"-9" + HOME + RIGHT + b"3", b"-3"),
                                  a3=(b"2" + RIGHT, b"2 ")))
# Left: "3" replaces the "9".
case("edit_left_code_29", edited(a2=(b"-9" + LEFT + b"3", b"-3")))
# 127 in redirected input is a character, not Backspace: the line is refused.
case("edit_char_127_is_a_character", edited(a2=(b"-3\x7f", b"-3\x7f", REDO)))
# 253 is dropped without a trace.
case("edit_char_253_is_dropped", edited(a2=(b"-\xfd3", b"-3")))
# Backspace deletes the character before the cursor, at position 0 the one under it.
case("edit_backspace_code_8", edited(a2=(b"-39" + BACKSPACE, b"-3"),
                                     a3=(b"x2" + HOME + BACKSPACE, b"2")))
# Tab at position 1 places 7 blanks, to position 8.
case("edit_tab_code_9", edited(a2=(b"-" + TAB + b"3", b"-       3")))
# Esc erases the whole text.
case("edit_escape_code_27", edited(a2=(b"77" + ESCAPE + b"-3", b"-3")))
# Ctrl+A is placed like a printable character: the line is refused.
case("edit_ctrl_a_is_placed", edited(a2=(b"-3\x01", b"-3\x01", REDO)))
# Ctrl+G only sounds the bell, which never reaches a redirected output.
case("edit_bell_code_7", edited(a2=(b"-" + BELL + b"3", b"-3")))


def main():
    for old in os.listdir(HERE):
        if old.endswith((".in", ".out")):
            os.remove(os.path.join(HERE, old))
    for name, run in sorted(CASES.items()):
        with open(os.path.join(HERE, name + ".in"), "wb") as f:
            f.write(run.inp)
        with open(os.path.join(HERE, name + ".out"), "wb") as f:
            f.write(run.out)
    print("wrote %d transcripts" % len(CASES))


if __name__ == "__main__":
    main()
