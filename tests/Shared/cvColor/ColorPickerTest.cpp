// The colour picker object and its dialog, driven offscreen.
#include "support/PickerTestSupport.h"

#include "Platform/Twips.h"
#include "Platform/Ui/ModalDialogs.h"
#include "cvColor/OutlineShape.h"
#include "support/TestResponder.h"
#include "support/UrlRecorder.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QUrl>

using cvColor::ColorPicker;
using cvColor::Colors;
using cvColor::cvHex;
using cvColor::frmColorPicker;
using cvColor::Swatch;
using Platform::Twips::toPixels;
using Platform::Ui::vbOK;
using namespace PickerTesting;

namespace {

class ColorPickerTest : public TamselTest::GuiTest {
protected:
    QString folder = env->path(QStringLiteral("palettes/"));
    QString userFolder = env->root() + QStringLiteral("/user");
    std::unique_ptr<ColorPicker> picker = std::make_unique<ColorPicker>();

    void SetUp() override {
        QDir().mkpath(folder);
        for (const char* stem : {"safety", "named", "custom"}) {
            const QString name = QLatin1String(stem) + QStringLiteral(".ccp");
            ASSERT_TRUE(
                QFile::copy(TamselTest::dataDir() + QStringLiteral("/palettes/") + name, folder + name));
        }
        picker->setFolder(folder);
        picker->setUserFolder(userFolder);
    }

    void TearDown() override {
        picker.reset();
        frmColorPicker::setHelpFile(QString());
        GuiTest::TearDown();
    }

    // Shows the picker and answers it with the action; fails when the dialog never opened.
    void showAndAnswer(std::function<void(frmColorPicker&)> action) {
        WhenPickerShown answer(*picker, std::move(action));
        picker->Show();
        EXPECT_TRUE(answer.ran()) << "the dialog was not shown";
    }

    static void press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static void click(QWidget* swatch) { QTest::mouseClick(swatch, Qt::LeftButton); }
};

// ---- choosing and cancelling -------------------------------------------------------------------

TEST_F(ColorPickerTest, CancelEmptiesTheChoiceAndOkReturnsTheChosenNamedColour) {
    struct Case {
        bool nameBox;
        const char* button;
        QString value;
        QString name;
    };
    const Case cases[] = {
        {true, "OK", "#FF0000", "Red"},
        {false, "OK", "#FF0000", ""},
        {true, "Cancel", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.nameBox ? " with name box" : " without name box"));
        picker->setColorValue(QStringLiteral("#123456"));
        picker->setColorName(QStringLiteral("old"));
        picker->setTitle(QStringLiteral("Pick one"));
        showAndAnswer([&](frmColorPicker& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Pick one");
            dialog.tabMain->setCurrentIndex(frmColorPicker::Named);
            dialog.chkColorName->setChecked(c.nameBox);
            click(namedSwatch(dialog, QStringLiteral("Red")));
            press(dialog.cmdProcess[QLatin1String(c.button) == QLatin1String("OK") ? 0 : 1]);
        });
        EXPECT_EQ(picker->ColorValue(), c.value);
        EXPECT_EQ(picker->ColorName(), c.name);
    }
}

TEST_F(ColorPickerTest, AKeptDialogReopensAsItWasLeft) {
    showAndAnswer([&](frmColorPicker& dialog) {
        dialog.tabMain->setCurrentIndex(frmColorPicker::Named);
        click(namedSwatch(dialog, QStringLiteral("Navy")));
        press(dialog.cmdProcess[0]);
    });
    ASSERT_NE(picker->Dialog(), nullptr) << "the dialog is kept while UnloadUI is false";
    showAndAnswer([&](frmColorPicker& dialog) {
        EXPECT_EQ(dialog.tabMain->currentIndex(), frmColorPicker::Named);
        EXPECT_TRUE(dialog.picSwatch[frmColorPicker::Named]->isVisible());
        press(dialog.cmdProcess[0]);
    });
    EXPECT_EQ(picker->ColorValue(), "#000080");
    EXPECT_EQ(picker->ColorName(), "Navy");

    showAndAnswer([&](frmColorPicker& dialog) { press(dialog.cmdProcess[1]); });
    showAndAnswer([&](frmColorPicker& dialog) { press(dialog.cmdProcess[0]); });
    EXPECT_EQ(picker->ColorValue(), "") << "after a Cancel, OK without a click chooses nothing";
}

