// equalg_module.cpp: the Python module equalg over libequalg. Every solve runs with the GIL
// released; a solve checks for signals (Ctrl+C) every few milliseconds, so KeyboardInterrupt
// ends even a search that would last for ever.
#include <pybind11/eval.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "equalg/equalg.h"

namespace py = pybind11;

namespace {

using Coefficients = std::vector<double>;

// The exception classes, defined in Python in the module's own namespace.
constexpr const char* kExceptions = R"(
class Fault(ArithmeticError):
    """A run-time fault of the solve, as the program reports it.

    code: the program's message number (6 for Overflow, 11 for Division by zero, ...)
    text: its message ("Overflow", ...)
    line: the numbered line of the failing step (555, 100, 110 or 120)
    """

    def __init__(self, code, text, line):
        super().__init__(code, text, line)
        self.code = code
        self.text = text
        self.line = line

    def __str__(self):
        return f"{self.text} in line {self.line}"


class Cancelled(Exception):
    """A solve ended by its timeout or its cancel callable."""
)";

// Kept for the life of the process (never released: they would outlive the interpreter).
py::handle fault_type;
py::handle cancelled_type;

// Real numbers only: a cast would drop the imaginary part of a complex one without a word,
// and read a string's digits in Python's way, not the program's (parse_number does that).
Coefficients to_coefficients(const py::handle& coefficients) {
  const py::array given = py::array::ensure(coefficients);
  const char kind = given ? given.dtype().kind() : '?';
  const bool real = kind == 'i' || kind == 'u' || kind == 'f';
  using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;
  const Doubles array = real ? Doubles::ensure(given) : Doubles();
  if (!real || !array || array.ndim() != 1) {
    throw py::value_error("equalg: the coefficients must be a flat sequence of real numbers");
  }
  return Coefficients(array.data(), array.data() + array.size());
}

py::array_t<std::complex<double>> to_array(const std::vector<std::complex<double>>& values) {
  py::array_t<std::complex<double>> array(static_cast<py::ssize_t>(values.size()));
  std::copy(values.begin(), values.end(), array.mutable_data());
  return array;
}

struct Bounds {
  std::optional<float> seconds;
  std::optional<double> timeout;  // seconds from the start of each solve
  bool transcript = false;
};

equalg::SolveOptions options_of(const Bounds& bounds) {
  equalg::SolveOptions options;
  options.transcript = bounds.transcript;
  options.seconds = bounds.seconds;
  if (bounds.timeout) {
    options.deadline = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(*bounds.timeout));
  }
  return options;
}

// What a Python exception raised while the GIL was released becomes: kept, raised again once
// the GIL is held.
struct PythonError {
  std::optional<py::error_already_set> error;
};

// Called by the solve every few milliseconds, without the GIL: takes it, runs the signal
// handlers (SIGINT raises KeyboardInterrupt) and the user's cancel callable.
bool python_cancel(PythonError& pending, const py::object& cancel) {
  py::gil_scoped_acquire gil;
  if (PyErr_CheckSignals() != 0) {
    pending.error.emplace();
    return true;
  }
  return !cancel.is_none() && cancel().cast<bool>();
}

equalg::Solution solve_released(const Coefficients& a, const Bounds& bounds,
                                const py::object& cancel) {
  PythonError pending;
  equalg::SolveOptions options = options_of(bounds);
  options.cancel = [&] { return python_cancel(pending, cancel); };
  try {
    py::gil_scoped_release released;
    return equalg::solve(a, options);
  } catch (const equalg::Cancelled&) {
    if (pending.error) throw *pending.error;
    throw;
  }
}

py::object solution_object(equalg::Solution solution);

