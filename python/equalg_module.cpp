// equalg_module.cpp: the Python module equalg over libequalg. Every solve runs with the GIL
// released; a solve checks for signals (Ctrl+C) every few milliseconds, so KeyboardInterrupt
// ends even a search that would last for ever.
#include <cxxabi.h>
#include <unistd.h>

#include <pybind11/eval.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "certificates.h"
#include "equalg/equalg.h"
#include "kept_transcripts.h"
#include "plot_source.h"

namespace py = pybind11;
using equalg_python::PyCertification;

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

// The module's own classes, looked up where they are raised: the module keeps nothing of its
// own outside itself (no process-wide state).
py::object module_class(const char* name) { return py::module_::import("equalg").attr(name); }

// Real numbers only: a cast would drop the imaginary part of a complex one without a word,
// and read a string's digits in Python's way, not the program's (parse_number does that).
Coefficients to_coefficients(const py::handle& coefficients) {
  // ensure() answers a failed conversion with an empty array and clears the Python error, so a
  // failure shows up as kind '?' and is refused below with the same ValueError as a wrong type.
  const py::array given = py::array::ensure(coefficients);
  const char kind = given ? given.dtype().kind() : '?';
  // The test looks at the dtype numpy chose before any cast. Booleans ('b'), complex numbers
  // ('c'), strings ('U') and object arrays ('O') are refused; [1, 2**70] is one of the last, since
  // no integer dtype holds it.
  const bool real = kind == 'i' || kind == 'u' || kind == 'f';
  using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;
  // c_style makes the data contiguous, which the pointer range in the return statement relies on:
  // a reversed or strided view is copied into order first. forcecast converts integers and other
  // float widths to double.
  const Doubles array = real ? Doubles::ensure(given) : Doubles();
  if (!real || !array || array.ndim() != 1) {
    throw py::value_error("equalg: the coefficients must be a flat sequence of real numbers");
  }
  // The copy owns its memory, so a solve can read it without the GIL and whatever Python does to
  // the original meanwhile. The length is not judged here: an empty list arrives as a
  // one-dimensional float array and passes.
  return Coefficients(array.data(), array.data() + array.size());
}

py::array_t<std::complex<double>> to_array(const std::vector<std::complex<double>>& values) {
  py::array_t<std::complex<double>> array(static_cast<py::ssize_t>(values.size()));
  std::copy(values.begin(), values.end(), array.mutable_data());
  return array;
}

/* ===== The bounds of a solve ===== */

struct Bounds {
  std::optional<float> seconds;
  std::optional<double> timeout;  // seconds from the start of each solve; never NaN
  bool transcript = false;
  bool certify = false;
};

// The bounds of one call: a timeout that is not a number is refused, as seconds is.
Bounds bounds_of(std::optional<float> seconds, std::optional<double> timeout, bool transcript,
                 bool certify) {
  if (timeout && std::isnan(*timeout)) throw py::value_error("equalg: the timeout is not a number");
  return {seconds, timeout, transcript, certify};
}

equalg::SolveOptions options_of(const Bounds& bounds) {
  equalg::SolveOptions options;
  options.transcript = bounds.transcript;
  options.seconds = bounds.seconds;
  options.certify = bounds.certify;
  if (bounds.timeout) options.deadline = equalg::deadline_in(*bounds.timeout);
  return options;
}

/* ===== The GIL around a solve ===== */

bool interpreter_finalizing() {
#if PY_VERSION_HEX >= 0x030D0000
  return Py_IsFinalizing() != 0;
#else
  return _Py_IsFinalizing() != 0;
#endif
}

// The calling thread's GIL, given up while a solve runs and taken back only by take(), a
// plain call and never a destructor. At the interpreter's exit, taking the GIL is where Python
// ends any other thread (pthread_exit, an unwind that no destructor may meet and that would
// release Python objects without the GIL on its way through the binding): such a thread is
// parked there instead, for good, and the process ends as Python ends it.
class Gil {
 public:
  Gil() : state_(PyEval_SaveThread()) {}
  Gil(const Gil&) = delete;
  Gil& operator=(const Gil&) = delete;

  // stop, when given, is set before the thread parks: the threads it stops are not waited for.
  void take(std::atomic<bool>* stop = nullptr) {
    try {
      PyEval_RestoreThread(state_);
    } catch (abi::__forced_unwind&) {
      if (!interpreter_finalizing()) throw;
      if (stop != nullptr) stop->store(true);
      for (;;) pause();
    }
  }
  void give() { PyEval_SaveThread(); }

