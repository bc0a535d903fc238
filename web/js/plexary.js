// The plexary module for JavaScript: the three programs (and the page's
// "describe") run on the module's file system, the same code for a page,
// a worker and Node. Loaded as a classic script it defines
// globalThis.PlexaryWeb; under Node, require() gives the same object.
//
//   const plexary = await PlexaryWeb.load(createPlexaryModule, { wasmBinary });
//   const run = plexary.run('plexary', ['zoo.txt', '-wu']);
//   // run.status, run.stdout and run.stderr (bytes, as printed),
//   // run.diagnostics: [{ severity, file, line, text }]
//
// In a page or a worker, runIn() gives a run a directory of its own that
// holds the files it is handed, and returns the files it wrote. Under
// Node, useHostFileSystem() puts the real file system under the module's,
// path for path, so that a script takes the arguments a program would.
(function (root, factory) {
  'use strict';
  const api = factory();
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.PlexaryWeb = api;
})(typeof self !== 'undefined' ? self : this, function () {
  'use strict';

  const kPrograms = ['plexary', 'plexary-inspect', 'plexary-generate', 'describe'];
  // plexary_session_run's flags (bridge/plexary_web.h).
  const kColour = 1;
  const kFilesInMemory = 2;
  const kSourceInMemory = 4;
  const utf8 = new TextEncoder();
  const strictUtf8 = new TextDecoder('utf-8', { fatal: true });
  const windows1252 = new TextDecoder('windows-1252');

  class Plexary {
    constructor(module) {
      this.module = module;
      this.FS = module.FS;
      this.session = module._plexary_session_create();
      // The handheld's characters, byte by byte, as the module has them.
      this.palmLatin = [];
      for (let byte = 0; byte < 256; ++byte)
        this.palmLatin.push(String.fromCodePoint(module._plexary_palm_latin_character(byte)));
      this.runs = 0;
    }

    // `bytes` read as Palm Latin, one character a byte.
    decodePalmLatin(bytes) {
      let text = '';
      for (let i = 0; i < bytes.length; i += 8192)
        text += String.fromCharCode.apply(
          null,
          Array.from(bytes.subarray(i, i + 8192), (byte) => this.palmLatin[byte].charCodeAt(0)),
        );
      return text;
    }

    // Bytes a program printed, as characters: UTF-8 where they are, else
    // Palm Latin (a word of an 8-bit source in a message).
    decodeText(bytes) {
      try {
        return strictUtf8.decode(bytes);
      } catch {
        return this.decodePalmLatin(bytes);
      }
    }

    // A file name's bytes as text: UTF-8, as the programs name the files
    // they make up (an 8-bit title read from Palm Latin); a name that was
    // given as other bytes is read as Windows-1252.
    decodeFileName(bytes) {
      try {
        return strictUtf8.decode(bytes);
      } catch {
        return windows1252.decode(bytes);
      }
    }

    // Runs `program` on `args` (strings, taken as UTF-8 as a terminal
    // would type them, or Uint8Array for bytes as they stand). With
    // `filesInMemory`, plexary's database is kept out of the file system
    // and comes in `databases`: [{name, nameBytes, bytes}]; with `source`
    // (bytes), plexary converts those, the file its path names unread.
    run(program, args, { colour = false, filesInMemory = false, source = null } = {}) {
      if (!kPrograms.includes(program)) throw new Error('plexary: no program "' + program + '"');
      const m = this.module;
      const pieces = [program, ...args].map((arg) => {
        const bytes = typeof arg === 'string' ? utf8.encode(arg) : arg;
        const pointer = m._malloc(bytes.length + 1);
        m.HEAPU8.set(bytes, pointer);
        m.HEAPU8[pointer + bytes.length] = 0;
        return pointer;
      });
      const argv = m._malloc(4 * Math.max(1, args.length));
      for (let i = 0; i < args.length; ++i) m.HEAPU32[(argv >> 2) + i] = pieces[i + 1];
      let status;
      try {
        // The buffer first: taking it may grow the memory, which puts
        // HEAPU8 on a new buffer.
        if (source) {
          const buffer = m._plexary_session_source(this.session, source.length);
          m.HEAPU8.set(source, buffer);
        }
        const flags =
          (colour ? kColour : 0) | (filesInMemory ? kFilesInMemory : 0) | (source ? kSourceInMemory : 0);
        status = m._plexary_session_run(this.session, pieces[0], args.length, argv, flags);
      } finally {
        m._free(argv);
        pieces.forEach((pointer) => m._free(pointer));
      }
      return {
        status,
        stdout: this.output(1),
        stderr: this.output(2),
        diagnostics: this.diagnostics(),
        databases: this.databases(),
      };
    }

    databases() {
      const m = this.module;
      const s = this.session;
      const list = [];
      const count = m._plexary_session_file_count(s);
      for (let i = 0; i < count; ++i) {
        const nameBytes = this.bytesAt(m._plexary_session_file_name(s, i), m._plexary_session_file_name_size(s, i));
        list.push({
          name: this.decodeFileName(nameBytes),
          nameBytes,
          bytes: this.bytesAt(m._plexary_session_file_data(s, i), m._plexary_session_file_data_size(s, i)),
        });
      }
      return list;
    }

    output(stream) {
      const m = this.module;
      const pointer = m._plexary_session_output(this.session, stream);
      return m.HEAPU8.slice(pointer, pointer + m._plexary_session_output_size(this.session, stream));
    }

    bytesAt(pointer, size) {
      return this.module.HEAPU8.slice(pointer, pointer + size);
    }

    diagnostics() {
      const m = this.module;
      const s = this.session;
      const list = [];
      const count = m._plexary_session_diagnostic_count(s);
      for (let i = 0; i < count; ++i) {
        const hasFile = m._plexary_session_diagnostic_has_file(s, i) !== 0;
        list.push({
          severity: m._plexary_session_diagnostic_severity(s, i) === 0 ? 'error' : 'warning',
          file: hasFile
            ? this.decodeText(
                this.bytesAt(
                  m._plexary_session_diagnostic_file(s, i),
                  m._plexary_session_diagnostic_file_size(s, i),
                ),
              )
            : null,
          line: m._plexary_session_diagnostic_line(s, i),
          text: this.decodeText(
            this.bytesAt(
              m._plexary_session_diagnostic_text(s, i),
              m._plexary_session_diagnostic_text_size(s, i),
            ),
          ),
        });
      }
      return list;
    }

    // Runs `program` in a fresh directory holding `files` ({name: bytes,
    // or null for a directory; a name may hold folders}); the result also
    // has `files`: those the run created or changed, with plexary's
    // database under the name its title gives it. plexary reads its source
    // from memory; the file is there too, without a copy of its own, so
    // that the output is never written over it.
    runIn(program, args, files = {}, options = {}) {
      const FS = this.FS;
      const directory = '/runs/' + ++this.runs;
      FS.mkdirTree(directory);
      const sourceName = program === 'plexary' && typeof args[0] === 'string' && files[args[0]] ? args[0] : null;
      // An input is known by its node and the time of its last change: a
      // file written anew (or replaced by a rename) has another.
      const inputs = new Map();
      for (const [name, content] of Object.entries(files)) {
        const bytes = typeof content === 'string' ? utf8.encode(content) : content;
        const path = directory + '/' + name;
        if (bytes === null) {
          FS.mkdirTree(path);
          continue;
        }
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, bytes, { canOwn: name === sourceName });
        const node = FS.lookupPath(path).node;
        inputs.set(name, { node, timestamp: node.timestamp });
      }
      const before = FS.cwd();
      FS.chdir(directory);
      try {
        const source = sourceName === null ? null : files[sourceName];
        const given = source === null ? {} : { source: typeof source === 'string' ? utf8.encode(source) : source };
        const result = this.run(program, args, Object.assign({ filesInMemory: true }, given, options));
        result.files = {};
        for (const database of result.databases) result.files[database.name] = database.bytes;
        const scan = (folder, prefix) => {
          for (const name of FS.readdir(folder)) {
            if (name === '.' || name === '..') continue;
            const node = FS.lookupPath(folder + '/' + name).node;
            if (FS.isDir(node.mode)) {
              scan(folder + '/' + name, prefix + name + '/');
              continue;
            }
            if (!FS.isFile(node.mode)) continue;
            const input = inputs.get(prefix + name);
            if (input && input.node === node && input.timestamp === node.timestamp) continue;
            result.files[prefix + name] = FS.readFile(folder + '/' + name);
          }
        };
        scan(directory, '');
        return result;
      } finally {
        FS.chdir(before);
        removeTree(FS, directory);
      }
    }

    // Node only: every directory at the top of the real file system (but
    // /dev and /proc, which stay the module's) under the same path in the
    // module's, and the working directory the process's own.
    useHostFileSystem() {
      const fs = require('fs');
      const FS = this.FS;
      for (const entry of fs.readdirSync('/', { withFileTypes: true })) {
        if (!entry.isDirectory() || entry.name === 'dev' || entry.name === 'proc') continue;
        const path = '/' + entry.name;
        try {
          FS.mkdir(path);
        } catch {
          // There already, as /tmp and /home are.
        }
        FS.mount(FS.filesystems.NODEFS, { root: path }, path);
      }
      FS.chdir(process.cwd());
    }
  }

  function removeTree(FS, path) {
    for (const name of FS.readdir(path)) {
      if (name === '.' || name === '..') continue;
      const child = path + '/' + name;
      if (FS.isDir(FS.lstat(child).mode)) removeTree(FS, child);
      else FS.unlink(child);
    }
    FS.rmdir(path);
  }

  // Instantiates the module made by `createModule` (the generated loader's
  // createPlexaryModule); `settings` go to it as they are (wasmBinary, or
  // instantiateWasm for a compiled module).
  async function load(createModule, settings = {}) {
    const module = await createModule(Object.assign({}, settings));
    return new Plexary(module);
  }

  return { load, Plexary };
});
