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

    // ---- values ---------------------------------------------------------------------------
    function out(v) {
        if (v === undefined)
            return null;
        if (v === null || typeof v === 'string' || typeof v === 'number' || typeof v === 'boolean')
            return v;
        if (v instanceof Node)
            return ref(v);
        if (v instanceof HTMLCollection || v instanceof NodeList)
            return collection(Array.from(v));
        if (v instanceof CSSStyleDeclaration)
            return v.cssText;
        if (typeof v.toJSON === 'function')
            return v.toJSON();
        if (Array.isArray(v))
            return v.map(out);
        if (Object.getPrototypeOf(v) === Object.prototype) {
            const copy = {};
            for (const k of Object.keys(v))
                copy[k] = out(v[k]);
            return copy;
        }
        return String(v);
    }

    function arg(v) {
        if (v && typeof v === 'object' && '$e' in v)
            return node(v['$e']);
        return v;
    }

    // ---- properties by their customary names, compared without regard to case ------------
    // Properties whose value the engine turns into an absolute address: the raw attribute is
    // given instead, as the page holds it.
    const rawUrlProperties = new Set(['src', 'href', 'background', 'dynsrc', 'lowsrc', 'action', 'codebase',
                                      'code', 'data', 'longdesc', 'usemap', 'classid', 'profile', 'cite']);
    // Properties where the attribute as written wins over the engine's computed value.
    const attributeFirst = new Set(['width', 'height']);
    const nameCache = new Map();

    function findKey(object, lower) {
        const proto = Object.getPrototypeOf(object);
        let names = nameCache.get(proto);
        if (!names) {
            names = new Map();
            for (const k in object)
                if (!names.has(k.toLowerCase()))
                    names.set(k.toLowerCase(), k);
            nameCache.set(proto, names);
        }
        if (names.has(lower))
            return names.get(lower);
        for (const k of Object.keys(object))
            if (k.toLowerCase() === lower)
                return k;
        return null;
    }

    function commentText(n) {
        return '<!--' + n.data + '-->';
    }

    function setCommentText(n, text) {
        text = String(text);
        if (text.startsWith('<!--') && text.endsWith('-->') && text.length >= 7)
            text = text.slice(4, -3);
        n.data = text;
    }

    function getProperty(n, name) {
        const lower = String(name).toLowerCase();
        if (lower === 'tagname')
            return tagOf(n);
        if (lower === 'sourceindex')
            return sourceIndex(n);
        if (lower === 'parentelement')
            return ref(n.parentElement);
        if (n.nodeType === Node.COMMENT_NODE) {
            if (lower === 'text' || lower === 'outerhtml')
                return commentText(n);
            if (lower === 'innertext' || lower === 'innerhtml' || lower === 'id')
                return '';
            return null;
        }
        if (rawUrlProperties.has(lower)) {
            const value = n.getAttribute(lower);
            return value === null ? '' : value;
        }
        if (attributeFirst.has(lower) && n.hasAttribute(lower))
            return n.getAttribute(lower);
        const key = findKey(n, lower);
        if (key !== null) {
            const value = n[key];
            if (typeof value === 'function')
                return null;
            return out(value);
        }
        const attribute = n.getAttribute(lower);
        return attribute === null ? null : attribute;
    }

    function replaceOuterHtml(n, html) {
        const tag = tagOf(n);
        const parent = n.parentNode;
        if (!parent || parent.nodeType !== Node.ELEMENT_NODE || tag === 'HTML' || tag === 'HEAD' || tag === 'BODY')
            fail('refused', 'the outer HTML of this element cannot be replaced');
        if (n.nodeType === Node.COMMENT_NODE) {
            const r = document.createRange();
            r.selectNode(n);
            const fragment = r.createContextualFragment(String(html));
            parent.replaceChild(fragment, n);
            return;
        }
        try {
            n.outerHTML = String(html);
        } catch (e) {
            fail('refused', e.message);
        }
    }

    function setProperty(n, name, value) {
        const lower = String(name).toLowerCase();
        if (lower === 'outerhtml')
            return replaceOuterHtml(n, value);
        if (n.nodeType === Node.COMMENT_NODE) {
            if (lower === 'text')
                return setCommentText(n, value);
            fail('invalid', 'a comment has no property ' + name);
        }
        if (rawUrlProperties.has(lower) || (attributeFirst.has(lower) && n.hasAttribute(lower))) {
            n.setAttribute(lower, value === null ? '' : String(value));
            return;
        }
        const key = findKey(n, lower);
        if (key !== null && typeof n[key] !== 'function' && typeof n[key] !== 'object') {
            n[key] = typed(n[key], value);
            return;
        }
        if (key !== null && typeof n[key] === 'object' && n[key] !== null)
            fail('invalid', 'the property ' + name + ' cannot be set');
        n.setAttribute(lower, value === null ? '' : String(value));
    }

    // A value converted to the type the property already has.
    function typed(current, value) {
        if (typeof current === 'boolean')
            return value === true || value === 1 || String(value).toLowerCase() === 'true' ||
                   String(value) === '-1';
        if (typeof current === 'number') {
            const number = Number(value);
            return isNaN(number) ? current : number;
        }
        return value === null ? '' : String(value);
    }

    function invoke(n, name, args) {
        const key = findKey(n, String(name).toLowerCase());
        if (key === null || typeof n[key] !== 'function')
            fail('unknown', 'no method ' + name);
        return out(n[key].apply(n, args.map(arg)));
    }

    function camel(name) {
        return String(name).replace(/-([a-z])/g, (m, c) => c.toUpperCase());
    }

    function styleKey(style, name) {
        const lower = camel(name).toLowerCase();
        for (const k in style)
            if (k.toLowerCase() === lower)
                return k;
        return null;
    }

    // ---- text positions (for text ranges) -------------------------------------------------
    function textNodesOf(root) {
        const list = [];
        if (!root)
            return list;
        const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT, {
            acceptNode(t) {
                for (let p = t.parentNode; p && p !== root.parentNode; p = p.parentNode) {
                    const tag = p.nodeName;
                    if (tag === 'SCRIPT' || tag === 'STYLE' || tag === 'TITLE')
                        return NodeFilter.FILTER_REJECT;
                }
                return NodeFilter.FILTER_ACCEPT;
            }
        });
        for (let t = walker.nextNode(); t; t = walker.nextNode())
            list.push(t);
        return list;
    }

    // The flattened text of the body with a map back to its text nodes.
    function flatText() {
        const nodes = textNodesOf(document.body || document.documentElement);
        const starts = [];
        let text = '';
        for (const t of nodes) {
            starts.push(text.length);
            text += t.data;
        }
        return {nodes, starts, text};
    }

    function indexOfPoint(flat, container, offset) {
        if (container.nodeType === Node.TEXT_NODE) {
            const i = flat.nodes.indexOf(container);
            if (i >= 0)
                return flat.starts[i] + Math.min(offset, container.data.length);
        }
        const point = document.createRange();
        point.setStart(container, offset);
        for (let i = 0; i < flat.nodes.length; ++i)
            if (point.comparePoint(flat.nodes[i], 0) >= 0)
                return flat.starts[i];
        return flat.text.length;
    }

    // A boundary point for a text index: inside the text node holding that character (a start),
    // or just after the character before it (an end).
    function pointOfIndex(flat, index, asEnd) {
        const count = flat.nodes.length;
        if (count === 0) {
            const root = document.body || document.documentElement;
            return [root, asEnd ? root.childNodes.length : 0];
        }
        index = Math.max(0, Math.min(index, flat.text.length));
        for (let i = 0; i < count; ++i) {
            const start = flat.starts[i], end = start + flat.nodes[i].data.length;
            if (asEnd ? (index > start && index <= end) : (index >= start && index < end))
                return [flat.nodes[i], index - start];
        }
        if (asEnd || index >= flat.text.length) {
            const last = flat.nodes[count - 1];
            return [last, last.data.length];
        }
        return [flat.nodes[0], 0];
    }

    function setRangeIndexes(flat, r, start, end) {
        const s = pointOfIndex(flat, start, false);
        const e = start === end ? s : pointOfIndex(flat, end, true);
        r.setStart(s[0], s[1]);
        r.setEnd(e[0], e[1]);
    }

    const wordPattern = /[\p{L}\p{N}_]/u;

    function isWordChar(c) {
        return c !== undefined && wordPattern.test(c);
    }

    // Moves a text index by a number of units; gives the new index and how many units it moved.
    function moveIndex(flat, index, unit, count) {
        const text = flat.text;
        unit = String(unit).toLowerCase();
        if (unit === 'textedit') {
            if (count > 0 && index < text.length)
                return [text.length, 1];
            if (count < 0 && index > 0)
                return [0, -1];
            return [index, 0];
        }
        let moved = 0;
        const step = count > 0 ? 1 : -1;
        while (moved !== count) {
            let next = index;
            if (unit === 'character') {
                next = index + step;
            } else if (unit === 'word') {
                if (step > 0) {
                    while (next < text.length && isWordChar(text[next]))
                        ++next;
                    while (next < text.length && !isWordChar(text[next]))
                        ++next;
                } else {
                    while (next > 0 && !isWordChar(text[next - 1]))
                        --next;
                    while (next > 0 && isWordChar(text[next - 1]))
                        --next;
                }
            } else if (unit === 'sentence') {
                if (step > 0) {
                    while (next < text.length && !/[.!?]/.test(text[next]))
                        ++next;
                    while (next < text.length && /[.!?\s]/.test(text[next]))
                        ++next;
                } else {
                    next = Math.max(0, next - 1);
                    while (next > 0 && /[.!?\s]/.test(text[next - 1]))
                        --next;
                    while (next > 0 && !/[.!?]/.test(text[next - 1]))
                        --next;
                    while (next < index && /\s/.test(text[next]))
                        ++next;
                }
            } else {
                fail('invalid', 'unknown unit ' + unit);
            }
            if (next < 0 || next > text.length || next === index)
                break;
            index = next;
            moved += step;
        }
        return [index, moved];
    }

    const blockTags = new Set(['P', 'DIV', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'LI', 'TR', 'TABLE', 'BR', 'BLOCKQUOTE',
                               'PRE', 'UL', 'OL', 'ADDRESS', 'CENTER', 'FORM', 'HR', 'DD', 'DT', 'DL', 'CAPTION']);

    // The text of a range as a reader sees it: blanks collapsed, a line break between blocks. One
    // walk in document order: the nodes that hold a boundary of the range are known beforehand, so
    // no node is compared with the range, and the text is built from parts whose last characters
    // are kept aside (the time grows with the page, not with its square).
    function rangeText(r) {
        const parts = [];
        let tail = '';
        const append = (piece) => {
            if (!piece.length)
                return;
            parts.push(piece);
            tail = piece.length >= 2 ? piece.slice(-2) : (tail + piece).slice(-2);
        };
        const lineBreak = () => {
            if (tail.length && tail !== '\r\n')
                append('\r\n');
        };
        const pathOf = (n) => {
            const path = new Set();
            for (let p = n; p; p = p.parentNode)
                path.add(p);
            return path;
        };
        const startPath = pathOf(r.startContainer), endPath = pathOf(r.endContainer);
        // 0 before the start of the range, 1 inside it, 2 after its end.
        let phase = 0;
        let preDepth = 0;
        let hidden = 0; // inside a script, style sheet or title
        for (let p = r.commonAncestorContainer; p; p = p.parentNode)
            if (p.nodeName === 'PRE' || p.nodeName === 'TEXTAREA')
                ++preDepth;
        const visitText = (n) => {
            let data = n.data;
            if (n === r.endContainer)
                data = data.slice(0, r.endOffset);
            if (n === r.startContainer) {
                data = data.slice(r.startOffset);
                phase = 1;
            }
            if (phase === 1 && !hidden) {
                if (!preDepth) {
                    data = data.replace(/\s+/g, ' ');
                    const last = tail.slice(-1);
                    if (!tail.length || last === ' ' || last === '\n')
                        data = data.replace(/^ /, '');
                }
                append(data);
            }
            if (n === r.endContainer)
                phase = 2;
        };
        const visitChildren = (n) => {
            const children = n.childNodes;
            const isStart = n === r.startContainer, isEnd = n === r.endContainer;
            for (let i = 0; i < children.length; ++i) {
                if (isStart && i === r.startOffset && phase === 0)
                    phase = 1;
                if (isEnd && i === r.endOffset)
                    phase = 2;
                if (phase === 2)
                    return;
                visit(children[i]);
            }
            if (isStart && phase === 0)
                phase = 1;
            if (isEnd)
                phase = 2;
        };
        // A node that holds no boundary is wholly inside the range or wholly outside it.
        const visit = (n) => {
            const onPath = startPath.has(n) || endPath.has(n);
            if (!onPath && phase !== 1)
                return;
            if (n.nodeType === Node.TEXT_NODE)
                return visitText(n);
            if (n.nodeType !== Node.ELEMENT_NODE) {
                if (onPath)
                    visitChildren(n);
                return;
            }
            const name = n.nodeName;
            if (name === 'SCRIPT' || name === 'STYLE' || name === 'TITLE') {
                if (onPath) {
                    ++hidden;
                    visitChildren(n);
                    --hidden;
                }
                return;
            }
            const block = blockTags.has(name);
            const pre = name === 'PRE' || name === 'TEXTAREA';
            if (block)
                lineBreak();
            if ((name === 'TD' || name === 'TH') && tail.length && !/\s/.test(tail.slice(-1)))
                append(' ');
            if (pre)
                ++preDepth;
            visitChildren(n);
            if (pre)
                --preDepth;
            if (block && name !== 'BR')
                lineBreak();
        };
        const root = r.commonAncestorContainer;
        if (root.nodeType === Node.TEXT_NODE)
            visitText(root);
        else
            visitChildren(root);
        return parts.join('').replace(/ +\r\n/g, '\r\n').replace(/(\r\n)+$/, '').replace(/ $/, '');
    }

    function rangeHtml(r) {
        const holder = document.createElement('div');
        holder.appendChild(r.cloneContents());
        return holder.innerHTML;
    }

    function insertFragment(r, html) {
        const fragment = r.createContextualFragment(String(html));
        const last = fragment.lastChild;
        r.deleteContents();
        r.insertNode(fragment);
        if (last) {
            r.setStartAfter(last);
            r.collapse(true);
        } else {
            r.collapse(true);
        }
    }

    // The element that holds the whole range.
    function parentOfRange(r) {
        let n = r.commonAncestorContainer;
        if (n.nodeType !== Node.ELEMENT_NODE)
            n = n.parentElement;
        return n;
    }

    function findInRange(r, what, count, flags) {
        const flat = flatText();
        what = String(what);
        if (what === '')
            return false;
        const start = indexOfPoint(flat, r.startContainer, r.startOffset);
        const end = indexOfPoint(flat, r.endContainer, r.endOffset);
        const matchCase = (flags & 4) !== 0, wholeWord = (flags & 2) !== 0;
        const text = matchCase ? flat.text : flat.text.toLowerCase();
        const needle = matchCase ? what : what.toLowerCase();
        const fits = (i) => !wholeWord || (!isWordChar(text[i - 1]) && !isWordChar(text[i + needle.length]));
        let found = -1;
        if (count >= 0) {
            const limit = Math.min(text.length, Math.max(end, start + count));
            for (let i = text.indexOf(needle, start); i >= 0 && i + needle.length <= limit;
                 i = text.indexOf(needle, i + 1))
                if (fits(i)) {
                    found = i;
                    break;
                }
        } else {
            const floor = Math.max(0, Math.min(start, end + count));
            // lastIndexOf takes a negative start as 0, so the walk stops by itself at the text's start.
            const before = (i) => (i >= 0 ? text.lastIndexOf(needle, i) : -1);
            for (let i = before(end - needle.length); i >= floor; i = before(i - 1))
                if (i + needle.length <= end && fits(i)) {
                    found = i;
                    break;
                }
        }
        if (found < 0)
            return false;
        setRangeIndexes(flat, r, found, found + needle.length);
        return true;
    }

    // Replaces every match from the range on (forwards from its start, or backwards from its
    // end), each once: the matches are taken from the text as it is before anything changes and
    // the search goes on behind each one, so a replacement is never searched again.
    function replaceAllInRange(r, what, by, flags, backwards) {
        const flat = flatText();
        what = String(what);
        if (what === '')
            return 0;
        const start = indexOfPoint(flat, r.startContainer, r.startOffset);
        const end = indexOfPoint(flat, r.endContainer, r.endOffset);
        const matchCase = (flags & 4) !== 0, wholeWord = (flags & 2) !== 0;
        const text = matchCase ? flat.text : flat.text.toLowerCase();
        const needle = matchCase ? what : what.toLowerCase();
        const fits = (i) => !wholeWord || (!isWordChar(text[i - 1]) && !isWordChar(text[i + needle.length]));
        const found = [];
        if (!backwards) {
            for (let i = text.indexOf(needle, start); i >= 0; i = text.indexOf(needle, i))
                if (fits(i)) {
                    found.push(i);
                    i += needle.length;
                } else {
                    i += 1;
                }
        } else {
            const before = (i) => (i >= 0 ? text.lastIndexOf(needle, i) : -1);
            for (let i = before(end - needle.length); i >= 0; )
                if (fits(i)) {
                    found.push(i);
                    i = before(i - needle.length);
                } else {
                    i = before(i - 1);
                }
        }
        const matches = found.map((i) => {
            const m = document.createRange();
            setRangeIndexes(flat, m, i, i + needle.length);
            return m;
        });
        // From the last in the text to the first, so the boundaries still to use stay where they were.
        if (!backwards)
            matches.reverse();
        for (const m of matches) {
            m.deleteContents();
            m.insertNode(document.createTextNode(String(by)));
        }
        return found.length;
    }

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

    // The element that holds the node as its content for a paste: the nearest block, cell or
    // list item, or BODY.
    function pasteContainer(n) {
        for (; n && n !== document.body; n = n.parentNode)
            if (n.nodeType === Node.ELEMENT_NODE && isBlock(n))
                return n;
        return document.body;
    }

    function pairTwins(a, b) {
        twins.set(a, b);
        twins.set(b, a);
        const id = idByNode.get(a);
        if (id)
            idByNode.set(b, id);
    }

    // The elements and comments below the element that the program knows, paired with their
    // places in its copy (the same tree).
    function makeTwins(element, copy) {
        const show = NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_COMMENT;
        const a = document.createTreeWalker(element, show), b = document.createTreeWalker(copy, show);
        for (let x = a.nextNode(), y = b.nextNode(); x && y; x = a.nextNode(), y = b.nextNode())
            if (idByNode.has(x))
                pairTwins(x, y);
    }

    // Makes the element the same as the copy: the copy's attributes and its very child nodes.
    function becomeCopy(n, copy) {
        for (const a of Array.from(n.attributes))
            if (!copy.hasAttribute(a.name))
                n.removeAttribute(a.name);
        for (const a of Array.from(copy.attributes))
            if (n.getAttribute(a.name) !== a.value)
                n.setAttribute(a.name, a.value);
        n.replaceChildren(...Array.from(copy.childNodes));
    }

    // Text and comments that a paste's step of the undo put in otherwise than the paste made
    // them (blanks kept visible as no-break spaces): the engine's Redo makes them so again, and
    // they are mended after it.
    const pasteMends = [];

    function mendAfterRedo() {
        for (const m of pasteMends) {
            if (!m.node.isConnected)
                continue;
            if (m.placeholder)
                m.node.remove();
            else if (m.node.data === m.engine)
                m.node.data = m.wanted;
        }
    }

    function mendAfterRedoToo(mend) {
        pasteMends.push(mend);
        if (pasteMends.length > 100)
            pasteMends.shift();
    }

    // The caret after a paste into the copy, as a point that stays when the copy is normalized.
    function caretAfterPaste(copy, r) {
        const marker = document.createComment('');
        r.insertNode(marker);
        copy.normalize();
        const before = marker.previousSibling, after = marker.nextSibling, parent = marker.parentNode;
        const text = (n) => !!n && n.nodeType === Node.TEXT_NODE;
        let node = parent, offset = Array.prototype.indexOf.call(parent.childNodes, marker);
        if (text(before)) {
            node = before;
            offset = before.length;
            if (text(after)) {
                before.appendData(after.data);
                after.remove();
            }
        } else if (text(after)) {
            node = after;
            offset = 0;
        }
        marker.remove();
        return pointIn(copy, node, offset);
    }

    // Pastes the HTML over the range as one step of the engine's undo, in order with typing. The
    // HTML goes into a copy of the element around the range exactly as a paste in place puts it;
    // the engine then puts the copy's content in place of the element's content (the step that
    // Undo and Redo take back and forth), and what it put in is given the copy's very nodes and
    // text, for the engine's parser tidies HTML (blanks, scripts, handlers, server blocks). Where
    // the engine sets the content out otherwise (a block pasted into a paragraph stands after
    // it, as the page reads when it is opened again), its own result stays.
    function pasteUndoably(r, html) {
        const container = pasteContainer(r.commonAncestorContainer);
        const start = pointIn(container, r.startContainer, r.startOffset);
        const end = pointIn(container, r.endContainer, r.endOffset);
        const copy = container.cloneNode(true);
        makeTwins(container, copy);
        const inCopy = document.createRange();
        inCopy.setStart(nodeAt(copy, start.path), start.offset);
        inCopy.setEnd(nodeAt(copy, end.path), end.offset);
        insertFragment(inCopy, html);
        const caret = caretAfterPaste(copy, inCopy);
        const whole = document.createRange();
        whole.selectNodeContents(container);
        selectRange(whole);
        document.execCommand('insertHTML', false, copy.innerHTML);
        const got = Array.from(container.childNodes), wanted = Array.from(copy.childNodes);
        // A line break the engine adds to keep a block with nothing visible open goes again.
        while (got.length > wanted.length && got[got.length - 1].nodeName === 'BR') {
            const placeholder = got.pop();
            placeholder.remove();
            mendAfterRedoToo({node: placeholder, placeholder: true});
        }
        if (got.length !== wanted.length || got.some((n, i) => n.nodeName !== wanted[i].nodeName)) {
            const s = getSelection();
            if (s.rangeCount) {
                r.setStart(s.getRangeAt(0).endContainer, s.getRangeAt(0).endOffset);
                r.collapse(true);
            }
            return;
        }
        got.forEach((n, i) => {
            const w = wanted[i];
            if (n.nodeType === Node.ELEMENT_NODE) {
                becomeCopy(n, w);
                const original = twins.get(w);
                if (original)
                    pairTwins(original, n);
            } else if (n.data !== w.data) {
                mendAfterRedoToo({node: n, engine: n.data, wanted: w.data});
                n.data = w.data;
            }
        });
        const at = nodeAt(container, caret.path);
        if (at) {
            const size = at.nodeType === Node.TEXT_NODE ? at.length : at.childNodes.length;
            r.setStart(at, Math.min(caret.offset, size));
            r.collapse(true);
        }
    }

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
        insertFragment(r, html);
        selectRange(r);
    }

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

    // One report for all the changes of a task. Timers never fire in this script world while the
    // page's own scripts are off, so the report waits for the end of the task, not for a timer.
    function changed() {
        if (changeQueued)
            return;
        changeQueued = true;
        queueMicrotask(() => {
            changeQueued = false;
            post('change', {});
        });
    }

    // A block that holds nothing but one non-breaking space is an empty line kept open (new pages
    // start with one). Text typed or pasted into it replaces the space, as one step to undo.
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
            getComputedStyle(block).display !== 'block')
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

    // ---- the calls ----------------------------------------------------------------------------
    const calls = {
        ping: () => tb.token,
        // A last event behind every event posted so far.
        settle: () => {
            post('settled', {});
            return true;
        },
        all: () => {
            prune();
            return collection(allNodes());
        },
        // The length of all, without the list.
        allLength: () => placeMap().size,
        // The changes of the document since its load, and of its outline, each as one text:
        // equal texts, no such change between them.
        // Before the changes are watched (until the end of the load) there is no stamp.
        changeStamp: () => {
            settle();
            return watching ? tb.token + ':' + changeNumber : '';
        },
        outlineStamp: () => {
            settle();
            return watching ? tb.token + ':' + outlineNumber : '';
        },
        // all, with each node's parent element (its index in the list, -1 for none) and the named
        // properties of each as text, in one answer.
        outline: (names, onlyTags) => {
            prune();
            const nodes = allNodes();
            const index = new Map();
            nodes.forEach((n, i) => index.set(n, i));
            const list = collection(nodes);
            const parents = nodes.map((n) => (n.parentElement && index.has(n.parentElement) ? index.get(n.parentElement) : -1));
            const wanted = onlyTags && onlyTags.length ? new Set(onlyTags) : null;
            const empty = names.map(() => '');
            const values = nodes.map((n, i) => (wanted && !wanted.has(list['t'][i]) ? empty : names.map((name) => {
                const v = getProperty(n, name);
                return v === null || v === undefined || typeof v === 'object' ? '' : String(v);
            })));
            return {ids: list['$c'], tags: list['t'], parents: parents, values: values};
        },
        collection: (kind) => {
            const k = String(kind).toLowerCase();
            const q = (selector) => collection(Array.from(document.querySelectorAll(selector)));
            if (k === 'images')
                return q('img');
            if (k === 'links')
                return q('a[href], area[href]');
            if (k === 'anchors')
                return q('a[name], a[id]');
            if (k === 'forms')
                return q('form');
            if (k === 'frames')
                return q('frame, iframe');
            if (k === 'embeds' || k === 'plugins')
                return q('embed');
            if (k === 'applets')
                return q('applet');
            if (k === 'scripts')
                return q('script');
            fail('invalid', 'unknown collection ' + kind);
        },
        // The references of the page's pictures and backgrounds, in one answer: the number of
        // frames, the body's background, each image's source (its dynsrc when it has none), the
        // background of each table with content and of each cell that has one.
        mediaReferences: () => {
            const attribute = (n, name) => (n && n.getAttribute(name)) || '';
            const holdsContent = (n) => {
                for (let c = n.firstChild; c; c = c.nextSibling)
                    if (c.nodeType !== Node.TEXT_NODE || c.data !== '')
                        return true;
                return false;
            };
            const all = (selector) => Array.from(document.querySelectorAll(selector));
            return {
                frames: document.querySelectorAll('frame, iframe').length,
                body: attribute(document.body, 'background'),
                images: all('img').map((n) => attribute(n, 'src') || attribute(n, 'dynsrc')),
                tables: all('table').filter(holdsContent).map((n) => attribute(n, 'background')).filter((v) => v),
                cells: all('td').map((n) => attribute(n, 'background')).filter((v) => v)
            };
        },
        body: () => ref(document.body),
        documentElement: () => ref(document.documentElement),
        activeElement: () => ref(document.activeElement),
        elementFromPoint: (x, y) => ref(document.elementFromPoint(x, y)),
        // The selected control, else the innermost element holding the caret (the focus end of a
        // text selection); nothing while the document has no selection in its body.
        elementAtCaret: () => {
            const c = currentControl();
            if (c)
                return ref(c);
            const s = getSelection();
            if (!s || s.rangeCount === 0 || !s.focusNode || !document.body || !document.body.contains(s.focusNode))
                return null;
            const n = s.focusNode;
            return ref(n.nodeType === Node.ELEMENT_NODE ? n : n.parentElement);
        },
        createElement: (tag) => {
            const t = String(tag);
            const n = t.toUpperCase() === 'COMMENT' || t === '!' ? document.createComment('') : document.createElement(t);
            fresh.add(n);
            return ref(n);
        },
        docProperty: (name) => {
            const key = findKey(document, String(name).toLowerCase());
            if (key === null || typeof document[key] === 'function')
                return null;
            return out(document[key]);
        },
        setDocProperty: (name, value) => {
            const key = findKey(document, String(name).toLowerCase());
            if (key === null || typeof document[key] === 'function' ||
                (typeof document[key] === 'object' && document[key] !== null))
                fail('invalid', 'the document has no settable property ' + name);
            document[key] = typed(document[key], value);
        },
        // the page writer
        recordSource: (info) => window.__tbWriter.record(info),
        writePage: (options) => window.__tbWriter.page(options),
        writeElement: (id, options) => window.__tbWriter.element(node(id), options),
        pageCharacters: (options) => window.__tbWriter.characters(null, options),
        elementCharacters: (id, options) => window.__tbWriter.characters(node(id), options),
        decodeEach: (encoding, list) => window.__tbWriter.decodeEach(String(encoding), list),
        decodeSource: (base64) => window.__tbWriter.decodeSource(String(base64)),
        // The document becomes the given HTML's, with everything before and after its element.
        replaceDocument: (html) => {
            const parsed = new DOMParser().parseFromString(String(html), 'text/html');
            for (const n of Array.from(document.childNodes))
                if (n !== document.documentElement)
                    n.remove();
            const root = document.documentElement;
            let before = true;
            for (const n of Array.from(parsed.childNodes)) {
                if (n === parsed.documentElement) {
                    document.replaceChild(document.adoptNode(n), root);
                    before = false;
                    continue;
                }
                const copy = n.nodeType === Node.DOCUMENT_TYPE_NODE
                                 ? document.implementation.createDocumentType(n.name, n.publicId, n.systemId)
                                 : document.adoptNode(n);
                if (before)
                    document.insertBefore(copy, root);
                else
                    document.appendChild(copy);
            }
        },
        startEditing: (settings) => {
            editing = true;
            document.designMode = 'on';
            document.execCommand('styleWithCSS', false, false);
            Object.assign(options, settings || {});
            applyStyles();
            if (document.body)
                placeCaret(document.body);
            dirty = false;
        },
        setOptions: (settings) => {
            Object.assign(options, settings || {});
            applyStyles();
        },
        isDirty: () => dirty,
        setDirty: (value) => {
            observe();
            dirty = !!value;
        },
        queryStatus: (command) => queryStatus(Number(command)),
        queryStatuses: (commands) => commands.map((command) => queryStatus(Number(command))),
        exec: (command, value) => exec(Number(command), value),
        editable: () => editable(),
        // What the clipboard holds, put in at the selection as typing would.
        pasteData: (html, text) => {
            if (!editable())
                fail('disabled', 'nothing can be pasted here');
            return html ? document.execCommand('insertHTML', false, String(html))
                        : document.execCommand('insertText', false, String(text));
        },

        // elements
        valid: (id) => {
            try {
                node(id);
                return true;
            } catch (e) {
                return false;
            }
        },
        getProperty: (id, name) => getProperty(node(id), name),
        propertyOfEach: (ids, name) => ids.map((id) => getProperty(node(id), name)),
        setProperty: (id, name, value) => setProperty(node(id), name, arg(value)),
        getAttribute: (id, name) => {
            const n = node(id);
            if (n.nodeType !== Node.ELEMENT_NODE)
                return [false, ''];
            const v = n.getAttribute(String(name));
            return [v !== null, v === null ? '' : v];
        },
        setAttribute: (id, name, value) => {
            const n = node(id);
            if (n.nodeType !== Node.ELEMENT_NODE)
                fail('invalid', 'a comment has no attributes');
            try {
                n.setAttribute(String(name), String(value));
            } catch (e) {
                fail('invalid', e.message);
            }
        },
        setAttributeOfEach: (ids, name, values) => ids.forEach((id, i) => {
            const n = node(id);
            if (n.nodeType !== Node.ELEMENT_NODE)
                fail('invalid', 'a comment has no attributes');
            try {
                n.setAttribute(String(name), String(values[i]));
            } catch (e) {
                fail('invalid', e.message);
            }
        }),
        removeAttribute: (id, name) => {
            const n = node(id);
            if (n.nodeType !== Node.ELEMENT_NODE || !n.hasAttribute(String(name)))
                return false;
            n.removeAttribute(String(name));
            return true;
        },
        insertAdjacentHTML: (id, where, html) => {
            const n = node(id);
            const w = String(where).toLowerCase();
            if (!['beforebegin', 'afterbegin', 'beforeend', 'afterend'].includes(w))
                fail('invalid', 'unknown position ' + where);
            if (n.nodeType === Node.COMMENT_NODE) {
                if (w !== 'beforebegin' && w !== 'afterend')
                    fail('invalid', 'a comment has no content');
                const r = document.createRange();
                r.selectNode(n);
                const fragment = r.createContextualFragment(String(html));
                n.parentNode.insertBefore(fragment, w === 'beforebegin' ? n : n.nextSibling);
                return;
            }
            try {
                n.insertAdjacentHTML(w, String(html));
            } catch (e) {
                fail('refused', e.message);
            }
        },
        insertAdjacentElement: (id, where, otherId) => {
            const n = node(id), other = node(otherId);
            const w = String(where).toLowerCase();
            if (!['beforebegin', 'afterbegin', 'beforeend', 'afterend'].includes(w))
                fail('invalid', 'unknown position ' + where);
            const parent = n.parentNode;
            if ((w === 'beforebegin' || w === 'afterend') && (!parent || parent.nodeType !== Node.ELEMENT_NODE))
                fail('refused', 'nothing can be placed outside this element');
            if (w === 'beforebegin')
                parent.insertBefore(other, n);
            else if (w === 'afterend')
                parent.insertBefore(other, n.nextSibling);
            else if (w === 'afterbegin')
                n.insertBefore(other, n.firstChild);
            else
                n.appendChild(other);
            fresh.delete(other);
            return ref(other);
        },
        children: (id) => {
            const n = node(id);
            return collection(Array.from(n.childNodes));
        },
        contains: (id, other) => node(id).contains(arg(other)),
        getStyle: (id, name) => {
            const n = node(id);
            if (!n.style)
                return '';
            if (String(name).toLowerCase() === 'csstext')
                return n.style.cssText;
            const key = styleKey(n.style, name);
            return key === null ? '' : String(n.style[key]);
        },
        setStyle: (id, name, value) => {
            const n = node(id);
            if (!n.style)
                fail('invalid', 'a comment has no style');
            if (String(name).toLowerCase() === 'csstext') {
                n.style.cssText = String(value);
                return;
            }
            const key = styleKey(n.style, name);
            if (key === null)
                fail('invalid', 'unknown style property ' + name);
            n.style[key] = String(value);
        },
        invoke: (id, name, args) => invoke(node(id), name, args || []),
        scrollIntoView: (id, top) => {
            const n = node(id);
            if (n.scrollIntoView)
                n.scrollIntoView(!!top);
            else if (n.parentElement)
                n.parentElement.scrollIntoView(!!top);
        },
        elementTextRange: (id) => {
            const r = document.createRange();
            r.selectNodeContents(node(id));
            return addRange(r);
        },
        selectControls: (ids) => {
            const list = ids.map(node);
            if (list.length === 0)
                return;
            selectControl(list[0]);
        },

        // the selection
        selectionType: () => selectionType(),
        selectionRange: () => {
            const c = currentControl();
            if (c)
                return {'$ctl': [ref(c)]};
            return addRange(selectionRange());
        },
        selectionEmpty: () => {
            getSelection().removeAllRanges();
            controlElement = null;
        },
        selectionClear: () => {
            const c = currentControl();
            if (c) {
                c.remove();
                controlElement = null;
                return;
            }
            const s = getSelection();
            if (s.rangeCount)
                s.getRangeAt(0).deleteContents();
        },

        // text ranges
        rangeText: (id) => rangeText(range(id)),
        setRangeText: (id, text) => {
            const r = range(id);
            const t = document.createTextNode(String(text));
            r.deleteContents();
            r.insertNode(t);
            r.selectNode(t);
        },
        rangeHtml: (id) => rangeHtml(range(id)),
        pasteHTML: (id, html) => {
            const r = range(id);
            if (editable() && document.body.contains(r.commonAncestorContainer))
                pasteUndoably(r, html);
            else
                insertFragment(r, html);
            if (editing)
                selectRange(r);
        },
        collapse: (id, start) => range(id).collapse(!!start),
        move: (id, unit, count) => {
            const r = range(id), flat = flatText();
            const [index, moved] = moveIndex(flat, indexOfPoint(flat, r.startContainer, r.startOffset), unit,
                                             Number(count));
            setRangeIndexes(flat, r, index, index);
            return moved;
        },
        moveStart: (id, unit, count) => {
            const r = range(id), flat = flatText();
            const end = indexOfPoint(flat, r.endContainer, r.endOffset);
            const [index, moved] = moveIndex(flat, indexOfPoint(flat, r.startContainer, r.startOffset), unit,
                                             Number(count));
            setRangeIndexes(flat, r, index, Math.max(index, end));
            return moved;
        },
        moveEnd: (id, unit, count) => {
            const r = range(id), flat = flatText();
            const start = indexOfPoint(flat, r.startContainer, r.startOffset);
            const [index, moved] = moveIndex(flat, indexOfPoint(flat, r.endContainer, r.endOffset), unit,
                                             Number(count));
            setRangeIndexes(flat, r, Math.min(start, index), index);
            return moved;
        },
        findText: (id, text, count, flags) => findInRange(range(id), text, Number(count), Number(flags)),
        replaceAllText: (id, text, by, flags, backwards) =>
            replaceAllInRange(range(id), text, by, Number(flags), !!backwards),
        selectRange: (id) => selectRange(range(id)),
        rangeParent: (id) => ref(parentOfRange(range(id))),
        moveToElementText: (id, element) => range(id).selectNodeContents(arg(element)),
        duplicate: (id) => addRange(range(id).cloneRange()),
        release: (ids) => {
            for (const id of ids)
                ranges.delete(id);
        },
    };

    const codes = {stale: 1, refused: 2, invalid: 3, unsupported: 4, disabled: 5, unknown: 6};

    tb.call = function (token, name, args) {
        try {
            if (token && token !== tb.token)
                fail('stale', 'the element belongs to another document');
            const f = calls[name];
            if (!f)
                fail('unknown', 'no bridge call ' + name);
            return {r: out(f.apply(null, args || []))};
        } catch (e) {
            return {e: codes[e.tbCode] || 0, m: String(e && e.message)};
        }
    };

    listen();
})();
