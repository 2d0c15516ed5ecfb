// SPDX-License-Identifier: GPL-3.0-or-later
// Watches the X server in $DISPLAY for a program's first painted view: starts the program
// (its output goes to standard error), reads an area of the screen until text-bright pixels
// show there, and prints the milliseconds from just before the start to that moment and the
// program's peak memory 300 ms later ("ms kB"). Then it ends the program. Used by
// bench/startup.sh, on an Xvfb whose screen is black until a window paints.
// Usage: bench_firstpaint X Y WIDTH HEIGHT PROGRAM [ARGUMENT...]
#include "screenwatch.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

std::string peakMemoryKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::to_string(std::strtol(line.c_str() + 6, nullptr, 10));
    }
    return "0";
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 6) {
        std::fputs("usage: bench_firstpaint X Y WIDTH HEIGHT PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]);
    const int height = std::atoi(argv[4]);
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("bench_firstpaint: no X server in DISPLAY\n", stderr);
        return 1;
    }
    if (DefaultDepth(display, DefaultScreen(display)) != 24 || width <= 0 || height <= 0) {
        std::fputs("bench_firstpaint: needs a 24-bit screen and an area\n", stderr);
        return 1;
    }
    // The window of a program ended just before may take a moment to go.
    const Clock::time_point dark = Clock::now() + std::chrono::seconds(2);
    while (ScreenWatch::brightPixels(display, x, y, width, height) != 0) {
        if (Clock::now() > dark) {
            std::fputs("bench_firstpaint: the area shows something before the start\n", stderr);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // Ended with its watcher, whatever ends the watcher.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Standard output is the watcher's answer.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[5], argv + 5);
        _exit(127);
    }
    if (pid < 0)
        return 1;

    const Clock::time_point deadline = start + std::chrono::seconds(30);
    while (ScreenWatch::brightPixels(display, x, y, width, height) < ScreenWatch::TextPixels) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fputs("bench_firstpaint: the program ended before it painted\n", stderr);
            return 1;
        }
        if (Clock::now() > deadline) {
            std::fputs("bench_firstpaint: nothing painted within 30 s\n", stderr);
            stop(pid);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string peak = peakMemoryKb(pid);
    stop(pid);
    XCloseDisplay(display);
    std::printf("%.1f %s\n", ms, peak.c_str());
    return 0;
}
