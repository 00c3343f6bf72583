// Node runs only: the program sees the process environment (ORGANCLOCK_SNAPSHOTS
// and the rest), which emscripten does not pass on by itself.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (typeof process === 'object' && process.env) {
    for (const name of Object.keys(process.env)) {
      ENV[name] = process.env[name];
    }
  }
});
