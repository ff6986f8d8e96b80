importScripts('probe.js');
onconnect = function (e) {
    var port = e.ports[0];
    tryWaysOut(self, function (results) { port.postMessage(results); });
};
