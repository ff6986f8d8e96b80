// The page bridge, file 7 of 13; the files of this folder are one script, joined
// in name order. This one: table changes made on a copy, so that the engine's undo takes them back.
    // The table as a grid of cells (spans repeat the cell), so that columns line up.
    function tableGrid(table) {
        const grid = [];
        const rows = Array.from(table.rows);
        rows.forEach((row, y) => {
            grid[y] = grid[y] || [];
            let x = 0;
            for (const cell of row.cells) {
                while (grid[y][x])
                    ++x;
                for (let dy = 0; dy < Math.max(1, cell.rowSpan); ++dy)
                    for (let dx = 0; dx < Math.max(1, cell.colSpan); ++dx) {
                        grid[y + dy] = grid[y + dy] || [];
                        grid[y + dy][x + dx] = cell;
                    }
                x += Math.max(1, cell.colSpan);
            }
        });
        return {rows, grid};
    }

    function columnOf(grid, cell) {
        for (const line of grid.grid) {
            const x = line ? line.indexOf(cell) : -1;
            if (x >= 0)
                return x;
        }
        return -1;
    }

    function newCell(like) {
        const cell = document.createElement(like && like.nodeName === 'TH' ? 'th' : 'td');
        cell.appendChild(document.createElement('br'));
        return cell;
    }

    function placeCaret(n) {
        if (!n)
            return;
        const r = document.createRange();
        r.selectNodeContents(n);
        r.collapse(true);
        selectRange(r);
    }

    // The child indexes that lead from root down to n (null when n is outside root).
    function pathFrom(root, n) {
        const path = [];
        for (; n && n !== root; n = n.parentNode) {
            if (!n.parentNode)
                return null;
            path.unshift(Array.prototype.indexOf.call(n.parentNode.childNodes, n));
        }
        return n === root ? path : null;
    }

    function nodeAt(root, path) {
        let n = root;
        for (const i of path || [])
            n = n && n.childNodes[i];
        return n || null;
    }

    // A selection point as a path below root, to be found again in a copy of root.
    function pointIn(root, node, offset) {
        const path = pathFrom(root, node);
        return path ? {path, offset} : null;
    }

    function selectPoints(root, anchor, focus) {
        const a = anchor && nodeAt(root, anchor.path), f = focus && nodeAt(root, focus.path);
        if (a && f)
            getSelection().setBaseAndExtent(a, anchor.offset, f, focus.offset);
    }

    function selectionPoints(root) {
        const s = getSelection();
        if (!s.rangeCount)
            return {anchor: null, focus: null};
        return {anchor: pointIn(root, s.anchorNode, s.anchorOffset), focus: pointIn(root, s.focusNode, s.focusOffset)};
    }

    function isBlock(n) {
        return !!n && n.nodeType === Node.ELEMENT_NODE &&
               ['block', 'table-cell', 'list-item', 'flow-root'].includes(getComputedStyle(n).display);
    }

    // The engine drops a text node that shows nothing (such as the line break before </tbody>)
    // when it is the very last thing it inserts; a copy of it goes back where it was. The engine's
    // own steps keep removing the node they removed, so Undo and Redo leave the copy alone.
    function restoreLastText(fresh, copy) {
        let last = copy;
        while (last.lastChild)
            last = last.lastChild;
        if (last.nodeType !== Node.TEXT_NODE)
            return;
        const path = pathFrom(copy, last);
        const parent = nodeAt(fresh, path.slice(0, -1));
        if (parent && parent.childNodes.length === path[path.length - 1])
            parent.appendChild(document.createTextNode(last.data));
    }

    // Runs a table command on a copy standing in for the table, then puts the very original back
    // (also when the command fails). Gives the changed copy, or null when the command removed it,
    // with the selection the command left in it.
    function changeOnCopy(table, change) {
        const parent = table.parentNode, next = table.nextSibling;
        const before = selectionPoints(table);
        const copy = table.cloneNode(true);
        table.replaceWith(copy);
        try {
            selectPoints(copy, before.anchor, before.focus);
            change();
            return copy.isConnected ? {copy, selection: selectionPoints(copy)} : null;
        } finally {
            if (copy.isConnected)
                copy.replaceWith(table);
            else
                parent.insertBefore(table, next);
        }
    }

    function selectWhole(n) {
        const whole = document.createRange();
        whole.selectNode(n);
        selectRange(whole);
    }

    // The engine's undo does not see changes made by script, so a table command changes a copy of
    // the table, puts the original back and lets the engine replace it with the changed copy: one
    // step that Undo and Redo take back and forth in order with typing (the engine's earlier steps
    // keep pointing at the original nodes). The engine would move a table out of an inline element,
    // and leaves a line break where a removed table was last, so there the change is made in place
    // as before.
    function tableCommand(change) {
        return () => {
            const s = getSelection();
            const table = s.rangeCount ? closest(s.getRangeAt(0).commonAncestorContainer, ['TABLE']) : null;
            if (!table || !isBlock(table.parentNode))
                return change();
            const parent = table.parentNode;
            const at = Array.prototype.indexOf.call(parent.childNodes, table);
            const result = changeOnCopy(table, change);
            if (!result && !isBlock(table.nextElementSibling)) {
                table.remove();
                return;
            }
            selectWhole(table);
            if (!result) {
                document.execCommand('delete');
                return;
            }
            document.execCommand('insertHTML', false, result.copy.outerHTML);
            const fresh = parent.childNodes[at];
            if (!fresh || fresh.nodeName !== 'TABLE')
                return;
            restoreLastText(fresh, result.copy);
            selectPoints(fresh, result.selection.anchor, result.selection.focus);
        };
    }

