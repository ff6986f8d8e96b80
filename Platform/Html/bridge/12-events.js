// The page bridge, file 12 of 13; the files of this folder are one script, joined
// in name order. This one: display helpers and the events sent to the application.
    // ---- display helpers (styles that never become part of the page) -----------------------
    const detailTags = ['P', 'DIV', 'SPAN', 'A', 'B', 'I', 'U', 'EM', 'STRONG', 'FONT', 'FORM', 'H1', 'H2', 'H3',
                        'H4', 'H5', 'H6', 'UL', 'OL', 'LI', 'PRE', 'ADDRESS', 'BLOCKQUOTE', 'CENTER', 'MARQUEE'];

    function applyStyles() {
        if (!sheet)
            sheet = new CSSStyleSheet();
        let css = '';
        if (options.showBorders)
            css += 'table:not([border]), table[border="0"], table:not([border]) td, table[border="0"] td, ' +
                   'table:not([border]) th, table[border="0"] th { outline: 1px dotted #808080; }\n';
        if (options.showDetails)
            for (const t of detailTags)
                css += t.toLowerCase() + '::before { content: "<' + t + '>"; font: 9px sans-serif; color: #404040;' +
                       ' background: #ffffe0; border: 1px solid #a0a080; }\n';
        sheet.replaceSync(css);
        const sheets = document.adoptedStyleSheets.filter((s) => s !== sheet);
        document.adoptedStyleSheets = css ? sheets.concat([sheet]) : sheets;
    }

    // ---- events to the application ----------------------------------------------------------
    let sink = null;
    const queue = [];
    let connecting = false;

    function post(type, data) {
        if (sink) {
            sink.post(type, data);
            return;
        }
        queue.push([type, data]);
        connect();
    }

    function connect() {
        if (sink || connecting || typeof QWebChannel === 'undefined' || typeof qt === 'undefined' ||
            !qt.webChannelTransport)
            return;
        connecting = true;
        new QWebChannel(qt.webChannelTransport, (channel) => {
            sink = channel.objects.sink;
            while (queue.length) {
                const [type, data] = queue.shift();
                sink.post(type, data);
            }
        });
    }

    function eventData(e) {
        const target = e.target && e.target.nodeType === Node.TEXT_NODE ? e.target.parentNode : e.target;
        return {
            src: target && target.nodeType === Node.ELEMENT_NODE ? idOf(target) : 0,
            tag: target && target.nodeType === Node.ELEMENT_NODE ? tagOf(target) : '',
            token: tb.token,
            keyCode: e.keyCode || 0,
            altKey: !!e.altKey,
            ctrlKey: !!e.ctrlKey,
            shiftKey: !!e.shiftKey,
            button: e.button || 0,
            x: e.clientX || 0,
            y: e.clientY || 0
        };
    }

    let lastOver = null;
    let changeQueued = false;
    // The address of the link the user clicked last (a click of the user's, not one a script
    // made), until the application takes it.
    let userLink = '';

    // One report for all the changes of a task, with the change stamp they led to. Timers never
    // fire in this script world while the page's own scripts are off, so the report waits for the
    // end of the task, not for a timer.
    function changed() {
        if (changeQueued)
            return;
        changeQueued = true;
        queueMicrotask(() => {
            changeQueued = false;
            settle();
            post('change', {stamp: watching ? tb.token + ':' + changeNumber : ''});
        });
    }

    // A block, a table cell or a list item that holds nothing but one non-breaking space is an
    // empty place kept open (new pages and the cells of a new table start with one). Text typed
    // or pasted into it replaces the space, as one step to undo.
    function clearPlaceholderSpace(e) {
        if (!editing || (e.inputType !== 'insertText' && e.inputType !== 'insertFromPaste'))
            return;
        const selection = document.getSelection();
        if (!selection || !selection.isCollapsed || !selection.anchorNode)
            return;
        const anchor = selection.anchorNode;
        const text = anchor.nodeType === Node.TEXT_NODE ? anchor : anchor.firstChild;
        if (!text || text.nodeType !== Node.TEXT_NODE || text.data !== '\u00a0')
            return;
        const block = text.parentNode;
        if (!block || block.childNodes.length !== 1 || block === document.body ||
            !['block', 'table-cell', 'list-item'].includes(getComputedStyle(block).display))
            return;
        selection.setBaseAndExtent(text, 0, text, 1);
    }

    // The cells of the table that holds the cell, in reading order (a nested table's cells
    // belong to that table).
    function cellsOfTable(cell) {
        const table = closest(cell, ['TABLE']);
        if (!table)
            return [];
        return Array.prototype.filter.call(table.querySelectorAll('td, th'),
                                           (c) => closest(c.parentNode, ['TABLE']) === table);
    }

    // Tab in a table cell moves the caret to the start of the next cell, Shift+Tab to the start
    // of the one before; at the table's last (first) cell the caret stays where it is.
    function tabBetweenCells(e) {
        if (!editing || e.key !== 'Tab' || e.ctrlKey || e.altKey || e.metaKey || e.isComposing)
            return;
        const cell = currentCell();
        if (!cell)
            return;
        e.preventDefault();
        const cells = cellsOfTable(cell);
        const to = cells[cells.indexOf(cell) + (e.shiftKey ? -1 : 1)];
        if (!to)
            return;
        const r = document.createRange();
        r.selectNodeContents(to);
        r.collapse(true);
        selectRange(r);
    }

    let drag = null;
    let observer = null;
    let observing = false;

    // Changes count from the end of the load on; the parser's own insertions are not changes.
    function observe() {
        watch();
        if (observing || !observer)
            return;
        observer.observe(document, {subtree: true, childList: true, attributes: true, characterData: true});
        observing = true;
    }

    function listen() {
        for (const type of ['mousedown', 'mouseup', 'keydown', 'keyup', 'click'])
            document.addEventListener(type, (e) => post(type, eventData(e)), true);
        document.addEventListener('click', (e) => {
            if (!e.isTrusted)
                return;
            const t = e.target && e.target.nodeType === Node.ELEMENT_NODE ? e.target : null;
            const link = t ? t.closest('a[href], area[href]') : null;
            userLink = link ? link.href : '';
        }, true);
        document.addEventListener('mouseover', (e) => {
            if (e.target === lastOver)
                return;
            lastOver = e.target;
            post('mouseover', eventData(e));
        }, true);
        // A page that is not shown is not laid out by itself; plug-in elements wait for their
        // layout and would hold the end of the load back for ever.
        document.addEventListener('DOMContentLoaded', () => {
            if (document.body)
                document.body.getBoundingClientRect();
        });
        document.addEventListener('keydown', tabBetweenCells, true);
        document.addEventListener('selectionchange', changed);
        document.addEventListener('beforeinput', clearPlaceholderSpace, true);
        document.addEventListener('input', changed, true);
        document.addEventListener('input', (e) => {
            if (e.inputType === 'historyRedo')
                mendAfterRedo();
        }, true);
        observer = new MutationObserver(() => {
            dirty = true;
            changed();
        });
        // While editing, the program shows its own context menu. It is asked for through the same
        // channel as the press before it, so the program has seen the press (and the element it
        // selected) when the menu is filled; the engine's own menu never comes.
        document.addEventListener('contextmenu', (e) => {
            if (!editing)
                return;
            e.preventDefault();
            post('contextmenu', eventData(e));
        }, true);
        // A click on a control selects it as a whole; an unlocked positioned element can be dragged.
        document.addEventListener('mousedown', (e) => {
            if (!editing || e.button !== 0)
                return;
            const t = e.target;
            if (isControl(t)) {
                selectControl(t);
                if (isAbsolute(t) && t.getAttribute(lockAttribute) !== 'true')
                    drag = {el: t, x: e.clientX, y: e.clientY, left: t.offsetLeft, top: t.offsetTop, moved: false};
                e.preventDefault();
            }
        }, true);
        document.addEventListener('mousemove', (e) => {
            if (!drag)
                return;
            const dx = e.clientX - drag.x, dy = e.clientY - drag.y;
            if (!drag.moved && Math.abs(dx) + Math.abs(dy) < 3)
                return;
            drag.moved = true;
            let left = drag.left + dx, top = drag.top + dy;
            if (options.snap) {
                left = Math.round(left / options.gridX) * options.gridX;
                top = Math.round(top / options.gridY) * options.gridY;
            }
            drag.el.style.left = left + 'px';
            drag.el.style.top = top + 'px';
        }, true);
        document.addEventListener('mouseup', () => {
            drag = null;
        }, true);
        connect();
    }

