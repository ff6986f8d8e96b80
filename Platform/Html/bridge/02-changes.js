// The page bridge, file 2 of 13; the files of this folder are one script, joined
// in name order. This one: what changed since the load.
    // ---- what changed since the load ------------------------------------------------------
    // Once the load is over, every change of the document counts in the change number; an
    // element or comment that comes or goes, an attribute or a comment's text that changes counts
    // in the outline number too (text typed into the page does not). The number of elements and
    // comments and the places asked for are kept while no element or comment comes or goes.
    let changeNumber = 0;
    let outlineNumber = 0;
    let places = null; // {count, asked: Map(node -> source index)} while no element or comment came or went
    let watching = false;
    // The length of the page as the writer wrote it (or last worked it out), and the text nodes
    // whose text changed since, each with its text of that moment: while nothing but text
    // changes, the length follows from those texts alone.
    let measured = null; // {length, scripting, texts: Map(text node -> its text when measured)}
    // The page as the writer last wrote it for writtenLength, kept until it is asked for or the
    // document (or what is known of its source) changes: a page's length is asked for just before
    // the page is written, and a large page is not written twice for that.
    let lastWritten = null; // {change, scripting, written}

    function holdsNodes(list) {
        for (const n of list)
            if (n.nodeType === Node.ELEMENT_NODE || n.nodeType === Node.COMMENT_NODE)
                return true;
        return false;
    }

    function noteTexts(records) {
        for (const r of records) {
            if (!measured)
                return;
            if (r.type !== 'characterData' || r.target.nodeType !== Node.TEXT_NODE)
                measured = null;
            else if (!measured.texts.has(r.target))
                measured.texts.set(r.target, r.oldValue);
        }
    }

    function note(records) {
        if (records.length === 0)
            return;
        noteTexts(records);
        ++changeNumber;
        lastWritten = null;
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
        watcher.observe(document, {subtree: true, childList: true, attributes: true, characterData: true,
                                   characterDataOldValue: true});
        watching = true;
        places = null;
        measured = null;
    }

    // Takes the changes not yet reported, so that the numbers are current within a call.
    function settle() {
        if (watching)
            note(watcher.takeRecords());
    }

    // Places in document order are found without listing every element here: a script that holds
    // all the elements of a large page makes the engine's work after every key dearer. Elements
    // are looked up by their order in the document's own list of elements; comments, which are
    // few, are counted apart.
    function currentPlaces() {
        settle();
        if (places && watching)
            return places;
        const kept = {count: -1, asked: new Map()};
        if (watching)
            places = kept;
        return kept;
    }

    // The comments below the root element, all of them or those before the node.
    function commentsBefore(root, n) {
        let count = 0;
        const walker = document.createTreeWalker(root, NodeFilter.SHOW_COMMENT);
        for (let c = walker.nextNode(); c; c = walker.nextNode()) {
            if (n && (c === n || !(n.compareDocumentPosition(c) & Node.DOCUMENT_POSITION_PRECEDING)))
                break;
            ++count;
        }
        return count;
    }

    // The elements before the node in document order (its ancestors among them).
    function elementsBefore(n) {
        const list = document.getElementsByTagName('*');
        let low = 0, high = list.length;
        while (low < high) {
            const middle = (low + high) >> 1;
            const e = list[middle];
            if (e !== n && (n.compareDocumentPosition(e) & Node.DOCUMENT_POSITION_PRECEDING))
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }

    // The number of elements and comments, as allNodes lists them.
    function nodeCount() {
        const kept = currentPlaces();
        if (kept.count < 0) {
            const root = document.documentElement;
            kept.count = root ? document.getElementsByTagName('*').length + commentsBefore(root, null) : 0;
        }
        return kept.count;
    }

    // The page as the writer writes it ({html, ended, ...}); the length of its plain text (no
    // references asked for, in its own character set) is kept for writtenLength.
    function writePage(options, keep) {
        settle();
        const o = options || {};
        const plain = !o.unencodable && !o.encoding;
        const kept = lastWritten;
        lastWritten = null;
        if (plain && kept && kept.change === changeNumber && kept.scripting === !!o.scripting)
            return kept.written;
        const written = window.__tbWriter.page(o);
        if (plain) {
            measured = watching && !written.ended
                           ? {length: written.html.length, scripting: !!o.scripting, texts: new Map()}
                           : null;
            if (keep && watching)
                lastWritten = {change: changeNumber, scripting: !!o.scripting, written: written};
        }
        return written;
    }

    // The length of writePage's text, worked out from the texts typed since it was last known
    // when only text in ordinary elements changed, else by writing the page here.
    function writtenLength(options) {
        settle();
        const scripting = !!(options && options.scripting);
        if (measured && measured.scripting === scripting) {
            let length = measured.length;
            for (const [node, before] of measured.texts) {
                const now = window.__tbWriter.textLength(node, node.data);
                const then = window.__tbWriter.textLength(node, before);
                if (now < 0 || then < 0) {
                    length = -1;
                    break;
                }
                length += now - then;
            }
            if (length >= 0) {
                measured = {length: length, scripting: scripting, texts: new Map()};
                return length;
            }
        }
        return writePage(options, true).html.length;
    }

    function sourceIndex(n) {
        const root = document.documentElement;
        if (!n.isConnected || !root || (n !== root && !root.contains(n)))
            return -1;
        const kept = currentPlaces();
        let index = kept.asked.get(n);
        if (index === undefined) {
            index = elementsBefore(n) + commentsBefore(root, n);
            if (kept.asked.size >= 64)
                kept.asked.clear();
            kept.asked.set(n, index);
        }
        return index;
    }

