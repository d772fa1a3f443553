// Runs before the game's main: the player's folder (SDL's per-user folder, /libsdl) is mounted
// on IndexedDB and read back first, so the game starts with what it stored last time.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  Module.addRunDependency('stepwise-store');
  FS.syncfs(true, function (err) {
    if (err) Module.stepwiseStoreProblem = String(err.message || err);
    Module.removeRunDependency('stepwise-store');
  });
});
// The game's tabs share that folder: the first to get the browser's lock on it writes it, for
// as long as it is open; any other reads it and never stores (the desktop's one copy per folder).
Module.preRun.push(function () {
  if (!navigator.locks) {
    Module.stepwiseFolderHeld = true;  // a browser without Web Locks cannot tell its tabs apart
    return;
  }
  Module.addRunDependency('stepwise-folder-lock');
  navigator.locks.request('stepwise /libsdl', {ifAvailable: true}, function (lock) {
    Module.stepwiseFolderHeld = lock !== null;
    Module.removeRunDependency('stepwise-folder-lock');
    if (lock) return new Promise(function () {});  // held until the tab closes
  });
});
