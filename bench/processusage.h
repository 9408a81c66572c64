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

// Resident memory now, in MiB.
inline double residentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

struct IdleUsage {
    double seconds = 0;
    double cpuMs = 0;
    double peakRssMiB = 0;   // the largest of the samples taken every second
};

// Lets the event loop run for `seconds` and answers the CPU time it took and the largest
// resident memory seen (sampled at the start, every second and at the end).
inline IdleUsage measureIdle(double seconds)
{
    IdleUsage usage;
    usage.peakRssMiB = residentMiB();
    QEventLoop loop;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&usage] { usage.peakRssMiB = std::max(usage.peakRssMiB, residentMiB()); });
    QElapsedTimer clock;
    const double cpuBefore = processCpuMs();
    clock.start();
    sampler.start(1000);
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    usage.cpuMs = processCpuMs() - cpuBefore;
    usage.seconds = double(clock.elapsed()) / 1000.0;
    usage.peakRssMiB = std::max(usage.peakRssMiB, residentMiB());
    return usage;
}

} // namespace zelmo::bench
