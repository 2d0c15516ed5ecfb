// SPDX-License-Identifier: GPL-3.0-or-later
// The verdict of pairs measured outside a benchmark program (bench/startup.sh): reads one pair
// a line, "KEYLOFT FLOOR", and prints the case's row of bench/run-all.sh's table.
// Usage: bench_verdict CASE GOAL UNIT < pairs
//   GOAL: times:K, plus:AMOUNT, within:AMOUNT or none
#include "paired.h"

#include <QByteArrayList>

#include <cstdio>
#include <iostream>

namespace {

bool readGoal(const QByteArray &text, Paired::Goal *goal)
{
    const QList<QByteArray> parts = text.split(':');
    if (parts.size() == 1 && parts.first() == "none")
        return true;
    bool number = false;
    const double value = parts.size() == 2 ? parts.at(1).toDouble(&number) : 0;
    if (!number)
        return false;
    if (parts.first() == "times")
        *goal = Paired::Goal::times(value);
    else if (parts.first() == "plus")
        *goal = Paired::Goal::plus(value);
    else if (parts.first() == "within")
        *goal = Paired::Goal::within(value);
    else
        return false;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    Paired::Goal goal;
    if (argc != 4 || !readGoal(argv[2], &goal)) {
        std::fputs("usage: bench_verdict CASE times:K|plus:AMOUNT|within:AMOUNT|none UNIT "
                   "< pairs\n",
                   stderr);
        return 2;
    }
    std::vector<double> keylofts;
    std::vector<double> floors;
    for (double keyloft = 0, floor = 0; std::cin >> keyloft >> floor;) {
        keylofts.push_back(keyloft);
        floors.push_back(floor);
    }
    if (keylofts.empty() || !std::cin.eof()) {
        std::fputs("bench_verdict: no pairs, or a line that is not two numbers\n", stderr);
        return 1;
    }
    Paired::judge(argv[1], keylofts, floors, goal, argv[3]);
    return 0;
}
