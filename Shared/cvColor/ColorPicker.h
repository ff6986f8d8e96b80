#pragma once

#include "cvColor/Colors.h"

#include <QObject>
#include <QString>
#include <memory>

namespace cvColor {

class frmColorPicker;

// The program's colour picker: callers set a title, call Show and read ColorValue ("#" and six
// hexadecimal digits, empty when nothing was chosen) and ColorName afterwards. The picker owns
// the modal dialog and a working palette. The "safety" and "named" palettes (extension "ccp")
// come from Folder; the user's "custom" palette from UserFolder when it holds one, else from
// Folder. Colours the user applies to custom swatches are saved at once into UserFolder (or,
// without one, into the file the custom page was read from).
class ColorPicker : public QObject {
    Q_OBJECT
public:
    explicit ColorPicker(QObject* parent = nullptr);
    // Saves custom colours that could not be saved yet, then discards the dialog.
    ~ColorPicker() override;

    // The help file of the whole colour library; the dialog's Help opens it.
    static void setHelpFile(const QString& l_sHelpFile);

    // Builds the pages when needed and shows the dialog modally. When a palette file cannot be
    // loaded it says so, chooses nothing and discards the dialog, so the next Show tries again.
    void Show();

    // The six digits of the first named colour whose name matches the pattern ("?" one
    // character, "*" any run, "#" one digit, [list], [!list], ranges; letter case matters), or
    // "". Builds no pages and changes no selection.
    QString GetColorNameHex(const QString& ColorName);

    QString Folder() const { return m_folder; }
    void setFolder(const QString& szText) { m_folder = szText; }
    QString UserFolder() const { return m_userFolder; }
    void setUserFolder(const QString& szText) { m_userFolder = szText; }
    QString ColorValue() const { return m_colorValue; }
    void setColorValue(const QString& szText) { m_colorValue = szText; }
    QString ColorName() const { return m_colorName; }
    void setColorName(const QString& szText) { m_colorName = szText; }
    QString Title() const { return m_title; }
    void setTitle(const QString& szText) { m_title = szText; }
    // True: the dialog is discarded after each Show; false (initial): it is kept, hidden.
    bool UnloadUI() const { return m_unloadUI; }
    void setUnloadUI(bool bState) { m_unloadUI = bState; }

    // The working palette, with this picker as its Parent.
    cvColor::Colors& Colors();

    // The dialog while it exists, else null.
    frmColorPicker* Dialog() const { return m_dialog.get(); }
    bool PagesBuilt() const { return m_pagesBuilt; }

    // Path of a palette file in Folder ("safety" gives <Folder>/safety.ccp).
    QString PalettePath(const QString& stem) const;
    // Where the custom page is read from, and where applied colours are written.
    QString CustomPalettePath() const;
    QString CustomSavePath() const;

    // Loads the three palettes into the dialog's pages; the number that could not be loaded.
    qint16 LoadPalettes();

    static inline const QString LoadErrorMessage = QStringLiteral(
        "The color picker cannot be displayed due to errors in loading the color palette files."
        "\r\n\r\nPlease re-install the color palette files and try again.");
    static inline const QString SaveErrorMessage =
        QStringLiteral("The custom colors could not be saved to file.");

private:
    frmColorPicker& ensureDialog();
    void discardDialog();
    // Writes the custom swatches into the custom palette file; reports a failure.
    bool saveCustomPalette();
    void centreOnActiveWindow();

    QString m_colorValue;
    QString m_colorName;
    QString m_title;
    QString m_folder;
    QString m_userFolder;
    bool m_unloadUI = false;
    bool m_pagesBuilt = false;
    bool m_customUnsaved = false;
    QString m_customSavePath;
    std::unique_ptr<cvColor::Colors> m_palette;
    std::unique_ptr<frmColorPicker> m_dialog;
};

} // namespace cvColor
