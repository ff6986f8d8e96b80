// The page bridge, file 8 of 13; the files of this folder are one script, joined
// in name order. This one: pasting HTML as one step of the engine's undo.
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

    // ---- where a paste may stand ---------------------------------------------------------------
    // Elements that the parser ends a paragraph for: a paste holding one at its top is a block.
    const pasteBlockTags = new Set(['address', 'article', 'aside', 'blockquote', 'center', 'dd', 'details', 'dialog',
                                    'dir', 'div', 'dl', 'dt', 'fieldset', 'figcaption', 'figure', 'footer', 'form',
                                    'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'header', 'hgroup', 'hr', 'li', 'listing',
                                    'main', 'menu', 'nav', 'ol', 'p', 'plaintext', 'pre', 'section', 'summary',
                                    'table', 'ul', 'xmp']);
    // Elements that flow in a line of text: a block inside one would break it.
    const pasteInlineTags = new Set(['a', 'abbr', 'acronym', 'b', 'bdi', 'bdo', 'big', 'blink', 'cite', 'code', 'dfn',
                                     'em', 'font', 'i', 'kbd', 'label', 'mark', 'nobr', 'q', 's', 'samp', 'small',
                                     'span', 'strike', 'strong', 'sub', 'sup', 'tt', 'u', 'var']);
    // Elements that show something by themselves, though they hold no text.
    const pasteShowingTags = 'img, input, select, textarea, button, object, embed, applet, iframe, video, audio, ' +
                             'canvas, svg, hr, table, marquee';

    // What the HTML holds that limits where it may stand: a block at its top, a link (no link
    // holds another).
    function pasteKinds(html) {
        const t = document.createElement('template');
        t.innerHTML = String(html);
        const top = Array.from(t.content.children);
        return {block: top.some((el) => pasteBlockTags.has(el.localName)), link: !!t.content.querySelector('a')};
    }

    // Whether the element cannot hold a paste of these kinds.
    function refusesPaste(el, kinds) {
        const name = el.localName;
        return (kinds.link && name === 'a') || (kinds.block && (name === 'p' || pasteInlineTags.has(name)));
    }

    // Whether the range holds nothing that shows: no text but blanks, nothing that shows by itself.
    function showsNothing(r) {
        const part = r.cloneContents();
        return /^[ \t\n\r\f]*$/.test(part.textContent) && !part.querySelector(pasteShowingTags);
    }

    // Whether nothing shows between the element's start (or end) and the point.
    function atEdgeOf(el, node, offset, start) {
        const between = document.createRange();
        if (start) {
            between.setStart(el, 0);
            between.setEnd(node, offset);
        } else {
            between.setStart(node, offset);
            between.setEnd(el, el.childNodes.length);
        }
        return showsNothing(between);
    }

    // The element that the point lies in.
    function elementAt(node) {
        return node.nodeType === Node.ELEMENT_NODE ? node : node.parentNode;
    }

    // Moves the collapsed range out of the elements below root (the block around it) that cannot
    // hold a paste of these kinds, as a user expects: before an element when the point is at its
    // start, else after it, also from inside an inline element that a block would break (a link
    // stays whole). A caret at the edge of a link leaves it, as typing there does.
    function placePaste(r, root, kinds, caret) {
        for (let el = elementAt(r.startContainer); el && el !== root; el = el.parentNode) {
            const node = r.startContainer, offset = r.startOffset;
            const atStart = atEdgeOf(el, node, offset, true), atEnd = atEdgeOf(el, node, offset, false);
            const leaves = refusesPaste(el, kinds) || (caret && el.localName === 'a' && (atStart || atEnd));
            if (!leaves)
                continue;
            if (atStart && !atEnd)
                r.setStartBefore(el);
            else
                r.setStartAfter(el);
            r.collapse(true);
        }
    }

    // Removes the elements on the point's way up that the deletion of a selection left empty
    // (they held something before), so that no empty link or formatting stays behind.
    function dropEmptied(r, root, held) {
        for (let el = elementAt(r.startContainer); el && el !== root && held.has(el) && !el.hasChildNodes();
             el = elementAt(r.startContainer)) {
            r.setStartBefore(el);
            r.collapse(true);
            el.remove();
        }
    }

    // The inline elements around the point that hold something.
    function holdingInlines(node, root) {
        const held = new Set();
        for (let el = elementAt(node); el && el !== root; el = el.parentNode)
            if (pasteInlineTags.has(el.localName) && el.hasChildNodes())
                held.add(el);
        return held;
    }

    function isBlank(n) {
        return n.nodeType === Node.TEXT_NODE && /^[ \t\n\r\f]*$/.test(n.data);
    }

    // Takes the range's selection out and puts the HTML where it may stand, in the tree below root;
    // the range ends up collapsed after it. Blanks between the blocks of a block paste are the
    // layout of its source, not content, and are left out.
    function insertPlaced(r, root, html, kinds) {
        const caret = r.collapsed;
        if (!caret) {
            const held = holdingInlines(r.startContainer, root);
            r.deleteContents();
            dropEmptied(r, root, held);
        }
        placePaste(r, root, kinds, caret);
        const fragment = r.createContextualFragment(String(html));
        if (kinds.block)
            for (const n of Array.from(fragment.childNodes))
                if (isBlank(n))
                    n.remove();
        const last = fragment.lastChild;
        r.insertNode(fragment);
        if (last)
            r.setStartAfter(last);
        r.collapse(true);
    }

    // The paragraph set out around the blocks in it, as the engine ends a paragraph for a block
    // put into it: each block stands on its own and each run of other nodes between them in a
    // paragraph like this one (the first run in this very one, the others without its id); a run
    // that shows nothing goes. Gives an element holding the result.
    function setOutBlocks(p) {
        const runs = [[]];
        for (const n of Array.from(p.childNodes)) {
            if (n.nodeType === Node.ELEMENT_NODE && pasteBlockTags.has(n.localName)) {
                runs.push(n, []);
                continue;
            }
            runs[runs.length - 1].push(n);
        }
        const out = document.createElement('div');
        let first = true;
        for (const run of runs) {
            if (!Array.isArray(run)) {
                out.appendChild(run);
                continue;
            }
            const range = document.createRange();
            if (run.length) {
                range.setStartBefore(run[0]);
                range.setEndAfter(run[run.length - 1]);
            }
            if (!run.length || showsNothing(range))
                continue;
            const para = first ? p : p.cloneNode(false);
            if (!first)
                para.removeAttribute('id');
            first = false;
            para.append(...run);
            out.appendChild(para);
        }
        return out;
    }

    // A point as the node it stands before or after, or in a text node; it keeps its place while
    // the nodes around it are moved.
    function anchorOf(node, offset) {
        if (node.nodeType === Node.TEXT_NODE)
            return {text: node, offset};
        return offset > 0 ? {after: node.childNodes[offset - 1]} : {before: node.firstChild, parent: node};
    }

    function pointOf(anchor) {
        if (anchor.text)
            return [anchor.text, anchor.offset];
        const n = anchor.after || anchor.before;
        if (!n)
            return [anchor.parent, 0];
        const at = Array.prototype.indexOf.call(n.parentNode.childNodes, n);
        return [n.parentNode, anchor.after ? at + 1 : at];
    }

    // Whether the nodes the engine put in are those wanted, node for node; the element the engine
    // kept (it put its content into it) is compared by its children.
    function sameShape(got, wanted, kept) {
        if (got.length !== wanted.length)
            return false;
        const sameChildren = (n, w) => sameShape(Array.from(n.childNodes), Array.from(w.childNodes), null);
        return got.every((n, i) => n.nodeName === wanted[i].nodeName && (n !== kept || sameChildren(n, wanted[i])));
    }

    // Pairs the elements and comments of a node the engine put in with those of the copy's node it
    // is alike, so that the elements the program knows stay known.
    function pairAlike(n, w) {
        const show = NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_COMMENT;
        const a = document.createTreeWalker(n, show), b = document.createTreeWalker(w, show);
        for (let x = a.currentNode, y = b.currentNode; x && y; x = a.nextNode(), y = b.nextNode()) {
            const original = twins.get(y);
            if (original)
                pairTwins(original, x);
        }
    }

    // Gives the nodes the engine put in the wanted nodes' attributes, children and text, where
    // they differ: the engine's undo takes back what it moved by moving it again, so a node that is
    // already as wanted is left alone. The element the engine kept keeps its own children (its
    // undo puts back what it took out of it), and its children become the wanted ones instead.
    function becomeWanted(got, wanted, kept) {
        got.forEach((n, i) => {
            const w = wanted[i];
            if (n.isEqualNode(w)) {
                pairAlike(n, w);
            } else if (n === kept) {
                becomeWanted(Array.from(n.childNodes), Array.from(w.childNodes), null);
            } else if (n.nodeType === Node.ELEMENT_NODE) {
                becomeCopy(n, w);
                const original = twins.get(w);
                if (original)
                    pairTwins(original, n);
            } else if (n.data !== w.data) {
                mendAfterRedoToo({node: n, engine: n.data, wanted: w.data});
                n.data = w.data;
            }
        });
    }

    // The children of the element between two of them (null: its start, its end).
    function nodesBetween(parent, before, after) {
        const nodes = [];
        for (let n = before ? before.nextSibling : parent.firstChild; n && n !== after; n = n.nextSibling)
            nodes.push(n);
        return nodes;
    }

    // Pastes the HTML over the range as one step of the engine's undo, in order with typing. The
    // HTML goes into a copy of the element around the range exactly as a paste in place puts it,
    // where it may stand (see placePaste); the engine then puts the copy's content in place of the
    // element's content (the step that Undo and Redo take back and forth), and what it put in is
    // given the copy's very nodes and text, for the engine's parser tidies HTML (blanks, scripts,
    // handlers, server blocks). A block pasted into a paragraph is given to the engine inside it:
    // the engine ends the paragraph around the block, as the page reads when it is opened again,
    // and the paragraphs and blocks it made are given the copy's nodes. Where the engine sets the
    // content out otherwise, its own result stays.
    function pasteUndoably(r, html) {
        const kinds = pasteKinds(html);
        if (kinds.block)
            html = String(html).replace(/^[ \t\n\r\f]+|[ \t\n\r\f]+$/g, '');
        const container = pasteContainer(r.commonAncestorContainer);
        const paragraph = kinds.block && container.localName === 'p';
        const start = pointIn(container, r.startContainer, r.startOffset);
        const end = pointIn(container, r.endContainer, r.endOffset);
        const copy = container.cloneNode(true);
        makeTwins(container, copy);
        const inCopy = document.createRange();
        inCopy.setStart(nodeAt(copy, start.path), start.offset);
        inCopy.setEnd(nodeAt(copy, end.path), end.offset);
        insertPlaced(inCopy, copy, html, kinds);
        let caret = caretAfterPaste(copy, inCopy);
        let payload = copy.innerHTML;
        // Where the engine's result goes: the container's content, or the paragraph's place.
        const outer = paragraph ? container.parentNode : container;
        const before = paragraph ? container.previousSibling : null, after = paragraph ? container.nextSibling : null;
        let wanted = Array.from(copy.childNodes);
        if (paragraph) {
            const anchor = anchorOf(nodeAt(copy, caret.path), caret.offset);
            const set = setOutBlocks(copy);
            const [node, offset] = pointOf(anchor);
            caret = pointIn(set, node, offset) || {path: [], offset: set.childNodes.length};
            wanted = Array.from(set.childNodes);
            // The engine is given the paragraphs after the first whole: ending the paragraph
            // itself, it would move nodes the engine's undo then moves back past the copy's.
            payload = wanted.map((n) => (n === copy ? n.innerHTML : n.outerHTML)).join('');
        }
        const whole = document.createRange();
        whole.selectNodeContents(container);
        selectRange(whole);
        document.execCommand('insertHTML', false, payload);
        const got = paragraph ? nodesBetween(outer, before, after) : Array.from(outer.childNodes);
        // A line break the engine adds to keep a block with nothing visible open goes again.
        while (got.length > wanted.length && got[got.length - 1].nodeName === 'BR') {
            const placeholder = got.pop();
            placeholder.remove();
            mendAfterRedoToo({node: placeholder, placeholder: true});
        }
        const kept = paragraph ? container : null;
        if (!sameShape(got, wanted, kept)) {
            const s = getSelection();
            if (s.rangeCount) {
                r.setStart(s.getRangeAt(0).endContainer, s.getRangeAt(0).endOffset);
                r.collapse(true);
            }
            return;
        }
        becomeWanted(got, wanted, kept);
        // The caret's path counts from the first node the engine put in.
        const first = paragraph && got.length ? Array.prototype.indexOf.call(outer.childNodes, got[0]) : 0;
        let at = outer, offset = caret.offset + first;
        if (caret.path.length) {
            at = nodeAt(outer, [caret.path[0] + first].concat(caret.path.slice(1)));
            offset = caret.offset;
        }
        if (at) {
            const size = at.nodeType === Node.TEXT_NODE ? at.length : at.childNodes.length;
            r.setStart(at, Math.min(offset, size));
            r.collapse(true);
        }
    }
