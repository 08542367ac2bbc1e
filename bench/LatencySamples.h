#pragma once

#include <chrono>
#include <string>
#include <vector>

// Press-to-receipt times of one benchmark run, and their summary as figure lines on standard output:
//   figure<TAB><name>.p50<TAB><value><TAB>ms   (likewise .p99, .max and .count)
// scripts/bench collects these lines into its table. One thread only.
class LatencySamples {
public:
    void add(std::chrono::steady_clock::duration sample) { m_samples.push_back(sample); }
    std::size_t count() const { return m_samples.size(); }

    // The q-quantile (0…1) in milliseconds, by the nearest-rank method; 0 when empty.
    double quantileMs(double q) const;
    void printFigures(const std::string& name) const;

private:
    std::vector<std::chrono::steady_clock::duration> m_samples;
};

// One figure line, for benchmarks that measure something other than latency.
void printFigure(const std::string& name, double value, const char* unit);