TEST_F(ColorPickerTest, TheSelectionStaysAcrossTabChanges) {
    showAndAnswer([&](frmColorPicker& dialog) {
        click(dialog.lblSwatchSafety[7]);
        dialog.tabMain->setCurrentIndex(frmColorPicker::Custom);
        EXPECT_FALSE(dialog.picSwatch[frmColorPicker::Safety]->isVisible());
        EXPECT_TRUE(dialog.picSwatch[frmColorPicker::Custom]->isVisible());
        press(dialog.cmdProcess[0]);
    });
    EXPECT_EQ(picker->ColorValue(), "#003333");
    EXPECT_EQ(picker->ColorName(), "");
}

TEST_F(ColorPickerTest, UnloadUIDiscardsTheDialogAfterEveryShow) {
    picker->setUnloadUI(true);
    showAndAnswer([&](frmColorPicker& dialog) {
        dialog.tabMain->setCurrentIndex(frmColorPicker::Named);
        press(dialog.cmdProcess[0]);
    });
    EXPECT_EQ(picker->Dialog(), nullptr);
    EXPECT_FALSE(picker->PagesBuilt());
    showAndAnswer([&](frmColorPicker& dialog) {
        EXPECT_EQ(dialog.tabMain->currentIndex(), frmColorPicker::Safety) << "a new dialog starts afresh";
        EXPECT_EQ(dialog.lblSwatchSafety.size(), 216);
        press(dialog.cmdProcess[0]);
    });
    EXPECT_EQ(picker->ColorValue(), "#FFFFFF") << "after building, the first custom colour is selected";
}

TEST_F(ColorPickerTest, ClosingThroughTheFrameChoosesNothingAndDiscardsTheDialog) {
    picker->setColorValue(QStringLiteral("#123456"));
    showAndAnswer([&](frmColorPicker& dialog) {
        click(dialog.lblSwatchSafety[3]);
        dialog.close();
    });
    EXPECT_EQ(picker->ColorValue(), "");
    EXPECT_EQ(picker->ColorName(), "");
    EXPECT_EQ(picker->Dialog(), nullptr);
    EXPECT_FALSE(picker->PagesBuilt());
}

TEST_F(ColorPickerTest, EscapeCancelsAndEnterPressesOk) {
    showAndAnswer([&](frmColorPicker& dialog) {
        click(dialog.lblSwatchSafety[1]);
        dialog.tabMain->setFocus();
        QTest::keyClick(dialog.tabMain, Qt::Key_Return);
    });
    EXPECT_EQ(picker->ColorValue(), "#000033");

    bool closed = false;
    showAndAnswer([&](frmColorPicker& dialog) {
        click(dialog.lblSwatchSafety[2]);
        QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Escape);
        closed = !dialog.isVisible();
    });
    EXPECT_TRUE(closed) << "Escape closes the picker";
    EXPECT_EQ(picker->ColorValue(), "") << "as Cancel does, Escape takes no colour";
}

// ---- palette files -----------------------------------------------------------------------------

TEST_F(ColorPickerTest, AMissingPaletteIsReportedAndTriedAgainOnTheNextShow) {
    const QString named = folder + QStringLiteral("named.ccp");
    const QString aside = folder + QStringLiteral("named.bak");
    ASSERT_TRUE(QFile::rename(named, aside));
    picker->setColorValue(QStringLiteral("#123456"));
    responder.expectMessage(vbOK, QStringLiteral("cannot be displayed due to errors in loading"));
    picker->Show();
    EXPECT_EQ(picker->ColorValue(), "#123456");
    EXPECT_EQ(picker->Dialog(), nullptr);
    ASSERT_EQ(responder.asked().size(), 1);
    EXPECT_EQ(responder.asked().first().title, "Color Picker");
    EXPECT_EQ(responder.asked().first().buttons, Platform::Ui::vbCritical);
    EXPECT_EQ(responder.asked().first().text, ColorPicker::LoadErrorMessage);

    ASSERT_TRUE(QFile::rename(aside, named));
    showAndAnswer([&](frmColorPicker& dialog) { press(dialog.cmdProcess[1]); });
    EXPECT_EQ(picker->ColorValue(), "");
}

