#pragma once

#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <unistd.h>

namespace BenchSupport {

// The memory of a process and all its descendants (the browser engine's helper processes
// included), as the sum of their proportional set sizes, so that pages shared between them count
// once; and the processor time they used. Reads /proc.
class ProcessTree {
public:
    explicit ProcessTree(qint64 root) : m_root(root) {}

    // Processor time (user and system) used so far, in seconds: by the root process itself and
    // by its descendants (those still running; the engine's helpers live as long as their pages).
    struct Cpu {
        double root = 0;
        double descendants = 0;
        double total() const { return root + descendants; }
        Cpu operator+(const Cpu& other) const { return {root + other.root, descendants + other.descendants}; }
        Cpu operator-(const Cpu& other) const { return {root - other.root, descendants - other.descendants}; }
    };
    Cpu cpu() const { return cpu(members()); }
    // The same over the processes listed, so that a caller that samples often lists the tree once.
    Cpu cpu(const QList<qint64>& processes) const {
        Cpu used;
        for (const qint64 pid : processes)
            (pid == m_root ? used.root : used.descendants) += cpuOf(pid);
        return used;
    }

    // The tree's memory now, in bytes.
    qint64 memory() const {
        qint64 total = 0;
        for (const qint64 pid : members())
            total += pssOf(pid);
        return total;
    }

    // Takes a sample: the largest memory seen so far is kept.
    void sample() { m_peak = std::max(m_peak, memory()); }
    qint64 peak() const { return m_peak; }

    // The root and its descendants now.
    QList<qint64> members() const {
        QHash<qint64, QList<qint64>> children;
        const QStringList entries =
            QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            bool number = false;
            const qint64 pid = entry.toLongLong(&number);
            if (!number)
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            // "pid (name) state ppid …": the name may hold blanks, so read after its ")".
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1)
                children[fields.at(1).toLongLong()].append(pid);
        }
        QList<qint64> found{m_root};
        for (qsizetype i = 0; i < found.size(); ++i)
            found += children.value(found.at(i));
        return found;
    }

private:
    static double cpuOf(qint64 pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray line = stat.readAll();
        // After the name come the state (field 3 of the line), …, utime (14) and stime (15).
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            return 0;
        const auto ticks = static_cast<double>(fields.at(11).toLongLong() + fields.at(12).toLongLong());
        return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    static qint64 pssOf(qint64 pid) {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!rollup.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : rollup.readAll().split('\n'))
            if (line.startsWith("Pss:"))
                return line.mid(4).trimmed().split(' ').value(0).toLongLong() * 1024;
        return 0;
    }

    qint64 m_root;
    qint64 m_peak = 0;
};

} // namespace BenchSupport
