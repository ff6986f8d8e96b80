// The page bridge, file 13 of 13; the files of this folder are one script, joined
// in name order. This one: the calls the application makes, and the script's end.
    // A large answer as one JSON text: the engine hands a text over at once, where it converts a
    // list value by value (most of the time of a large page's outline). JSON writes a lone
    // surrogate as an escape, which the program's reader keeps.
    function compactAnswer(answer) {
        return {json: JSON.stringify(answer)};
    }

    // The nodes of a collection of the document by its name.
    function collectionNodes(kind) {
        const k = String(kind).toLowerCase();
        const q = (selector) => Array.from(document.querySelectorAll(selector));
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
        // "tag:A": the elements of one tag name.
        if (k.startsWith('tag:') && /^tag:[a-z][a-z0-9]*$/.test(k))
            return Array.from(document.getElementsByTagName(k.slice(4)));
        fail('invalid', 'unknown collection ' + kind);
    }

    // ---- the calls ----------------------------------------------------------------------------
    const calls = {
        ping: () => tb.token,
        // The link the user clicked last, "" for none; taken once.
        takeUserLink: () => {
            const link = userLink;
            userLink = '';
            return link;
        },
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
        allLength: () => nodeCount(),
        // The node at a place of all (null past its end), without the list.
        allItem: (index) => {
            const place = Number(index);
            const root = document.documentElement;
            if (!root || !(place >= 0))
                return null;
            const walker = document.createTreeWalker(root, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_COMMENT);
            let n = walker.currentNode;
            for (let i = 0; n && i < place; ++i)
                n = walker.nextNode();
            return ref(n);
        },
        // An element's place in all and the length of all.
        sourceIndexAndAllLength: (id) => {
            const index = sourceIndex(node(id));
            return [index, nodeCount()];
        },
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
        // properties of each as text, in one answer. Without handles the nodes are listed by tag
        // only (each handle 0): the page keeps no hold on them for the caller.
        outline: (names, onlyTags, handles) => {
            prune();
            const nodes = allNodes();
            const index = new Map();
            nodes.forEach((n, i) => index.set(n, i));
            const list = handles === false ? {'$c': nodes.map(() => 0), 't': nodes.map(tagOf)} : collection(nodes);
            const parents = nodes.map((n) => (n.parentElement && index.has(n.parentElement) ? index.get(n.parentElement) : -1));
            const wanted = onlyTags && onlyTags.length ? new Set(onlyTags) : null;
            const values = nodes.map((n, i) => (wanted && !wanted.has(list['t'][i]) ? null : names.map((name) => {
                const v = getProperty(n, name);
                return v === null || v === undefined || typeof v === 'object' ? '' : String(v);
            })));
            return compactAnswer({ids: list['$c'], tags: list['t'], parents: parents, values: values});
        },
        collection: (kind) => collection(collectionNodes(kind)),
        // A collection with one property of each of its elements, in one answer.
        collectionWithProperty: (kind, name) => {
            const nodes = collectionNodes(kind);
            return {list: collection(nodes), values: nodes.map((n) => getProperty(n, name))};
        },
        // The page's pictures and backgrounds and the elements its statistics count, in one answer,
        // with no element handed out: the number of frames, the body's background, the distinct
        // sources of the images (their src attributes, "" for none) in the order they first come,
        // which source each image has (runs of images with the same source: the source's index
        // and the number of images), the dynsrc of each image without a source (with its index),
        // the background of each table with content and of each cell that has one, and the number
        // of embeds, forms, images, applets and scripts. A large page names the same picture in
        // every row: each source comes once.
        pageMedia: () => {
            const attribute = (n, name) => (n && n.getAttribute(name)) || '';
            const holdsContent = (n) => {
                for (let c = n.firstChild; c; c = c.nextSibling)
                    if (c.nodeType !== Node.TEXT_NODE || c.data !== '')
                        return true;
                return false;
            };
            const all = (selector) => Array.from(document.querySelectorAll(selector));
            // The document's own lists by tag name: counted without listing the elements.
            const count = (name) => document.getElementsByTagName(name).length;
            const images = document.getElementsByTagName('img');
            const sources = [];
            const known = new Map();
            const runs = [];
            const withoutSource = [];
            for (let i = 0, length = images.length; i < length; ++i) {
                const n = images[i];
                const source = attribute(n, 'src');
                let k = known.get(source);
                if (k === undefined) {
                    k = sources.length;
                    known.set(source, k);
                    sources.push(source);
                }
                if (runs.length && runs[runs.length - 2] === k)
                    ++runs[runs.length - 1];
                else
                    runs.push(k, 1);
                if (!source)
                    withoutSource.push([i, attribute(n, 'dynsrc')]);
            }
            return {
                frames: count('frame') + count('iframe'),
                body: attribute(document.body, 'background'),
                sources: sources,
                runs: runs,
                withoutSource: withoutSource,
                // Only the elements with the attribute are looked at: a large page has many cells.
                tables: all('table[background]').filter(holdsContent).map((n) => attribute(n, 'background')).filter((v) => v),
                cells: all('td[background]').map((n) => attribute(n, 'background')).filter((v) => v),
                counts: [count('embed'), count('form'), images.length, count('applet'), count('script')]
            };
        },
        // Every image whose src attribute is one of the sources gets the source's new one, in one
        // go; the number of images changed.
        rewriteSources: (from, to) => {
            const wanted = new Map();
            from.forEach((source, i) => wanted.set(String(source), String(to[i])));
            let changed = 0;
            for (const n of document.querySelectorAll('img[src]')) {
                const now = wanted.get(n.getAttribute('src'));
                if (now !== undefined) {
                    n.setAttribute('src', now);
                    ++changed;
                }
            }
            return changed;
        },
        // What a page's statistics count, in one answer: the length and the words of the text of
        // the body's contents as a text range reads it (none without a body), counted without
        // making the text, and the number of embeds, forms, images, applets and scripts; no element
        // is handed out.
        pageStatistics: () => {
            let text = {length: 0, words: 0};
            if (document.body) {
                const r = document.createRange();
                r.selectNodeContents(document.body);
                text = rangeTextCounts(r);
            }
            const count = (selector) => document.querySelectorAll(selector).length;
            return {characters: text.length, words: text.words, embeds: count('embed'), forms: count('form'),
                    images: count('img'), applets: count('applet'), scripts: count('script')};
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
        recordSource: (info) => {
            lastWritten = null;
            return window.__tbWriter.record(info);
        },
        writePage: (options) => writePage(options),
        // writePage's text's length, without the text.
        writtenLength: (options) => writtenLength(options),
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
        // Gives the change stamp of the document as it is now.
        setDirty: (value) => {
            observe();
            dirty = !!value;
            settle();
            return watching ? tb.token + ':' + changeNumber : '';
        },
        queryStatus: (command) => queryStatus(Number(command)),
        queryStatuses: (commands) => commands.map((command) => queryStatus(Number(command))),
        // What a refresh of the command states asks, in one answer: the statuses, the value of each
        // read command that is enabled (null otherwise, and for 0), the selection's type and
        // whether the selected text has any HTML.
        commandStates: (commands, reads) => {
            const statuses = commands.map((command) => queryStatus(Number(command)));
            const values = reads.map((command) => {
                const n = Number(command);
                try {
                    return n && queryStatus(n) === ENABLED ? exec(n) : null;
                } catch (e) {
                    return null;
                }
            });
            const selection = selectionType();
            const selectionHtml = selection === 'Text' && rangeHtml(selectionRange()) !== '';
            return {statuses: statuses, values: values, selection: selection, selectionHtml: selectionHtml};
        },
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
        previousOfTags: (id, tags, inclusive) => {
            const n = node(id);
            const root = document.documentElement;
            if (!root || !n.isConnected || !root.contains(n))
                return null;
            const wanted = new Set(tags);
            const walker = document.createTreeWalker(root, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_COMMENT);
            walker.currentNode = n;
            for (let m = inclusive ? n : walker.previousNode(); m; m = walker.previousNode())
                if (wanted.has(tagOf(m)))
                    return ref(m);
            return null;
        },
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
