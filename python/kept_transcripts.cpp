// kept_transcripts.cpp: the reader's equations and the check's report as Python objects.
#include "kept_transcripts.h"

#include <cmath>

namespace equalg_python {

const char* const kTranscriptClasses = R"(
import dataclasses as _dataclasses
import typing as _typing


@_dataclasses.dataclass(frozen=True)
class TypedLine:
    """A typed line the program accepted: its line in the file (from 1), its text, the number
    the program read from it."""

    line: int
    text: str
    value: float


@_dataclasses.dataclass(frozen=True)
class ResultLine:
    """A root line "x( k )= ..." or a residual line "VALORE di P (x( k )): ...".

    line: its line in the file; number: k
    re_text, im_text: the number texts as written (sign position, digits, trailing blank);
        im_text the magnitude the line writes, None when it has no imaginary part
    value: the complex value of the texts, the imaginary part with its sign
    """

    line: int
    number: int
    re_text: str
    im_text: _typing.Optional[str]
    value: complex


@_dataclasses.dataclass(frozen=True)
class KeptEquation:
    """One equation of a kept transcript, as the program wrote it.

    line: where its entry begins (the degree prompt); degree: the accepted degree, or None
    coefficients: a(1) .. a(n+1) as accepted, TypedLine each; refused: the typed lines the
        program refused and asked again; complete: every coefficient was typed
    roots, residuals: the root and residual lines, ResultLine each, in their order
    fault: the fault report line that ended the run, or None
    ending: "results", "fault", "stopped" (*Break*), "truncated" (the bytes end before the
        results do) or "unreadable" (problem and problem_line say where and why)
    stopped: ending == "stopped"
    """

    line: int
    degree: _typing.Optional[int]
    coefficients: list
    refused: int
    complete: bool
    roots: list
    residuals: list
    fault: _typing.Optional[str]
    ending: str
    stopped: bool
    problem: _typing.Optional[str]
    problem_line: _typing.Optional[int]
)";

namespace {

py::object text_or_none(const std::string& text) {
  return text.empty() ? py::object(py::none()) : py::object(py::str(text));
}

py::object text_or_none(const std::optional<std::string>& text) {
  return text ? py::object(py::str(*text)) : py::object(py::none());
}

// As the JSON writes a number: null when it is not finite.
py::object number(double value) {
  return std::isfinite(value) ? py::object(py::float_(value)) : py::object(py::none());
}

const char* ending_name(equalg::TranscriptEnding ending) {
  switch (ending) {
    case equalg::TranscriptEnding::kResults: return "results";
    case equalg::TranscriptEnding::kFault: return "fault";
    case equalg::TranscriptEnding::kStopped: return "stopped";
    case equalg::TranscriptEnding::kTruncated: return "truncated";
    case equalg::TranscriptEnding::kUnreadable: break;
  }
  return "unreadable";
}

py::list result_lines(const std::vector<equalg::ResultLine>& lines, const py::object& make) {
  py::list out;
  for (const equalg::ResultLine& l : lines) {
    py::dict fields;
    fields["line"] = l.line;
    fields["number"] = l.number;
    fields["re_text"] = l.re_text;
    fields["im_text"] = text_or_none(l.im_text);
    fields["value"] = l.value;
    out.append(make(**fields));
  }
  return out;
}

py::dict root_object(const equalg::CheckedRoot& r) {
  py::dict o;
  o["line"] = r.line;
  o["printed"] = r.printed;
  o["error_bound"] = number(r.error_bound);
  o["relative_error_bound"] = number(r.relative_error_bound);
  o["scaled_error_bound"] = number(r.scaled_error_bound);
  o["cluster"] = r.cluster;
  o["cluster_index"] = r.cluster_index;
  o["centre"] = py::list(py::make_tuple(number(r.centre.real()), number(r.centre.imag())));
  o["radius"] = number(r.radius);
  o["flagged"] = r.flagged;
  return o;
}

// The fields every object has, in the JSON's order.
py::dict file_object(const equalg::CheckedTranscript& report, const std::string& file,
                     const py::object& line) {
  py::dict o;
  o["file"] = file;
  o["line"] = line;
  o["encoding"] = report.encoding;
  o["line_ends"] = report.line_ends;
  return o;
}

py::dict equation_object(const equalg::CheckedTranscript& report, const std::string& file,
                         const equalg::CheckedEquation& eq) {
  py::dict o = file_object(report, file, py::int_(eq.line));
  o["degree"] = eq.degree ? py::object(py::int_(*eq.degree)) : py::object(py::none());
  o["coefficients"] = py::cast(eq.coefficients);
  o["verdict"] = eq.verdict;
  o["reproduced"] = eq.reproduced ? py::object(py::bool_(*eq.reproduced)) : py::object(py::none());
  py::object difference = py::none();
  if (eq.first_difference) {
    py::dict d;
    d["line"] = eq.first_difference->line;
    d["kept"] = text_or_none(eq.first_difference->kept);
    d["new"] = text_or_none(eq.first_difference->now);
    difference = d;
  }
  o["first_difference"] = difference;
  o["stopped"] = eq.stopped;
  o["finished"] = eq.finished;
  o["fault"] = text_or_none(eq.fault);
  o["problem"] = text_or_none(eq.problem);
  o["certification_problem"] = text_or_none(eq.certification_problem);
  py::list roots;
  for (const equalg::CheckedRoot& r : eq.roots) roots.append(root_object(r));
  o["roots"] = roots;
  return o;
}

py::dict problem_object(const equalg::CheckedTranscript& report, const std::string& file) {
  py::dict o = file_object(report, file, py::none());
  o["degree"] = py::none();
  o["coefficients"] = py::list();
  o["verdict"] = "unreadable";
  o["reproduced"] = py::none();
  o["first_difference"] = py::none();
  o["stopped"] = false;
  o["finished"] = true;
  o["fault"] = py::none();
  o["problem"] = report.problem;
  o["certification_problem"] = py::none();
  o["roots"] = py::list();
  return o;
}

}  // namespace

