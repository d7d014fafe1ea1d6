// kept_transcripts.h: read_transcript's equations and check_transcript's report as Python
// objects: small classes for the equations, and for the check the objects of
// equalg --check --json, field for field.
#pragma once

#include <pybind11/complex.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>  // in every file of the module, as pybind11 asks

#include <string>

#include "equalg/equalg.h"

namespace equalg_python {

namespace py = pybind11;

// The classes of read_transcript's results, defined in Python in the module's namespace.
extern const char* const kTranscriptClasses;

// The bytes of a transcript given as bytes, bytearray, memoryview or any other contiguous
// buffer; TypeError for anything else (a str among them: files are read in binary mode).
std::string transcript_bytes(py::handle data);

// The equations as KeptEquation objects of the module; ValueError when the bytes are no
// transcript at all.
py::list kept_equations(const equalg::KeptTranscript& transcript, py::handle module);

// One dict per equation (and one for bytes that are no transcript), as the JSON of
// equalg --check --json gives them for a file named file: the same fields in the same order,
// None where the JSON has null (a bound that is not finite among them).
py::list checked_objects(const equalg::CheckedTranscript& report, const std::string& file);

}  // namespace equalg_python
