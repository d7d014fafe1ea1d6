"""equalg: algebraic equations of degree 2 to 80 solved with the equalg program's exact digits."""

from typing import Callable, Iterable, Literal, Optional, Sequence, overload

import numpy as np
import numpy.typing as npt

class Fault(ArithmeticError):
    """A run-time fault of the solve: the program's message number, text and numbered line."""

    code: int
    text: str
    line: int
    def __init__(self, code: int, text: str, line: int) -> None: ...

class Cancelled(Exception):
    """A solve ended by its timeout or its cancel callable."""

class Solution:
    """The results of one equation. Only a solve or pickle makes one with a state: the
    fields of one made by Solution.__new__ alone raise TypeError."""

    @property
    def roots(self) -> npt.NDArray[np.complex128]: ...
    @property
    def residuals(self) -> npt.NDArray[np.complex128]: ...
    @property
    def iterations(self) -> list[int]: ...
    @property
    def tolerance_exponents(self) -> list[int]: ...
    @property
    def factors(self) -> list[tuple[float, float]]: ...
    @property
    def transcript(self) -> Optional[bytes]: ...

Coefficients = Sequence[float] | npt.NDArray[np.floating]

# timeout: seconds; 0 or less cancels before the first step, inf (or beyond the steady
# clock's end) is no limit, NaN raises ValueError. cancel: its answer taken for its truth.
def solve(
    coefficients: Coefficients,
    *,
    transcript: bool = True,
    seconds: Optional[float] = None,
    timeout: Optional[float] = None,
    cancel: Optional[Callable[[], object]] = None,
) -> Solution: ...
def roots(coefficients: Coefficients) -> npt.NDArray[np.complex128]: ...
# threads: at most one per equation and at most 256; fewer where fewer can be started,
# RuntimeError where none can.
@overload
def solve_many(
    equations: Iterable[Coefficients],
    threads: Optional[int] = None,
    *,
    transcript: bool = False,
    timeout: Optional[float] = None,
    return_exceptions: Literal[False] = False,
) -> list[Solution]: ...
@overload
def solve_many(
    equations: Iterable[Coefficients],
    threads: Optional[int] = None,
    *,
    transcript: bool = False,
    timeout: Optional[float] = None,
    return_exceptions: Literal[True],
) -> list[Solution | Exception]: ...
def format_number(value: float) -> str: ...
def parse_number(line: str | bytes) -> float: ...
