#pragma once

#include <QString>

namespace TamselTest {

// A real desktop keyring for the test program: a D-Bus session bus of its own with an unlocked
// GNOME keyring (the secret service) on it, started on first use and stopped when the program
// ends. From then on DBUS_SESSION_BUS_ADDRESS names that bus; before, every test program names
// a bus that is not there (TestMain), so no test ever reaches the keyring of the desktop it runs
// on.
class PrivateKeyring {
public:
    // Whether the keyring runs (started now or before); why not in errorText().
    static bool start();
    static QString errorText();
    // The address of its bus.
    static QString busAddress();
};

} // namespace TamselTest
