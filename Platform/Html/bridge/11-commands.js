// The page bridge, file 11 of 13; the files of this folder are one script, joined
// in name order. This one: block formats, colours and the editing commands' status and action.
    const lockAttribute = 'data-locked';

    const blockNames = [['Normal', 'P'], ['Formatted', 'PRE'], ['Address', 'ADDRESS'], ['Heading 1', 'H1'],
                        ['Heading 2', 'H2'], ['Heading 3', 'H3'], ['Heading 4', 'H4'], ['Heading 5', 'H5'],
                        ['Heading 6', 'H6'], ['Numbered List', 'OL'], ['Bulleted List', 'UL'],
                        ['Directory List', 'DIR'], ['Menu List', 'MENU'], ['Definition Term', 'DT'],
                        ['Definition', 'DD']];

    function blockFormat() {
        const list = closest(caretNode(), ['OL', 'UL', 'DIR', 'MENU']);
        const block = closest(caretNode(), ['P', 'PRE', 'ADDRESS', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'DT', 'DD', 'LI']);
        const tag = block && block.nodeName !== 'LI' ? block.nodeName : list ? list.nodeName : 'P';
        for (const [name, t] of blockNames)
            if (t === tag)
                return name;
        return 'Normal';
    }

    function setBlockFormat(name) {
        const wanted = String(name).toLowerCase();
        const entry = blockNames.find(([n]) => n.toLowerCase() === wanted);
        if (!entry)
            fail('invalid', 'unknown block format ' + name);
        const tag = entry[1];
        if (tag === 'OL')
            return document.execCommand('insertOrderedList');
        if (tag === 'UL' || tag === 'DIR' || tag === 'MENU')
            return document.execCommand('insertUnorderedList');
        const list = closest(caretNode(), ['OL', 'UL']);
        if (list)
            document.execCommand(list.nodeName === 'OL' ? 'insertOrderedList' : 'insertUnorderedList');
        return document.execCommand('formatBlock', false, '<' + tag + '>');
    }

    // Colours as the program keeps them: red in the lowest byte, then green, then blue.
    function colourValue(text) {
        const m = /rgba?\((\d+),\s*(\d+),\s*(\d+)/.exec(String(text));
        if (!m)
            return 0;
        return Number(m[1]) | (Number(m[2]) << 8) | (Number(m[3]) << 16);
    }

    function colourText(v) {
        if (typeof v === 'number') {
            const hex = (x) => ('0' + (x & 255).toString(16)).slice(-2);
            return '#' + hex(v) + hex(v >> 8) + hex(v >> 16);
        }
        return String(v);
    }

    function fontName() {
        let name = String(document.queryCommandValue('fontName') || '');
        name = name.split(',')[0].trim();
        return name.replace(/^["']|["']$/g, '');
    }

    function linkAround() {
        const s = getSelection();
        if (!s || !s.rangeCount)
            return null;
        const r = s.getRangeAt(0);
        const a = closest(r.commonAncestorContainer, ['A']);
        if (a)
            return a;
        for (const link of document.querySelectorAll('a[href]'))
            if (r.intersectsNode(link))
                return link;
        return null;
    }

    const DISABLED = 1, ENABLED = 3, LATCHED = 7;

    function state(enabled, latched) {
        return !enabled ? DISABLED : latched ? LATCHED : ENABLED;
    }

    function native(name) {
        return state(editable() && document.queryCommandEnabled(name), document.queryCommandState(name));
    }

    function hasSelection() {
        return editable() && (selectionType() !== 'None');
    }

    // The numbers of the editing commands by their names, as the application gives them.
    function cmd(name) {
        const number = window.__tbCommands && window.__tbCommands[name];
        if (typeof number !== 'number')
            throw new Error('unknown editing command ' + name);
        return number;
    }

    // Status and action of the editing commands, by command number.
    const commands = {
        [cmd('Bold')]: {status: () => native('bold'), run: () => document.execCommand('bold')},
        [cmd('Copy')]: {status: () => state(hasSelection())},
        [cmd('Cut')]: {status: () => state(hasSelection())},
        [cmd('Delete')]: {
            status: () => state(hasSelection()),
            run: () => {
                const c = currentControl();
                if (c) {
                    c.remove();
                    controlElement = null;
                    return true;
                }
                return document.execCommand('delete');
            }
        },
        [cmd('DeleteCells')]: {status: () => state(!!currentCell()), run: tableCommand(deleteCells)},
        [cmd('DeleteCols')]: {status: () => state(!!currentCell()), run: tableCommand(deleteColumns)},
        [cmd('DeleteRows')]: {status: () => state(!!currentCell()), run: tableCommand(deleteRows)},
        [cmd('GetBackColor')]: {status: () => state(editable()), run: () => colourValue(document.queryCommandValue('backColor'))},
        [cmd('GetBlockFmt')]: {status: () => state(editable()), run: blockFormat},
        [cmd('GetBlockFmtNames')]: {status: () => ENABLED, run: () => blockNames.map(([n]) => n)},
        [cmd('GetFontName')]: {status: () => state(editable()), run: fontName},
        [cmd('GetFontSize')]: {status: () => state(editable()), run: () => Number(document.queryCommandValue('fontSize')) || 0},
        [cmd('GetForeColor')]: {status: () => state(editable()), run: () => colourValue(document.queryCommandValue('foreColor'))},
        [cmd('Hyperlink')]: {
            status: () => state(editable() && (selectionType() !== 'None' || !!closest(caretNode(), ['A']))),
            run: (v) => {
                if (v === null || v === undefined || String(v) === '')
                    return false;
                const c = currentControl();
                // The caret in a link with nothing selected: that link takes the new address
                // (the engine's own command would put the address in as a second, nested link).
                const s0 = getSelection();
                const around = !c && s0 && s0.rangeCount > 0 && s0.isCollapsed ? closest(caretNode(), ['A']) : null;
                if (around) {
                    around.setAttribute('href', String(v));
                    return true;
                }
                if (c) {
                    const r = document.createRange();
                    r.selectNode(c);
                    const s = getSelection();
                    s.removeAllRanges();
                    s.addRange(r);
                }
                const done = document.execCommand('createLink', false, String(v));
                if (c)
                    selectControl(c);
                return done;
            }
        },
        [cmd('Indent')]: {status: () => native('indent'), run: () => document.execCommand('indent')},
        [cmd('InsertCell')]: {status: () => state(!!currentCell()), run: tableCommand(insertCell)},
        [cmd('InsertCol')]: {status: () => state(!!currentCell()), run: tableCommand(insertColumn)},
        [cmd('InsertRow')]: {status: () => state(!!currentCell()), run: tableCommand(insertRow)},
        [cmd('InsertTable')]: {status: () => state(editable()), run: insertTable},
        [cmd('Italic')]: {status: () => native('italic'), run: () => document.execCommand('italic')},
        [cmd('JustifyCenter')]: {status: () => native('justifyCenter'), run: () => document.execCommand('justifyCenter')},
        [cmd('JustifyLeft')]: {status: () => native('justifyLeft'), run: () => document.execCommand('justifyLeft')},
        [cmd('JustifyRight')]: {status: () => native('justifyRight'), run: () => document.execCommand('justifyRight')},
        [cmd('LockElement')]: {
            status: () => {
                const t = layerTarget();
                return state(editable() && isAbsolute(t), isAbsolute(t) && t.getAttribute(lockAttribute) === 'true');
            },
            run: () => {
                const t = layerTarget();
                if (t.getAttribute(lockAttribute) === 'true')
                    t.removeAttribute(lockAttribute);
                else
                    t.setAttribute(lockAttribute, 'true');
            }
        },
        [cmd('MakeAbsolute')]: {
            status: () => {
                const t = layerTarget();
                return state(editable() && !!t, isAbsolute(t));
            },
            run: () => toggleAbsolute(layerTarget())
        },
        [cmd('MergeCells')]: {status: () => state(!!mergeableCells()), run: tableCommand(mergeCells)},
        [cmd('OrderList')]: {status: () => native('insertOrderedList'), run: () => document.execCommand('insertOrderedList')},
        [cmd('Outdent')]: {status: () => native('outdent'), run: () => document.execCommand('outdent')},
        [cmd('Redo')]: {status: () => state(editing && document.queryCommandEnabled('redo')),
               run: () => document.execCommand('redo')},
        [cmd('RemoveFormat')]: {status: () => native('removeFormat'), run: () => document.execCommand('removeFormat')},
        [cmd('SelectAll')]: {status: () => state(editing), run: () => document.execCommand('selectAll')},
        [cmd('SendBackward')]: {status: () => state(editable() && isAbsolute(layerTarget())), run: () => reorder(layerTarget(), 'backward')},
        [cmd('BringForward')]: {status: () => state(editable() && isAbsolute(layerTarget())), run: () => reorder(layerTarget(), 'forward')},
        [cmd('SendBelowText')]: {
            status: () => {
                const t = layerTarget();
                return state(editable() && isAbsolute(t), isAbsolute(t) && zOf(t) < 0);
            },
            run: () => moveToLayer(layerTarget(), true)
        },
        [cmd('BringAboveText')]: {
            status: () => {
                const t = layerTarget();
                return state(editable() && isAbsolute(t), isAbsolute(t) && zOf(t) >= 0);
            },
            run: () => moveToLayer(layerTarget(), false)
        },
        [cmd('SendToBack')]: {status: () => state(editable() && isAbsolute(layerTarget())), run: () => reorder(layerTarget(), 'back')},
        [cmd('BringToFront')]: {status: () => state(editable() && isAbsolute(layerTarget())), run: () => reorder(layerTarget(), 'front')},
        [cmd('SetBackColor')]: {status: () => state(editable()), run: (v) => document.execCommand('hiliteColor', false, colourText(v))},
        [cmd('SetBlockFmt')]: {status: () => state(editable()), run: (v) => setBlockFormat(v)},
        [cmd('SetFontName')]: {status: () => state(editable()), run: (v) => document.execCommand('fontName', false, String(v))},
        [cmd('SetFontSize')]: {
            status: () => state(editable()),
            run: (v) => {
                const size = parseInt(v, 10);
                return size >= 1 && size <= 7 ? document.execCommand('fontSize', false, String(size)) : false;
            }
        },
        [cmd('SetForeColor')]: {status: () => state(editable()), run: (v) => document.execCommand('foreColor', false, colourText(v))},
        [cmd('SplitCell')]: {
            status: () => {
                const c = currentCell();
                return state(!!c && (c.colSpan > 1 || c.rowSpan > 1));
            },
            run: tableCommand(splitCell)
        },
        [cmd('Underline')]: {status: () => native('underline'), run: () => document.execCommand('underline')},
        [cmd('Undo')]: {status: () => state(editing && document.queryCommandEnabled('undo')),
               run: () => document.execCommand('undo')},
        [cmd('Unlink')]: {status: () => state(editable() && !!linkAround()), run: () => document.execCommand('unlink')},
        [cmd('UnorderList')]: {status: () => native('insertUnorderedList'), run: () => document.execCommand('insertUnorderedList')},
    };

    function queryStatus(command) {
        const c = commands[command];
        if (!c)
            return 0;
        return c.status();
    }

    function exec(command, value) {
        const c = commands[command];
        if (!c || !c.run)
            fail('unsupported', 'command ' + command + ' is not supported');
        if (c.status() === DISABLED)
            fail('disabled', 'command ' + command + ' is not available now');
        const result = c.run(value);
        return out(result === undefined ? null : result);
    }

