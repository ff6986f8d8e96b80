#pragma once

#include <QString>
#include <optional>

namespace TamselDialogs::LinkStatus {

// The classes of a tested link, in the order of their status texts.
enum Class { OK = 0, Confirm = 1, Broken = 2, TimedOut = 3, CannotTest = 4 };

// "OK", "Confirm", "Broken", "Timed Out", "Can't Test".
QString StatusText(int statusClass);

// The status code of a reply's head: the second word of its first line, when that line is a
// status line ("HTTP/1.1 200 OK" and "HTTP/2 200" give "200"); "" otherwise.
QString StatusCode(const QString& headerText);

// The class of a status code: 200 to 203 OK; 301, 302 and 304 Confirm; every other code Broken.
int ClassOfCode(const QString& code);

// The value of a header, found by its name at the start of a line after the status line (the
// name compared without regard to case, followed by ":"), without the blanks around it; no
// value when the head has no such line.
std::optional<QString> HeaderValue(const QString& headerText, const QString& name);

// The number at the start of a text ("1500", "1500 bytes"); 0 when it starts with none.
double LeadingNumber(const QString& text);

} // namespace TamselDialogs::LinkStatus
