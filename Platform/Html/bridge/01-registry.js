// The page bridge, file 1 of 13; the files of this folder are one script, joined
// in name order. This one: the script's opening and the node registry.
// The page side of the synchronous DOM bridge. It runs in the application's own script world, so
// the page's scripts (when they run at all) never see it, and it works with the page's scripts off.
// Nodes are handed out as numeric ids from a registry; nothing is ever written into the page for
// the bridge's own bookkeeping.
(function () {
    'use strict';
    if (window.__tb)
        return;

    const tb = {};
    window.__tb = tb;
    tb.token = Math.random().toString(36).slice(2) + Date.now().toString(36);

    // ---- registry -------------------------------------------------------------------------
    let nextId = 1;
    const nodeById = new Map();
    const idByNode = new WeakMap();
    const fresh = new WeakSet(); // made by createElement and not yet put into the document
    let nextRangeId = 1;
    const ranges = new Map();

    function fail(code, message) {
        const e = new Error(message || code);
        e.tbCode = code;
        throw e;
    }

    function tagOf(n) {
        if (n.nodeType === Node.COMMENT_NODE)
            return '!';
        if (n.nodeType === Node.ELEMENT_NODE)
            return n.tagName.toUpperCase();
        return n.nodeName.toUpperCase();
    }

    function idOf(n) {
        let id = idByNode.get(n);
        if (!id) {
            id = nextId++;
            idByNode.set(n, id);
            nodeById.set(id, n);
        } else if (!nodeById.has(id)) {
            nodeById.set(id, n); // taken out of the page and put back (by Undo): the same element again
        }
        return id;
    }

    function ref(n) {
        if (!n || (n.nodeType !== Node.ELEMENT_NODE && n.nodeType !== Node.COMMENT_NODE))
            return null;
        return {'$e': idOf(n), 't': tagOf(n)};
    }

    function collection(list) {
        const ids = [], tags = [];
        for (const n of list) {
            if (n.nodeType !== Node.ELEMENT_NODE && n.nodeType !== Node.COMMENT_NODE)
                continue;
            ids.push(idOf(n));
            tags.push(tagOf(n));
        }
        return {'$c': ids, 't': tags};
    }

    // An element that an undoable paste replaced by its copy, and that copy, are twins: one
    // element to the program, whichever of the two the page holds (Undo and Redo swap them).
    const twins = new WeakMap();

    function twin(n) {
        const t = twins.get(n);
        return t && t.isConnected ? t : null;
    }

    function node(id) {
        let n = nodeById.get(id);
        if (!n)
            fail('stale', 'unknown element');
        if (!n.isConnected && twin(n)) {
            n = twin(n);
            nodeById.set(id, n);
        }
        if (n.isConnected) {
            fresh.delete(n);
            return n;
        }
        if (fresh.has(n))
            return n;
        fail('stale', 'the element is no longer part of the document');
    }

    function range(id) {
        const r = ranges.get(id);
        if (!r)
            fail('stale', 'unknown range');
        return r;
    }

    function addRange(r) {
        const id = nextRangeId++;
        ranges.set(id, r);
        return {'$r': id};
    }

    // Every element and comment in document order, comments with the tag name "!".
    function allNodes() {
        const out = [];
        const root = document.documentElement;
        if (!root)
            return out;
        const walker = document.createTreeWalker(root, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_COMMENT);
        for (let n = walker.currentNode; n; n = walker.nextNode())
            out.push(n);
        return out;
    }

    function prune() {
        for (const [id, n] of nodeById)
            if (!n.isConnected && !fresh.has(n)) {
                if (twin(n))
                    nodeById.set(id, twin(n));
                else
                    nodeById.delete(id);
            }
    }

