/*
 * Checks how a finished libcurl call is turned into one outcome number. Each table row combines
 * the curl result, the server's reply code, the step being done and whether data had begun to
 * flow, because the curl result alone is often ambiguous. A second test checks the arithmetic that
 * packs system error numbers into the HRESULT form used by the outcomes.
 */
#include "cvFtp/FtpOutcomeTable.h"
#include "cvFtp/FtpOutcome.h"

#include <gtest/gtest.h>

namespace FtpOutcome = cvFtp::FtpOutcome;
using cvFtp::FtpOutcomeTable;
using cvFtp::FtpStep;

namespace {

// One set of inputs with its expected outcome; what is printed when the row fails, so it should
// tell rows apart. A reply of 0 stands in the rows that have no server reply.
struct OutcomeCase {
    const char* what;
    CURLcode code;
    long reply;
    FtpStep step;
    bool dataStarted;
    qint32 outcome;
};

} // namespace

TEST(FtpOutcomeTable, MapsLibcurlResultsAndReplyClassesToOutcomes) {
    using enum FtpStep;
    // Rows that share a curl result show what decides between them. CURLE_COULDNT_CONNECT at
    // Listing means CannotConnect with reply 0, but PassiveRefused with reply 229, since the
    // server had answered and only the data port failed. Reply 550 becomes PathNotFound for Folder
    // and Listing, FileNotFound for DeleteFile and Rename, and AccessDenied for MakeFolder and
    // RemoveFolder. Reply 553 is InvalidName for MakeFolder but plain Failure for Upload, so a
    // change to one reply has to be checked against each step.
    const OutcomeCase cases[] = {
        {"success", CURLE_OK, 226, Download, true, 0},
        {"cancelled by a callback", CURLE_ABORTED_BY_CALLBACK, 150, Upload, true, FtpOutcome::Aborted},
        {"host name unknown", CURLE_COULDNT_RESOLVE_HOST, 0, Connect, false, FtpOutcome::HostNotFound},
        {"nothing listens", CURLE_COULDNT_CONNECT, 0, Connect, false, FtpOutcome::CannotConnect},
        {"login refused", CURLE_LOGIN_DENIED, 530, Connect, false, FtpOutcome::LoginRefused},
        {"no greeting in time", CURLE_OPERATION_TIMEDOUT, 0, Connect, false, FtpOutcome::TimedOut},
        {"transfer stalled", CURLE_OPERATION_TIMEDOUT, 150, Download, true, FtpOutcome::TimedOut},
        {"active connection never came", CURLE_FTP_ACCEPT_TIMEOUT, 150, Listing, false, FtpOutcome::TimedOut},
        {"passive refused", CURLE_FTP_WEIRD_PASV_REPLY, 502, Listing, false, FtpOutcome::PassiveRefused},
        {"passive port unreachable", CURLE_COULDNT_CONNECT, 229, Listing, false, FtpOutcome::PassiveRefused},
        {"server gone since the login", CURLE_COULDNT_CONNECT, 0, Listing, false, FtpOutcome::CannotConnect},
        {"server gone before an upload", CURLE_COULDNT_CONNECT, 0, Upload, false, FtpOutcome::CannotConnect},
        {"active port refused", CURLE_FTP_PORT_FAILED, 500, Listing, false, FtpOutcome::CannotConnect},
        {"folder missing", CURLE_REMOTE_ACCESS_DENIED, 550, Folder, false, FtpOutcome::PathNotFound},
        {"listed folder missing", CURLE_REMOTE_ACCESS_DENIED, 550, Listing, false, FtpOutcome::PathNotFound},
        {"file to delete missing", CURLE_QUOTE_ERROR, 550, DeleteFile, false, FtpOutcome::FileNotFound},
        {"file to rename missing", CURLE_QUOTE_ERROR, 550, Rename, false, FtpOutcome::FileNotFound},
        {"folder not made", CURLE_QUOTE_ERROR, 550, MakeFolder, false, FtpOutcome::AccessDenied},
        {"folder not removed", CURLE_QUOTE_ERROR, 550, RemoveFolder, false, FtpOutcome::AccessDenied},
        {"name not allowed", CURLE_QUOTE_ERROR, 553, MakeFolder, false, FtpOutcome::InvalidName},
        {"server disk full", CURLE_QUOTE_ERROR, 552, MakeFolder, false, FtpOutcome::DiskFull},
        {"other refusal", CURLE_QUOTE_ERROR, 501, Rename, false, FtpOutcome::ServerRefused},
        {"server going away", CURLE_QUOTE_ERROR, 421, DeleteFile, false, FtpOutcome::ConnectionDropped},
        {"not logged in any more", CURLE_QUOTE_ERROR, 530, DeleteFile, false, FtpOutcome::LoginRefused},
        {"upload refused before data", CURLE_UPLOAD_FAILED, 553, Upload, false, FtpOutcome::Failure},
        {"download of missing file", CURLE_REMOTE_FILE_NOT_FOUND, 550, Download, false, FtpOutcome::Failure},
        {"upload dropped midway", CURLE_SEND_ERROR, 150, Upload, true, FtpOutcome::Failure},
        {"download dropped midway", CURLE_PARTIAL_FILE, 150, Download, true, FtpOutcome::ReadFault},
        {"control connection dropped", CURLE_RECV_ERROR, 0, Listing, false, FtpOutcome::ConnectionDropped},
        {"greeting never came", CURLE_GOT_NOTHING, 0, Connect, false, FtpOutcome::ConnectionDropped},
        {"name cannot be sent", CURLE_URL_MALFORMAT, 0, Upload, false, FtpOutcome::InvalidName},
        {"anything else", CURLE_FAILED_INIT, 0, Folder, false, FtpOutcome::Failure},
    };
    for (const OutcomeCase& c : cases)
        EXPECT_EQ(FtpOutcomeTable::outcome({c.code, c.reply, c.step, c.dataStarted}), c.outcome) << c.what;
}

TEST(FtpOutcomeTable, SystemErrorsBecomeFacilitySevenHresults) {
    // Zero has to stay zero: with the facility bits added, success would read as an error.
    EXPECT_EQ(FtpOutcome::fromSystemError(0), 0);
    EXPECT_EQ(FtpOutcome::fromSystemError(2), static_cast<qint32>(0x80070002u));
    // Only the low 16 bits fit the code field, so 0x12345 loses its leading 1 and leaves 0x2345.
    EXPECT_EQ(FtpOutcome::fromSystemError(0x12345), static_cast<qint32>(0x80072345u));
    EXPECT_EQ(FtpOutcome::NoMoreFiles, static_cast<qint32>(0x80070012u));
    // The code field 0x2EEF is 12015 in decimal; the constants are built in the same form as the
    // results of fromSystemError.
    EXPECT_EQ(FtpOutcome::LoginRefused, static_cast<qint32>(0x80072EEFu));
}
