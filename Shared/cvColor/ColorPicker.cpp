/*
 * Runs the colour picker: it loads three palette files into the pages of one dialog, shows it
 * modally and keeps the chosen value and name. Show calls LoadPalettes unless pages are already
 * built, and the dialog may live on between calls. A colour applied on the custom page is
 * signalled by the dialog and saved at once. Loading and saving share a single palette object, so
 * its contents are replaced at each step. The dialog holds the swatches that saving and name
 * lookup read.
 */
#include "ColorPicker.h"

#include "Platform/Ui/ModalDialogs.h"
#include "Swatch.h"
#include "frmColorPicker.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QWidget>
#include <vector>

namespace cvColor {

namespace {

const QString kTitle = QStringLiteral("Color Picker");
const QString kExtension = QStringLiteral(".ccp");
const QString kSafety = QStringLiteral("safety");
const QString kNamed = QStringLiteral("named");
const QString kCustom = QStringLiteral("custom");

// An empty folder gives the bare name, which is then relative to the working directory.
QString joinPath(const QString& folder, const QString& name) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

// A name pattern: "?" any one character, "*" any run, "#" one digit, "[...]" one character of
// a list or range ("[!...]" one not in it); everything else stands for itself.
class NamePattern {
public:
    explicit NamePattern(const QString& pattern) { parse(pattern); }

    // The whole text must match, with case respected. dp[i][j] tells whether the first i
    // characters match the first j tokens, so the answer stands in the last cell; the table avoids
    // backtracking when a pattern has several stars.
    bool matches(const QString& text) const {
        const size_t n = static_cast<size_t>(text.size());
        const size_t m = m_tokens.size();
        std::vector<std::vector<char>> dp(n + 1, std::vector<char>(m + 1, 0));
        dp[0][0] = 1;
        // An empty text matches only as long as the tokens so far can stand for nothing.
        for (size_t j = 1; j <= m; ++j)
            dp[0][j] = dp[0][j - 1] && consumesNothing(m_tokens[j - 1]);
        for (size_t i = 1; i <= n; ++i) {
            for (size_t j = 1; j <= m; ++j) {
                const Token& token = m_tokens[j - 1];
                // A star either stands for nothing (the cell to the left) or takes in one more
                // character (the cell above).
                if (token.kind == Kind::Star)
                    dp[i][j] = dp[i][j - 1] || dp[i - 1][j];
                else if (token.kind == Kind::Empty)
                    dp[i][j] = dp[i][j - 1];
                else
                    dp[i][j] = dp[i - 1][j - 1] && matchesOne(token, text.at(static_cast<qsizetype>(i - 1)));
            }
        }
        return dp[n][m];
    }

private:
    enum class Kind { Literal, Any, Digit, Star, Set, Empty };
    struct Token {
        Kind kind = Kind::Literal;
        QChar literal;
        std::vector<std::pair<QChar, QChar>> ranges;
        bool negate = false;
    };

    static bool consumesNothing(const Token& token) {
        return token.kind == Kind::Star || token.kind == Kind::Empty;
    }

    static bool matchesOne(const Token& token, QChar c) {
        switch (token.kind) {
        case Kind::Literal:
            return c == token.literal;
        case Kind::Any:
            return true;
        case Kind::Digit:
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        case Kind::Set: {
            bool inSet = false;
            for (const auto& [low, high] : token.ranges)
                inSet = inSet || (c >= low && c <= high);
            // With negate set the result flips: "[!a-c]" accepts "d" and refuses "b".
            return inSet != token.negate;
        }
        default:
            return false;
        }
    }

