"""equalg: algebraic equations of degree 2 to 80 solved with the equalg program's exact digits."""

import dataclasses
from typing import Any, Callable, Iterable, Literal, Optional, Sequence, overload

import numpy as np
import numpy.typing as npt
from matplotlib.axes import Axes
from matplotlib.figure import Figure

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
    fields of one made by Solution.__new__ alone raise TypeError. The certificate arrays
    (errors ... cluster_indices) are None unless solve() was given certify=True."""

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
    @property
    def errors(self) -> Optional[npt.NDArray[np.float64]]: ...
    @property
    def relative_errors(self) -> Optional[npt.NDArray[np.float64]]: ...
    @property
    def scaled_errors(self) -> Optional[npt.NDArray[np.float64]]: ...
    @property
    def true_roots(self) -> Optional[npt.NDArray[np.complex128]]: ...
    @property
    def radii(self) -> Optional[npt.NDArray[np.float64]]: ...
    @property
    def clusters(self) -> Optional[npt.NDArray[np.int64]]: ...
    @property
    def cluster_indices(self) -> Optional[npt.NDArray[np.int64]]: ...

class Certification:
    """What certify() gives: the roots given and their certificates, in their order."""

    @property
    def roots(self) -> npt.NDArray[np.complex128]: ...
    @property
    def errors(self) -> npt.NDArray[np.float64]: ...
    @property
    def relative_errors(self) -> npt.NDArray[np.float64]: ...
    @property
    def scaled_errors(self) -> npt.NDArray[np.float64]: ...
    @property
    def true_roots(self) -> npt.NDArray[np.complex128]: ...
    @property
    def radii(self) -> npt.NDArray[np.float64]: ...
    @property
    def clusters(self) -> npt.NDArray[np.int64]: ...
    @property
    def cluster_indices(self) -> npt.NDArray[np.int64]: ...

@dataclasses.dataclass(frozen=True)
class TypedLine:
    """A typed line the program accepted: its line in the file, its text, its number."""

    line: int
    text: str
    value: float

@dataclasses.dataclass(frozen=True)
class ResultLine:
    """A root or residual line: its number texts as written and their complex value."""

    line: int
    number: int
    re_text: str
    im_text: Optional[str]
    value: complex

@dataclasses.dataclass(frozen=True)
class KeptEquation:
    """One equation of a kept transcript. ending: "results", "fault", "stopped",
    "truncated" or "unreadable"."""

    line: int
    degree: Optional[int]
    coefficients: list[TypedLine]
    refused: int
    complete: bool
    roots: list[ResultLine]
    residuals: list[ResultLine]
    fault: Optional[str]
    ending: str
    stopped: bool
    problem: Optional[str]
    problem_line: Optional[int]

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
    certify: bool = False,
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
    certify: bool = False,
) -> list[Solution]: ...
@overload
def solve_many(
    equations: Iterable[Coefficients],
    threads: Optional[int] = None,
    *,
    transcript: bool = False,
    timeout: Optional[float] = None,
    return_exceptions: Literal[True],
    certify: bool = False,
) -> list[Solution | Exception]: ...
def format_number(value: float) -> str: ...
def parse_number(line: str | bytes) -> float: ...
# roots: as many as the degree, in any order. ValueError for bad input, MemoryError.
def certify(
    coefficients: Coefficients, roots: Sequence[complex] | npt.NDArray[np.number]
) -> Certification: ...

Transcript = bytes | bytearray | memoryview

# ValueError for bytes that are no transcript at all (empty, binary).
def read_transcript(data: Transcript) -> list[KeptEquation]: ...
# The objects of equalg --check --json for the file, as json.loads gives them (None for null).
def check_transcript(
    data: Transcript, *, file: str = "-", digits: int = 10, timeout: Optional[float] = 60.0
) -> list[dict[str, Any]]: ...
# ValueError for a Solution that was not certified.
def plot(solution: Solution | Certification, ax: Optional[Axes] = None) -> Figure: ...
