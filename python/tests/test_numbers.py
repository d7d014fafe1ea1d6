# format_number and parse_number against the unit tables of the number text and the number
# field: the rows are read from the C++ test sources themselves, so both run the same cases.
import math
import re

import pytest

import equalg

from conftest import SOURCE

UNIT = SOURCE / "tests/unit/console"
HEX_FLOAT = re.compile(r"-?0x[0-9a-fA-F]*\.?[0-9a-fA-F]*p[+-]?\d+")
NUMBER_EXPRESSION = re.compile(r"^[-+*/(). 0-9eE]*$")
STRING = r'"((?:[^"\\]|\\.)*)"'
ESCAPES = {"t": "\t", "n": "\n", "r": "\r", "\\": "\\", '"': '"', "0": "\0"}


def c_value(expression):
    """A C++ double expression of the tables: literals (hex floats too) and + - * /."""
    expression = HEX_FLOAT.sub(lambda m: repr(float.fromhex(m.group(0))), expression.strip())
    assert NUMBER_EXPRESSION.match(expression), expression
    return float(eval(expression, {"__builtins__": {}}))  # only numbers and operators


def c_string(literal):
    out = bytearray()
    i = 0
    while i < len(literal):
        if literal[i] == "\\":
            if literal[i + 1] == "x":
                digits = re.match(r"[0-9a-fA-F]+", literal[i + 2:]).group(0)
                out.append(int(digits, 16))
                i += 2 + len(digits)
                continue
            out.extend(ESCAPES[literal[i + 1]].encode())
            i += 2
            continue
        out.extend(literal[i].encode("latin-1"))
        i += 1
    return bytes(out)


def rows(path, pattern):
    text = path.read_text()
    found = [m.groups() for m in re.finditer(pattern, text, re.S)]
    # Every row of the file's tables is read: a row the pattern missed would be a silent gap.
    table_rows = len(re.findall(r"^\s*\{[^{}]*\}", text, re.M | re.S))
    assert found and len(found) == table_rows, (len(found), table_rows)
    return found


def text_cases():
    pattern = r"\{\s*([^{},\"]+?),\s*" + STRING + r",\s*" + STRING + r"\s*\}"
    return [pytest.param(c_value(v), c_string(t).decode("ascii"), id=c_string(why).decode())
            for v, t, why in rows(UNIT / "test_number_text.cpp", pattern)]


def field_cases():
    pattern = r"\{\s*" + STRING + r",\s*S::(k\w+),\s*([^,]+?),\s*" + STRING + r"\s*\}"
    return [pytest.param(c_string(line), status, c_value(v), id=c_string(why).decode())
            for line, status, v, why in rows(UNIT / "test_number_field.cpp", pattern)]


@pytest.mark.parametrize("value,text", text_cases())
def test_format_number(value, text):
    assert equalg.format_number(value) == text


REFUSALS = {"kRedoFromStart": "Redo from start", "kOverflow": "Overflow",
            "kTypeMismatch": "Type mismatch"}


@pytest.mark.parametrize("line,status,value", field_cases())
def test_parse_number(line, status, value):
    if status == "kAccepted":
        got = equalg.parse_number(line)
        assert got == value and math.copysign(1, got) == math.copysign(1, value)
    else:
        with pytest.raises(ValueError, match=f"^{REFUSALS[status]}$"):
            equalg.parse_number(line)


def test_str_is_read_as_code_page_437_and_infinity_has_no_text():
    assert equalg.parse_number(" -2.5 ") == equalg.parse_number(b" -2.5 ") == -2.5
    with pytest.raises(ValueError, match="^Redo from start$"):
        equalg.parse_number("2\u00e8")  # è is the byte 0x8A: not part of a number
    with pytest.raises(ValueError):
        equalg.format_number(math.inf)
