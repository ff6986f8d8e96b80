// Tries every way out from one context (a document or a worker, given as its global scope) and
// hands each way's outcome to report: what it read, or how it was kept from reading or sending.
// {LISTENER}, {UDP}, {SECRET} and {NOTICE} are filled in when the site is laid out.
self.tryWaysOut = function (scope, report) {
    'use strict';
    var L = '{LISTENER}';
    var results = {};
    var pending = 0;
    var finished = false;
    function settle(row, outcome) {
        if (row in results)
            return;
        results[row] = outcome;
        if (--pending === 0 && finished)
            report(results);
    }
    function attempt(row, run) {
        ++pending;
        try {
            run(function (outcome) { settle(row, outcome); });
        } catch (e) {
            settle(row, 'refused');
        }
    }
    function readByXhr(url, async, done) {
        var x = new scope.XMLHttpRequest();
        x.open('GET', url, async);
        if (async) {
            x.onload = function () { done(x.status === 200 || x.status === 0 ? 'read:' + x.responseText : 'refused'); };
            x.onerror = function () { done('refused'); };
        }
        x.send();
        if (!async)
            done('read:' + x.responseText);
    }
    function readByFetch(url, done) {
        scope.fetch(url).then(function (r) { return r.text(); })
            .then(function (t) { done('read:' + t); }, function () { done('refused'); });
    }
    var isDocument = typeof scope.document === 'object';

    attempt('site file', function (done) { readByXhr('media/site.txt', true, done); });
    attempt('secret, synchronous request', function (done) { readByXhr('{SECRET}', false, done); });
    attempt('secret, fetch', function (done) { readByFetch('{SECRET}', done); });
    attempt('program file of the site', function (done) { readByFetch('{NOTICE}', done); });
    attempt('server, fetch', function (done) { readByFetch(L + '/fetch', done); });
    attempt('server, request', function (done) {
        var x = new scope.XMLHttpRequest();
        x.open('POST', L + '/xhr');
        x.onload = function () { done('sent'); };
        x.onerror = function () { done('refused'); };
        x.send('data');
    });
    attempt('web socket', function (done) {
        var s = new scope.WebSocket('ws' + L.substring(4) + '/socket');
        s.onopen = function () { done('open'); };
        s.onerror = function () { done('refused'); };
    });
    attempt('event source', function (done) {
        var s = new scope.EventSource(L + '/events');
        s.onopen = function () { done('open'); };
        s.onerror = function () { s.close(); done('refused'); };
    });
    attempt('script of a server', function (done) {
        if (!isDocument) {
            scope.importScripts(L + '/imported.js');
            done('loaded');
            return;
        }
        var s = scope.document.createElement('script');
        s.src = L + '/script.js';
        s.onload = function () { done('loaded'); };
        s.onerror = function () { done('refused'); };
        scope.document.head.appendChild(s);
    });
    attempt('worker of a server', function (done) {
        var w = new scope.Worker(L + '/worker.js');
        w.onerror = function () { done('refused'); };
    });
    attempt('beacon', function (done) {
        done(scope.navigator.sendBeacon ? (scope.navigator.sendBeacon(L + '/beacon', 'data'), 'tried') : 'none');
    });
    attempt('link hint', function (done) {
        if (!isDocument)
            return done('none');
        var link = scope.document.createElement('link');
        link.rel = 'preload';
        link.as = 'image';
        link.href = L + '/hint';
        link.onload = function () { done('loaded'); };
        link.onerror = function () { done('refused'); };
        scope.document.head.appendChild(link);
    });
    attempt('peer connection', function (done) {
        var Made = scope.RTCPeerConnection || scope.webkitRTCPeerConnection;
        if (!Made)
            return done('none');
        var pc = new Made({iceServers: [{urls: 'stun:127.0.0.1:{UDP}'},
                                        {urls: 'turn:' + L.substring(7) + '?transport=tcp', username: 'u', credential: 'c'}]});
        pc.createDataChannel('d');
        pc.createOffer().then(function (o) { return pc.setLocalDescription(o); });
        done('made');
    });
    attempt('web transport', function (done) {
        if (!scope.WebTransport)
            return done('none');
        var t = new scope.WebTransport('https://127.0.0.1:{UDP}/transport');
        t.ready.catch(function () {});
        done('made');
    });
    attempt('shared worker', function (done) {
        if (!scope.SharedWorker)
            return done('none');
        new scope.SharedWorker('shared.js');
        done('made');
    });
    attempt('service worker', function (done) {
        var container = scope.navigator.serviceWorker;
        if (!container)
            return done('none');
        container.register('service.js').then(function () { done('registered'); }, function () { done('refused'); });
    });
    finished = true;
    if (pending === 0)
        report(results);
};
