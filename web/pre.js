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
