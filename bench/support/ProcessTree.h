#pragma once

#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace BenchSupport {

// The memory of a process and all its descendants (the browser engine's helper processes
// included), as the sum of their proportional set sizes, so that pages shared between them count
// once. Reads /proc.
class ProcessTree {
public:
    explicit ProcessTree(qint64 root) : m_root(root) {}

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

private:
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
