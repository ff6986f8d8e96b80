// The page bridge, file 3 of 13; the files of this folder are one script, joined
// in name order. This one: values and properties by their customary names.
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

