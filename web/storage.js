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
//
// Only one tab of the page writes the folder at a time (below: "One tab at a time").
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
  var written = []; // called once every store so far has been written back
  function whenWritten(then) {
    if (flushing || again) written.push(then);
    else then();
  }
  function flush() {
    // A tab that does not hold the data folder writes nothing: the other tab's progress
    // stays as that tab keeps it.
    if (!holdsFolder()) return;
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
      if (again && holdsFolder()) {
        again = false;
        flush();
        return;
      }
      again = false;
      var waiting = written;
      written = [];
      waiting.forEach(function (then) { then(); });
      if (Module['onStored']) Module['onStored']();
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

  // ---- One tab at a time --------------------------------------------------------------------
  // Every tab of the page on one origin shares this IndexedDB, and a write-back copies whole
  // files: two tabs playing would overwrite each other's progress. So one tab holds the
  // data folder and plays; any other shows the game's notice and writes nothing. Taking
  // over asks the holder to write back what it has and let go (it then shows the notice),
  // and the taking tab starts again on what IndexedDB holds. The folder is held by a Web
  // Lock (released by the browser when the tab goes); without Web Locks, by a heartbeat in
  // localStorage that the holder renews while it plays.
  var lockName = 'quintaro-data';
  var kHandOverMs = 5000;  // a holder that does not answer in this time (frozen) is overruled
  var kBeatMs = 1000;      // the heartbeat's period
  var kBeatStaleMs = 10000; // a heartbeat this old is a tab that went (hidden tabs beat slowly)
  var kTakeOverFlag = 'quintaro-take-over'; // sessionStorage: this tab was just handed the folder
  var locks = navigator.locks && navigator.locks.request ? navigator.locks : null;
  var storage = null;
  try {
    storage = window.localStorage;
  } catch (e) {}
  var me = Math.random().toString(36).slice(2) + Date.now().toString(36);
  var holder = true;      // this tab may write the data folder (until told otherwise)
  var handingOver = false;
  var takingOver = false;
  var letGo = null;       // releases the Web Lock

  function note(text) {
    console.log('quintaro: storage: ' + text);
  }
  function tellGame() {
    if (runtimeInitialized) Module['ccall']('quintaro_data_elsewhere', null, ['number'], [holder ? 0 : 1]);
  }
  function lost(why) {
    if (!holder) return;
    holder = false;
    note(why);
    tellGame();
  }
  Module['quintaroDataElsewhere'] = function () {
    return !holder;
  };

  // The heartbeat: who holds the folder, if that tab is still there.
  function beatHolder() {
    try {
      var beat = JSON.parse(storage.getItem(lockName));
      return beat && Date.now() - beat.at < kBeatStaleMs ? beat.id : null;
    } catch (e) {
      return null;
    }
  }
  var beatTimer = 0;
  var leftAt = 0; // the page went away (pagehide) and has let go of its heartbeat
  function beat() {
    if (!holder || leftAt) return;
    var other = beatHolder();
    if (other && other !== me) {
      clearInterval(beatTimer);
      lost('another tab took the data folder over');
      return;
    }
    try {
      storage.setItem(lockName, JSON.stringify({ id: me, at: Date.now() }));
    } catch (e) {}
  }
  function holdsFolder() {
    if (holder && !locks && storage) beat(); // another tab may have overruled this one
    return holder;
  }

  // Messages between the tabs: a BroadcastChannel, or localStorage's storage events.
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(lockName) : null;
  function post(message) {
    if (channel) channel.postMessage(message);
    else if (storage) {
      try {
        storage.setItem(lockName + '-ask', message + ' ' + me + ' ' + Date.now());
      } catch (e) {}
    }
  }
  function heard(message) {
    if (message === 'take-over') handOver();
  }
  if (channel) {
    channel.onmessage = function (e) { heard(e.data); };
  } else {
    window.addEventListener('storage', function (e) {
      if (e.key === lockName + '-ask' && e.newValue) heard(e.newValue.split(' ')[0]);
    });
  }

  // Another tab asks for the folder: the game keeps its state now, every store is written
  // back, and only then does this tab let go and show the notice.
  function handOver() {
    if (!holder || handingOver) return;
    handingOver = true;
    note('another tab asks for the data folder; writing back first');
    if (Module['quintaroKeepNow']) Module['quintaroKeepNow']();
    whenWritten(function () {
      handingOver = false;
      if (!holder) return;
      holder = false;
      clearInterval(beatTimer);
      if (letGo) {
        letGo();
        letGo = null;
      } else if (storage && beatHolder() === me) {
        try {
          storage.removeItem(lockName);
        } catch (e) {}
      }
      note('the data folder is handed over to another tab');
      tellGame();
    });
  }

  // The notice's button: the holder is asked to let go, then the page starts again on what
  // it wrote. A holder that does not answer (a frozen tab) is overruled after a while.
  function restartHere() {
    try {
      sessionStorage.setItem(kTakeOverFlag, '1');
    } catch (e) {}
    location.reload();
  }
  Module['quintaroTakeOver'] = function () {
    if (holder || takingOver) return;
    takingOver = true;
    note('taking the data folder over');
    post('take-over');
    var forever = function () { return new Promise(function () {}); }; // held until the reload
    if (locks) {
      var overrule = setTimeout(function () {
        note('the other tab does not answer; taking the data folder anyway');
        locks.request(lockName, { steal: true }, function () {
          restartHere();
          return forever();
        });
      }, kHandOverMs);
      locks.request(lockName, function () {
        clearTimeout(overrule);
        restartHere();
        return forever();
      });
    } else {
      var asked = Date.now();
      var wait = setInterval(function () {
        if (beatHolder() && Date.now() - asked < kHandOverMs) return;
        clearInterval(wait);
        restartHere();
      }, 100);
    }
  };

  // Before the game starts: does this tab hold the folder? A tab just handed it takes it
  // at once (its own old page may not have let go of it yet).
  var handed = false;
  try {
    handed = sessionStorage.getItem(kTakeOverFlag) === '1';
    sessionStorage.removeItem(kTakeOverFlag);
  } catch (e) {}
  function decided(holds) {
    holder = holds;
    if (!holds) note('another tab holds the data folder; this one keeps nothing');
    removeRunDependency('quintaro-lock');
  }
  addRunDependency('quintaro-lock');
  if (locks) {
    var answered = false;
    locks.request(lockName, handed ? { steal: true } : { ifAvailable: true }, function (lock) {
      answered = true;
      decided(!!lock);
      if (!lock) return undefined;
      return new Promise(function (release) { letGo = release; });
    }).catch(function (e) {
      letGo = null;
      if (!answered) {
        // No lock to be had here (the page is not a secure one): this tab plays alone.
        note('no Web Lock for the data folder: ' + reason(e));
        answered = true;
        decided(true);
      } else {
        lost('another tab took the data folder over');
      }
    });
  } else if (storage) {
    var other = beatHolder();
    if (other && !handed) {
      decided(false);
    } else {
      beat();
      beatTimer = setInterval(beat, kBeatMs);
      decided(true);
    }
    // A page going away lets go at once, so its own reload (or the next tab) need not wait
    // for the heartbeat to go stale; one back from the back-forward cache takes it again
    // if no other tab has meanwhile.
    window.addEventListener('pagehide', function () {
      if (!holder || beatHolder() !== me) return;
      leftAt = Date.now();
      try {
        storage.removeItem(lockName);
      } catch (e) {}
    });
    window.addEventListener('pageshow', function () {
      if (!leftAt) return;
      leftAt = 0;
      var other = beatHolder();
      if (other && other !== me) {
        clearInterval(beatTimer);
        lost('another tab took the data folder over');
      } else {
        beat();
      }
    });
  } else {
    note('no way to keep other tabs out of the data folder here');
    decided(true);
  }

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