    void parse(const QString& pattern) {
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            const QChar c = pattern.at(i);
            Token token;
            if (c == QLatin1Char('?')) {
                token.kind = Kind::Any;
            } else if (c == QLatin1Char('*')) {
                token.kind = Kind::Star;
            } else if (c == QLatin1Char('#')) {
                // A "[" without a later "]" fails this test and is taken as a literal character.
                token.kind = Kind::Digit;
            } else if (c == QLatin1Char('[') && pattern.indexOf(QLatin1Char(']'), i + 1) > i) {
                const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
                token = parseSet(pattern.mid(i + 1, close - i - 1));
                // Continues behind the closing bracket, so the list's characters are not parsed
                // again as tokens.
                i = close;
            } else {
                token.literal = c;
            }
            m_tokens.push_back(token);
        }
    }

    static Token parseSet(QString body) {
        Token token;
        // "[]" becomes a token that takes no character, so "a[]b" matches "ab".
        if (body.isEmpty()) {
            token.kind = Kind::Empty;
            return token;
        }
        token.kind = Kind::Set;
        // A "!" alone in the brackets is an ordinary member: "[!]" matches "!".
        if (body.size() > 1 && body.startsWith(QLatin1Char('!'))) {
            token.negate = true;
            body.remove(0, 1);
        }
        for (qsizetype j = 0; j < body.size(); ++j) {
            // A range needs a character on both sides of the "-". "a-z" is one range, while in
            // "a-" both characters stand for themselves.
            if (j + 2 < body.size() && body.at(j + 1) == QLatin1Char('-')) {
                token.ranges.emplace_back(body.at(j), body.at(j + 2));
                j += 2;
            } else {
                token.ranges.emplace_back(body.at(j), body.at(j));
            }
        }
        return token;
    }

    std::vector<Token> m_tokens;
};

} // namespace

ColorPicker::ColorPicker(QObject* parent) : QObject(parent) {}

ColorPicker::~ColorPicker() {
    // The flag is still set here when an earlier save failed, so this is another try. It must come
    // before the dialog is discarded, because the colours are read from its swatches.
    if (m_dialog && m_customUnsaved)
        saveCustomPalette();
    discardDialog();
}

void ColorPicker::setHelpFile(const QString& l_sHelpFile) {
    frmColorPicker::setHelpFile(l_sHelpFile);
}

cvColor::Colors& ColorPicker::Colors() {
    if (!m_palette)
        m_palette = std::make_unique<cvColor::Colors>();
    m_palette->setParent(this);
    return *m_palette;
}

QString ColorPicker::PalettePath(const QString& stem) const {
    return joinPath(m_folder, stem + kExtension);
}

// The user's own file wins once it exists; until then the shared custom palette is read, even
// though saving already goes to the user's folder.
QString ColorPicker::CustomPalettePath() const {
    const QString own = CustomSavePath();
    if (!m_userFolder.isEmpty() && QFileInfo(own).isFile())
        return own;
    return PalettePath(kCustom);
}

QString ColorPicker::CustomSavePath() const {
    // m_customSavePath is filled by LoadPalettes; before that the standard custom path serves.
    if (m_userFolder.isEmpty())
        return m_customSavePath.isEmpty() ? PalettePath(kCustom) : m_customSavePath;
    return joinPath(m_userFolder, kCustom + kExtension);
}

frmColorPicker& ColorPicker::ensureDialog() {
    if (!m_dialog) {
        m_dialog = std::make_unique<frmColorPicker>();
        connect(m_dialog.get(), &frmColorPicker::CustomColorApplied, this, [this] {
            // Set before saving and cleared only by a successful save, so a failure leaves the
            // colours marked as unsaved.
            m_customUnsaved = true;
            saveCustomPalette();
        });
    }
    return *m_dialog;
}

void ColorPicker::discardDialog() {
    m_dialog.reset();
    m_pagesBuilt = false;
    // The flag refers to swatches that went with the dialog, so it cannot outlive them.
    m_customUnsaved = false;
}

