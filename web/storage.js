// Persistent data folder of the browser build, run inside the game's module before main().
//
// /data (the game's data folder in the page) is an IndexedDB file system: its files are
// read back before the game starts, and written back after every store. The game stores a
// file by writing a temporary file and renaming it over the old one, so a rename into
// /data marks a finished store; the write-back copies what changed to IndexedDB.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = '/data';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);

  var flushing = false;
  var again = false;
  function flush() {
    if (flushing) {
      // A store landed while the last one was being written: write again afterwards.
      again = true;
      return;
    }
    flushing = true;
    FS.syncfs(false, function (error) {
      flushing = false;
      if (error) {
        // Into the game's log, as a store that fails on the desktop.
        var why = String(error && error.message ? error.message : error);
        Module['ccall']('quintaro_store_failed', null, ['string'], [why]);
      }
      if (again) {
        again = false;
        flush();
      } else if (Module['onStored']) {
        Module['onStored']();
      }
    });
  }
  Module['quintaroStoring'] = function () {
    return flushing || again;
  };

  // Every rename goes through FS.rename, the game's stores among them.
  var rename = FS.rename;
  FS.rename = function (from, to) {
    var result = rename.apply(this, arguments);
    if (String(to).indexOf(folder + '/') === 0) flush();
    return result;
  };

  addRunDependency('quintaro-data');
  FS.syncfs(true, function (error) {
    if (error) console.error('quintaro: storage: cannot read the data folder back: ' + error);
    removeRunDependency('quintaro-data');
  });
});
