// fastest_run_reporter.h: the console report of a benchmark program (only the mean, median
// and spread when the runs are repeated) that also keeps, for every benchmark family and
// argument, the figure of the fastest repetition: the one least disturbed by the rest of the
// machine. The programs print their own tables from these figures at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace equalg::bench {

class FastestRunReporter : public benchmark::ConsoleReporter {
 public:
  // figure(run) is the number kept, the lower the faster; NaN leaves the run out.
  explicit FastestRunReporter(std::function<double(const Run&)> figure)
      : figure_(std::move(figure)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1) shown.push_back(run);
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      // Names are family/argument, then the options the library adds (/repeats:10, ...).
      const std::string name = run.benchmark_name();
      const std::size_t slash = name.find('/');
      if (slash == std::string::npos) continue;
      const double value = figure_(run);
      if (std::isnan(value)) continue;
      const std::string family = name.substr(0, slash);
      const std::string argument = name.substr(slash + 1, name.find('/', slash + 1) - slash - 1);
      const auto [kept, added] = fastest_[argument].try_emplace(family, value);
      if (!added && value < kept->second) kept->second = value;
    }
    ConsoleReporter::ReportRuns(shown);
  }

  // The fastest figure of family/argument; NaN when none was run.
  double fastest(const std::string& family, const std::string& argument) const {
    const auto row = fastest_.find(argument);
    if (row == fastest_.end()) return NAN;
    const auto figure = row->second.find(family);
    return figure == row->second.end() ? NAN : figure->second;
  }

 private:
  std::function<double(const Run&)> figure_;
  std::map<std::string, std::map<std::string, double>> fastest_;  // argument -> family -> figure
};

}  // namespace equalg::bench
