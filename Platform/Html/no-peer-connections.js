// Takes the browser's peer-to-peer connections (WebRTC: RTCPeerConnection and its kin) away from a
// document before the page's own scripts run. Every frame runs this script as well, but only
// after its document was made: a frame that the page makes is stripped here as soon as the page
// can reach it (a frame inserted by script, one written with document.write, one of the markup
// before the next script of the markup runs, and each read of a frame's window or document). The engine sends no
// peer-to-peer UDP in any case; this keeps a page from opening peer-to-peer TCP connections too.
(function () {
    'use strict';
    // The page may replace what this script uses once its own scripts run: every function is
    // taken now, and no property is read through a prototype the page could change.
    var uncurry = Function.prototype.bind.bind(Function.prototype.call);
    var applyTo = uncurry(Function.prototype.apply);
    var namesOf = Object.getOwnPropertyNames;
    var describe = Object.getOwnPropertyDescriptor;
    var define = Object.defineProperty;
    var slice = uncurry(String.prototype.slice);
    var seen = new WeakSet();
    var hasSeen = uncurry(WeakSet.prototype.has);
    var addSeen = uncurry(WeakSet.prototype.add);
    var listen = uncurry(EventTarget.prototype.addEventListener);
    var targetOf = uncurry(describe(Event.prototype, 'target').get);
    var nodeTypeOf = uncurry(describe(Node.prototype, 'nodeType').get);
    var selectUnder = uncurry(Element.prototype.querySelectorAll);
    var selectIn = uncurry(Document.prototype.querySelectorAll);
    var countOf = uncurry(describe(NodeList.prototype, 'length').get);
    var itemOf = uncurry(NodeList.prototype.item);
    var Observer = MutationObserver;
    var observe = uncurry(MutationObserver.prototype.observe);
    var owners = ['HTMLIFrameElement', 'HTMLFrameElement', 'HTMLObjectElement'];
    var ownerSelector = 'iframe,frame,object';
    // The engine's own getters of a frame's window, of every document watched, as a chain.
    var windowGetters = null;

    function isPeerConnectionName(name) {
        return slice(name, 0, 3) === 'RTC' || slice(name, 0, 9) === 'webkitRTC';
    }

    // Removes the interfaces from the window and watches the frames its document makes.
    function strip(view) {
        var names;
        try {
            names = namesOf(view);
        } catch (e) {
            return; // a window of another origin: its own copy of this script strips it
        }
        for (var i = 0; i < names.length; ++i) {
            if (isPeerConnectionName(names[i])) {
                try {
                    delete view[names[i]];
                } catch (e) {
                }
            }
        }
        watch(view);
    }

    function windowOf(owner, getWindow) {
        try {
            return getWindow(owner);
        } catch (e) {
            return null;
        }
    }

    // The frame's window, stripped, through the engine's getters (the element may hide its own).
    function stripFrameOf(node) {
        for (var link = windowGetters; link; link = link.next) {
            var frame = windowOf(node, link.getter);
            if (frame) {
                strip(frame);
                return;
            }
        }
    }

    function stripList(list) {
        var count = countOf(list);
        for (var i = 0; i < count; ++i)
            stripFrameOf(itemOf(list, i));
    }

    function stripTree(node) {
        if (!node || nodeTypeOf(node) !== 1)
            return;
        stripFrameOf(node);
        stripList(selectUnder(node, ownerSelector));
    }

    // Each read of a frame's window or document strips the frame's window first.
    function guardOwner(view, ownerName) {
        var type = view[ownerName];
        var prototype = type && type.prototype;
        var windowProperty = prototype && describe(prototype, 'contentWindow');
        if (!windowProperty || !windowProperty.get || !windowProperty.configurable)
            return; // guarded already
        var getWindow = uncurry(windowProperty.get);
        windowGetters = {getter: getWindow, next: windowGetters};
        define(prototype, 'contentWindow', {
            configurable: false,
            enumerable: windowProperty.enumerable,
            get: function () {
                var frame = windowOf(this, getWindow);
                if (frame)
                    strip(frame);
                return frame;
            }
        });
        var documentProperty = describe(prototype, 'contentDocument');
        if (!documentProperty || !documentProperty.get || !documentProperty.configurable)
            return;
        var getDocument = uncurry(documentProperty.get);
        define(prototype, 'contentDocument', {
            configurable: false,
            enumerable: documentProperty.enumerable,
            get: function () {
                var frame = windowOf(this, getWindow);
                if (frame)
                    strip(frame);
                return getDocument(this);
            }
        });
    }

    // What the page writes into a document with document.write is in it when the call returns.
    function guardWriting(view) {
        var prototype = view.Document && view.Document.prototype;
        var names = ['write', 'writeln'];
        for (var i = 0; prototype && i < names.length; ++i) {
            var writeProperty = describe(prototype, names[i]);
            var writeText = writeProperty && writeProperty.value;
            if (typeof writeText !== 'function' || !writeProperty.configurable)
                continue; // guarded already
            define(prototype, names[i], {
                configurable: false,
                writable: false,
                enumerable: true,
                value: (function (write) {
                    return function () {
                        try {
                            return applyTo(write, this, arguments);
                        } finally {
                            stripList(selectIn(this, ownerSelector));
                        }
                    };
                })(writeText)
            });
        }
    }

    function watch(view) {
        var doc;
        try {
            doc = view.document;
        } catch (e) {
            return;
        }
        if (!doc || hasSeen(seen, doc))
            return;
        addSeen(seen, doc);
        for (var i = 0; i < owners.length; ++i)
            guardOwner(view, owners[i]);
        guardWriting(view);
        // Frames inserted by script: before the call that inserts them returns.
        listen(doc, 'DOMNodeInserted', function (event) { stripTree(targetOf(event)); }, true);
        observe(new Observer(function () { stripList(selectIn(doc, ownerSelector)); }), doc,
                {childList: true, subtree: true});
    }

    strip(window);
})();
