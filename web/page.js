// Runs inside the game's module before main(): the command line from the page address, one
// tab at a time, progress kept in the browser's storage (IndexedDB), the loading bar.
// In a function of its own: its names stay out of the module's.
(function () {
var page = globalThis.marlowickPage || {};
var progressDir = '/progress';  // the game's data folder (settings.json, the log)

// "?scene=4&bot=1" -> --scene=4 --bot=1; the page chooses the data folder itself.
Module['arguments'] = (function () {
  var args = [];
  var params = new URLSearchParams(location.search);
  params.forEach(function (value, key) {
    if (key === 'data-dir') return;
    args.push(value === '' ? '--' + key : '--' + key + '=' + value);
  });
  // A touch screen plays as a phone does: the touch pads and the wheel.
  var touch = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
  if (touch && !params.has('platform')) args.push('--platform=android');
  args.push('--data-dir=' + progressDir);
  return args;
})();

// Only one tab plays: two games writing one store could lose each other's wins. A second
// tab waits, saying so, and starts when the first one closes.
function holdGameLock(onHeld) {
  if (!navigator.locks) {  // not a secure context, or an old browser
    console.warn('Marlowick: no Web Locks here; two tabs of the game are not kept apart');
    onHeld();
    return;
  }
  var forever = new Promise(function () {});
  navigator.locks.request('marlowick-game', { ifAvailable: true }, function (lock) {
    if (lock) {
      onHeld();
      return forever;
    }
    if (page.openElsewhere) page.openElsewhere();
    return navigator.locks.request('marlowick-game', function () {
      onHeld();
      return forever;
    });
  });
}

// Writes the data folder to IndexedDB; a save while one is under way is written after it.
var storeBusy = false, storeAgain = false;
function storeProgress() {
  if (storeBusy) {
    storeAgain = true;
    return;
  }
  storeBusy = true;
  FS.syncfs(false, function (err) {
    storeBusy = false;
    if (err) console.error('Marlowick: progress not stored in the browser:', err);
    else page.stores++;
    if (storeAgain) {
      storeAgain = false;
      storeProgress();
    }
  });
}
Module['marlowickSaved'] = storeProgress;
// For tests: whether a save is still on its way to IndexedDB, and the copies finished so far.
page.storing = function () { return storeBusy || storeAgain; };
page.stores = 0;

Module['preRun'] = (Module['preRun'] || []).concat(function () {
  addRunDependency('marlowick-progress');
  FS.mkdir(progressDir);
  holdGameLock(function () {
    if (page.starting) page.starting();
    try {
      FS.mount(IDBFS, {}, progressDir);
    } catch (e) {
      console.error('Marlowick: no browser storage; progress lasts until the tab closes:', e);
      removeRunDependency('marlowick-progress');
      return;
    }
    FS.syncfs(true, function (err) {
      if (err) console.error('Marlowick: stored progress not loaded:', err);
      removeRunDependency('marlowick-progress');
    });
  });
});

Module['setStatus'] = function (text) {
  var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
  if (page.progress) page.progress(m ? Number(m[1]) / Number(m[2]) : null, text);
};
Module['print'] = function (text) { console.log(text); };
Module['printErr'] = function (text) { console.warn(text); };
})();
