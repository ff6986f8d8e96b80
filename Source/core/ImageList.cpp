#include "ImageList.h"

#include "Platform/Ui/ThemeIcon.h"

#include <vector>

namespace TamselCore {

namespace {

// The pictures by number. Numbers with a use in the program name a fitting standard icon;
// the others repeat a neutral picture so that every number stays where it is.
const std::vector<const char*>& various16Names() {
    static const std::vector<const char*> names{
        "send-to",                    // 1 publishing history
        "folder",                     // 2 web site
        "text-html",                  // 3 page
        "go-home",                    // 4 default page of a folder
        "user-home",                  // 5 project root
        "mail-attachment",            // 6 attachment
        "folder",                     // 7 closed folder
        "folder-open",                // 8 open folder
        "text-x-generic",             // 9
        "image-x-generic",            // 10
        "text-x-script",              // 11
        "x-office-spreadsheet",       // 12 table
        "dialog-error",               // 13 link failed
        "mail-attachment",            // 14 page attachment
        "text-x-generic-template",    // 15 META tag
        "view-app-grid",              // 16 large icons
        "view-list",                  // 17 list
        "view-list-bullet",           // 18 details
        "appointment-soon",           // 19 wait
        "insert-text",                // 20 merge variable
        "text-x-generic",             // 21 text
        "audio-x-generic",            // 22 sound
        "format-text-rich",           // 23 paragraph
        "format-justify-fill",        // 24 line
        "x-office-spreadsheet",       // 25 table
        "view-grid",                  // 26 table row
        "view-app-grid",              // 27 table cell
        "insert-link",                // 28 link
        "bookmark-new",               // 29 bookmark
        "x-office-document-template", // 30 AutoForm
        "x-office-document",          // 31 form
        "insert-text",                // 32 text box
        "format-text-plaintext",      // 33 scrolling text box
        "object-select",              // 34 check box
        "emblem-default",             // 35 option button
        "view-list",                  // 36 list box
        "system-run",                 // 37 command button
        "application-x-executable",   // 38 ActiveX object
        "application-x-sharedlib",    // 39 applet
        "application-x-addon",        // 40 plug-in
        "image-x-generic",            // 41 image
        "media-seek-forward",         // 42 marquee
        "document-edit",              // 43 comment
        "emblem-ok",                  // 44 link verified
        "text-x-script",              // 45 script
        "text-html",                  // 46 element HTML
        "x-office-calendar",          // 47 datestamp
        "emblem-documents",           // 48 copyright
        "insert-object",              // 49 division
        "format-text-direction-ltr",  // 50 line break
        "insert-object",              // 51 span
        "text-x-generic",             // 52
        "video-x-generic",            // 53 video
        "text-x-generic",             // 54
        "folder-open",                // 55 browse
        "text-x-generic",             // 56
        "emblem-important",           // 57 slow download
        "emblem-ok",                  // 58 fast download
        "network-offline",            // 59 no connection
        "network-wired",              // 60 connected
        "x-office-calendar",          // 61 task
        "emblem-ok",                  // 62 task completed
        "document-open",              // 63 browse for a file
        "text-x-generic",             // 64
        "text-x-generic",             // 65
        "text-x-generic",             // 66
        "text-x-generic",             // 67
        "user-info",                  // 68 provider details
        "emblem-documents",           // 69 prices
        "document-new",               // 70 New
    };
    return names;
}

const std::vector<const char*>& various32Names() {
    static const std::vector<const char*> names{
        "text-x-generic",             // 1 blank project
        "system-run",                 // 2 project wizard
        "x-office-document",          // 3 project file
        "text-html",                  // 4 page
        "x-office-document-template", // 5 page template
        "folder",                     // 6
        "preferences-system",         // 7 options: general
        "user-info",                  // 8 options: user
        "folder",                     // 9 options: folders
        "document-save",              // 10 options: saving
        "web-browser",                // 11 options: browsers
        "network-wired",              // 12 options: connection
        "preferences-desktop-font",   // 13 options: fonts
        "view-grid",                  // 14 options: grid
        "preferences-color",          // 15 options: colours
        "network-server",             // 16 options: provider
        "system-search",              // 17 options: WHOIS
        "text-x-generic",             // 18
        "text-x-generic",             // 19
        "text-x-generic",             // 20
        "system-search",              // 21 WHOIS
        "text-x-generic",             // 22
        "text-x-generic",             // 23
        "x-office-document",          // 24 terms
        "network-server",             // 25 provider
        "emblem-ok",                  // 26 sign up
        "user-info",                  // 27 customer
        "emblem-ok",                  // 28 address available
        "dialog-error",               // 29 address taken
        "contact-new",                // 30 sign-up picture
    };
    return names;
}

ImageList fromNames(int size, const std::vector<const char*>& names) {
    ImageList list(size);
    for (const char* name : names)
        list.Add(Platform::Ui::themeIcon(QString::fromLatin1(name)));
    return list;
}

} // namespace

QIcon ImageList::Item(int number) const {
    const auto picture = m_images.Item(number);
    return picture ? *picture : QIcon();
}

QIcon ImageList::Item(const QString& key) const {
    const auto picture = m_images.Item(key);
    return picture ? *picture : QIcon();
}

int ImageList::Add(const QIcon& picture, const QString& key) {
    m_images.Add(std::make_shared<QIcon>(picture), key);
    return m_images.Count();
}

ImageList ImageList::Various16() {
    return fromNames(16, various16Names());
}

ImageList ImageList::Various32() {
    return fromNames(32, various32Names());
}

} // namespace TamselCore
