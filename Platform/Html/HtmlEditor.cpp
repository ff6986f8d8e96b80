#include "HtmlEditor.h"

#include "Bridge.h"
#include "HtmlErrors.h"
#include "Platform/ComError.h"
#include "ServerBlocks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QWebEnginePage>
#include <set>

namespace Platform::Html {

namespace {

// Every command number the editor knows.
const std::set<qint32>& knownCommands() {
#define TAMSEL_EDIT_COMMAND_NUMBER(name, number) number,
    static const std::set<qint32> known{TAMSEL_EDIT_COMMANDS(TAMSEL_EDIT_COMMAND_NUMBER)};
#undef TAMSEL_EDIT_COMMAND_NUMBER
    return known;
}

bool isClipboardCommand(qint32 command) {
    return command == Cmd::Cut || command == Cmd::Copy || command == Cmd::Paste;
}

bool isReadCommand(qint32 command) {
    return command == Cmd::GetBackColor || command == Cmd::GetBlockFmt || command == Cmd::GetBlockFmtNames ||
           command == Cmd::GetFontName || command == Cmd::GetFontSize || command == Cmd::GetForeColor;
}

} // namespace

QVariantMap InsertTableParam::toMap() const {
    return {{QStringLiteral("NumRows"), NumRows},
            {QStringLiteral("NumCols"), NumCols},
            {QStringLiteral("TableAttrs"), TableAttrs},
            {QStringLiteral("CellAttrs"), CellAttrs},
            {QStringLiteral("Caption"), Caption}};
}

HtmlEditor::HtmlEditor(QWidget* parent) : HtmlView(Engine::PageKind::Editor, parent) {}

QVariantMap HtmlEditor::options() const {
    return {{QStringLiteral("showBorders"), m_showBorders},
            {QStringLiteral("showDetails"), m_showDetails},
            {QStringLiteral("snap"), m_snapToGrid},
            {QStringLiteral("gridX"), qMax(1, m_gridX)},
            {QStringLiteral("gridY"), qMax(1, m_gridY)}};
}

void HtmlEditor::prepareDocument() {
    bridge()->call(QStringLiteral("startEditing"), {options()});
}

void HtmlEditor::applyOptions() {
    if (!hasDocument() || Busy())
        return; // the next document starts with them
    bridge()->call(QStringLiteral("setOptions"), {options()});
}

void HtmlEditor::setShowBorders(bool on) {
    m_showBorders = on;
    applyOptions();
}

void HtmlEditor::setShowDetails(bool on) {
    m_showDetails = on;
    applyOptions();
}

void HtmlEditor::setSnapToGrid(bool on) {
    m_snapToGrid = on;
    applyOptions();
}

void HtmlEditor::setSnapToGridX(qint32 pixels) {
    m_gridX = pixels;
    applyOptions();
}

void HtmlEditor::setSnapToGridY(qint32 pixels) {
    m_gridY = pixels;
    applyOptions();
}

qint32 HtmlEditor::clipboardStatus(qint32 command) {
    if (command != Cmd::Paste)
        return bridge()->call(QStringLiteral("queryStatus"), {command}).toInt();
    if (!bridge()->call(QStringLiteral("editable")).toBool())
        return CmdStatus::Disabled;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const bool usable = data && (data->hasText() || data->hasHtml() || data->hasImage() ||
                                 data->hasFormat(QStringLiteral("text/rtf")));
    return usable ? CmdStatus::Enabled : CmdStatus::Disabled;
}

qint32 HtmlEditor::QueryStatus(qint32 command) {
    if (!knownCommands().count(command))
        return CmdStatus::NotSupported;
    waitWhileBusy();
    if (!hasDocument())
        return CmdStatus::Disabled;
    if (isClipboardCommand(command))
        return clipboardStatus(command);
    return bridge()->call(QStringLiteral("queryStatus"), {command}).toInt();
}

QList<qint32> HtmlEditor::QueryStatuses(const QList<qint32>& commands) {
    QList<qint32> statuses(commands.size(), CmdStatus::NotSupported);
    QVariantList asked;
    QList<qsizetype> places;
    waitWhileBusy();
    for (qsizetype i = 0; i < commands.size(); ++i) {
        const qint32 command = commands.at(i);
        if (!knownCommands().count(command))
            continue;
        if (!hasDocument())
            statuses[i] = CmdStatus::Disabled;
        else if (isClipboardCommand(command))
            statuses[i] = clipboardStatus(command);
        else {
            asked.append(command);
            places.append(i);
        }
    }
    if (asked.isEmpty())
        return statuses;
    const QVariantList answers = bridge()->call(QStringLiteral("queryStatuses"), {QVariant(asked)}).toList();
    if (answers.size() != asked.size())
        Errors::raise(Errors::EngineFailure, QStringLiteral("The page answered %1 of %2 status queries.")
                                                 .arg(answers.size())
                                                 .arg(asked.size()));
    for (qsizetype i = 0; i < places.size(); ++i)
        statuses[places.at(i)] = answers.at(i).toInt();
    return statuses;
}

CommandStates HtmlEditor::QueryCommandStates(const QList<qint32>& commands, const QList<qint32>& reads) {
    CommandStates states;
    states.statuses = QList<qint32>(commands.size(), CmdStatus::NotSupported);
    states.values = QVariantList(reads.size());
    QVariantList asked;
    QList<qsizetype> places;
    waitWhileBusy();
    if (!hasDocument()) {
        for (qsizetype i = 0; i < commands.size(); ++i)
            if (knownCommands().count(commands.at(i)))
                states.statuses[i] = CmdStatus::Disabled;
        return states;
    }
    for (qsizetype i = 0; i < commands.size(); ++i) {
        const qint32 command = commands.at(i);
        if (!knownCommands().count(command))
            continue;
        if (isClipboardCommand(command))
            states.statuses[i] = clipboardStatus(command);
        else {
            asked.append(command);
            places.append(i);
        }
    }
    QVariantList readsAsked;
    for (const qint32 command : reads)
        readsAsked.append(isReadCommand(command) ? command : 0);
    const QVariantMap answer =
        bridge()->call(QStringLiteral("commandStates"), {QVariant(asked), QVariant(readsAsked)}).toMap();
    const QVariantList answers = answer.value(QStringLiteral("statuses")).toList();
    const QVariantList values = answer.value(QStringLiteral("values")).toList();
    if (answers.size() != asked.size() || values.size() != reads.size())
        Errors::raise(Errors::EngineFailure, QStringLiteral("The page answered %1 of %2 status queries.")
                                                 .arg(answers.size())
                                                 .arg(asked.size()));
    for (qsizetype i = 0; i < places.size(); ++i)
        states.statuses[places.at(i)] = answers.at(i).toInt();
    for (qsizetype i = 0; i < values.size(); ++i)
        if (!values.at(i).isNull())
            states.values[i] = values.at(i);
    states.selectionType = answer.value(QStringLiteral("selection")).toString();
    states.selectionHasHtml = answer.value(QStringLiteral("selectionHtml")).toBool();
    return states;
}

QVariant HtmlEditor::ExecCommand(qint32 command, qint32, const QVariant& value) {
    if (!knownCommands().count(command))
        Errors::raise(Errors::CommandNotSupported, QStringLiteral("The command is not supported."));
    waitWhileBusy();
    if (!hasDocument())
        Errors::raise(Errors::NoDocument, QStringLiteral("No document is loaded."));
    QVariant result;
    if (isClipboardCommand(command)) {
        if (clipboardStatus(command) == CmdStatus::Disabled)
            Errors::raise(Errors::CommandDisabled, QStringLiteral("The command is not available now."));
        runClipboardCommand(command);
    } else {
        QVariant argument = value;
        if (command == Cmd::InsertTable)
            argument =
                value.canConvert<InsertTableParam>() &&
                        value.metaType() == QMetaType::fromType<InsertTableParam>()
                    ? value.value<InsertTableParam>().toMap()
                    : (value.metaType().id() == QMetaType::QVariantMap ? value : InsertTableParam().toMap());
        result = bridge()->call(QStringLiteral("exec"), {command, argument});
    }
    // Reading a value changes nothing: a refresh that reads the formats must not be told the
    // display changed, or it would run again for ever.
    if (!isReadCommand(command))
        queueDisplayChanged();
    return result;
}

// Copying is the engine's own; cutting copies and then deletes the selection, and pasting puts
// the clipboard's HTML or text in at the selection, so that neither needs the keyboard focus.
void HtmlEditor::runClipboardCommand(qint32 command) {
    if (command == Cmd::Copy || command == Cmd::Cut) {
        page()->triggerAction(QWebEnginePage::Copy);
        bridge()->call(QStringLiteral("ping")); // the copy reaches the page before the deletion
        if (command == Cmd::Cut)
            bridge()->call(QStringLiteral("exec"), {Cmd::Delete, QVariant()});
        return;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data && data->hasHtml())
        bridge()->call(QStringLiteral("pasteData"), {ServerBlocks::hide(data->html()), QString()});
    else if (data && data->hasText())
        bridge()->call(QStringLiteral("pasteData"), {QString(), data->text()});
    else
        page()->triggerAction(QWebEnginePage::Paste);
}

void HtmlEditor::queueDisplayChanged() {
    if (m_displayChangeQueued)
        return;
    m_displayChangeQueued = true;
    Bridge::whenNoCallRuns(this, [this] {
        m_displayChangeQueued = false;
        emit DisplayChanged();
    });
}

void HtmlEditor::handlePageEvent(const QString& type, const QVariantMap& data) {
    if (type == QLatin1String("change")) {
        queueDisplayChanged();
        return;
    }
    if (type == QLatin1String("contextmenu")) {
        emit ShowContextMenu(data.value(QStringLiteral("x")).toInt(),
                             data.value(QStringLiteral("y")).toInt());
        return;
    }
    HtmlView::handlePageEvent(type, data);
    if (type == QLatin1String("mouseup") || type == QLatin1String("keyup"))
        queueDisplayChanged();
}

// The program's menu is asked for by the page itself (handlePageEvent); the engine's never shows.
bool HtmlEditor::contextMenuRequested(const QPoint&) {
    return true;
}

} // namespace Platform::Html
