// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scratchhome.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// A Google Benchmark program's main, run in a scratch home of its own.
inline int runInScratchHome(int argc, char *argv[], const QTemporaryDir &aHome)
{
    useScratchHome(aHome.path());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
