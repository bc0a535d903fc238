// The page's worker: the module runs here, so that no conversion ever
// holds up the page. It starts with the compiled module that boot.js
// sends; every request after that is one program run in a directory of
// its own with the files it brings, and the reply has what the run
// printed, its diagnostics and the files it wrote.
//
// Put together behind the wrapper (js/plexary.js) and the module's loader
// (plexary-web.js), as plexary-worker.js or inside the self-contained page.
/* global PlexaryWeb, createPlexaryModule */
'use strict';

(function () {
  const started = performance.now();
  let plexary = null;
  const waiting = [];

  function describe(failure) {
    return String(failure && failure.message ? failure.message : failure);
  }

  async function start(module) {
    try {
      plexary = await PlexaryWeb.load(createPlexaryModule, {
        instantiateWasm(imports, receive) {
          WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
          return {};
        },
      });
    } catch (failure) {
      self.postMessage({ type: 'failed', message: describe(failure) });
      return;
    }
    self.postMessage({ type: 'ready', palmLatin: plexary.palmLatin, milliseconds: performance.now() - started });
    for (const request of waiting.splice(0)) handle(request);
  }

  function handle(request) {
    let result;
    try {
      result = plexary.runIn(request.program, request.args, request.files || {});
    } catch (failure) {
      // A failure the programs did not catch: the module is in an unknown
      // state, so the page starts a new worker.
      self.postMessage({ type: 'crashed', id: request.id, message: describe(failure) });
      return;
    }
    const transfer = [result.stdout.buffer, result.stderr.buffer];
    for (const bytes of Object.values(result.files)) transfer.push(bytes.buffer);
    self.postMessage({ type: 'result', id: request.id, result }, transfer);
  }

  self.onmessage = (event) => {
    const message = event.data;
    if (message.type === 'start') {
      if (message.failure) self.postMessage({ type: 'failed', message: message.failure });
      else start(message.module);
    } else if (message.type === 'run') {
      if (plexary) handle(message);
      else waiting.push(message);
    }
  };
})();