// The Python exception object for an error of one solve: equalg.Fault, equalg.Cancelled, or
// ValueError for an equation the solve refuses. Any other error (a Python exception kept
// while the GIL was released among them) leaves this function unchanged.
py::object error_object(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const equalg::Fault& fault) {
    return fault_type(fault.code(), fault.text(), fault.line());
  } catch (const equalg::Cancelled& cancelled) {
    return cancelled_type(cancelled.what());
  } catch (const std::invalid_argument& refused) {
    return py::module_::import("builtins").attr("ValueError")(refused.what());
  }
}

// Raises the error of a solve in Python as error_object makes it; called in a catch handler.
[[noreturn]] void raise_error(const std::exception_ptr& error) {
  const py::object raised = error_object(error);
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(raised.ptr())), raised.ptr());
  throw py::error_already_set();
}

// One value per factor search, in the order found.
template <typename Field>
auto per_factor(const equalg::Solution& solution, Field field) {
  std::vector<std::invoke_result_t<Field, const equalg::FactorSearch&>> values;
  values.reserve(solution.factors.size());
  for (const equalg::FactorSearch& f : solution.factors) values.push_back(field(f));
  return values;
}

// solve_many: the equations shared out among threads by a running index; the caller's thread
// waits without the GIL, checking for signals, and stops every thread on KeyboardInterrupt.
py::list solve_many(const py::iterable& equations, std::optional<int> threads,
                    const Bounds& bounds, bool return_exceptions) {
  std::vector<Coefficients> inputs;
  for (const py::handle equation : equations) inputs.push_back(to_coefficients(equation));
  const std::size_t count = inputs.size();
  std::size_t workers = threads ? static_cast<std::size_t>(std::max(1, *threads))
                                : py::len(py::module_::import("os").attr("sched_getaffinity")(0));
  workers = std::max<std::size_t>(1, std::min(workers, count));

  std::vector<std::optional<equalg::Solution>> results(count);
  std::vector<std::exception_ptr> errors(count);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  std::atomic<std::size_t> first_failure{count};  // the equation whose error stopped the rest
  std::mutex mutex;
  std::condition_variable finished;
  std::size_t running = workers;

  auto work = [&] {
    for (std::size_t i; !stop.load() && (i = next.fetch_add(1)) < count;) {
      equalg::SolveOptions options = options_of(bounds);
      options.cancel = [&stop] { return stop.load(std::memory_order_relaxed); };
      try {
        results[i] = equalg::solve(inputs[i], options);
      } catch (...) {
        errors[i] = std::current_exception();
        if (!return_exceptions) {
          std::size_t none = count;
          first_failure.compare_exchange_strong(none, i);
          stop.store(true);
        }
      }
    }
    const std::lock_guard lock(mutex);
    if (--running == 0) finished.notify_all();
  };

  std::optional<py::error_already_set> interrupted;
  {
    py::gil_scoped_release released;
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < workers; ++t) pool.emplace_back(work);
    std::unique_lock lock(mutex);
    while (!finished.wait_for(lock, std::chrono::milliseconds(10), [&] { return running == 0; })) {
      lock.unlock();
      {
        py::gil_scoped_acquire gil;
        if (!interrupted && PyErr_CheckSignals() != 0) {
          interrupted.emplace();
          stop.store(true);
        }
      }
      lock.lock();
    }
    lock.unlock();
    for (std::thread& thread : pool) thread.join();
  }
  if (interrupted) throw *interrupted;
  if (first_failure < count) raise_error(errors[first_failure]);

  py::list out;
  for (std::size_t i = 0; i < count; ++i) {
    out.append(errors[i] ? error_object(errors[i]) : solution_object(std::move(*results[i])));
  }
  return out;
}

}  // namespace

// The result of a solve, as Python sees it.
struct PySolution {
  equalg::Solution solution;
  bool has_transcript = false;
};

namespace {

py::object solution_object(equalg::Solution solution) {
  const bool has = !solution.transcript.empty();
  return py::cast(PySolution{std::move(solution), has});
}

}  // namespace

