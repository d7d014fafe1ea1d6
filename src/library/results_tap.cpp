// results_tap.cpp: the root lines x( k )= re [+ i|- i im] and the residual lines
// VALORE di P (x( j )): P [ + i| - i |Q|] read back from their items, never from their text.
#include "library/results_tap.h"

#include <cstddef>

namespace equalg::library {
namespace {

constexpr std::string_view kRootLine = "x(";
constexpr std::string_view kResidualLine = "VALORE di P (x(";

void put(std::vector<std::complex<double>>& by_number, double number, std::complex<double> v) {
  const auto position = static_cast<std::size_t>(number);  // 1 .. 80, whole
  if (by_number.size() < position) by_number.resize(position);
  by_number[position - 1] = v;
}

}  // namespace

void ResultsTap::write_text(std::string_view text, bool end_line) {
  if (next_) next_->write_text(text, false);
  if (numbers_.empty() && first_text_.empty()) {
    first_text_ = text;
  } else if (numbers_.size() == 2) {
    sign_text_ = text;
  }
  if (end_line) line_end();
}

void ResultsTap::write_number(double value, bool end_line) {
  if (next_) next_->write_number(value, false);
  numbers_.push_back(value);
  if (end_line) line_end();
}

void ResultsTap::line_end() {
  if (next_) next_->line_end();
  take_line();
  first_text_.clear();
  sign_text_.clear();
  numbers_.clear();
}

void ResultsTap::take_line() {
  const bool root = first_text_ == kRootLine;
  if (!root && first_text_ != kResidualLine) return;
  if (numbers_.size() < 2) return;
  double im = 0;
  if (numbers_.size() == 3) {
    const bool minus = sign_text_.find('-') != std::string::npos;
    im = minus ? -numbers_[2] : numbers_[2];
  }
  put(root ? roots : residuals, numbers_[0], {numbers_[1], im});
}

}  // namespace equalg::library