TEST_F(ColorPickerTest, FolderWithOrWithoutTrailingSeparatorGivesTheSamePaths) {
    const QString bare = folder.chopped(1);
    picker->setFolder(bare);
    const QString withoutSeparator = picker->PalettePath(QStringLiteral("named"));
    picker->setFolder(bare + QLatin1Char('/'));
    EXPECT_EQ(picker->PalettePath(QStringLiteral("named")), withoutSeparator);
    EXPECT_EQ(withoutSeparator, folder + QStringLiteral("named.ccp"));
    picker->LoadPalettes();
    EXPECT_EQ(picker->Dialog()->PageFile(frmColorPicker::Named), withoutSeparator);
}

TEST_F(ColorPickerTest, ApplyWritesTheUsersCustomPaletteAtOnce) {
    const QByteArray shipped = TamselTest::readFile(folder + QStringLiteral("custom.ccp"));
    const QString own = userFolder + QStringLiteral("/custom.ccp");
    showAndAnswer([&](frmColorPicker& dialog) {
        dialog.tabMain->setCurrentIndex(frmColorPicker::Custom);
        click(dialog.lblSwatchCustom[2]);
        dialog.scrCustomColor[0]->setValue(255);
        dialog.scrCustomColor[1]->setValue(128);
        dialog.scrCustomColor[2]->setValue(0);
        press(dialog.cmdApply);
        EXPECT_TRUE(QFile::exists(own)) << "written on Apply, before OK";
        press(dialog.cmdProcess[0]);
    });
    EXPECT_EQ(picker->ColorValue(), "#FF8000");

    Colors saved;
    ASSERT_EQ(saved.Load(own), 0);
    Colors original;
    ASSERT_EQ(original.Load(folder + QStringLiteral("custom.ccp")), 0);
    ASSERT_EQ(saved.Count(), 32);
    EXPECT_EQ(saved.Description(), original.Description());
    EXPECT_EQ(saved.Style(), cvHex);
    EXPECT_EQ(saved.Name(), "");
    for (int i = 1; i <= saved.Count(); ++i) {
        EXPECT_EQ(saved.Item(i)->Value(), i == 3 ? "FF8000" : "FFFFFF") << i;
        EXPECT_EQ(saved.Item(i)->Name(), "");
        EXPECT_EQ(saved.Item(i)->ID(), "");
    }
    EXPECT_EQ(TamselTest::readFile(folder + QStringLiteral("custom.ccp")), shipped)
        << "shipped palette untouched";

    // A new picker reads the user's own palette.
    ColorPicker next;
    next.setFolder(folder);
    next.setUserFolder(userFolder);
    next.LoadPalettes();
    EXPECT_EQ(next.Dialog()->lblSwatchCustom[2]->Code(), "FF8000");
    EXPECT_EQ(next.Dialog()->PageFile(frmColorPicker::Custom), own);
}

TEST_F(ColorPickerTest, AppliedColoursSurviveUnloadUIAndNothingIsWrittenWithoutApply) {
    picker->setUnloadUI(true);
    showAndAnswer([&](frmColorPicker& dialog) { press(dialog.cmdProcess[0]); });
    picker.reset();
    EXPECT_FALSE(QFile::exists(userFolder + QStringLiteral("/custom.ccp"))) << "no Apply, no file";

    picker = std::make_unique<ColorPicker>();
    picker->setFolder(folder);
    picker->setUserFolder(userFolder);
    picker->setUnloadUI(true);
    showAndAnswer([&](frmColorPicker& dialog) {
        dialog.scrCustomColor[2]->setValue(0x0C);
        press(dialog.cmdApply);
        press(dialog.cmdProcess[1]);
    });
    Colors saved;
    ASSERT_EQ(saved.Load(userFolder + QStringLiteral("/custom.ccp")), 0);
    EXPECT_EQ(saved.Item(1)->Value(), "FFFF0C");
}

TEST_F(ColorPickerTest, WithoutAUserFolderAppliedColoursGoBackToThePagesFile) {
    picker->setUserFolder(QString());
    picker->LoadPalettes();
    picker->Dialog()->scrCustomColor[0]->setValue(1);
    picker->Dialog()->cmdApply->click();
    Colors saved;
    ASSERT_EQ(saved.Load(folder + QStringLiteral("custom.ccp")), 0);
    EXPECT_EQ(saved.Item(1)->Value(), "01FFFF");
}

