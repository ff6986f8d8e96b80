importScripts('probe.js');
tryWaysOut(self, function (results) { postMessage(results); });
