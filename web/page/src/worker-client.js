// The page's side of the worker (worker.js, started by boot.js): requests
// are program runs, each answered in turn.
class WorkerClient {
  constructor({ onReady, onFailure }) {
    this.onReady = onReady;
    this.onFailure = onFailure;
    this.requests = new Map();
    this.nextId = 1;
    // The worker boot.js started, and what it said before this script ran.
    const { worker, said } = self.plexaryBoot;
    this.attach(worker);
    for (const { data, at } of said) this.receive(data, at);
  }

  attach(worker) {
    this.worker = worker;
    this.worker.onmessage = (event) => this.receive(event.data, performance.now());
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.onFailure('The converter could not start: ' + (event.message || 'its worker failed'));
    };
  }

  // `at`: when the message came, on the page's clock.
  receive(message, at) {
    if (message.type === 'ready') {
      this.onReady(message, at);
    } else if (message.type === 'failed') {
      this.onFailure('The converter could not start: ' + message.message);
    } else if (message.type === 'result' || message.type === 'crashed') {
      const request = this.requests.get(message.id);
      this.requests.delete(message.id);
      if (message.type === 'result') {
        request.resolve(message.result);
        return;
      }
      // The module threw past the programs: give up on this worker.
      request.reject(new Error(message.message));
      for (const pending of this.requests.values()) pending.reject(new Error('the converter restarted'));
      this.requests.clear();
      this.worker.terminate();
      this.attach(self.plexaryBoot.startWorker());
    }
  }

  // Runs `program` on `args` in a directory holding `files` ({name: bytes}).
  run(program, args, files = {}) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.requests.set(id, { resolve, reject });
      this.worker.postMessage({ type: 'run', id, program, args, files });
    });
  }
}
