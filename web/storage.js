// Persistent data folder of the browser build, run inside the game's module before main().
//
// /data (the game's data folder in the page) is an IndexedDB file system: its files are
// read back before the game starts, and written back after every store. The game stores a
// file by writing a temporary file and renaming it over the old one, so a rename into
// /data marks a finished store; the write-back copies what changed to IndexedDB.
//
// A write-back that fails (storage full, site data blocked) is reported to the game, which
// logs it and tells the player; the next store tries again and writes everything that has
// not landed, and a write-back that lands after failures is reported too.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = '/data';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);

  function reason(error) {
    if (!error) return 'unknown error';
    return String(error.name && error.message ? error.name + ': ' + error.message : error.message || error);
  }

  // emscripten's IDBFS listens for a transaction's errors and completion but not for its
  // abort, which is how a full storage ends a write; and its error paths lose the error
  // and never call back. Each write-back's transaction gets listeners of its own here,
  // and the write-back's callback runs exactly once.
  var reconcile = IDBFS.reconcile;
  IDBFS.reconcile = function (src, dst, callback) {
    var called = false;
    function once(error) {
      if (called) return;
      called = true;
      callback(error);
    }
    var db = src.type === 'remote' ? src.db : dst.db;
    var transaction = db && db.transaction;
    if (transaction) {
      db.transaction = function () {
        var t = transaction.apply(db, arguments);
        delete db.transaction;
        t.addEventListener('abort', function () { once(t.error || new Error('the write was aborted')); });
        t.addEventListener('error', function (e) { once((e.target && e.target.error) || t.error); });
        return t;
      };
    }
    try {
      reconcile(src, dst, once);
    } catch (e) {
      once(e);
    } finally {
      if (db) delete db.transaction;
    }
  };
  // A database that cannot be opened (site data blocked) comes back as no error and no
  // database.
  var getDB = IDBFS.getDB;
  IDBFS.getDB = function (name, callback) {
    getDB(name, function (error, db) {
      if (!error && !db) error = new Error('IndexedDB cannot be opened (site data blocked?)');
      callback(error, db);
    });
  };

  // Persistent storage keeps the browser from evicting the player's progress; it is asked
  // for once the player has accepted the privacy gate (the "Accepted" preference).
  var persistAsked = false;
  function askPersistence() {
    if (persistAsked || !navigator.storage || !navigator.storage.persist) return;
    try {
      var prefs = JSON.parse(FS.readFile(folder + '/prefs.json', { encoding: 'utf8' }));
      var accepted = prefs && prefs['Accepted'];
      if (accepted && typeof accepted === 'object') accepted = accepted['int'];
      if (accepted !== 1) return;
    } catch (e) {
      return;
    }
    persistAsked = true;
    navigator.storage.persist().then(function (granted) {
      console.log('quintaro: storage: persistent storage ' + (granted ? 'granted' : 'not granted'));
    }, function () {});
  }

  var flushing = false;
  var again = false;
  var failing = false;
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
        failing = true;
        // The next store opens the database afresh: a connection the browser closed, or
        // one that keeps the limits it met, never recovers.
        var db = IDBFS.dbs[folder];
        delete IDBFS.dbs[folder];
        try {
          if (db) db.close();
        } catch (e) {}
        // Into the game's log, as a store that fails on the desktop; the game says so on screen.
        Module['ccall']('quintaro_store_failed', null, ['string'], [reason(error)]);
      } else {
        if (failing) Module['ccall']('quintaro_stored', null, [], []);
        failing = false;
        askPersistence();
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
  Module['quintaroStorageFailing'] = function () {
    return failing;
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
    if (error) {
      // The game plays on without its earlier progress, and says once that it cannot keep it.
      failing = true;
      Module['quintaroStorageProblem'] = 'cannot read the data folder back: ' + reason(error);
      console.warn('quintaro: storage: ' + Module['quintaroStorageProblem']);
    }
    removeRunDependency('quintaro-data');
  });
});