 private:
  PyThreadState* state_;
};

// Runs work(gil) with the GIL released (work gives back every time it takes it); returns its
// value, or throws its exception, once the GIL is held again.
template <typename Work>
auto without_gil(Work work) {
  Gil gil;
  std::optional<decltype(work(gil))> result;
  std::exception_ptr error;
  try {
    result.emplace(work(gil));
  } catch (abi::__forced_unwind&) {
    throw;  // the thread is being ended: it must not take the GIL again
  } catch (...) {
    error = std::current_exception();
  }
  gil.take();
  if (error) std::rethrow_exception(error);
  return std::move(*result);
}

// A Python error raised while the GIL was taken for a poll, kept as the interpreter's own
// references until the GIL is held for good: nothing that needs the GIL to be released lives
// while it is given up. Raised again after the solve.
class PendingError {
 public:
  bool set() const { return type_ != nullptr; }
  void fetch() { PyErr_Fetch(&type_, &value_, &traceback_); }  // with the GIL
  // With the GIL, after the solve: the error raised again, if there is one.
  void raise_if_set() {
    if (!set()) return;
    PyErr_Restore(type_, value_, traceback_);
    type_ = value_ = traceback_ = nullptr;
    throw py::error_already_set();
  }

 private:
  PyObject* type_ = nullptr;
  PyObject* value_ = nullptr;
  PyObject* traceback_ = nullptr;
};

// Whether Python runs signal handlers on the calling thread: only on its main thread (the
// forking one, in a child). With the GIL; runs no Python code (why that matters: PythonPoll).
bool handles_signals() {
#if PY_VERSION_HEX < 0x030D0000
  return _PyOS_IsMainThread() != 0;
#else
  // No longer declared for modules: the threading module answers (a few lines of Python).
  const py::object main = py::module_::import("threading").attr("main_thread")();
  return main.attr("ident").cast<unsigned long>() == PyThread_get_thread_ident();
#endif
}

// Called by the solve every few milliseconds, without the GIL: takes it, runs the signal
// handlers (SIGINT raises KeyboardInterrupt) and the user's cancel callable, whose answer is
// taken for its truth value, as `if` would take it; gives it back. An error in either cancels
// the solve and is kept for the caller. A thread with neither (any thread but the main one,
// without a cancel callable) takes the GIL at its first poll only: a daemon thread that waits
// for the GIL as the interpreter exits may find its thread state freed under it (CPython
// crashes so), and such a thread has nothing to take it for. Nor does a call run Python code of
// its own (an import, a helper in Python) while it holds references: where the interpreter
// exits, Python ends another thread when that thread's Python code next takes the GIL, by an
// unwind through every frame, whose destructors would release those references without it.
class PythonPoll {
 public:
  PythonPoll(Gil& gil, PendingError& pending, py::handle cancel)
      : gil_(gil), pending_(pending), cancel_(cancel) {}

  bool operator()() {
    if (idle_) return false;
    gil_.take();
    if (first_) {
      first_ = false;
      idle_ = cancel_.is_none() && !handles_signals();
    }
    bool stop = PyErr_CheckSignals() != 0;
    if (!stop && !cancel_.is_none()) {
      PyObject* const answer = PyObject_CallNoArgs(cancel_.ptr());
      stop = answer == nullptr || PyObject_IsTrue(answer) != 0;  // -1: its __bool__ raised
      Py_XDECREF(answer);
    }
    if (PyErr_Occurred() != nullptr) pending_.fetch();
    gil_.give();
    return stop;
  }

 private:
  Gil& gil_;
  PendingError& pending_;
  py::handle cancel_;
  bool first_ = true;
  bool idle_ = false;
};

// Runs work(poll) with the GIL released, poll being a PythonPoll over the user's cancel
// callable; a Python error raised in a poll is raised again once work ends with Cancelled.
template <typename Work>
auto released_with_cancel(py::handle cancel, Work work) {
  PendingError pending;
  try {
    return without_gil([&](Gil& gil) {
      return work(std::function<bool()>(PythonPoll(gil, pending, cancel)));
    });
  } catch (const equalg::Cancelled&) {
    pending.raise_if_set();
    throw;
  }
}

