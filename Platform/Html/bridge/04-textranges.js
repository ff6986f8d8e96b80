// The page bridge, file 4 of 13; the files of this folder are one script, joined
// in name order. This one: text positions and text ranges.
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

    // A blank that collapsing changes: one other than a space, or two spaces in a row.
    const collapsible = /[^\S ]| {2}/;
    const blockTags = new Set(['P', 'DIV', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'LI', 'TR', 'TABLE', 'BR', 'BLOCKQUOTE',
                               'PRE', 'UL', 'OL', 'ADDRESS', 'CENTER', 'FORM', 'HR', 'DD', 'DT', 'DL', 'CAPTION']);

    // Where the walk of a range's text puts its pieces: the text itself, kept as parts whose last
    // characters are kept aside.
    class TextParts {
        constructor() {
            this.parts = [];
            this.tail = '';
        }
        append(piece) {
            if (!piece.length)
                return;
            this.parts.push(piece);
            this.tail = piece.length >= 2 ? piece.slice(-2) : (this.tail + piece).slice(-2);
        }
        isEmpty() {
            return !this.tail.length;
        }
        endsWithLineBreak() {
            return this.tail === '\r\n';
        }
        // The last character, '' for none.
        last() {
            return this.tail.slice(-1);
        }
        // The text as a reader sees it: no blanks before a line break, none at the end.
        text() {
            return this.parts.join('').replace(/ +\r\n/g, '\r\n').replace(/(\r\n)+$/, '').replace(/ $/, '');
        }
    }

    // The same walk counted, not kept: the length of the text TextParts would give and its words
    // (runs of characters other than a space, a tab, CR and LF), as the text would be counted.
    // The blanks that the text drops (spaces before a line break, line breaks and a space at the
    // end) only shorten it: they are followed as the characters come, without the text.
    class TextCounts {
        constructor() {
            this.length = 0;   // characters appended
            this.dropped = 0;  // spaces before a line break
            this.words = 0;
            this.inWord = false;
            this.spaces = 0;   // the spaces at the end
            this.breaks = 0;   // the line breaks at the end, before those spaces
            this.cr = false;   // the last character is a CR
            this.crSpaces = 0; // the spaces before that CR
            this.crBreaks = 0; // the line breaks before those
            this.lastCode = -1;
            this.beforeLastCode = -1;
        }
        append(piece) {
            const n = piece.length;
            if (!n)
                return;
            for (let i = 0; i < n; ++i) {
                const c = piece.charCodeAt(i);
                const blank = c === 32 || c === 9 || c === 13 || c === 10;
                if (!blank && !this.inWord)
                    ++this.words;
                this.inWord = !blank;
                if (c === 10 && this.cr) {
                    this.dropped += this.crSpaces;
                    this.breaks = this.crBreaks + 1;
                    this.cr = false;
                } else if (c === 13) {
                    this.crSpaces = this.spaces;
                    this.crBreaks = this.breaks;
                    this.cr = true;
                    this.spaces = 0;
                    this.breaks = 0;
                } else {
                    this.cr = false;
                    if (c === 32) {
                        ++this.spaces;
                    } else {
                        this.spaces = 0;
                        this.breaks = 0;
                    }
                }
            }
            this.length += n;
            this.beforeLastCode = n >= 2 ? piece.charCodeAt(n - 2) : this.lastCode;
            this.lastCode = piece.charCodeAt(n - 1);
        }
        isEmpty() {
            return this.lastCode < 0;
        }
        endsWithLineBreak() {
            return this.beforeLastCode === 13 && this.lastCode === 10;
        }
        last() {
            return this.lastCode < 0 ? '' : String.fromCharCode(this.lastCode);
        }
        // The length of the text as TextParts gives it.
        textLength() {
            let length = this.length - this.dropped;
            if (this.spaces === 0 && !this.cr && this.breaks > 0)
                length -= 2 * this.breaks;
            else if (this.spaces > 0)
                length -= 1;
            return length;
        }
    }

    // The text of a range as a reader sees it, blanks collapsed, a line break between blocks, handed
    // piece by piece to out (a TextParts or a TextCounts). One walk in document order: the nodes that
    // hold a boundary of the range are known beforehand, so no node is compared with the range, its
    // boundaries are read once, and only the last characters so far are asked of out (the time grows
    // with the page, not with its square). A node wholly inside the range is walked from child to
    // sibling, elements and text only, with as few questions to each node as its text needs: a
    // large page has a million nodes.
    function walkRangeText(r, out) {
        const startNode = r.startContainer, startOffset = r.startOffset;
        const endNode = r.endContainer, endOffset = r.endOffset;
        const root = r.commonAncestorContainer;
        const lineBreak = () => {
            if (!out.isEmpty() && !out.endsWithLineBreak())
                out.append('\r\n');
        };
        // The nodes that hold a boundary: the boundaries' containers and their ancestors.
        const onPaths = new Set();
        for (const n of [startNode, endNode])
            for (let p = n; p; p = p.parentNode)
                onPaths.add(p);
        // 0 before the start of the range, 1 inside it, 2 after its end.
        let phase = 0;
        let preDepth = 0;
        let hidden = 0; // inside a script, style sheet or title
        for (let p = root; p; p = p.parentNode)
            if (p.nodeName === 'PRE' || p.nodeName === 'TEXTAREA')
                ++preDepth;
        // Text inside the range, cut to it.
        const addText = (data) => {
            if (!preDepth) {
                // Most text has no blank to collapse: it is not copied then.
                if (collapsible.test(data))
                    data = data.replace(/\s+/g, ' ');
                if (data.charCodeAt(0) === 32) {
                    const last = out.last();
                    if (last === '' || last === ' ' || last === '\n')
                        data = data.slice(1);
                }
            }
            out.append(data);
        };
        // The start and the end of an element other than a script, style sheet or title.
        const enter = (name) => {
            if (blockTags.has(name))
                lineBreak();
            if ((name === 'TD' || name === 'TH') && !out.isEmpty() && !/\s/.test(out.last()))
                out.append(' ');
            if (name === 'PRE' || name === 'TEXTAREA')
                ++preDepth;
        };
        const leave = (name) => {
            if (name === 'PRE' || name === 'TEXTAREA')
                --preDepth;
            if (name !== 'BR' && blockTags.has(name))
                lineBreak();
        };
        const isHidden = (name) => name === 'SCRIPT' || name === 'STYLE' || name === 'TITLE';
        const visitText = (n) => {
            let data = n.data;
            if (n === endNode)
                data = data.slice(0, endOffset);
            if (n === startNode) {
                data = data.slice(startOffset);
                phase = 1;
            }
            if (phase === 1 && !hidden)
                addText(data);
            if (n === endNode)
                phase = 2;
        };
        // An element wholly inside the range with all it holds (a script, style sheet or title
        // with nothing). Text nodes are told from elements by their name, and only elements are
        // asked for children.
        const visitInside = (top, topName) => {
            if (isHidden(topName))
                return;
            enter(topName);
            let parent = top; // the element the walk is in
            let n = top.firstChild;
            for (;;) {
                if (n) {
                    const type = n.nodeType;
                    if (type === Node.TEXT_NODE) {
                        if (!hidden)
                            addText(n.data);
                    } else if (type === Node.ELEMENT_NODE) {
                        const name = n.nodeName;
                        if (!isHidden(name)) {
                            enter(name);
                            const child = n.firstChild;
                            if (child) {
                                parent = n;
                                n = child;
                                continue;
                            }
                            leave(name);
                        }
                    }
                    n = n.nextSibling;
                    continue;
                }
                // The element the walk is in has no more children: it ends.
                leave(parent.nodeName);
                if (parent === top)
                    return;
                n = parent.nextSibling;
                parent = parent.parentNode;
            }
        };
        const visitChildren = (n) => {
            const isStart = n === startNode, isEnd = n === endNode;
            let i = 0;
            for (let c = n.firstChild; c; c = c.nextSibling, ++i) {
                if (isStart && i === startOffset && phase === 0)
                    phase = 1;
                if (isEnd && i === endOffset)
                    phase = 2;
                if (phase === 2)
                    return;
                visit(c);
            }
            if (isStart && phase === 0)
                phase = 1;
            if (isEnd)
                phase = 2;
        };
        // A node that holds no boundary is wholly inside the range or wholly outside it.
        const visit = (n) => {
            const onPath = onPaths.has(n);
            if (!onPath && phase !== 1)
                return;
            const type = n.nodeType;
            if (type === Node.TEXT_NODE)
                return visitText(n);
            if (type !== Node.ELEMENT_NODE) {
                if (onPath)
                    visitChildren(n);
                return;
            }
            const name = n.nodeName;
            if (!onPath)
                return visitInside(n, name);
            if (isHidden(name)) {
                ++hidden;
                visitChildren(n);
                --hidden;
                return;
            }
            enter(name);
            visitChildren(n);
            leave(name);
        };
        if (root.nodeType === Node.TEXT_NODE)
            visitText(root);
        else
            visitChildren(root);
    }

    function rangeText(r) {
        const out = new TextParts();
        walkRangeText(r, out);
        return out.text();
    }

    // The length of rangeText's text and its number of words, without the text.
    function rangeTextCounts(r) {
        const out = new TextCounts();
        walkRangeText(r, out);
        return {length: out.textLength(), words: out.words};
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