TEST_F(ColorPickerTest, AFailedSaveIsReportedAndTriedAgainAtTheEnd) {
    TamselTest::writeFile(userFolder, "a file where the folder should be");
    picker->LoadPalettes();
    responder.expectMessage(vbOK, ColorPicker::SaveErrorMessage);
    picker->Dialog()->cmdApply->click();
    EXPECT_TRUE(picker->Dialog()->ApplyFlag());
    responder.expectMessage(vbOK, ColorPicker::SaveErrorMessage);
    picker.reset();
    EXPECT_EQ(responder.pending(), 0);
    EXPECT_EQ(responder.asked().last().buttons, Platform::Ui::vbExclamation);
}

// ---- page building -----------------------------------------------------------------------------

TEST_F(ColorPickerTest, SwatchesAreLaidOutSixteenToARow) {
    struct Case {
        int count;
        int rows;
        int lastRow;
    };
    const Case cases[] = {{216, 14, 8}, {16, 1, 16}, {17, 2, 1}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<Entry> entries;
        for (int i = 0; i < c.count; ++i)
            entries.push_back({QStringLiteral("%1").arg(i, 6, 16, QLatin1Char('0')).toUpper(), QString()});
        writePalette(folder + QStringLiteral("safety.ccp"), QStringLiteral("grid"), entries);
        ColorPicker grid;
        grid.setFolder(folder);
        ASSERT_EQ(grid.LoadPalettes(), 0);
        const QList<Swatch*>& swatches = grid.Dialog()->lblSwatchSafety;
        ASSERT_EQ(swatches.size(), c.count);
        QMap<int, int> perRow;
        for (int k = 0; k < c.count; ++k) {
            const QRect expected(toPixels(120 + (k % 16) * 320), toPixels(840 + (k / 16) * 320),
                                 toPixels(255), toPixels(255));
            EXPECT_EQ(swatches[k]->geometry(), expected) << k;
            EXPECT_EQ(grid.Dialog()->shpOutlineSafety[k]->geometry(), expected) << k;
            ++perRow[swatches[k]->y()];
        }
        EXPECT_EQ(perRow.size(), c.rows);
        EXPECT_EQ(perRow.last(), c.lastRow);
    }
}

TEST_F(ColorPickerTest, TheNameBoxMovesBelowTheLastNamedRow) {
    std::vector<Entry> entries(40, Entry{QStringLiteral("112233"), QStringLiteral("N")});
    writePalette(folder + QStringLiteral("named.ccp"), QStringLiteral("names"), entries);
    picker->LoadPalettes();
    const frmColorPicker* dialog = picker->Dialog();
    EXPECT_EQ(dialog->chkColorName->y(), toPixels(840 + 2 * 320 + 640));
    EXPECT_EQ(dialog->lblDesc[frmColorPicker::Named]->text(), "names");
}

TEST_F(ColorPickerTest, SwatchesShowTheirEntryAndBadValuesStayBlank) {
    writePalette(folder + QStringLiteral("named.ccp"), QStringLiteral("d"),
                 {{QStringLiteral("ff8000"), QStringLiteral("Orange")},
                  {QStringLiteral("00FF00"), QString()},
                  {QString(), QStringLiteral("Nothing")},
                  {QStringLiteral("12345G"), QStringLiteral("Bad")},
                  {QStringLiteral("#FF00"), QString()}});
    ASSERT_EQ(picker->LoadPalettes(), 0) << "bad values do not stop the picker";
    frmColorPicker& dialog = *picker->Dialog();
    dialog.show();
    dialog.tabMain->setCurrentIndex(frmColorPicker::Named);
    const QList<Swatch*>& swatches = dialog.lblSwatchNamed;
    ASSERT_EQ(swatches.size(), 5);
    EXPECT_EQ(swatches[0]->BackColor(), QColor(255, 128, 0));
    EXPECT_EQ(swatches[0]->toolTip(), "FF8000 (Orange)");
    EXPECT_EQ(swatches[0]->Code(), "ff8000") << "the code keeps the stored digits";
    EXPECT_EQ(swatches[1]->toolTip(), "00FF00");
    const QColor blank = QApplication::palette().color(QPalette::Window);
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(swatches[i]->BackColor(), blank) << i;
        EXPECT_EQ(swatches[i]->Code(), "") << i;
        EXPECT_EQ(swatches[i]->toolTip(), "") << i;
    }
    click(swatches[3]);
    EXPECT_EQ(dialog.SelectionValue(), "#");
    click(swatches[0]);
    EXPECT_EQ(dialog.SelectionValue(), "#ff8000");
    EXPECT_EQ(dialog.SelectionName(), "Orange");
    EXPECT_EQ(dialog.shpOutlineNamed[0]->BorderColor(), QColor(Qt::white));
    EXPECT_EQ(dialog.shpOutlineNamed[3]->BorderColor(), QColor(128, 128, 128));
    EXPECT_EQ(dialog.shpFocus[frmColorPicker::Named]->geometry().topLeft(),
              QPoint(toPixels(120 - 16), toPixels(840 - 16)));
}

