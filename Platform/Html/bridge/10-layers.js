// The page bridge, file 10 of 13; the files of this folder are one script, joined
// in name order. This one: absolute positioning and layers.
    // The element the layering commands work on: the selected control, or the nearest
    // absolutely positioned element around the caret.
    function layerTarget() {
        const c = currentControl();
        if (c)
            return c;
        for (let n = caretNode(); n && n !== document.body; n = n.parentNode)
            if (n.nodeType === Node.ELEMENT_NODE && n.style && n.style.position === 'absolute')
                return n;
        return null;
    }

    function isAbsolute(n) {
        return !!n && n.style.position === 'absolute';
    }

    function zOf(n) {
        const z = parseInt(n.style.zIndex, 10);
        return isNaN(z) ? 0 : z;
    }

    function layerMates(n) {
        const below = zOf(n) < 0;
        return Array.from(n.parentNode.children).filter((c) => isAbsolute(c) && (zOf(c) < 0) === below);
    }

    // Renumbers the elements of one layer in the given order: above the text 1..n, below -n..-1.
    function renumber(list, below) {
        list.forEach((c, i) => {
            c.style.zIndex = String(below ? i - list.length : i + 1);
        });
    }

    function reorder(n, how) {
        const below = zOf(n) < 0;
        const list = layerMates(n).sort((a, b) => zOf(a) - zOf(b));
        const at = list.indexOf(n);
        list.splice(at, 1);
        if (how === 'front')
            list.push(n);
        else if (how === 'back')
            list.unshift(n);
        else if (how === 'forward')
            list.splice(Math.min(list.length, at + 1), 0, n);
        else
            list.splice(Math.max(0, at - 1), 0, n);
        renumber(list, below);
    }

    function moveToLayer(n, below) {
        if ((zOf(n) < 0) === below)
            return;
        const old = layerMates(n).filter((c) => c !== n).sort((a, b) => zOf(a) - zOf(b));
        n.style.zIndex = below ? '-1' : '1';
        const mates = layerMates(n).filter((c) => c !== n).sort((a, b) => zOf(a) - zOf(b));
        // The element joins its new layer next to the text.
        renumber(below ? mates.concat([n]) : [n].concat(mates), below);
        renumber(old, !below);
    }

    function toggleAbsolute(n) {
        if (isAbsolute(n)) {
            n.style.removeProperty('position');
            n.style.removeProperty('left');
            n.style.removeProperty('top');
            n.style.removeProperty('z-index');
            if (!n.getAttribute('style'))
                n.removeAttribute('style');
            return;
        }
        const left = n.offsetLeft, top = n.offsetTop;
        n.style.position = 'absolute';
        n.style.left = left + 'px';
        n.style.top = top + 'px';
    }

