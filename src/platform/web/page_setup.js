// Runs before the game in the page (emcc --pre-js): lays out the file system as the desktop's
// installed game has it, keeps the player's folder in IndexedDB, and tells the game the
// browser's language. Saves are written back to IndexedDB whenever a file the game wrote there
// is closed, moved or deleted: the desktop's own moments of writing.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  const program = '/zvezdolom/bin/zvezdolom';
  const saves = '/home/web_user/.local/share/zvezdolom';
  FS.mkdirTree('/zvezdolom/bin');
  // The game finds its data beside its own path, as an installed desktop game does.
  FS.symlink(program, '/proc/self/exe');
  FS.chdir('/zvezdolom/bin');

  // SDL's Emscripten port draws on the page's canvas (the game names its drivers itself).
  ENV['SDL_VIDEODRIVER'] = 'emscripten';
  // The browser's language stands for the desktop's locale.
  const language = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
  ENV['LANG'] = language.toLowerCase().startsWith('ru') ? 'ru_RU.UTF-8' : 'en_US.UTF-8';
  const query = new URLSearchParams(location.search);
  if (query.has('trace')) ENV['ZV_TRACE_STATES'] = '1';

  FS.mkdirTree(saves);
  let stored = true;
  try {
    FS.mount(IDBFS, {}, saves);
  } catch (error) {
    stored = false;
  }
  const refused = function (error) {
    stored = false;
    console.warn('saves: the browser keeps no saves here (' + error + ')');
    if (Module['savesRefused']) Module['savesRefused'](String(error));
  };
  // Nothing is written back before the saves have been read in: a write-back of the folder
  // half-filled would delete the rest from IndexedDB.
  let ready = false;
  let pending = false;
  let again = false;
  const sync = function () {
    if (!stored || !ready) return;
    if (pending) {
      again = true;
      return;
    }
    pending = true;
    FS.syncfs(false, function (error) {
      pending = false;
      if (error) refused(error);
      if (again) {
        again = false;
        sync();
      } else if (Module['savesSynced']) {
        Module['savesSynced']();
      }
    });
  };
  const inSaves = function (path) {
    return typeof path === 'string' && path.startsWith(saves + '/');
  };
  // The file system's own calls, watched: a file written and closed, moved, deleted, a folder made.
  const watch = function (name, touches) {
    const original = FS[name];
    FS[name] = function () {
      const touched = touches.apply(null, arguments);
      const result = original.apply(this, arguments);
      if (touched) sync();
      return result;
    };
  };
  // A screenshot (F12) lands in the player's folder as on the desktop; the page hands it to the
  // browser's downloads instead of keeping it in IndexedDB.
  const download = function (path) {
    const bytes = FS.readFile(path);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes.slice()], { type: 'image/png' }));
    link.download = path.substring(path.lastIndexOf('/') + 1);
    link.click();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    FS.unlink(path);
  };
  watch('close', function (stream) { return (stream.flags & 3) !== 0 && inSaves(stream.path); });
  const closeAndSync = FS.close;
  FS.close = function (stream) {
    const path = stream.path;
    const screenshot = (stream.flags & 3) !== 0 && inSaves(path) && /\.png$/i.test(path);
    const result = closeAndSync.apply(this, arguments);
    if (screenshot && typeof document !== 'undefined') download(path);
    return result;
  };
  watch('rename', function (from, to) { return inSaves(from) || inSaves(to); });
  watch('unlink', inSaves);
  watch('rmdir', inSaves);
  watch('mkdir', inSaves);
  if (!stored) return;
  addRunDependency('saves');
  FS.syncfs(true, function (error) {
    if (error) refused(error);
    ready = true;
    removeRunDependency('saves');
  });
});