TEST_F(ColorPickerTest, AnEmptyPaletteShowsItsDescriptionAndOneBlankSwatch) {
    writePalette(folder + QStringLiteral("safety.ccp"), QStringLiteral("nothing here"), {});
    ASSERT_EQ(picker->LoadPalettes(), 0);
    frmColorPicker& dialog = *picker->Dialog();
    dialog.show();
    EXPECT_EQ(dialog.lblDesc[frmColorPicker::Safety]->text(), "nothing here");
    ASSERT_EQ(dialog.lblSwatchSafety.size(), 1);
    EXPECT_EQ(dialog.lblSwatchSafety[0]->toolTip(), "");
    click(dialog.lblSwatchSafety[0]);
    EXPECT_EQ(dialog.SelectionValue(), "#");
}

// ---- the mixer and the name box ----------------------------------------------------------------

TEST_F(ColorPickerTest, TheMixerShowsTwoDigitsPerComponent) {
    picker->LoadPalettes();
    frmColorPicker& dialog = *picker->Dialog();
    const struct {
        int value;
        const char* digits;
    } cases[] = {{0, "00"}, {5, "05"}, {16, "10"}, {255, "FF"}};
    for (const auto& c : cases) {
        for (int bar = 0; bar < 3; ++bar) {
            dialog.scrCustomColor[bar]->setValue(c.value);
            EXPECT_EQ(dialog.lblColor[bar]->text(), c.digits) << bar << " " << c.value;
        }
    }
    dialog.scrCustomColor[0]->setValue(255);
    dialog.scrCustomColor[1]->setValue(128);
    dialog.scrCustomColor[2]->setValue(0);
    EXPECT_EQ(dialog.lblColorCode->text(), "FF8000");
    EXPECT_EQ(dialog.lblCustomColor->palette().color(QPalette::Window), QColor(255, 128, 0));
}

TEST_F(ColorPickerTest, ANewDialogShowsBlackInTheMixerAndTakesNames) {
    frmColorPicker dialog;
    for (QLabel* label : dialog.lblColor)
        EXPECT_EQ(label->text(), "00");
    EXPECT_EQ(dialog.lblColorCode->text(), "000000");
    EXPECT_TRUE(dialog.chkColorName->isChecked());
    EXPECT_EQ(dialog.SelectionValue(), "");
}

TEST_F(ColorPickerTest, ACustomSwatchSetsTheMixerAndApplyReplacesANamedChoice) {
    writePalette(folder + QStringLiteral("custom.ccp"), QStringLiteral("mine"),
                 {{QStringLiteral("FFFFFF"), QString()}, {QStringLiteral("0A0B0C"), QString()}});
    picker->LoadPalettes();
    frmColorPicker& dialog = *picker->Dialog();
    dialog.show();
    dialog.tabMain->setCurrentIndex(frmColorPicker::Custom);
    click(dialog.lblSwatchCustom[1]);
    EXPECT_EQ(dialog.scrCustomColor[0]->value(), 10);
    EXPECT_EQ(dialog.scrCustomColor[1]->value(), 11);
    EXPECT_EQ(dialog.scrCustomColor[2]->value(), 12);
    EXPECT_EQ(dialog.lblColorCode->text(), "0A0B0C");

    dialog.tabMain->setCurrentIndex(frmColorPicker::Named);
    click(namedSwatch(dialog, QStringLiteral("Gold")));
    EXPECT_EQ(dialog.SelectionName(), "Gold");
    dialog.scrCustomColor[2]->setValue(0xFF);
    dialog.cmdApply->click();
    EXPECT_EQ(dialog.SelectionValue(), "#0A0BFF");
    EXPECT_EQ(dialog.SelectionName(), "");
    EXPECT_EQ(dialog.lblSwatchCustom[1]->toolTip(), "0A0BFF");
    EXPECT_EQ(dialog.lblSwatchCustom[1]->BackColor(), QColor(10, 11, 255));
}

