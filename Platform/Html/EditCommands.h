#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace Platform::Html {

// The editing commands by their customary numbers, as QueryStatus and ExecCommand take them. This
// is the only list of them: the constants below, the commands the editor knows and the page
// script's command table are all made from it.
#define TAMSEL_EDIT_COMMANDS(X)                                                                              \
    X(Bold, 5000)                                                                                            \
    X(Copy, 5002)                                                                                            \
    X(Cut, 5003)                                                                                             \
    X(Delete, 5004)                                                                                          \
    X(DeleteCells, 5005)                                                                                     \
    X(DeleteCols, 5006)                                                                                      \
    X(DeleteRows, 5007)                                                                                      \
    X(GetBackColor, 5010)                                                                                    \
    X(GetBlockFmt, 5011)                                                                                     \
    X(GetBlockFmtNames, 5012)                                                                                \
    X(GetFontName, 5013)                                                                                     \
    X(GetFontSize, 5014)                                                                                     \
    X(GetForeColor, 5015)                                                                                    \
    X(Hyperlink, 5016)                                                                                       \
    X(Indent, 5018)                                                                                          \
    X(InsertCell, 5019)                                                                                      \
    X(InsertCol, 5020)                                                                                       \
    X(InsertRow, 5021)                                                                                       \
    X(InsertTable, 5022)                                                                                     \
    X(Italic, 5023)                                                                                          \
    X(JustifyCenter, 5024)                                                                                   \
    X(JustifyLeft, 5025)                                                                                     \
    X(JustifyRight, 5026)                                                                                    \
    X(LockElement, 5027)                                                                                     \
    X(MakeAbsolute, 5028)                                                                                    \
    X(MergeCells, 5029)                                                                                      \
    X(OrderList, 5030)                                                                                       \
    X(Outdent, 5031)                                                                                         \
    X(Paste, 5032)                                                                                           \
    X(Redo, 5033)                                                                                            \
    X(RemoveFormat, 5034)                                                                                    \
    X(SelectAll, 5035)                                                                                       \
    X(SendBackward, 5036)                                                                                    \
    X(BringForward, 5037)                                                                                    \
    X(SendBelowText, 5038)                                                                                   \
    X(BringAboveText, 5039)                                                                                  \
    X(SendToBack, 5040)                                                                                      \
    X(BringToFront, 5041)                                                                                    \
    X(SetBackColor, 5042)                                                                                    \
    X(SetBlockFmt, 5043)                                                                                     \
    X(SetFontName, 5044)                                                                                     \
    X(SetFontSize, 5045)                                                                                     \
    X(SetForeColor, 5046)                                                                                    \
    X(SplitCell, 5047)                                                                                       \
    X(Underline, 5048)                                                                                       \
    X(Undo, 5049)                                                                                            \
    X(Unlink, 5050)                                                                                          \
    X(UnorderList, 5051)

namespace Cmd {
#define TAMSEL_EDIT_COMMAND_CONSTANT(name, number) constexpr qint32 name = number;
TAMSEL_EDIT_COMMANDS(TAMSEL_EDIT_COMMAND_CONSTANT)
#undef TAMSEL_EDIT_COMMAND_CONSTANT
} // namespace Cmd

// What QueryStatus answers.
namespace CmdStatus {
constexpr qint32 NotSupported = 0;
constexpr qint32 Disabled = 1;
constexpr qint32 Supported = 2;
constexpr qint32 Enabled = 3;
constexpr qint32 Latched = 7;
constexpr qint32 Ninched = 11;
} // namespace CmdStatus

// The execution options of ExecCommand.
namespace ExecOption {
constexpr qint32 DoDefault = 0;
constexpr qint32 DontPromptUser = 2;
} // namespace ExecOption

// The value of the insert-table command. A table gets NumRows rows of NumCols cells; TableAttrs
// and CellAttrs are attribute text written into every TABLE and TD tag; Caption becomes the
// table's caption when not empty.
struct InsertTableParam {
    qint32 NumRows = 2;
    qint32 NumCols = 2;
    QString TableAttrs = QStringLiteral("border=1 cellPadding=1 cellSpacing=1 width=75%");
    QString CellAttrs;
    QString Caption;

    QVariantMap toMap() const;
};

} // namespace Platform::Html

Q_DECLARE_METATYPE(Platform::Html::InsertTableParam)
