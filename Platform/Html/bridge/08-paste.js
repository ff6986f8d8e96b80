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

