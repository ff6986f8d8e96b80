#pragma once

#include <QString>
#include <optional>

namespace TamselEditor {

// Which link values of one page lead to a moved page file, and what they become. A value leads
// to the file when it names the same path: resolved against the page's folder (a file address
// or a full path as it is), without its "?…" and "#…", "." segments and empty segments dropped,
// ".." applied, "%XX" escapes decoded and letter case ignored. Web addresses (every scheme but
// "file") never match. The new value is the moved file's new address as the page writes it,
// followed by the link's own "?…#…".
class LinkRewrite {
public:
    // oldPath: the moved file's former full path; pageFolder: the folder of the page whose links
    // are looked at; newAddress: the new file as that page refers to it.
    LinkRewrite(const QString& oldPath, const QString& pageFolder, const QString& newAddress);

    // The value the link gets (character references already decoded), or nothing when it does
    // not lead to the moved file.
    std::optional<QString> rewritten(const QString& value) const;

    // A path in the form compared: "/" separators, no empty or "." segments, ".." applied,
    // "%XX" decoded, case folded; nothing for a web address.
    static std::optional<QString> comparable(const QString& folder, const QString& value);

private:
    std::optional<QString> m_old;
    QString m_folder;
    QString m_newAddress;
};

} // namespace TamselEditor
