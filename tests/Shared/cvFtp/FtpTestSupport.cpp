/*
 * Supplies what the FTP tests share: a recorder for the client's signals, helpers that reduce
 * files, trees and command logs to comparable values, and wrappers that run Python test servers as
 * child processes. A server is started first; its host, user and password then go to the client's
 * Open. Afterwards tests compare the recorded events, the files on disk or the commands the server
 * logged. The servers and the tests exchange data through log files, which are read afresh on each
 * request.
 */
#include "FtpTestSupport.h"
#include "support/WaitUntil.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QXmlStreamReader>
#include <algorithm>

using cvFtp::cvFtpObj;

namespace FtpTest {

// The connections have no context object and last as long as ftp does, so this log must outlive
// any signal ftp can still send. Sizes arrive as two 32-bit halves: high 1 and low 5 make
// 4294967301. The cast to 64 bits has to come before the shift, or the high half would be lost.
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
        // Called after the event is recorded, so a callback that inspects the log already finds
        // this report in it.
        if (onProgress)
            onProgress(bytes);
    });
    QObject::connect(&ftp, &cvFtpObj::FileComplete,
                     [this] { m_events.append(QStringLiteral("FileComplete")); });
    QObject::connect(&ftp, &cvFtpObj::OperationComplete,
                     [this] { m_events.append(QStringLiteral("OperationComplete")); });
}

// Keeps only the last of each run of Progress events, so a test need not know how many arrived:
// Progress(10), Progress(20), FileComplete becomes Progress(20), FileComplete. Runs parted by
// another event stay separate.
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

// Repeatable bytes from a xorshift generator: the same size and seed give the same content, and a
// shorter result is the beginning of a longer one with that seed. The generator cannot leave a
// zero state, so the added constant is what lets seed 0 work.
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

// Maps paths relative to the folder to file contents. Hidden files are asked for explicitly, as
// names like .htaccess would be left out otherwise. Folders get no entry, so an empty one leaves
// no trace here.
QMap<QString, QByteArray> filesBelow(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), TamselTest::readFile(path));
    }
    return files;
}

// Lists the root and its direct children as "element:name", such as "root:/" and "dir:a".
QStringList treeItems(const QString& treeText) {
    QStringList items;
    QXmlStreamReader reader(treeText);
    while (reader.readNextStartElement()) {
        items.append(reader.name().toString() + QLatin1Char(':') +
                     reader.attributes().value("name").toString());
        // The root is entered, while each child is read to its end. Without the skip, the next
        // call would meet the child's end tag, return false and stop the loop after the first
        // child.
        if (reader.name() != QLatin1String("root"))
            reader.skipCurrentElement();
    }
    // A parse error becomes an item of its own, so malformed text cannot pass for a shorter
    // listing.
    if (reader.hasError())
        items.append(QStringLiteral("error:") + reader.errorString());
    return items;
}

qint32 treeText(cvFtpObj& ftp, const QString& folder, QString* text) {
    QString out;
    // Starts at -1 so that a call which never sets the outcome is not taken for success, which is
    // 0.
    qint32 outcome = -1;
    ftp.GetFtpTreeStruct(folder, out, outcome);
    if (text)
        *text = out;
    return outcome;
}

QStringList sortedItems(const QString& text) {
    QStringList items = treeItems(text);
    // The root stays in front and only its children are sorted; the check is needed because
    // begin() + 1 is invalid for an empty list.
    if (!items.isEmpty())
        std::sort(items.begin() + 1, items.end());
    return items;
}

