#include "FtpTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QXmlStreamReader>

using cvFtp::cvFtpObj;

namespace FtpTest {

EventLog::EventLog(cvFtpObj& ftp) {
    QObject::connect(&ftp, &cvFtpObj::StartProgress,
                     [this](qint32 direction, qint32 files, quint32 low, quint32 high) {
                         m_events.append(QStringLiteral("StartProgress(%1,%2,%3)")
                                             .arg(direction)
                                             .arg(files)
                                             .arg((quint64(high) << 32) | low));
                     });
    QObject::connect(&ftp, &cvFtpObj::FileName, [this](const QString& file, quint32 low, quint32 high) {
        m_events.append(QStringLiteral("FileName(%1,%2)").arg(file).arg((quint64(high) << 32) | low));
    });
    QObject::connect(&ftp, &cvFtpObj::Progress, [this](quint32 low, quint32 high) {
        const qint64 bytes = static_cast<qint64>((quint64(high) << 32) | low);
        m_events.append(QStringLiteral("Progress(%1)").arg(bytes));
        m_progress.append(bytes);
        if (onProgress)
            onProgress(bytes);
    });
    QObject::connect(&ftp, &cvFtpObj::FileComplete,
                     [this] { m_events.append(QStringLiteral("FileComplete")); });
    QObject::connect(&ftp, &cvFtpObj::OperationComplete,
                     [this] { m_events.append(QStringLiteral("OperationComplete")); });
}

QStringList EventLog::summary() const {
    QStringList result;
    for (const QString& event : m_events) {
        if (event.startsWith(QLatin1String("Progress(")) && !result.isEmpty() &&
            result.last().startsWith(QLatin1String("Progress(")))
            result.last() = event;
        else
            result.append(event);
    }
    return result;
}

void EventLog::clear() {
    m_events.clear();
    m_progress.clear();
}

QByteArray patternBytes(qint64 size, int seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 2463534242u + static_cast<quint32>(seed);
    for (qint64 i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes[i] = static_cast<char>(state & 0xFF);
    }
    return bytes;
}

QMap<QString, QByteArray> filesBelow(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), TamselTest::readFile(path));
    }
    return files;
}

QStringList treeItems(const QString& treeText) {
    QStringList items;
    QXmlStreamReader reader(treeText);
    while (reader.readNextStartElement()) {
        items.append(reader.name().toString() + QLatin1Char(':') +
                     reader.attributes().value("name").toString());
        if (reader.name() != QLatin1String("root"))
            reader.skipCurrentElement();
    }
    if (reader.hasError())
        items.append(QStringLiteral("error:") + reader.errorString());
    return items;
}

QString python() {
    // Debian's own interpreter, which has python3-pyftpdlib.
    return QStringLiteral("/usr/bin/python3");
}

void RealServerTest::SetUp() {
    m_root = env->root() + QStringLiteral("/server");
    ASSERT_TRUE(QDir().mkpath(m_root));
    ASSERT_TRUE(m_server.start(python(),
                               {QStringLiteral(TAMSEL_FTP_SERVER_SCRIPT), QStringLiteral("--port"),
                                QStringLiteral("{port}"), QStringLiteral("--root"), m_root,
                                QStringLiteral("--user"), m_user, QStringLiteral("--password"), m_password}))
        << m_server.errorText().toStdString();
    m_host = QStringLiteral("127.0.0.1:%1").arg(m_server.port());
}

void RealServerTest::open(cvFtpObj& ftp) {
    qint32 outcome = -1;
    ftp.Open(m_host, m_user, m_password, outcome);
    ASSERT_EQ(outcome, 0);
}

QString RealServerTest::localPath(const QString& relative) const {
    return env->root() + QStringLiteral("/local/") + relative;
}

bool ScriptedServer::start(const QString& mode, const QString& logPath) {
    m_logPath = logPath;
    return m_server.start(python(), {QStringLiteral(TAMSEL_SCRIPTED_FTP_SERVER), QStringLiteral("--port"),
                                     QStringLiteral("{port}"), QStringLiteral("--mode"), mode,
                                     QStringLiteral("--log"), logPath});
}

QString ScriptedServer::host() const {
    return QStringLiteral("127.0.0.1:%1").arg(m_server.port());
}

QList<QByteArray> ScriptedServer::commands() const {
    QList<QByteArray> lines;
    QFile log(m_logPath);
    if (log.open(QIODevice::ReadOnly))
        for (const QByteArray& line : log.readAll().split('\n'))
            if (!line.isEmpty())
                lines.append(QByteArray::fromHex(line));
    return lines;
}

} // namespace FtpTest
