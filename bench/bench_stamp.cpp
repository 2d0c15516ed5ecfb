// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in opener that only tells when it started: writes the monotonic clock's reading in
// nanoseconds to the file it is handed, through a temporary name so that a reader never sees
// half of it. bench_keys starts it as KEYLOFT_OPENER.
#include <cstdio>
#include <ctime>
#include <string>

int main(int argc, char *argv[])
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (argc != 2)
        return 2;
    const std::string part = std::string(argv[1]) + ".part";
    FILE *file = std::fopen(part.c_str(), "w");
    if (!file)
        return 1;
    std::fprintf(file, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    if (std::fclose(file) != 0)
        return 1;
    return std::rename(part.c_str(), argv[1]) == 0 ? 0 : 1;
}
