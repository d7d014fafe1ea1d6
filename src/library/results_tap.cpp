// results_tap.cpp: the values of the root and residual lines, taken from the lines as the
// steps give them.
#include "library/results_tap.h"

#include <cstddef>

namespace equalg::library {
namespace {

namespace report = core::report;

void put(std::vector<std::complex<double>>& by_number, int number, std::complex<double> v) {
  const auto position = static_cast<std::size_t>(number);  // 1 .. 80
  if (by_number.size() < position) by_number.resize(position);
  by_number[position - 1] = v;
}

}  // namespace

void ResultsTap::write(const core::ReportEvent& event) {
  if (next_) next_->write(event);
  if (const auto* r = std::get_if<report::RealRoot>(&event)) {
    put(roots, r->number, {r->x, 0});
  } else if (const auto* c = std::get_if<report::ComplexRoot>(&event)) {
    put(roots, c->number, c->value());
  } else if (const auto* p = std::get_if<report::RealResidual>(&event)) {
    put(residuals, p->number, {p->p, 0});
  } else if (const auto* q = std::get_if<report::ComplexResidual>(&event)) {
    put(residuals, q->number, {q->p, q->q});
  }
}

}  // namespace equalg::library