equalg::Solution solve_released(const Coefficients& a, const Bounds& bounds, py::handle cancel) {
  return released_with_cancel(cancel, [&](std::function<bool()> poll) {
    equalg::SolveOptions options = options_of(bounds);
    options.cancel = std::move(poll);
    return equalg::solve(a, options);
  });
}

/* ===== Errors ===== */

py::object solution_object(equalg::Solution solution);

// The Python exception object for an error of one solve: equalg.Fault, equalg.Cancelled, or
// ValueError for an equation the solve refuses. Any other error (a Python exception kept
// while the GIL was released among them) leaves this function unchanged.
py::object error_object(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const equalg::Fault& fault) {
    return module_class("Fault")(fault.code(), fault.text(), fault.line());
  } catch (const equalg::Cancelled& cancelled) {
    return module_class("Cancelled")(cancelled.what());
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

// work(), an error of its solve raised in Python as error_object makes it.
template <typename Work>
auto translated(Work work) {
  try {
    return work();
  } catch (abi::__forced_unwind&) {
    throw;  // the thread is being ended: nothing to raise
  } catch (...) {
    raise_error(std::current_exception());
  }
}

// One value per factor search, in the order found.
template <typename Field>
auto per_factor(const equalg::Solution& solution, Field field) {
  std::vector<std::invoke_result_t<Field, const equalg::FactorSearch&>> values;
  values.reserve(solution.factors.size());
  for (const equalg::FactorSearch& f : solution.factors) values.push_back(field(f));
  return values;
}

/* ===== solve_many ===== */

// The most threads one call starts: many times the cores of a large machine, each solve being
// bound by a core; every thread costs its stack (8 MiB of address space by default).
constexpr std::size_t kMostThreads = 256;

// The threads of one solve_many: as many as can be started, up to the number asked for (a
// thread limit or the address space may allow fewer), each running the same work; stopped
// and joined however the call ends.
class Workers {
 public:
  explicit Workers(std::atomic<bool>& stop) : stop_(stop) {}
  ~Workers() {
    stop_.store(true);
    for (std::thread& thread : threads_) thread.join();
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  // How many of count threads running work() could be started.
  std::size_t start(std::size_t count, const std::function<void()>& work) {
    threads_.reserve(count);
    for (std::size_t t = 0; t < count; ++t) {
      {
        const std::lock_guard lock(mutex_);
        ++running_;
      }
      try {
        threads_.emplace_back([this, &work] {
          work();
          const std::lock_guard lock(mutex_);
          if (--running_ == 0) finished_.notify_all();
        });
      } catch (const std::exception&) {  // std::system_error: no thread; bad_alloc: no stack
        const std::lock_guard lock(mutex_);
        --running_;
        break;
      }
    }
    return threads_.size();
  }

  // Whether every thread has done its work, waiting for it at most period.
  bool finished_within(std::chrono::milliseconds period) {
    std::unique_lock lock(mutex_);
    return finished_.wait_for(lock, period, [this] { return running_ == 0; });
  }

 private:
  std::atomic<bool>& stop_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable finished_;
  std::size_t running_ = 0;  // guarded by mutex_
};

// solve_many: the equations shared out among threads by a running index; the caller's thread
// waits without the GIL, checking for signals on the main thread, and stops every thread on
// KeyboardInterrupt.
py::list solve_many(py::handle equations, std::optional<int> threads, const Bounds& bounds,
                    bool return_exceptions) {
  std::vector<Coefficients> inputs;
  for (const py::handle equation : equations) inputs.push_back(to_coefficients(equation));
  const std::size_t count = inputs.size();
  const std::size_t asked =
      threads ? static_cast<std::size_t>(std::max(1, *threads))
              : py::len(py::module_::import("os").attr("sched_getaffinity")(0));
  const std::size_t wanted = std::min({asked, count, kMostThreads});

  std::vector<std::optional<equalg::Solution>> results(count);
  std::vector<std::exception_ptr> errors(count);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  std::atomic<std::size_t> first_failure{count};  // the equation whose error stopped the rest

  const std::function<void()> work = [&] {
    for (std::size_t i; !stop.load() && (i = next.fetch_add(1)) < count;) {
      equalg::SolveOptions options = options_of(bounds);
      options.threads = 1;  // the equations keep the threads busy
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
  };

  PendingError interrupted;
  // Off the main thread the GIL is not taken again before the end (PythonPoll says why).
  const bool signals = handles_signals();
  const std::size_t started = without_gil([&](Gil& gil) {
    Workers workers(stop);  // joined before the GIL is taken back
    const std::size_t running = workers.start(wanted, work);
    while (running > 0 && !workers.finished_within(std::chrono::milliseconds(10))) {
      if (!signals) continue;
      gil.take(&stop);
      if (!interrupted.set() && PyErr_CheckSignals() != 0) {
        interrupted.fetch();
        stop.store(true);
      }
      gil.give();
    }
    return running;
  });
  interrupted.raise_if_set();
  if (started == 0 && count > 0) {
    throw std::runtime_error("equalg: no thread could be started for solve_many");
  }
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
  // Decides between None and bytes on the Python side, and is carried through pickling as the
  // None-ness of the fourth item.
  bool has_transcript = false;
};

namespace {

py::object solution_object(equalg::Solution solution) {
  // Must be read before the move on the next line empties the solution.
  const bool has = !solution.transcript.empty();
  return py::cast(PySolution{std::move(solution), has});
}

/* ===== A Solution's state ===== */

// The state of an object of the module's class State, or null. Only a call of the module or a
// good pickle gives one: an object that __new__ made and nothing completed has none (its
// memory was never written).
template <typename State>
const State* held_state(py::handle self) {
  if (!py::isinstance<State>(self)) return nullptr;
  auto* const instance = reinterpret_cast<py::detail::instance*>(self.ptr());
  const py::detail::value_and_holder held =
      instance->get_value_and_holder(py::detail::get_type_info(typeid(State)));
  return held.holder_constructed() ? held.value_ptr<State>() : nullptr;
}

const PySolution* state_if_any(py::handle self) { return held_state<PySolution>(self); }

const PySolution& state_of(py::handle self) {
  const PySolution* const state = state_if_any(self);
  if (state == nullptr) {
    throw py::type_error("equalg: this Solution has no state (no solve or pickle made it)");
  }
  return *state;
}

const PyCertification& certification_of(py::handle self) {
  const auto* const state = held_state<PyCertification>(self);
  if (state == nullptr) {
    throw py::type_error("equalg: this Certification has no state (only certify() makes one)");
  }
  return *state;
}

using PickledFactor = std::tuple<double, int, double, double>;  // iterations, exponent, r, s

// The pickled state: (roots, residuals, [(iterations, exponent, r, s), ...], transcript or
// None), and for a certified Solution its certificates after them, as certificates.h pickles
// them (an uncertified Solution pickles as it did before there were certificates).
py::tuple pickled(const PySolution& s) {
  std::vector<PickledFactor> factors;
  for (const auto& f : s.solution.factors) {
    factors.emplace_back(f.iterations, f.tolerance_exponent, f.r, f.s);
  }
  py::tuple state = py::make_tuple(
      s.solution.roots, s.solution.residuals, factors,
      s.has_transcript ? py::object(py::bytes(s.solution.transcript)) : py::object(py::none()));
  if (s.solution.certificates.empty()) return state;
  return state + py::make_tuple(equalg_python::pickled_certificates(s.solution.certificates));
}

bool finite(std::complex<double> z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

// A count of iterations as a solve holds it: whole, from 0 up, exact in binary64.
bool iteration_count(double iterations) {
  return iterations >= 0 && iterations <= 0x1p53 && iterations == std::floor(iterations);
}

// A Solution from a pickled state; ValueError for any state a solve cannot give (a degree
// outside 2 .. 80, a count of factors other than n / 2, values that are not finite numbers,
// iterations that are not a count, certificates no certification gives), which the
// properties could not show.
PySolution unpickled(py::handle state) {
  const auto refuse = [](const char* why) {
    return py::value_error(std::string("equalg: not the state of a Solution: ") + why);
  };
  const bool tuple = py::isinstance<py::tuple>(state);
  if (!tuple || (py::len(state) != 4 && py::len(state) != 5)) {
    throw refuse("not a 4-tuple (or a 5-tuple with certificates)");
  }
  const auto fields = py::reinterpret_borrow<py::tuple>(state);
  PySolution s;
  std::vector<PickledFactor> factors;
  try {
    s.solution.roots = fields[0].cast<std::vector<std::complex<double>>>();
    s.solution.residuals = fields[1].cast<std::vector<std::complex<double>>>();
    factors = fields[2].cast<std::vector<PickledFactor>>();
  } catch (const py::cast_error&) {
    throw refuse("a field of the wrong type");
  }
  const std::size_t n = s.solution.roots.size();
  if (n < std::size_t{equalg::kMinDegree} || n > std::size_t{equalg::kMaxDegree} ||
      s.solution.residuals.size() != n || factors.size() != n / 2) {
    throw refuse("its numbers of roots, residuals and factors");
  }
  if (!std::all_of(s.solution.roots.begin(), s.solution.roots.end(), finite) ||
      !std::all_of(s.solution.residuals.begin(), s.solution.residuals.end(), finite)) {
    throw refuse("a value that is not finite");
  }
  for (const auto& [iterations, exponent, r, s_of_factor] : factors) {
    if (!iteration_count(iterations)) throw refuse("iterations that are not a count");
    if (!std::isfinite(r) || !std::isfinite(s_of_factor)) throw refuse("a factor not finite");
    s.solution.factors.push_back({iterations, exponent, r, s_of_factor});
  }
  const py::handle transcript = fields[3];
  s.has_transcript = !transcript.is_none();
  if (s.has_transcript && !py::isinstance<py::bytes>(transcript)) {
    throw refuse("a transcript that is not bytes");
  }
  if (s.has_transcript) s.solution.transcript = transcript.cast<std::string>();
  if (py::len(fields) == 5) s.solution.certificates = equalg_python::unpickled_certificates(fields[4], n);
  return s;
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
equalg.Fault; Ctrl+C raises KeyboardInterrupt within a few milliseconds.

Which printed digits are true: solve(c, certify=True) proves a bound on each root's error
(Solution.errors, relative_errors, true_roots, radii, clusters, ...); certify(c, roots) does
the same for any roots; plot(solution) draws roots and discs (matplotlib, imported then).

    >>> s = equalg.solve([1, -1, -1e-20, 1e-20], certify=True)   # the roots 1, +-1e-10
    >>> s.roots.real, s.errors            # +-2.06e-8 printed, each 2.05e-8 from the truth

Kept outputs of the program: read_transcript(data) gives their equations,
check_transcript(data) what equalg --check --json gives for them.

Timeouts, cancel callables and Ctrl+C work as well in a child made by fork() (a
multiprocessing pool among them), whatever the parent was doing. A thread still inside a
solve when the interpreter exits is stopped there, and the process ends with the status and
the output Python gives it.)";

  // numpy with the module, not at the first solve: a call then runs no Python code before it
  // lets go of the GIL (PythonPoll says why that matters).
  (void)py::dtype::of<double>();
  py::exec(kExceptions, m.attr("__dict__"));
  py::exec(equalg_python::kTranscriptClasses, m.attr("__dict__"));
  py::exec(equalg_python::kPlotSource, m.attr("__dict__"));

  static const std::string solution_doc = std::string(R"(The results of one equation.

roots: numpy complex array, x(1) .. x(n) in the program's order
residuals: numpy complex array, the polynomial as entered at each root, as the
    verification writes it (imaginary part 0 for a real root)
iterations: per factor search, the iterations since its tolerance was last loosened
tolerance_exponents: per factor search, e with the accepted tolerance 10**e
factors: per factor search, (r, s) of the factor x**2 - r*x - s
transcript: bytes the program writes to a redirected standard output for these results,
    from the rule line through the last "VALORE di P" line (and the timing line when
    solve() was given seconds), CR LF, code page 437; None when not asked for

A Solution comes from solve(), solve_many() or pickle. One made otherwise
(Solution.__new__) has no state: its fields and pickling raise TypeError. Unpickling a
state that no solve gives raises ValueError.

Certified (solve(..., certify=True)), numpy arrays in the order of roots, from proved
enclosures of the true roots of the polynomial with the exact binary64 coefficients, matched
one to one with the roots (multiplicity counted); None when not certified, as transcript is
when not asked for:
)") + equalg_python::kCertificateFields;
  py::class_<PySolution> solution(m, "Solution", solution_doc.c_str());
  solution
      .def_property_readonly(
          "roots", [](py::handle self) { return to_array(state_of(self).solution.roots); })
      .def_property_readonly(
          "residuals", [](py::handle self) { return to_array(state_of(self).solution.residuals); })
      .def_property_readonly("iterations",
                             [](py::handle self) {
                               return per_factor(state_of(self).solution,
                                                 [](const equalg::FactorSearch& f) {
                                                   return static_cast<long long>(f.iterations);
                                                 });
                             })
      .def_property_readonly(
          "tolerance_exponents",
          [](py::handle self) {
            return per_factor(state_of(self).solution,
                              [](const equalg::FactorSearch& f) { return f.tolerance_exponent; });
          })
      .def_property_readonly("factors",
                             [](py::handle self) {
                               return per_factor(state_of(self).solution,
                                                 [](const equalg::FactorSearch& f) {
                                                   return std::pair<double, double>(f.r, f.s);
                                                 });
                             })
      .def_property_readonly("transcript",
                             [](py::handle self) -> py::object {
                               const PySolution& s = state_of(self);
                               if (!s.has_transcript) return py::none();
                               return py::bytes(s.solution.transcript);
                             })
      .def("__repr__",
           [](py::handle self) {
             const PySolution* const s = state_if_any(self);
             if (s == nullptr) return std::string("<equalg.Solution without a state>");
             return "<equalg.Solution of degree " + std::to_string(s->solution.roots.size()) + ">";
           })
      .def(py::pickle([](py::handle self) -> py::object { return pickled(state_of(self)); },
                      [](const py::object& state) { return unpickled(state); }));
  equalg_python::def_certificate_fields(
      solution, [](py::handle self) -> const equalg_python::Certificates& {
        return state_of(self).solution.certificates;
      });

  static const std::string certification_doc = std::string(R"(What certify() gives: the roots
given and, in their order, numpy arrays of their certificates:

roots: numpy complex array, the roots given
)") + equalg_python::kCertificateFields;
  py::class_<PyCertification> certification(m, "Certification", certification_doc.c_str());
  certification
      .def_property_readonly("roots",
                             [](py::handle self) { return to_array(certification_of(self).roots); })
      .def("__repr__", [](py::handle self) {
        const auto* const c = held_state<PyCertification>(self);
        if (c == nullptr) return std::string("<equalg.Certification without a state>");
        return "<equalg.Certification of " + std::to_string(c->roots.size()) + " roots>";
      });
  equalg_python::def_certificate_fields(
      certification, [](py::handle self) -> const equalg_python::Certificates& {
        return certification_of(self).certificates;
      });

  // The functions take their Python arguments as handles: the call's own references keep
  // them alive, and no reference of the binding's is left to release without the GIL.
  m.def(
      "solve",
      [](py::handle coefficients, bool transcript, std::optional<float> seconds,
         std::optional<double> timeout, py::handle cancel, bool certify) {
        const Coefficients a = to_coefficients(coefficients);
        const Bounds bounds = bounds_of(seconds, timeout, transcript, certify);
        return translated([&] { return solution_object(solve_released(a, bounds, cancel)); });
      },
      py::arg("coefficients"), py::kw_only(), py::arg("transcript") = true,
      py::arg("seconds") = py::none(), py::arg("timeout") = py::none(),
      py::arg("cancel") = py::none(), py::arg("certify") = false,
      R"(Solve one equation; returns a Solution.

coefficients: a(1) .. a(n+1), highest power first, n from 2 to 80, a(1) != 0
transcript: keep the bytes of the results (True by default)
seconds: the figure of the timing line "tempo impiegato: ... secondi"; None leaves the
    line out
timeout: seconds after which the solve raises equalg.Cancelled. 0 or less: Cancelled
    before the first step, every time; inf, or a timeout past the steady clock's end
    (about 292 years), no limit; NaN raises ValueError
cancel: a callable polled every few milliseconds; a true answer (as `if` takes it)
    raises equalg.Cancelled, an exception it raises reaches the caller
certify: also prove how far each root is from a true root (Solution.errors and the other
    certificate arrays); the roots and the transcript are the same either way. The
    certification runs after the solve, outside timeout and cancel: mostly faster than the
    solve, up to about a second for a root of multiplicity 40)");

  m.def(
      "roots",
      [](py::handle coefficients) {
        const Coefficients a = to_coefficients(coefficients);
        return translated([&] { return to_array(solve_released(a, {}, py::none()).roots); });
      },
      py::arg("coefficients"),
      R"(The roots of a(1) x**n + ... + a(n+1), highest power first, as a numpy complex array
in the program's order (x(1) .. x(n)), in the manner of numpy.roots.)");

  m.def(
      "solve_many",
      [](py::handle equations, std::optional<int> threads, bool transcript,
         std::optional<double> timeout, bool return_exceptions, bool certify) {
        return solve_many(equations, threads,
                          bounds_of(std::nullopt, timeout, transcript, certify), return_exceptions);
      },
      py::arg("equations"), py::arg("threads") = py::none(), py::kw_only(),
      py::arg("transcript") = false, py::arg("timeout") = py::none(),
      py::arg("return_exceptions") = false, py::arg("certify") = false,
      R"(Solve independent equations on several threads, the GIL released; returns a list of
Solution in the order given, equal to [solve(e) for e in equations].

threads: how many (None: as many as this process may run on); at most one per equation
    and at most 256. Where fewer can be started (a limit on threads or processes, the
    address space), the equations are shared among those; where none can, RuntimeError
transcript: keep each solve's bytes (False by default)
timeout: seconds per equation, after which that solve is Cancelled, as in solve()
return_exceptions: put a failing equation's exception (Fault, Cancelled, ValueError) in the
    list instead of raising the first one
certify: certify each Solution, as solve() does)");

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
  m.def(
      "certify",
      [](py::handle coefficients, py::handle roots) {
        const Coefficients a = to_coefficients(coefficients);
        equalg_python::Roots given = equalg_python::to_roots(roots);
        return translated([&] {
          equalg_python::Certificates certificates =
              without_gil([&](Gil& /*gil*/) { return equalg::certify(a, given); });
          return py::cast(PyCertification{std::move(given), std::move(certificates)});
        });
      },
      py::arg("coefficients"), py::arg("roots"),
      R"(Prove how far the given roots are from the true roots of the polynomial with these
coefficients (exact binary64 values, as solve() takes them); returns a Certification.

roots: as many numbers as the degree, in any order (the roots of any solver, or a
    Solution's); they are matched one to one with the true roots, multiplicity counted
Bad coefficients or roots raise ValueError, a short memory MemoryError. The GIL is released;
the certification is not interrupted by Ctrl+C (mostly milliseconds, up to about a second
for a root of multiplicity 40).)");

  m.def(
      "read_transcript",
      [](py::handle data) {
        const std::string bytes = equalg_python::transcript_bytes(data);
        return equalg_python::kept_equations(equalg::read_transcript(bytes),
                                             py::module_::import("equalg"));
      },
      py::arg("data"),
      R"(The equations of a kept transcript, a list of KeptEquation in file order.

data: bytes of the program's redirected standard output or its printer file, in code page
    437 or UTF-8, with CR LF or LF line ends, one run or several
Nothing is solved: each typed line is read as the program read it, the results are kept as
written. Texts are str, each code page 437 byte as the program's screen shows it. Bytes that
are no transcript at all (empty, binary) raise ValueError; a str raises TypeError.)");

  m.def(
      "check_transcript",
      [](py::handle data, const std::string& file, int digits, std::optional<double> timeout) {
        const std::string bytes = equalg_python::transcript_bytes(data);
        equalg::TranscriptCheckOptions options;
        options.digits = digits;
        options.timeout = timeout;
        return translated([&] {
          const equalg::CheckedTranscript report =
              released_with_cancel(py::none(), [&](std::function<bool()> poll) {
                options.cancel = std::move(poll);
                return equalg::check_transcript(bytes, options);
              });
          return equalg_python::checked_objects(report, file);
        });
      },
      py::arg("data"), py::kw_only(), py::arg("file") = "-", py::arg("digits") = 10,
      py::arg("timeout") = 60.0,
      R"(Check a kept transcript as equalg --check --json checks a file; returns its objects as a
list of dicts, one per equation (one alone for bytes that are no transcript), with the same
fields, values and order as json.loads gives for the JSON (None for null).

data: bytes, as read_transcript takes them
file: the "file" field of each object ("-", as equalg --check names standard input)
digits: a root is flagged when its proved relative error may exceed 10**-digits (1 to 16)
timeout: seconds for each solve, after which it is reported as not finished ("finished":
    False); None or inf: no limit; 0 or less: every solve not finished
Each equation is solved again from its typed values (the GIL released; Ctrl+C raises
KeyboardInterrupt), its results compared line by line with the kept ones, its printed roots
certified. man equalg (CHECKING KEPT TRANSCRIPTS) describes every field.)");
}