// Direct entries only, hidden ones included, sorted by name. A folder that does not exist gives an
// empty list, just like an empty one.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Keeps the commands that store, rename or delete, in their order. The eight random digits of
// temporary names are masked so that runs compare equal: "STOR ~tamsel-0a1b2c3d.txt" becomes "STOR
// ~tamsel-*.txt".
QList<QByteArray> fileCommands(const QList<QByteArray>& commands) {
    static const QRegularExpression random(QStringLiteral("~tamsel-[0-9a-f]{8}([.-])"));
    QList<QByteArray> found;
    for (const QByteArray& command : commands)
        for (const char* verb : {"STOR ", "RNFR ", "RNTO ", "DELE "})
            if (command.startsWith(verb))
                found.append(
                    QString::fromUtf8(command).replace(random, QStringLiteral("~tamsel-*\\1")).toUtf8());
    return found;
}

QString python() {
    // Debian's own interpreter, which has python3-pyftpdlib.
    return QStringLiteral("/usr/bin/python3");
}

namespace {

const QString PyftpdlibUser = QStringLiteral("tamsel");
const QString PyftpdlibPassword = QStringLiteral("s3cret word");
// vsftpd's account is its anonymous one, which takes only the password it was given.
const QString VsftpdUser = QStringLiteral("anonymous");
const QString VsftpdPassword = QStringLiteral("an0ther secret");

// The command lines a test server wrote to its log, one a line in hexadecimal.
QList<QByteArray> commandsLoggedIn(const QString& logPath) {
    // A log that cannot be opened gives an empty list, the same as one without commands. The
    // hexadecimal form keeps any bytes inside a command from being taken for line ends.
    QList<QByteArray> lines;
    QFile log(logPath);
    if (log.open(QIODevice::ReadOnly))
        for (const QByteArray& line : log.readAll().split('\n'))
            if (!line.isEmpty())
                lines.append(QByteArray::fromHex(line));
    return lines;
}

// The states of the TCP connections on this machine whose other end is the loopback port:
// "01" established, "08" closed by the other end and not yet by this one, and so on.
QList<QByteArray> connectionStates(quint16 port) {
    QList<QByteArray> states;
    // Both tables are read because a socket is listed in just one of them, depending on its
    // address family; a table that is absent is passed over.
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // "sl local_address rem_address st ...", addresses as hex "ADDRESS:PORT".
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 4)
                continue;
            // The port is the hexadecimal part after the last colon, so "0100007F:0015" gives 21.
            // The heading line has no colon in this column and drops out here. Matching the remote
            // port leaves out the server's own sockets, which have it as their local port.
            const qsizetype colon = fields[2].lastIndexOf(':');
            bool ok = false;
            const uint remotePort = fields[2].mid(colon + 1).toUInt(&ok, 16);
            if (colon > 0 && ok && remotePort == port)
                states.append(fields[3]);
        }
    }
    return states;
}

} // namespace

// The kind is stored first because user() and password() choose by it and must agree with the
// arguments passed here. A negative fileSizeLimit means none, and the limit is used for vsftpd
// alone.
bool FtpServer::start(ServerKind kind, const QString& root, int idleTimeoutSeconds, qint64 fileSizeLimit) {
    m_kind = kind;
    const QString idle = QString::number(idleTimeoutSeconds);
    if (kind == ServerKind::Vsftpd) {
        QStringList arguments{QStringLiteral(TAMSEL_VSFTPD_SERVER_SCRIPT),
                              QStringLiteral("--root"),
                              root,
                              QStringLiteral("--password"),
                              VsftpdPassword,
                              QStringLiteral("--idle-timeout"),
                              idle};
        if (fileSizeLimit >= 0)
            arguments << QStringLiteral("--file-size-limit") << QString::number(fileSizeLimit);
        return m_process.start(python(), arguments);
    }
    return m_process.start(python(),
                           {QStringLiteral(TAMSEL_FTP_SERVER_SCRIPT), QStringLiteral("--root"), root,
                            QStringLiteral("--user"), PyftpdlibUser, QStringLiteral("--password"),
                            PyftpdlibPassword, QStringLiteral("--idle-timeout"), idle});
}

