// The page's side of the game, run before the game starts: the arguments from the address, the saves on
// the browser's persistent storage (IndexedDB through IDBFS, mounted at /data), and the test interface
// window.squadRun.

// ?autoplay=1&levels=N&seed=S asks for the bot; the game checks the values like its command line does.
Module['arguments'] = Module['arguments'] || [];
(function () {
  var query = new URLSearchParams(window.location.search);
  if (query.get('autoplay') === '1') Module['arguments'].push('--autoplay');
  if (query.has('levels')) Module['arguments'].push('--levels', query.get('levels'));
  if (query.has('seed')) Module['arguments'].push('--seed', query.get('seed'));
  // ?draw=0: the game runs without drawing (the canvas keeps the loading screen), as the native headless
  // run does; the frame benchmark uses it so that the software WebGL of a test browser does not set the
  // pace of the simulation.
  Module['squadRunNoDraw'] = query.get('draw') === '0';
  // ?pace=0 with ?draw=0: the bot's frames run back to back (several in each animation frame of the
  // page), as the native headless run and the native frame benchmark run them.
  Module['squadRunBackToBack'] = query.get('pace') === '0';
})();

// main() returns at once once the game runs; when it returned without starting it (a bad address, no
// WebGL 2), the reason is on the console and the page says so instead of loading forever.
Module['postRun'] = Module['postRun'] || [];
Module['postRun'].push(function () {
  if (!Module['squadRunStarted'] && Module['squadRunFatal'] && !Module['squadRunFailed']) {
    Module['squadRunFatal']('The game could not start: see the browser console.');
  }
});

// stderr carries the game's error lines; stdout its report and level lines.
Module['print'] = Module['print'] || function (text) { console.log(text); };
Module['printErr'] = Module['printErr'] || function (text) { console.error(text); };

// The saves: read from the browser before the game starts, written back when the game asks.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('squad-run-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('saves: the stored progress could not be read (' + err + '); the game starts from defaults');
    removeRunDependency('squad-run-saves');
  });
});

(function () {
  var syncing = false;
  var again = false;
  var failing = false;  // one error line per run of failures, not one per frame
  Module['squadRunSyncSaves'] = function () {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        if (!failing) console.error('saves: the progress could not be stored in the browser (' + err + '); the game goes on');
        failing = true;
      } else {
        failing = false;
      }
      if (again) {
        again = false;
        Module['squadRunSyncSaves']();
      }
    });
  };
  function saveNow() {
    if (Module['_squad_run_save']) {
      try {
        Module['_squad_run_save']();
      } catch (e) {
        console.error('saves: ' + e);
      }
    }
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') saveNow();
  });
  window.addEventListener('pagehide', saveNow);
  window.addEventListener('beforeunload', saveNow);
})();

// The test interface.
(function () {
  var ready = false;
  var api = {
    report: null,
    firstFrameMs: null,
    status: function () {
      var s = null;
      if (ready && Module['_squad_run_status']) s = JSON.parse(UTF8ToString(Module['_squad_run_status']()));
      if (!s) s = { state: null, level: null, coins: null, frames: 0, squadX: null };
      s.ready = ready;
      return s;
    },
    // [stored level, microseconds] of each engine frame run in a level since the last call (emptied).
    frameTimes: function () {
      if (!ready || !Module['_squad_run_frame_times']) return [];
      return JSON.parse(UTF8ToString(Module['_squad_run_frame_times']()));
    },
    controlRect: function (name) {
      if (!ready || !Module['_squad_run_control_rect']) return null;
      var r = JSON.parse(UTF8ToString(ccall('squad_run_control_rect', 'number', ['string'], [String(name)])));
      if (!r) return null;
      var box = Module['canvas'].getBoundingClientRect();
      var sx = box.width / r.dw;
      var sy = box.height / r.dh;
      return { x: box.left + r.x * sx, y: box.top + r.y * sy, w: r.w * sx, h: r.h * sy };
    }
  };
  window.squadRun = api;
  Module['squadRunFirstFrame'] = function () {
    ready = true;
    api.firstFrameMs = performance.now();
    if (Module['squadRunShown']) Module['squadRunShown']();
  };
  Module['squadRunSetReport'] = function (text) {
    api.report = JSON.parse(text);
  };
})();
