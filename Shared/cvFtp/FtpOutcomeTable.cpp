#include "FtpOutcomeTable.h"

#include "FtpOutcome.h"

#include <algorithm>
#include <vector>

namespace cvFtp {

namespace {

enum class Phase { Any, BeforeData, AfterData };

constexpr int AnyCode = -1;
constexpr long AnyReply = -1;

// A row matches when every given column matches; the first matching row decides.
struct Row {
    std::vector<FtpStep> steps; // empty: any step
    std::vector<int> codes;     // libcurl results; {AnyCode}: any result
    long replyLow = AnyReply;   // server reply range, inclusive
    long replyHigh = AnyReply;
    Phase phase = Phase::Any;
    qint32 outcome = FtpOutcome::Failure;
};

using enum FtpStep;

const std::vector<Row> rows = {
    {{}, {CURLE_OK}, AnyReply, AnyReply, Phase::Any, FtpOutcome::Ok},
    {{}, {CURLE_ABORTED_BY_CALLBACK}, AnyReply, AnyReply, Phase::Any, FtpOutcome::Aborted},
    {{}, {CURLE_OUT_OF_MEMORY}, AnyReply, AnyReply, Phase::Any, FtpOutcome::OutOfMemory},
    {{}, {CURLE_URL_MALFORMAT}, AnyReply, AnyReply, Phase::Any, FtpOutcome::InvalidName},
    {{},
     {CURLE_COULDNT_RESOLVE_HOST, CURLE_COULDNT_RESOLVE_PROXY},
     AnyReply,
     AnyReply,
     Phase::Any,
     FtpOutcome::HostNotFound},
    {{},
     {CURLE_OPERATION_TIMEDOUT, CURLE_FTP_ACCEPT_TIMEOUT},
     AnyReply,
     AnyReply,
     Phase::Any,
     FtpOutcome::TimedOut},
    {{}, {CURLE_LOGIN_DENIED}, AnyReply, AnyReply, Phase::Any, FtpOutcome::LoginRefused},
    {{Connect}, {CURLE_COULDNT_CONNECT}, AnyReply, AnyReply, Phase::Any, FtpOutcome::CannotConnect},
    // A request the server never answered could not open a control connection: the server
    // has gone away since the login.
    {{}, {CURLE_COULDNT_CONNECT}, 0, 0, Phase::Any, FtpOutcome::CannotConnect},
    // Other connections after the login are data connections: in passive mode made by us.
    {{},
     {CURLE_COULDNT_CONNECT, CURLE_FTP_WEIRD_PASV_REPLY, CURLE_FTP_WEIRD_227_FORMAT, CURLE_FTP_CANT_GET_HOST},
     AnyReply,
     AnyReply,
     Phase::Any,
     FtpOutcome::PassiveRefused},
    {{},
     {CURLE_FTP_PORT_FAILED, CURLE_FTP_ACCEPT_FAILED},
     AnyReply,
     AnyReply,
     Phase::Any,
     FtpOutcome::CannotConnect},
    // A server that cannot write what it receives ends the upload with 451 ("Failure writing
    // to local file."), 452 or 552: its disk or the account's space is full.
    {{Upload}, {AnyCode}, 451, 452, Phase::Any, FtpOutcome::DiskFull},
    {{Upload}, {AnyCode}, 552, 552, Phase::Any, FtpOutcome::DiskFull},
    // A transfer that could not be opened fails plainly; one that broke off while moving data
    // is a failed write to the server or a read fault on the way back.
    {{Upload, Download}, {AnyCode}, AnyReply, AnyReply, Phase::BeforeData, FtpOutcome::Failure},
    {{Upload}, {AnyCode}, AnyReply, AnyReply, Phase::AfterData, FtpOutcome::Failure},
    {{Download}, {AnyCode}, AnyReply, AnyReply, Phase::AfterData, FtpOutcome::ReadFault},
    // The server's reply classes.
    {{}, {AnyCode}, 421, 421, Phase::Any, FtpOutcome::ConnectionDropped},
    {{}, {AnyCode}, 530, 530, Phase::Any, FtpOutcome::LoginRefused},
    {{Folder, Listing}, {AnyCode}, 550, 550, Phase::Any, FtpOutcome::PathNotFound},
    {{DeleteFile, Rename}, {AnyCode}, 550, 550, Phase::Any, FtpOutcome::FileNotFound},
    {{MakeFolder, RemoveFolder}, {AnyCode}, 550, 550, Phase::Any, FtpOutcome::AccessDenied},
    {{}, {AnyCode}, 553, 553, Phase::Any, FtpOutcome::InvalidName},
    {{}, {AnyCode}, 452, 452, Phase::Any, FtpOutcome::DiskFull},
    {{}, {AnyCode}, 552, 552, Phase::Any, FtpOutcome::DiskFull},
    {{}, {AnyCode}, 400, 599, Phase::Any, FtpOutcome::ServerRefused},
    // The control connection broke or the server spoke no FTP.
    {{},
     {CURLE_RECV_ERROR, CURLE_SEND_ERROR, CURLE_GOT_NOTHING, CURLE_PARTIAL_FILE, CURLE_WEIRD_SERVER_REPLY},
     AnyReply,
     AnyReply,
     Phase::Any,
     FtpOutcome::ConnectionDropped},
    {{}, {AnyCode}, AnyReply, AnyReply, Phase::Any, FtpOutcome::Failure},
};

template <typename T> bool listed(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool matches(const Row& row, const FtpFailure& failure) {
    if (!row.steps.empty() && !listed(row.steps, failure.step))
        return false;
    if (!listed(row.codes, AnyCode) && !listed(row.codes, static_cast<int>(failure.code)))
        return false;
    if (row.replyLow != AnyReply && (failure.reply < row.replyLow || failure.reply > row.replyHigh))
        return false;
    if (row.phase == Phase::BeforeData && failure.dataStarted)
        return false;
    if (row.phase == Phase::AfterData && !failure.dataStarted)
        return false;
    return true;
}

} // namespace

qint32 FtpOutcomeTable::outcome(const FtpFailure& failure) {
    for (const Row& row : rows)
        if (matches(row, failure))
            return row.outcome;
    return FtpOutcome::Failure;
}

} // namespace cvFtp
