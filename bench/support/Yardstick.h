#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

namespace BenchSupport {

// The program's path and its yardstick, timed in turn in every iteration of one benchmark: the
// program's time is the iteration's (manual time); the yardstick's average and the ratio of the
// two (the program's time divided by the yardstick's, 1.0 meaning as fast) are reported beside it.
class Yardstick {
public:
    using Clock = std::chrono::steady_clock;

    explicit Yardstick(benchmark::State& state) : m_state(state) {}
    Yardstick(const Yardstick&) = delete;
    Yardstick& operator=(const Yardstick&) = delete;
    ~Yardstick() { report(); }

    // Times the program's path as this iteration's time.
    template <typename Body> void program(Body&& body) {
        const double seconds = timed(body);
        m_program += seconds;
        m_state.SetIterationTime(seconds);
    }

    // Times the yardstick's path.
    template <typename Body> void yardstick(Body&& body) { m_yardstick += timed(body); }

    // The time both paths took so far, in seconds.
    double programSeconds() const { return m_program; }
    double yardstickSeconds() const { return m_yardstick; }

    template <typename Body> static double timed(Body&& body) {
        const auto start = Clock::now();
        body();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

private:
    void report() {
        const auto n = static_cast<double>(m_state.iterations());
        if (n <= 0 || m_yardstick <= 0)
            return;
        m_state.counters["yardstick_ms"] = m_yardstick / n * 1000.0;
        m_state.counters["ratio"] = m_program / m_yardstick;
    }

    benchmark::State& m_state;
    double m_program = 0;
    double m_yardstick = 0;
};

// Whether the file holds the text (the program's path did its work).
inline bool fileHolds(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
}

} // namespace BenchSupport