TEST_F(ColorPickerTest, TheNameBoxDecidesWhetherTheNameIsTaken) {
    picker->LoadPalettes();
    frmColorPicker& dialog = *picker->Dialog();
    dialog.show();
    dialog.tabMain->setCurrentIndex(frmColorPicker::Named);
    click(namedSwatch(dialog, QStringLiteral("Teal")));
    EXPECT_EQ(dialog.SelectionName(), "Teal");
    QTest::mouseClick(dialog.chkColorName, Qt::LeftButton);
    EXPECT_EQ(dialog.SelectionName(), "") << "unchecking drops the name";
    QTest::mouseClick(dialog.chkColorName, Qt::LeftButton);
    EXPECT_EQ(dialog.SelectionName(), "") << "checking again does not bring it back";
    dialog.chkColorName->setChecked(false);
    click(namedSwatch(dialog, QStringLiteral("Tan")));
    EXPECT_EQ(dialog.SelectionValue(), "#D2B48C");
    EXPECT_EQ(dialog.SelectionName(), "");
}

// ---- names, help -------------------------------------------------------------------------------

TEST_F(ColorPickerTest, GetColorNameHexMatchesNamesAsPatterns) {
    EXPECT_EQ(picker->GetColorNameHex(QStringLiteral("*")), "") << "no pages before the first Show";
    writePalette(folder + QStringLiteral("named.ccp"), QStringLiteral("d"),
                 {{QStringLiteral("87CEEB"), QStringLiteral("Sky 1")},
                  {QStringLiteral("FF0000"), QStringLiteral("Red")},
                  {QStringLiteral("8B0000"), QStringLiteral("Dark Red")},
                  {QStringLiteral("D3D3D3"), QStringLiteral("Light Grey")},
                  {QStringLiteral("808080"), QStringLiteral("Gray")},
                  {QStringLiteral("a0b0c0"), QStringLiteral("a*b")}});
    picker->LoadPalettes();
    const struct {
        const char* pattern;
        const char* hex;
    } cases[] = {
        {"Red", "FF0000"},
        {"red", ""},
        {"*", "87CEEB"},
        {"Sky #", "87CEEB"},
        {"Sky ##", ""},
        {"Dark?Red", "8B0000"},
        {"*Gr[ae]y", "D3D3D3"},
        {"Gr[!e]y", "808080"},
        {"[D-F]*", "8B0000"},
        {"[!A-Z]*", "a0b0c0"},
        {"a[*]b", "a0b0c0"},
        {"Re", ""},
        {"", ""},
        {"[Red", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(picker->GetColorNameHex(QLatin1String(c.pattern)), c.hex) << c.pattern;
    EXPECT_EQ(picker->Dialog()->SelectionValue(), "#FFFFFF") << "the selection is left alone";
}

TEST_F(ColorPickerTest, HelpOpensTheTopicOrSaysTheHelpFileIsMissing) {
    picker->LoadPalettes();
    frmColorPicker& dialog = *picker->Dialog();
    frmColorPicker::setHelpFile(env->root() + QStringLiteral("/help/index.htm"));
    responder.expectMessage(vbOK, QStringLiteral("Corvana Tamsel cannot locate the help file."));
    dialog.cmdHelp->click();
    EXPECT_EQ(responder.asked().last().title, "Corvana Tamsel");
    EXPECT_EQ(
        responder.asked().last().text,
        "Corvana Tamsel cannot locate the help file.\r\n\r\nPlease re-install Corvana Tamsel to install "
        "the help files.");

    TamselTest::writeFile(env->root() + QStringLiteral("/help/index.htm"), "<html></html>");
    TamselTest::writeFile(env->root() + QStringLiteral("/help/10230.htm"), "<html></html>");
    TamselTest::UrlRecorder recorder;
    ColorPicker::setHelpFile(env->root() + QStringLiteral("/help/index.htm"));
    dialog.cmdHelp->click();
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.first().toLocalFile(), env->root() + QStringLiteral("/help/10230.htm"));
}

TEST_F(ColorPickerTest, TheWorkingPaletteKnowsThePicker) {
    EXPECT_EQ(picker->Colors().Parent(), picker.get());
    EXPECT_EQ(frmColorPicker::GetTextBetween(QStringLiteral("AB (x) (y)")), "x");
    EXPECT_EQ(frmColorPicker::GetTextBetween(QStringLiteral("AB ) (x")), "");
    EXPECT_EQ(frmColorPicker::GetTextBetween(QStringLiteral("AB")), "");
}

} // namespace
