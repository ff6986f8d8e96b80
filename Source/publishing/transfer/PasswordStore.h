#pragma once

#include <QString>
#include <optional>

namespace TamselPublishing::Transfer {

// The desktop's secret service (a keyring such as GNOME Keyring or KWallet, reached through
// QtKeychain), where the passwords the program remembers are kept: never in a file of the
// program. Every call waits for the service's answer, taking no input of the user meanwhile (the
// keyring may ask the user to unlock it in a window of its own).
class PasswordStore {
public:
    // The name under which the program's passwords are filed in the keyring.
    static const QString Service;

    // Whether a secret service runs (or can be started) on the desktop's session bus; why not,
    // when it cannot be had.
    static bool Available(QString* why = nullptr);
    // The password kept under the key; nothing when none is kept or the store cannot be read.
    static std::optional<QString> Read(const QString& key);
    // Keeps the password under the key; false (with why) when the store refused it.
    static bool Write(const QString& key, const QString& password, QString* why = nullptr);
    // Forgets the password kept under the key; true when none is kept afterwards.
    static bool Remove(const QString& key);

    // How long an answer of the service is waited for.
    static constexpr int AnswerWaitMs = 120000;
};

} // namespace TamselPublishing::Transfer
