#pragma once
// What a process costs while it idles: its CPU time (every thread) and its resident memory,
// measured the same way in the counter benchmark and in its minimal Qt Quick baseline.
// Resident memory is read from /proc (Linux); elsewhere it reads 0.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <fstream>
#include <string>

namespace zelmo::bench {

// CPU time of the whole process so far, in milliseconds.
inline double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Resident memory now, in MiB: all of it, and its two parts: what the process wrote itself
// (heap, stacks, the script engine's heap, the window's pixels) and the pages of mapped
// files (the executable, the libraries, fonts) it has touched.
struct Resident {
    double totalMiB = 0;
    double anonMiB = 0;
    double fileMiB = 0;
};

inline Resident resident()
{
    Resident now;
    std::ifstream status("/proc/self/status");
    std::string line;
    auto field = [&line](const char *name) {
        return line.rfind(name, 0) == 0 ? std::stod(line.substr(std::string(name).size())) / 1024.0 : -1.0;
    };
    while (std::getline(status, line)) {
        if (const double v = field("VmRSS:"); v >= 0)
            now.totalMiB = v;
        else if (const double f = field("RssFile:"); f >= 0)
            now.fileMiB = f;
    }
    // The rest is anonymous or shared memory (the script engine's heap is shared memory).
    now.anonMiB = now.totalMiB - now.fileMiB;
    return now;
}

struct IdleUsage {
    double seconds = 0;
    double cpuMs = 0;
    double peakRssMiB = 0;   // the largest of the samples taken every second
    Resident atPeak;         // that sample, in its parts
};

// Lets the event loop run for `seconds` and answers the CPU time it took and the largest
// resident memory seen (sampled at the start, every second and at the end).
inline IdleUsage measureIdle(double seconds)
{
    IdleUsage usage;
    auto sample = [&usage] {
        const Resident now = resident();
        if (now.totalMiB > usage.peakRssMiB) {
            usage.peakRssMiB = now.totalMiB;
            usage.atPeak = now;
        }
    };
    sample();
    QEventLoop loop;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, sample);
    QElapsedTimer clock;
    const double cpuBefore = processCpuMs();
    clock.start();
    sampler.start(1000);
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    usage.cpuMs = processCpuMs() - cpuBefore;
    usage.seconds = double(clock.elapsed()) / 1000.0;
    sample();
    return usage;
}

} // namespace zelmo::bench
