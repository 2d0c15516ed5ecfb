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

// What Keyloft's median must stay within: a multiple of the floor's (compared with the median
// of the pairs' ratios, which the drift between pairs leaves alone), the floor's median plus a
// margin, or a fixed amount. Unset: the case is shown for reference only.
struct Goal
{
    enum class Kind { Unset, Times, Plus, Within };
    Kind kind = Kind::Unset;
    double value = 0;

    static Goal times(double k) { return { Kind::Times, k }; }
    static Goal plus(double amount) { return { Kind::Plus, amount }; }
    static Goal within(double amount) { return { Kind::Within, amount }; }

    bool isSet() const { return kind != Kind::Unset; }

    QByteArray text(const char *unit) const
    {
        const QByteArray amount = QByteArray::number(value, 'g', 4);
        switch (kind) {
        case Kind::Times:
            return "<= " + amount + " x floor";
        case Kind::Plus:
            return "<= floor + " + amount + ' ' + unit;
        case Kind::Within:
            return "<= " + amount + ' ' + unit;
        case Kind::Unset:
            break;
        }
        return {};
    }

    bool holds(const Result &result) const
    {
        switch (kind) {
        case Kind::Times:
            return result.ratio <= value;
        case Kind::Plus:
            return result.keyloft <= result.floor + value;
        case Kind::Within:
            return result.keyloft <= value;
        case Kind::Unset:
            break;
        }
        return true;
    }
};

// Prints one case as a row of bench/run-all.sh's table (it collects the lines that start with
// "| "): both medians, the median ratio with its quartiles, the goal and the verdict.
inline void report(const QByteArray &name, const Result &result, double ratioLow, double ratioHigh,
                   int n, const Goal &goal, const char *unit = "ms")
{
    const char *verdict = !goal.isSet() ? "" : goal.holds(result) ? "holds" : "MISSES";
    std::printf("| %s | %.2f %s | %.2f %s | %.2f (%.2f-%.2f, %d pairs) | %s | %s |\n",
                name.constData(), result.floor, unit, result.keyloft, unit, result.ratio, ratioLow,
                ratioHigh, n, goal.text(unit).constData(), verdict);
    std::fflush(stdout);
}

// The medians of measured pairs (Keyloft's, the floor's), printed as a row with its verdict.
inline Result judge(const QByteArray &name, const std::vector<double> &keylofts,
                    const std::vector<double> &floors, const Goal &goal, const char *unit = "ms")
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < keylofts.size(); ++i)
        ratios.push_back(keylofts[i] / floors[i]);
    const Result result { quantile(floors, 0.5), quantile(keylofts, 0.5), quantile(ratios, 0.5) };
    report(name, result, quantile(ratios, 0.25), quantile(ratios, 0.75), int(ratios.size()), goal,
           unit);
    return result;
}

// Each side returns what it measured (milliseconds, unless unit says otherwise). One
// unrecorded pair warms both up; then each goes first every other time, so that neither always
// meets the other's leftovers.
inline Result run(const QByteArray &name, const std::function<double()> &floor,
                  const std::function<double()> &keyloft, const Goal &goal = {},
                  const char *unit = "ms")
{
    floor();
    keyloft();
    std::vector<double> floors;
    std::vector<double> keylofts;
    const int n = pairs();
    for (int i = 0; i < n; ++i) {
        if (i % 2 == 0) {
            keylofts.push_back(keyloft());
            floors.push_back(floor());
        } else {
            floors.push_back(floor());
            keylofts.push_back(keyloft());
        }
    }
    return judge(name, keylofts, floors, goal, unit);
}

} // namespace Paired
