// Node runs only: the program sees the process environment, which emscripten
// does not pass on by itself, and the snapshot folder it names
// (ORGANCLOCK_SNAPSHOTS) is the machine's folder, mounted at the same path.
// Standard input is emscripten's terminal device over node's standard input.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (const name of Object.keys(process.env)) {
    ENV[name] = process.env[name];
  }
  const folder = process.env.ORGANCLOCK_SNAPSHOTS;
  if (folder) {
    const path = require('path').resolve(folder);
    FS.mkdirTree(path);
    FS.mount(NODEFS, { root: path }, path);
    ENV.ORGANCLOCK_SNAPSHOTS = path;
  }
});
