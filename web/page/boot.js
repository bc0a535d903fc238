// Starts the converter as the page begins to load: the wasm is compiled
// here (off the main thread, as it arrives) while the worker starts, and
// handed to the worker, which then only has to instantiate it. The page's
// own script (page.js) takes the worker over from here, with whatever it
// has said in the meantime.
'use strict';

(function () {
  // The self-contained page carries the worker's source and the wasm (in
  // base64); served, both are files beside the page.
  const embedded = document.getElementById('plexary-worker-source');

  function compile() {
    if (embedded) {
      const binary = atob(document.getElementById('plexary-wasm').textContent.trim());
      const bytes = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
      return WebAssembly.compile(bytes);
    }
    // A server that gives the wasm another type than application/wasm
    // stops the streaming compiler; the bytes then go the plain way.
    return WebAssembly.compileStreaming(fetch('plexary-web.wasm')).catch(() =>
      fetch('plexary-web.wasm')
        .then((response) => response.arrayBuffer())
        .then((bytes) => WebAssembly.compile(bytes)),
    );
  }

  const compiled = compile();

  function startWorker() {
    let worker;
    if (embedded) {
      const url = URL.createObjectURL(new Blob([embedded.textContent], { type: 'text/javascript' }));
      worker = new Worker(url);
      URL.revokeObjectURL(url);
    } else {
      worker = new Worker('plexary-worker.js');
    }
    compiled.then(
      (module) => worker.postMessage({ type: 'start', module }),
      (failure) => worker.postMessage({ type: 'start', failure: String(failure) }),
    );
    return worker;
  }

  const worker = startWorker();
  const said = [];
  worker.onmessage = (event) => said.push({ data: event.data, at: performance.now() });
  worker.onerror = (event) => {
    event.preventDefault();
    said.push({ data: { type: 'failed', message: event.message || 'its worker failed' }, at: performance.now() });
  };
  self.plexaryBoot = { startWorker, worker, said };
})();
