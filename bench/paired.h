// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// Keyloft and its floor timed in pairs, one right after the other: a shared machine's drift,
// which moves separate runs by a quarter, cancels out of each pair's ratio.
namespace Paired {

// PAIRS from the environment, never fewer than 11: fewer medians lie.
inline int pairs() { return std::max(11, qEnvironmentVariableIntValue("PAIRS")); }

// The value at share (0.5: the median) of the sorted values.
inline double quantile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const double at = share * double(values.size() - 1);
    const auto below = std::size_t(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - double(below));
}

// The medians of a run, for a verdict.
struct Result
{
    double floor;
    double keyloft;
    double ratio;
};

// Each side returns the milliseconds it measured. One unrecorded pair warms both up; then
// each goes first every other time, so that neither always meets the other's leftovers.
// Prints one line: both medians and the median ratio, with its quartiles.
inline Result run(const QByteArray &name, const std::function<double()> &floor,
                  const std::function<double()> &keyloft)
{
    floor();
    keyloft();
    std::vector<double> floors;
    std::vector<double> keylofts;
    std::vector<double> ratios;
    const int n = pairs();
    for (int i = 0; i < n; ++i) {
        double floorMs = 0;
        double keyloftMs = 0;
        if (i % 2 == 0) {
            keyloftMs = keyloft();
            floorMs = floor();
        } else {
            floorMs = floor();
            keyloftMs = keyloft();
        }
        floors.push_back(floorMs);
        keylofts.push_back(keyloftMs);
        ratios.push_back(keyloftMs / floorMs);
    }
    std::printf("%-30s floor %9.2f ms  keyloft %9.2f ms  ratio %6.2f  (quartiles %.2f-%.2f, "
                "%d pairs)\n",
                name.constData(), quantile(floors, 0.5), quantile(keylofts, 0.5),
                quantile(ratios, 0.5), quantile(ratios, 0.25), quantile(ratios, 0.75), n);
    std::fflush(stdout);
    return { quantile(floors, 0.5), quantile(keylofts, 0.5), quantile(ratios, 0.5) };
}

} // namespace Paired
