// The page bridge, file 6 of 13; the files of this folder are one script, joined
// in name order. This one: the editing state and the caret's surroundings.
    // ---- editing ------------------------------------------------------------------------------
    let editing = false;
    let dirty = false;
    const options = {showBorders: false, showDetails: false, snap: false, gridX: 50, gridY: 50};
    let sheet = null;

    function editable() {
        if (!editing)
            return false;
        const s = getSelection();
        if (!s || s.rangeCount === 0)
            return false;
        const n = s.anchorNode;
        return !!n && !!document.body && document.body.contains(n);
    }

    function closest(n, tags) {
        for (; n; n = n.parentNode)
            if (n.nodeType === Node.ELEMENT_NODE && tags.includes(n.nodeName))
                return n;
        return null;
    }

    function caretNode() {
        const s = getSelection();
        return s && s.rangeCount ? s.anchorNode : null;
    }

    function currentCell() {
        return editable() ? closest(caretNode(), ['TD', 'TH']) : null;
    }

    function selectedCells() {
        const s = getSelection();
        if (!editable() || !s.rangeCount)
            return [];
        const r = s.getRangeAt(0);
        if (r.collapsed) {
            // A caret: the cell it stands in, without looking at every cell of a large table.
            const c = currentCell();
            return c ? [c] : [];
        }
        const table = closest(r.commonAncestorContainer, ['TABLE']);
        const cells = [];
        if (table)
            for (const c of table.querySelectorAll('td, th'))
                if (closest(c, ['TABLE']) === table && r.intersectsNode(c))
                    cells.push(c);
        if (cells.length === 0) {
            const c = currentCell();
            if (c)
                cells.push(c);
        }
        return cells;
    }

