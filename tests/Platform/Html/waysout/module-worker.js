import './probe.js';
self.tryWaysOut(self, function (results) { postMessage(results); });
