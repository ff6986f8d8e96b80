#pragma once

#include <QtGlobal>
#include <curl/curl.h>

namespace cvFtp {

// The step of a session that a failure happened in.
enum class FtpStep {
    Connect,      // connecting and logging in
    Folder,       // making sure a folder exists
    Listing,      // listing a folder
    MakeFolder,   // MKD
    RemoveFolder, // RMD
    DeleteFile,   // DELE
    Rename,       // RNFR and RNTO
    Upload,       // STOR
    Download,     // RETR
};

// What libcurl and the server said when a step ended.
struct FtpFailure {
    CURLcode code = CURLE_OK;
    long reply = 0; // the server's last reply code, 0 when it said nothing to this request
    FtpStep step = FtpStep::Connect;
    bool dataStarted = false; // a transfer had begun moving its data
};

// The one table that turns libcurl's results and the server's reply classes into outcomes.
class FtpOutcomeTable {
public:
    static qint32 outcome(const FtpFailure& failure);
};

} // namespace cvFtp
