// The page bridge, file 2 of 13; the files of this folder are one script, joined
// in name order. This one: what changed since the load.
    // ---- what changed since the load ------------------------------------------------------
    // Once the load is over, every change of the document counts in the change number; an
    // element or comment that comes or goes, an attribute or a comment's text that changes counts
    // in the outline number too (text typed into the page does not). The place of each node in
    // document order is kept while no element or comment comes or goes, so that asking for the
    // place of an element or for their number walks the document once per such change, not once
    // per question.
    let changeNumber = 0;
    let outlineNumber = 0;
    let places = null; // node -> source index, while no element or comment came or went
    let watching = false;

    function holdsNodes(list) {
        for (const n of list)
            if (n.nodeType === Node.ELEMENT_NODE || n.nodeType === Node.COMMENT_NODE)
                return true;
        return false;
    }

    function note(records) {
        if (records.length === 0)
            return;
        ++changeNumber;
        let outline = false;
        for (const r of records) {
            if (r.type === 'childList' && (holdsNodes(r.addedNodes) || holdsNodes(r.removedNodes))) {
                places = null;
                outline = true;
                break;
            }
            if (r.type === 'attributes' || (r.type === 'characterData' && r.target.nodeType === Node.COMMENT_NODE))
                outline = true;
        }
        if (outline)
            ++outlineNumber;
    }

    const watcher = new MutationObserver(note);

    function watch() {
        if (watching)
            return;
        watcher.observe(document, {subtree: true, childList: true, attributes: true, characterData: true});
        watching = true;
        places = null;
    }

    // Takes the changes not yet reported, so that the numbers are current within a call.
    function settle() {
        if (watching)
            note(watcher.takeRecords());
    }

    function placeMap() {
        settle();
        if (places && watching)
            return places;
        const map = new Map();
        allNodes().forEach((n, i) => map.set(n, i));
        if (watching)
            places = map;
        return map;
    }

    function sourceIndex(n) {
        if (!n.isConnected)
            return -1;
        const i = placeMap().get(n);
        return i === undefined ? -1 : i;
    }