qint16 ColorPicker::LoadPalettes() {
    frmColorPicker& dialog = ensureDialog();
    dialog.PreparePages();
    cvColor::Colors& palette = Colors();
    qint16 failed = 0;
    // Indexed by page number, so the order must follow the dialog's page enumeration.
    const QString paths[] = {PalettePath(kSafety), PalettePath(kNamed), CustomPalettePath()};
    for (int page = frmColorPicker::Safety; page <= frmColorPicker::Custom; ++page) {
        if (palette.Load(paths[page]) != 0) {
            ++failed;
            continue;
        }
        // The page has to be built before the next round, which loads another file into the same
        // palette.
        dialog.BuildPage(static_cast<frmColorPicker::Page>(page), palette, paths[page]);
        m_pagesBuilt = true;
    }
    // Without a folder of the user's own, applied colours go back where the page came from.
    m_customSavePath = dialog.PageFile(frmColorPicker::Custom);
    for (int page = frmColorPicker::Safety; page <= frmColorPicker::Custom; ++page)
        dialog.SelectSwatch(static_cast<frmColorPicker::Page>(page), 0);
    return failed;
}

void ColorPicker::Show() {
    using namespace Platform::Ui;
    // Pages that are already built are not read again, so changes to the files show up only after
    // the dialog was discarded.
    const qint16 failed = m_pagesBuilt ? 0 : LoadPalettes();
    if (failed > 0) {
        msgBox(LoadErrorMessage, vbOKOnly | vbCritical, kTitle);
    } else {
        m_dialog->setWindowTitle(m_title);
        centreOnActiveWindow();
        m_dialog->exec();
        // Closing by the frame counts as no choice: the earlier result is cleared and the dialog
        // dropped, whatever m_unloadUI says.
        if (m_dialog->ClosedByFrame()) {
            m_colorValue.clear();
            m_colorName.clear();
            discardDialog();
            return;
        }
        // Copied out before the dialog may be discarded below.
        m_colorValue = m_dialog->SelectionValue();
        m_colorName = m_dialog->SelectionName();
    }
    // After a failed load the dialog goes too, which resets m_pagesBuilt and makes the next Show
    // load everything again.
    if (m_unloadUI || failed > 0)
        discardDialog();
}

void ColorPicker::centreOnActiveWindow() {
    const QWidget* owner = QApplication::activeWindow();
    if (!owner || owner == m_dialog.get())
        return;
    const QRect frame = owner->frameGeometry();
    // With the owner's centre at 500, 400 and a dialog of 300 by 200, the corner goes to 350, 300.
    m_dialog->move(frame.center() - QPoint(m_dialog->width() / 2, m_dialog->height() / 2));
}

QString ColorPicker::GetColorNameHex(const QString& ColorName) {
    const NamePattern pattern(ColorName);
    // The first matching swatch wins. No palette is loaded here, so only names already in the
    // dialog can be found.
    for (const Swatch* swatch : ensureDialog().lblSwatchNamed) {
        if (pattern.matches(frmColorPicker::GetTextBetween(swatch->toolTip())))
            return swatch->Code();
    }
    return QString();
}

// Needs an existing dialog, since the colours and the description are taken from its custom page.
bool ColorPicker::saveCustomPalette() {
    cvColor::Colors& palette = Colors();
    // The shared palette may still hold the entries loaded last, which would otherwise end up in
    // the custom file.
    palette.Clear();
    for (const Swatch* swatch : m_dialog->lblSwatchCustom)
        palette.Add()->setValue(swatch->Code());
    palette.setDescription(m_dialog->lblDesc[frmColorPicker::Custom]->text());
    const QString path = CustomSavePath();
    if (!m_userFolder.isEmpty())
        QDir().mkpath(m_userFolder);
    if (palette.Save(path) != 0) {
        Platform::Ui::msgBox(SaveErrorMessage, Platform::Ui::vbOKOnly | Platform::Ui::vbExclamation, kTitle);
        return false;
    }
    m_customUnsaved = false;
    return true;
}

} // namespace cvColor