// Starts the pyftpdlib server with a command log, which commands() reads later. An empty behaviour
// passes no such option, for tests that want only the log.
bool FtpServer::startMisbehaving(const QString& root, const QString& behaviour, const QString& logPath) {
    m_kind = ServerKind::Pyftpdlib;
    m_logPath = logPath;
    QStringList arguments{QStringLiteral(TAMSEL_FTP_SERVER_SCRIPT),
                          QStringLiteral("--root"),
                          root,
                          QStringLiteral("--user"),
                          PyftpdlibUser,
                          QStringLiteral("--password"),
                          PyftpdlibPassword,
                          QStringLiteral("--log"),
                          logPath};
    if (!behaviour.isEmpty())
        arguments << QStringLiteral("--behaviour") << behaviour;
    return m_process.start(python(), arguments);
}

QList<QByteArray> FtpServer::commands() const {
    return commandsLoggedIn(m_logPath);
}

QString FtpServer::host() const {
    // The port comes from the running process, so this is meaningful only after a successful
    // start.
    return QStringLiteral("127.0.0.1:%1").arg(m_process.port());
}

QString FtpServer::user() const {
    return m_kind == ServerKind::Vsftpd ? VsftpdUser : PyftpdlibUser;
}

QString FtpServer::password() const {
    return m_kind == ServerKind::Vsftpd ? VsftpdPassword : PyftpdlibPassword;
}

// Waits until the server has closed its end while the client still holds its own. Both conditions
// are needed: with several connections, one may be closed while another is still established.
bool FtpServer::waitForHangUp(int timeoutMs) const {
    const auto hungUp = [this] {
        const QList<QByteArray> states = connectionStates(m_process.port());
        return states.contains("08") && !states.contains("01");
    };
    return TamselTest::waitUntil(hungUp, timeoutMs);
}

void PrintTo(ServerKind kind, std::ostream* out) {
    *out << (kind == ServerKind::Vsftpd ? "vsftpd" : "pyftpdlib");
}

// The folder has to exist before the server is started with it as its root.
void RealServerTest::SetUp() {
    m_root = env->root() + QStringLiteral("/server");
    ASSERT_TRUE(QDir().mkpath(m_root));
    startServer();
}

void RealServerTest::startServer(int idleTimeoutSeconds) {
    // The old process is stopped before the new one starts, and host, user and password are read
    // again afterwards because the port may have changed.
    m_server.stop();
    ASSERT_TRUE(m_server.start(serverKind(), m_root, idleTimeoutSeconds))
        << m_server.errorText().toStdString();
    m_host = m_server.host();
    m_user = m_server.user();
    m_password = m_server.password();
}

void RealServerTest::open(cvFtpObj& ftp) {
    qint32 outcome = -1;
    ftp.Open(m_host, m_user, m_password, outcome);
    ASSERT_EQ(outcome, 0);
}

// Lies beside the "server" folder, so local and served files cannot mix. The path is only
// composed; nothing is created.
QString RealServerTest::localPath(const QString& relative) const {
    return env->root() + QStringLiteral("/local/") + relative;
}

// The count of received data goes to a second file, named after the log with ".received" added;
// received() builds the same name, so the two must change together.
bool ScriptedServer::start(const QString& mode, const QString& logPath) {
    m_logPath = logPath;
    return m_server.start(python(), {QStringLiteral(TAMSEL_SCRIPTED_FTP_SERVER), QStringLiteral("--mode"),
                                     mode, QStringLiteral("--log"), logPath, QStringLiteral("--received"),
                                     logPath + QStringLiteral(".received")});
}

qint64 ScriptedServer::received() const {
    QFile file(m_logPath + QStringLiteral(".received"));
    // A missing file or text that is no number also gives 0, so 0 can mean that the server has not
    // written its count yet.
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

QString ScriptedServer::host() const {
    return QStringLiteral("127.0.0.1:%1").arg(m_server.port());
}

QList<QByteArray> ScriptedServer::commands() const {
    return commandsLoggedIn(m_logPath);
}

} // namespace FtpTest
