// The page bridge, file 9 of 13; the files of this folder are one script, joined
// in name order. This one: the table commands.
    function insertRow() {
        const cell = currentCell();
        const row = closest(cell, ['TR']);
        const table = closest(row, ['TABLE']);
        const layout = tableGrid(table);
        const y = layout.rows.indexOf(row);
        const width = layout.grid[y] ? layout.grid[y].length : row.cells.length;
        const fresh = table.insertRow(row.rowIndex);
        for (let x = 0; x < width; ++x) {
            const above = layout.grid[y][x];
            if (above.rowSpan > 1 && layout.grid[y - 1] && layout.grid[y - 1][x] === above) {
                if (x === 0 || layout.grid[y][x - 1] !== above)
                    above.rowSpan += 1;
                continue;
            }
            fresh.appendChild(newCell(above));
        }
        placeCaret(fresh.cells[0]);
    }

    function insertColumn() {
        const cell = currentCell();
        const table = closest(cell, ['TABLE']);
        const layout = tableGrid(table);
        const x = columnOf(layout, cell);
        layout.rows.forEach((row, y) => {
            const at = layout.grid[y] ? layout.grid[y][x] : null;
            if (at && closest(at, ['TR']) !== row)
                return; // covered by a cell that starts in a row above, which got the new cell
            const added = newCell(at);
            if (at && at.rowSpan > 1)
                added.rowSpan = at.rowSpan;
            row.insertBefore(added, at || null);
        });
        placeCaret(cell.previousElementSibling || cell);
    }

    function deleteRows() {
        const cells = selectedCells();
        const rows = new Set(cells.map((c) => closest(c, ['TR'])));
        const table = closest(cells[0], ['TABLE']);
        for (const row of rows)
            row.remove();
        if (table.rows.length === 0)
            table.remove();
        else
            placeCaret(table.rows[0].cells[0]);
    }

    function deleteColumns() {
        const cells = selectedCells();
        const table = closest(cells[0], ['TABLE']);
        const layout = tableGrid(table);
        const columns = new Set(cells.map((c) => columnOf(layout, c)));
        const doomed = new Set();
        for (const line of layout.grid)
            if (line)
                for (const x of columns)
                    if (line[x])
                        doomed.add(line[x]);
        for (const cell of doomed) {
            let span = 0;
            for (const x of columns)
                for (const line of layout.grid)
                    if (line && line[x] === cell) {
                        ++span;
                        break;
                    }
            if (cell.colSpan > span)
                cell.colSpan -= span;
            else
                cell.remove();
        }
        for (const row of Array.from(table.rows))
            if (row.cells.length === 0)
                row.remove();
        if (table.rows.length === 0)
            table.remove();
        else
            placeCaret(table.rows[0].cells[0]);
    }

    function deleteCells() {
        const cells = selectedCells();
        const table = closest(cells[0], ['TABLE']);
        for (const c of cells)
            c.remove();
        for (const row of Array.from(table.rows))
            if (row.cells.length === 0)
                row.remove();
        if (table.rows.length === 0)
            table.remove();
        else
            placeCaret(table.rows[0].cells[0]);
    }

    function insertCell() {
        const cell = currentCell();
        const added = newCell(cell);
        cell.parentNode.insertBefore(added, cell);
        placeCaret(added);
    }

    function mergeableCells() {
        const cells = selectedCells();
        if (cells.length < 2)
            return null;
        const row = closest(cells[0], ['TR']);
        if (cells.some((c) => closest(c, ['TR']) !== row))
            return null;
        const all = Array.from(row.cells);
        const first = all.indexOf(cells[0]);
        for (let i = 0; i < cells.length; ++i)
            if (all[first + i] !== cells[i])
                return null;
        return cells;
    }

    function mergeCells() {
        const cells = mergeableCells();
        const target = cells[0];
        for (const c of cells.slice(1)) {
            target.colSpan += c.colSpan;
            while (c.firstChild)
                target.appendChild(c.firstChild);
            c.remove();
        }
        placeCaret(target);
    }

    function splitCell() {
        const cell = currentCell();
        if (cell.colSpan > 1) {
            cell.colSpan -= 1;
            cell.parentNode.insertBefore(newCell(cell), cell.nextSibling);
            return;
        }
        const table = closest(cell, ['TABLE']);
        const layout = tableGrid(table);
        const row = closest(cell, ['TR']);
        const y = layout.rows.indexOf(row) + cell.rowSpan - 1;
        const x = columnOf(layout, cell);
        cell.rowSpan -= 1;
        const lower = layout.rows[y];
        let before = null;
        for (const c of lower.cells)
            if (columnOf(layout, c) > x) {
                before = c;
                break;
            }
        lower.insertBefore(newCell(cell), before);
    }

    function escapeHtml(text) {
        return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
    }

    function insertTable(p) {
        p = p || {};
        const rows = Math.max(1, Number(p.NumRows || 2)), cols = Math.max(1, Number(p.NumCols || 2));
        const tableAttrs = p.TableAttrs === undefined ? 'border=1 cellPadding=1 cellSpacing=1 width=75%' : p.TableAttrs;
        const cellAttrs = p.CellAttrs || '';
        let html = '<TABLE' + (tableAttrs ? ' ' + tableAttrs : '') + '>';
        if (p.Caption)
            html += '<CAPTION>' + escapeHtml(p.Caption) + '</CAPTION>';
        html += '<TBODY>';
        for (let y = 0; y < rows; ++y) {
            html += '<TR>';
            for (let x = 0; x < cols; ++x)
                html += '<TD' + (cellAttrs ? ' ' + cellAttrs : '') + '>&nbsp;</TD>';
            html += '</TR>';
        }
        html += '</TBODY></TABLE>';
        const r = selectionRange();
        // While the page is edited the table goes in as one step of the engine's undo.
        if (editable() && document.body.contains(r.commonAncestorContainer))
            pasteUndoably(r, html);
        else
            insertFragment(r, html);
        selectRange(r);
    }

