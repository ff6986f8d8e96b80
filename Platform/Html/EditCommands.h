#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace Platform::Html {

// The editing commands by their customary numbers, as QueryStatus and ExecCommand take them.
namespace Cmd {
constexpr qint32 Bold = 5000;
constexpr qint32 Copy = 5002;
constexpr qint32 Cut = 5003;
constexpr qint32 Delete = 5004;
constexpr qint32 DeleteCells = 5005;
constexpr qint32 DeleteCols = 5006;
constexpr qint32 DeleteRows = 5007;
constexpr qint32 GetBackColor = 5010;
constexpr qint32 GetBlockFmt = 5011;
constexpr qint32 GetBlockFmtNames = 5012;
constexpr qint32 GetFontName = 5013;
constexpr qint32 GetFontSize = 5014;
constexpr qint32 GetForeColor = 5015;
constexpr qint32 Hyperlink = 5016;
constexpr qint32 Indent = 5018;
constexpr qint32 InsertCell = 5019;
constexpr qint32 InsertCol = 5020;
constexpr qint32 InsertRow = 5021;
constexpr qint32 InsertTable = 5022;
constexpr qint32 Italic = 5023;
constexpr qint32 JustifyCenter = 5024;
constexpr qint32 JustifyLeft = 5025;
constexpr qint32 JustifyRight = 5026;
constexpr qint32 LockElement = 5027;
constexpr qint32 MakeAbsolute = 5028;
constexpr qint32 MergeCells = 5029;
constexpr qint32 OrderList = 5030;
constexpr qint32 Outdent = 5031;
constexpr qint32 Paste = 5032;
constexpr qint32 Redo = 5033;
constexpr qint32 RemoveFormat = 5034;
constexpr qint32 SelectAll = 5035;
constexpr qint32 SendBackward = 5036;
constexpr qint32 BringForward = 5037;
constexpr qint32 SendBelowText = 5038;
constexpr qint32 BringAboveText = 5039;
constexpr qint32 SendToBack = 5040;
constexpr qint32 BringToFront = 5041;
constexpr qint32 SetBackColor = 5042;
constexpr qint32 SetBlockFmt = 5043;
constexpr qint32 SetFontName = 5044;
constexpr qint32 SetFontSize = 5045;
constexpr qint32 SetForeColor = 5046;
constexpr qint32 SplitCell = 5047;
constexpr qint32 Underline = 5048;
constexpr qint32 Undo = 5049;
constexpr qint32 Unlink = 5050;
constexpr qint32 UnorderList = 5051;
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
