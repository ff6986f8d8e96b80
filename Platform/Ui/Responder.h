#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace Platform::Ui {

// Every modal question the program asks goes through the wrappers of this folder. When a
// responder is installed (tests do), the wrappers ask it instead of showing a window.
struct Request {
    enum class Kind { MessageBox, InputBox, OpenFile, SaveFile, Folder, Color, Font, Print };
    Kind kind = Kind::MessageBox;
    QString title;
    QString text;        // the prompt of a message or input box
    QString initialText; // default input, initial directory or file name
    QString filter;      // file dialog filter
    int buttons = 0;     // message box style bits
    QColor initialColor;
    QFont initialFont;
    QString detail; // a message box's detail text: why something failed
};

struct Answer {
    int button = 0; // message box answer code
    bool accepted = false;
    QString text; // input text, file or folder name; for a print dialog a PDF file to print into
    QColor color;
    QFont font;
};

class Responder {
public:
    virtual ~Responder() = default;
    virtual Answer respond(const Request& request) = 0;
};

// Installs the responder (nullptr restores real windows); the caller keeps ownership.
void setResponder(Responder* responder);
Responder* responder();

QString kindName(Request::Kind kind);

} // namespace Platform::Ui