std::string transcript_bytes(py::handle data) {
  if (PyBytes_Check(data.ptr())) return data.cast<std::string>();
  if (PyUnicode_Check(data.ptr()) || !PyObject_CheckBuffer(data.ptr())) {
    throw py::type_error("equalg: a transcript is bytes (a file read in binary mode), not " +
                         std::string(Py_TYPE(data.ptr())->tp_name));
  }
  Py_buffer view;
  if (PyObject_GetBuffer(data.ptr(), &view, PyBUF_SIMPLE) != 0) throw py::error_already_set();
  std::string bytes(static_cast<const char*>(view.buf), static_cast<std::size_t>(view.len));
  PyBuffer_Release(&view);
  return bytes;
}

py::list kept_equations(const equalg::KeptTranscript& transcript, py::handle module) {
  if (!transcript.problem.empty()) {
    throw py::value_error("equalg: " + transcript.problem);
  }
  const py::object typed = module.attr("TypedLine");
  const py::object result = module.attr("ResultLine");
  const py::object equation = module.attr("KeptEquation");
  py::list out;
  for (const equalg::KeptEquation& eq : transcript.equations) {
    py::list coefficients;
    for (const equalg::TypedLine& a : eq.coefficients) {
      py::dict fields;
      fields["line"] = a.line;
      fields["text"] = a.text;
      fields["value"] = a.value;
      coefficients.append(typed(**fields));
    }
    py::dict fields;
    fields["line"] = eq.line;
    fields["degree"] = eq.degree ? py::object(py::int_(static_cast<long long>(eq.degree->value)))
                                 : py::object(py::none());
    fields["coefficients"] = coefficients;
    fields["refused"] = eq.refused;
    fields["complete"] = eq.entry_complete;
    fields["roots"] = result_lines(eq.roots, result);
    fields["residuals"] = result_lines(eq.residuals, result);
    fields["fault"] = text_or_none(eq.fault);
    fields["ending"] = ending_name(eq.ending);
    fields["stopped"] = eq.ending == equalg::TranscriptEnding::kStopped;
    fields["problem"] = text_or_none(eq.problem);
    fields["problem_line"] =
        eq.problem_line > 0 ? py::object(py::int_(eq.problem_line)) : py::object(py::none());
    out.append(equation(**fields));
  }
  return out;
}

py::list checked_objects(const equalg::CheckedTranscript& report, const std::string& file) {
  py::list out;
  if (!report.problem.empty()) out.append(problem_object(report, file));
  for (const equalg::CheckedEquation& eq : report.equations) {
    out.append(equation_object(report, file, eq));
  }
  return out;
}

}  // namespace equalg_python
