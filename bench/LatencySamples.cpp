#include "LatencySamples.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

double LatencySamples::quantileMs(double q) const {
    if (m_samples.empty()) {
        return 0.0;
    }
    std::vector<std::chrono::steady_clock::duration> sorted = m_samples;
    std::sort(sorted.begin(), sorted.end());
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size())));
    const std::size_t index = std::clamp<std::size_t>(rank, 1, sorted.size()) - 1;
    return std::chrono::duration<double, std::milli>(sorted[index]).count();
}

void LatencySamples::printFigures(const std::string& name) const {
    printFigure(name + ".p50", quantileMs(0.50), "ms");
    printFigure(name + ".p99", quantileMs(0.99), "ms");
    printFigure(name + ".max", quantileMs(1.0), "ms");
    printFigure(name + ".count", static_cast<double>(count()), "presses");
}

void printFigure(const std::string& name, double value, const char* unit) {
    std::printf("figure\t%s\t%.3f\t%s\n", name.c_str(), value, unit);
    std::fflush(stdout);
}
