"""dialogue_text.py: the program's screen texts and number form, as bytes, for the transcripts.

Shared by make_transcripts.py (which writes the hand-derived NAME.out files) and check_roots.py
(which checks the large runs). Everything here is written out by hand from the program's dialogue
rules, never taken from its output. Output is redirected, so a line end is CR LF and the
texts are code page 437 bytes (è = 0x8A, ù = 0x97).
"""

from fractions import Fraction

CRLF = b"\r\n"


def line(text=b""):
    """One output line: the text, then the line end."""
    return text + CRLF


BANNER = (line() + line(b" " * 19 + b"Risoluzione dell'equazione algebrica")
          + line() + line(b"a(1)x^n + a(2)x^(n-1) + a(3)x^(n-2) +.........+ a(n-1)x^2"
                          b" + a(n)x + a(n+1) = 0")
          + line())

INSTRUCTIONS = (line(b"attenzione!!: battere tasto Invio subito dopo aver introdotto, sia il grado")
                + line(b" " * 14 + b"dell'equazione, sia ogni suo coefficiente")
                + line())

DEGREE_PROMPT = b"INTRODURRE il GRADO dell'EQUAZIONE:"
DEGREE_IS_ONE = line(b" il GRADO deve essere > 1 ")
DEGREE_TOO_HIGH = line(b"il GRADO \x8a troppo elevato: introdurre un grado pi\x97 piccolo") + line()
DEGREE_NOT_WHOLE = line(b" il GRADO deve essere un numero intero ")
LEAD_IS_ZERO = line(b" il coefficiente a(1) deve essere diverso da 0 ")
COEFFICIENTS_HEADING = line(b"INTRODURRE I COEFFICIENTI (numeri interi o decimali):")
RULE_70 = line(b"-" * 70)
VERIFY_HEADING = (line() + line()
                  + line(b"----------- VERIFICA (Tramite l'algoritmo di HORNER)------------------")
                  + line())
CLOSING = (line(b"=" * 80) + line()
           + line(b"se vuoi risolvere un'altra equazione  scrivi SI e quindi premi il tasto Invio")
           + line(b"se vuoi uscire devi premere solo il tasto Invio"))
CLOSING_PROMPT = b" ? "
RETRY_PROMPT = b"? "  # a refused coefficient asks again with the question mark alone

# The timing figure and the fault address change from run to run: the runner masks both, in the
# expected and in the actual output, so these stand-ins only need the right form.
TIMING_STANDIN = b"tempo impiegato: 0 secondi"
ADDRESS_STANDIN = b"0000:0000"

# Refusals of a read, after the line end that follows the typed text.
REDO = line() + line(b"Redo from start")
OVERFLOW_REDO = line() + line(b"Overflow") + line(b"Redo from start")
MISMATCH_REDO = line() + line(b"Type mismatch") + line(b"Redo from start")


def fault(message, line_number):
    """The fault report of a redirected run: line end, message line, line end; no key wait."""
    return (CRLF + message + b" in line " + str(line_number).encode()
            + b" of module TANVERIL at address " + ADDRESS_STANDIN + CRLF)


def results_heading(degree):
    return (RULE_70 + line() + line(b"I VALORI TROVATI PER LE" + number_text(degree)
                                    + b"RADICI DELL'EQUAZIONE SONO:") + line())


def timing():
    return line() + line(TIMING_STANDIN)


def coefficient_prompt(i):
    """What stands before the typed text of coefficient i: a(, i, ) and the question mark."""
    return b"a(" + number_text(i) + b")" + b"? "


# ---------------------------------------------------------------- number text form

# Half a unit of the 16th digit, a little less: 922 * 2^-64, added before the digits are cut.
_HALF_UNIT = Fraction(922, 2 ** 64)


def _sixteen_digits(m):
    """Significant digits (trailing zeros dropped) and exponent E of m > 0, m ~ 0.d1d2... * 10^E.

    Exact rational arithmetic; the program scales in the extended format, which moves the
    value by a few parts in 10^19, so the cut must not lie that close: that is asserted.
    """
    e = 0
    while m >= Fraction(10) ** e:
        e += 1
    while m < Fraction(10) ** (e - 1):
        e -= 1
    s = m / Fraction(10) ** e  # 0.1 <= s < 1
    if s >= 1 - _HALF_UNIT:
        s /= 10
        e += 1
    scaled = (s + _HALF_UNIT) * 10 ** 16
    digits = scaled.numerator // scaled.denominator
    frac = scaled - digits
    assert Fraction(1, 1000) < frac < 1 - Fraction(1, 1000), "too close to a cut: %r" % m
    text = str(digits)
    assert len(text) == 16 and text[0] != "0"
    return text.rstrip("0"), e


def number_text(v):
    """The number form: sign position, body (fixed form or exponent form with D), one blank.

    v is an int or a Fraction holding the exact binary64 value; "-0" (the string) stands for
    negative zero.
    """
    if v == "-0" or v == 0:
        return b" 0 "
    v = Fraction(v)
    sign = b"-" if v < 0 else b" "
    digits, e = _sixteen_digits(abs(v))
    n = len(digits)
    x = e - n
    if abs(x) > 16 or x + n > 16:
        body = digits[0]
        if n > 1:
            body += "." + digits[1:]
        exp = e - 1
        body += "D" + ("+" if exp >= 0 else "-") + "%02d" % abs(exp)
    else:
        p = x + n
        if p <= 0:
            body = "." + "0" * (-p) + digits
        elif p < n:
            body = digits[:p] + "." + digits[p:]
        else:
            body = digits + "0" * (p - n)
    return sign + body.encode() + b" "


# ---------------------------------------------------------------- roots and their check

def root_real(k, x):
    return line(b"x(" + number_text(k) + b")=" + number_text(x))


def root_pair(k, re, im):
    """A complex pair: both lines write the magnitude im; the sign is in the text."""
    return (line(b"x(" + number_text(k) + b")=" + number_text(re) + b"+ i" + number_text(im))
            + line(b"x(" + number_text(k + 1) + b")=" + number_text(re) + b"- i"
                   + number_text(im)))


def value_real(j, p):
    return line(b"VALORE di P (x(" + number_text(j) + b")):" + number_text(p))


def value_complex(j, p, q):
    """q is the imaginary part; "-0" and 0 are not below 0 and keep the " + i" form."""
    if q != "-0" and q < 0:
        return line(b"VALORE di P (x(" + number_text(j) + b")):" + number_text(p) + b" - i"
                    + number_text(-q))
    return line(b"VALORE di P (x(" + number_text(j) + b")):" + number_text(p) + b" + i"
                + number_text(q))
