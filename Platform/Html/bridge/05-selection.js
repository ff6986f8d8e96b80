// The page bridge, file 5 of 13; the files of this folder are one script, joined
// in name order. This one: the selection.
    // ---- selection --------------------------------------------------------------------------
    let controlElement = null;
    const controlTags = new Set(['IMG', 'HR', 'INPUT', 'SELECT', 'TEXTAREA', 'BUTTON', 'OBJECT', 'EMBED', 'APPLET',
                                 'MARQUEE', 'IFRAME']);

    function isControl(n) {
        return n && n.nodeType === Node.ELEMENT_NODE &&
               (controlTags.has(n.nodeName) || getComputedStyle(n).position === 'absolute');
    }

    function selectControl(el) {
        const s = getSelection();
        const r = document.createRange();
        r.selectNode(el);
        controlElement = el;
        s.removeAllRanges();
        s.addRange(r);
    }

    function currentControl() {
        if (!controlElement || !controlElement.isConnected)
            return (controlElement = null);
        const s = getSelection();
        if (s.rangeCount !== 1)
            return (controlElement = null);
        const r = s.getRangeAt(0);
        const wrap = document.createRange();
        wrap.selectNode(controlElement);
        if (r.compareBoundaryPoints(Range.START_TO_START, wrap) !== 0 ||
            r.compareBoundaryPoints(Range.END_TO_END, wrap) !== 0)
            return (controlElement = null);
        return controlElement;
    }

    function selectionType() {
        if (currentControl())
            return 'Control';
        const s = getSelection();
        if (!s || s.rangeCount === 0 || s.isCollapsed)
            return 'None';
        return 'Text';
    }

    function selectionRange() {
        const s = getSelection();
        if (s && s.rangeCount > 0)
            return s.getRangeAt(0).cloneRange();
        const r = document.createRange();
        const root = document.body || document.documentElement;
        if (root)
            r.setStart(root, 0);
        return r;
    }

    function selectRange(r) {
        const s = getSelection();
        s.removeAllRanges();
        s.addRange(r.cloneRange());
        controlElement = null;
    }