PYBIND11_MODULE(equalg, m) {
  m.doc() = R"(equalg: algebraic equations of degree 2 to 80 solved in-process by the equalg
program's own steps (Bairstow's method from a fixed grid of starts), with the program's exact
digits: the roots are the very values the program writes, the transcript its very bytes.

    >>> import equalg
    >>> equalg.roots([2, 3, 1])
    array([-0.5+0.j, -1. +0.j])
    >>> s = equalg.solve([1, 0, 1])
    >>> print(s.transcript.decode("cp437"))

Coefficients come highest power first, a(1) .. a(n+1), as the program asks for them; the
degree n is 2 to 80 and a(1) is not 0, else ValueError. A fault of the solve raises
equalg.Fault; Ctrl+C raises KeyboardInterrupt within a few milliseconds.)";

  py::exec(kExceptions, m.attr("__dict__"));
  fault_type = py::object(m.attr("Fault")).release();
  cancelled_type = py::object(m.attr("Cancelled")).release();

  py::class_<PySolution>(m, "Solution", R"(The results of one equation.

roots: numpy complex array, x(1) .. x(n) in the program's order
residuals: numpy complex array, the polynomial as entered at each root, as the
    verification writes it (imaginary part 0 for a real root)
iterations: per factor search, the iterations since its tolerance was last loosened
tolerance_exponents: per factor search, e with the accepted tolerance 10**e
factors: per factor search, (r, s) of the factor x**2 - r*x - s
transcript: bytes the program writes to a redirected standard output for these results,
    from the rule line through the last "VALORE di P" line (and the timing line when
    solve() was given seconds), CR LF, code page 437; None when not asked for)")
      .def_property_readonly("roots", [](const PySolution& s) { return to_array(s.solution.roots); })
      .def_property_readonly("residuals",
                             [](const PySolution& s) { return to_array(s.solution.residuals); })
      .def_property_readonly("iterations",
                             [](const PySolution& s) {
                               return per_factor(s.solution, [](const equalg::FactorSearch& f) {
                                 return static_cast<long long>(f.iterations);
                               });
                             })
      .def_property_readonly("tolerance_exponents",
                             [](const PySolution& s) {
                               return per_factor(s.solution, [](const equalg::FactorSearch& f) {
                                 return f.tolerance_exponent;
                               });
                             })
      .def_property_readonly("factors",
                             [](const PySolution& s) {
                               return per_factor(s.solution, [](const equalg::FactorSearch& f) {
                                 return std::pair<double, double>(f.r, f.s);
                               });
                             })
      .def_property_readonly("transcript",
                             [](const PySolution& s) -> py::object {
                               if (!s.has_transcript) return py::none();
                               return py::bytes(s.solution.transcript);
                             })
      .def("__repr__",
           [](const PySolution& s) {
             return "<equalg.Solution of degree " + std::to_string(s.solution.roots.size()) + ">";
           })
      .def(py::pickle(
          [](const PySolution& s) {
            std::vector<std::tuple<double, int, double, double>> factors;
            for (const auto& f : s.solution.factors) {
              factors.emplace_back(f.iterations, f.tolerance_exponent, f.r, f.s);
            }
            return py::make_tuple(s.solution.roots, s.solution.residuals, factors,
                                  s.has_transcript ? py::object(py::bytes(s.solution.transcript))
                                                   : py::object(py::none()));
          },
          [](const py::tuple& t) {
            PySolution s;
            s.solution.roots = t[0].cast<std::vector<std::complex<double>>>();
            s.solution.residuals = t[1].cast<std::vector<std::complex<double>>>();
            for (const auto& [it, tol, r, sv] :
                 t[2].cast<std::vector<std::tuple<double, int, double, double>>>()) {
              s.solution.factors.push_back({it, tol, r, sv});
            }
            s.has_transcript = !t[3].is_none();
            if (s.has_transcript) s.solution.transcript = t[3].cast<std::string>();
            return s;
          }));

  m.def(
      "solve",
      [](const py::object& coefficients, bool transcript, std::optional<float> seconds,
         std::optional<double> timeout, const py::object& cancel) {
        const Coefficients a = to_coefficients(coefficients);
        try {
          return solution_object(solve_released(a, {seconds, timeout, transcript}, cancel));
        } catch (...) {
          raise_error(std::current_exception());
        }
      },
      py::arg("coefficients"), py::kw_only(), py::arg("transcript") = true,
      py::arg("seconds") = py::none(), py::arg("timeout") = py::none(),
      py::arg("cancel") = py::none(),
      R"(Solve one equation; returns a Solution.

coefficients: a(1) .. a(n+1), highest power first, n from 2 to 80, a(1) != 0
transcript: keep the bytes of the results (True by default)
seconds: the figure of the timing line "tempo impiegato: ... secondi"; None leaves the
    line out
timeout: seconds after which the solve raises equalg.Cancelled
cancel: a callable polled every few milliseconds; returning True raises equalg.Cancelled)");

  m.def(
      "roots",
      [](const py::object& coefficients) {
        const Coefficients a = to_coefficients(coefficients);
        try {
          return to_array(solve_released(a, {}, py::none()).roots);
        } catch (...) {
          raise_error(std::current_exception());
        }
      },
      py::arg("coefficients"),
      R"(The roots of a(1) x**n + ... + a(n+1), highest power first, as a numpy complex array
in the program's order (x(1) .. x(n)), in the manner of numpy.roots.)");

  m.def(
      "solve_many",
      [](const py::iterable& equations, std::optional<int> threads, bool transcript,
         std::optional<double> timeout, bool return_exceptions) {
        return solve_many(equations, threads, {std::nullopt, timeout, transcript},
                          return_exceptions);
      },
      py::arg("equations"), py::arg("threads") = py::none(), py::kw_only(),
      py::arg("transcript") = false, py::arg("timeout") = py::none(),
      py::arg("return_exceptions") = false,
      R"(Solve independent equations on several threads, the GIL released; returns a list of
Solution in the order given, equal to [solve(e) for e in equations].

threads: how many (None: as many as this process may run on)
transcript: keep each solve's bytes (False by default)
timeout: seconds per equation, after which that solve is Cancelled
return_exceptions: put a failing equation's exception (Fault, Cancelled, ValueError) in the
    list instead of raising the first one)");

  m.def(
      "format_number", [](double value) { return equalg::format_number(value); },
      py::arg("value"),
      R"(The program's text of a number: sign position (blank or "-"), at most 16 significant
digits in fixed form or in exponent form with D, one trailing blank: format_number(-0.5) is
"-.5 ", format_number(1e16) is " 1D+16 ".)");

  m.def(
      "parse_number",
      [](const py::object& line) {
        std::string bytes;
        if (py::isinstance<py::bytes>(line)) {
          bytes = line.cast<std::string>();
        } else {
          bytes = line.attr("encode")("cp437").cast<std::string>();
        }
        const equalg::ParsedNumber parsed = equalg::parse_number(bytes);
        switch (parsed.status) {
          case equalg::NumberStatus::kAccepted: return parsed.value;
          case equalg::NumberStatus::kRedoFromStart: throw py::value_error("Redo from start");
          case equalg::NumberStatus::kOverflow: throw py::value_error("Overflow");
          case equalg::NumberStatus::kTypeMismatch: throw py::value_error("Type mismatch");
        }
        throw py::value_error("Redo from start");
      },
      py::arg("line"),
      R"(A typed line (str, encoded as code page 437, or bytes) read as the program reads a
number: decimal with E or D exponent, &H hex, &O or & octal, type letters # ! % &. Returns
the float; a line the program refuses raises ValueError("Redo from start"),
ValueError("Overflow") or ValueError("Type mismatch").)");
}
