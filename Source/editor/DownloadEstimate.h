#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace Platform::Html {
class HtmlEditor;
struct PageMedia;
} // namespace Platform::Html

namespace TamselEditor {

// The download estimate of the status bar: how long the current page takes to arrive at the
// connection speed the user chose.

// The seconds for a page of size characters at a connection speed (index 1 to 12, from
// "14.4K Modem" to "10M LAN"): size ÷ rate ÷ 8 × 60, so 7.5 times the size over the rate in bits
// per second, the figure the estimate has always shown; rounded to the nearest whole number,
// a half to the even one. Nothing for an index outside 1 to 12.
std::optional<qint64> GetDownloadSeconds(qint64 size, qint32 speed);

// What the estimate of an open page is based on: the characters of its HTML plus the bytes of
// each distinct local file that its body background and its images name (a file named twice
// counts once, names compared without regard to case; addresses that are not local files count
// nothing). A page with frames or inline frames is measured by its HTML alone. 0 for an empty
// key or a page that has no editor window open. Raises the editing control's errors (a load that
// does not complete in time).
// The media, when given, are those of the editor's document as it is (ReadPageImages): the page
// is not asked for its frames, background and images again.
qint64 GetPageSize(const QString& pageKey, const Platform::Html::PageMedia* media = nullptr);
// The same for the page in the editor, whose HTML has that length now, with its media as read now:
// the page is not asked again.
qint64 PageSizeOf(Platform::Html::HtmlEditor& editor, qint64 htmlLength,
                  const Platform::Html::PageMedia& media);

// The estimate panel's text: "7 seconds over 56K Modem (50KB)", or "<1 second over T1 (50KB)"
// below half a second.
QString DownloadTimeText(qint64 seconds, const QString& speedName, qint64 size);

} // namespace TamselEditor
